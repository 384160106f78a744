/*
 * Connects the report page to the root object of the current selection. Loading picks that object,
 * the getters lend out its three texts, and edits go straight into it. Generating rebuilds the
 * text from the workspace, while saving and copying only read the object. Whether the host hears
 * of a change depends on the object's Modified flag before and after the step.
 */
#include "app/pages/report_page.h"

#include <filesystem>

#include "app/station.h"
#include "core/workspace.h"
#include "files/safe_file.h"
#include "report/report_document.h"

namespace phonix {

namespace {

// The getters return references, so the empty text they fall back on has to outlive the call.
const std::string kNone;

}  // namespace

void TReportPage::LoadFromCurrent() {
  const TWorkspace& w = host_.Workspace();
  object_ = w.RootOf(w.CurrentElement());
  view_.ShowReport();
}

void TReportPage::Refresh() {
  const TWorkspace& w = host_.Workspace();
  if (w.RootOf(w.CurrentElement()) != object_) {
    LoadFromCurrent();
    return;
  }
  view_.ShowReport();
}

// The lambda captures this page, so `context` must not outlive it.
void TReportPage::FollowResults(TStation& station, const QObject* context) {
  QObject::connect(&station, &TStation::ResultsChanged, context, [this] {
    if (!view_.Shown() || !host_.Workspace().CurrentElement()) return;
    LoadFromCurrent();
    Refresh();
  });
}

const std::string& TReportPage::Header() const {
  return object_ ? object_->ReportHeader() : kNone;
}

const std::string& TReportPage::AutoText() const {
  return object_ ? object_->ReportAutoText() : kNone;
}

const std::string& TReportPage::UserText() const {
  return object_ ? object_->ReportUserText() : kNone;
}

void TReportPage::HeaderEdited(const std::string& text) {
  if (!object_) return;
  // The setter may touch Modified, so the earlier state is put back afterwards.
  const bool modified = object_->Modified();
  object_->SetReportHeader(text);
  object_->SetModified(modified);
}

void TReportPage::TextEdited(const std::string& text, void (TData::*set)(const std::string&)) {
  if (ReadOnly()) return;
  const bool modified = object_->Modified();
  (object_->*set)(text);
  // Only a flip of the flag is reported; further typing in an already modified object stays quiet.
  if (object_->Modified() != modified) host_.ObjectModified(object_);
}

void TReportPage::AutoTextEdited(const std::string& text) {
  TextEdited(text, &TData::SetReportAutoText);
}

void TReportPage::UserTextEdited(const std::string& text) {
  TextEdited(text, &TData::SetReportUserText);
}

void TReportPage::GenerateReport() {
  if (!ReportEnabled()) return;
  const bool modified = object_->Modified();
  if (!BuildReport(host_.Workspace(), object_, true, host_.ReportSettings())) return;
  view_.ShowReport();
  if (object_->Modified() != modified) host_.ObjectModified(object_);
}

bool TReportPage::SaveReport() {
  if (!object_) return false;
  TSaveChoice choice;
  choice.folder = folder_;
  choice.fileName = ProposedReportName(*object_);
  choice.filter = kReportFilter;
  std::string path;
  if (!ChooseSaveTarget([this](TSaveChoice& c) { return host_.ChooseReportFile(c); }, choice,
                        [](const TSaveChoice& c) { return ReportFileName(c.fileName); }, path)) {
    return false;
  }
  // The folder is remembered before writing, so the next dialog starts there even if the write
  // fails.
  folder_ = std::filesystem::path(path).parent_path().string();
  const std::string content = ReportFileContent(*object_);
  return WriteFileShown(path, TBytes(content.begin(), content.end()));
}

void TReportPage::CopyReport() {
  if (object_) host_.CopyText(ReportText(*object_));
}

}  // namespace phonix
