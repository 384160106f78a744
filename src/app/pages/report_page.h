#pragma once
// The logic of the report page (TFrReport, "Raport"): the header, the
// automatic and the user text of the current object, "Generuj raport",
// "Zachowaj" and "Kopiuj do schowka". Texts are in the object's form, lines
// joined by "\r\n".

#include <string>

#include "app/file_commands.h"
#include "app/pages/text_page_host.h"
#include "app/window/page.h"
#include "report/build_report.h"

class QObject;

namespace phonix {

class TStation;

class TReportPageHost : public TTextPageHost {
 public:
  // How the report is built: the user text's font, the pattern file, the date.
  virtual const TReportSettings& ReportSettings() = 0;
  // The save dialog (no overwrite question of its own); false when cancelled.
  virtual bool ChooseReportFile(TSaveChoice& choice) = 0;
  // Puts plain text on the system clipboard.
  virtual void CopyText(const std::string& text) = 0;
};

class TReportPageView {
 public:
  virtual ~TReportPageView() = default;
  // The texts or the states changed; the memos take texts that differ.
  virtual void ShowReport() = 0;
  // The page is the one the window shows.
  virtual bool Shown() const = 0;
};

inline constexpr const char* kReportFilter = "Pliki tekstowe (*.txt)|*.txt";

class TReportPage : public TPage {
 public:
  TReportPage(TReportPageHost& host, TReportPageView& view) : host_(host), view_(view) {}

  // LoadReportPage: the memos show the current object's texts.
  void LoadFromCurrent() override;
  // Shows an automatic text rebuilt after new results.
  void Refresh() override;
  bool HasPendingEdits() const override { return false; }
  void DropEdits() override {}
  bool Holds(const TData* element) const override { return object_ == element; }

  // While it shows, new results show at once; the connection ends with `context`.
  void FollowResults(TStation& station, const QObject* context);

  TData* Object() const { return object_; }
  const std::string& Header() const;
  const std::string& AutoText() const;
  const std::string& UserText() const;
  bool ReadOnly() const { return !object_ || object_->ReadOnly(); }
  // "Generuj raport".
  bool ReportEnabled() const { return object_ && !object_->ReadOnly() && object_->HasLwA(); }
  bool HasReport() const { return object_ != nullptr; }

  // The memos changed. The header is stored without setting Modified.
  void HeaderEdited(const std::string& text);
  void AutoTextEdited(const std::string& text);
  void UserTextEdited(const std::string& text);

  // "Generuj raport": asks, then replaces the automatic text.
  void GenerateReport();
  // "Zachowaj": true when the file was written.
  bool SaveReport();
  // "Kopiuj do schowka".
  void CopyReport();

 private:
  void TextEdited(const std::string& text, void (TData::*set)(const std::string&));

  TReportPageHost& host_;
  TReportPageView& view_;
  TData* object_ = nullptr;
  std::string folder_;
};

}  // namespace phonix
