#pragma once
// What the site and report pages need from the window: the workspace, the
// state display after a text change, the report's settings with the memo
// font's widths, the save dialog and the clipboard.

#include <QObject>
#include <functional>

#include "app/pages/report_page.h"
#include "print/report_font.h"

namespace phonix::ui {

class TPageServices : public QObject, public TReportPageHost {
 public:
  // settings.width is replaced by the memo font's widths.
  TPageServices(TWorkspace& workspace, TFileDialogs& dialogs, const TReportSettings& settings,
                  std::function<void(TData*)> modified, QObject* parent);

  TWorkspace& Workspace() override { return workspace_; }
  void ObjectModified(TData* object) override { modified_(object); }
  const TReportSettings& ReportSettings() override { return settings_; }
  bool ChooseReportFile(TSaveChoice& choice) override { return dialogs_.SaveAs(choice); }
  void CopyText(const std::string& text) override;

 private:
  TWorkspace& workspace_;
  TFileDialogs& dialogs_;
  TFontTextWidth width_;
  TReportSettings settings_;
  std::function<void(TData*)> modified_;
};

}  // namespace phonix::ui
