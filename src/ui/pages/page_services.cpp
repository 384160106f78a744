/*
 * Stores what the site and report pages need and puts text on the system clipboard.
 */
#include "ui/pages/page_services.h"

#include <QClipboard>
#include <QGuiApplication>

namespace phonix::ui {

TPageServices::TPageServices(TWorkspace& workspace, TFileDialogs& dialogs,
                                 const TReportSettings& settings,
                                 std::function<void(TData*)> modified, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      dialogs_(dialogs),
      settings_(settings),
      modified_(std::move(modified)) {
  // settings_ is this object's own copy, so the caller's settings keep their width.
  settings_.width = &width_;
}

void TPageServices::CopyText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace phonix::ui
