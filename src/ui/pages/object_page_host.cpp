/*
 * Keeps the workspace, dialogs, settings and callback given by the caller and puts text on the
 * system clipboard.
 */
#include "ui/pages/object_page_host.h"

#include <QClipboard>
#include <QGuiApplication>

namespace phonix::ui {

TObjectPageHost::TObjectPageHost(TWorkspace& workspace, TFileDialogs& dialogs,
                                 const TReportSettings& settings,
                                 std::function<void(TData*)> modified, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      dialogs_(dialogs),
      settings_(settings),
      modified_(std::move(modified)) {
  // The pointer leads into this same object, so settings_ is usable only while the object lives.
  settings_.width = &width_;
}

void TObjectPageHost::CopyText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace phonix::ui
