/*
 * Joins the report texts held by the object and shapes the name of the file they are saved under.
 */
#include "report/report_document.h"

#include "core/tdata.h"
#include "core/text_case.h"

namespace phonix {

std::string ReportText(const TData& object) {
  return object.ReportHeader() + "\r\n\r\n" + object.ReportAutoText() + "\r\n" +
         object.ReportUserText();
}

std::string ReportFileContent(const TData& object) {
  return ReportText(object) + "\r\n";
}

std::string ProposedReportName(const TData& object) {
  return object.GetDisplayName() + " Raport";
}

std::string ReportFileName(std::string chosen) {
  // Done before the extension test, so "wynik." becomes "wynik.txt" and "wynik.TXT." is seen to
  // have its extension already. One dot goes, not a whole run.
  if (!chosen.empty() && chosen.back() == '.') chosen.pop_back();
  const std::string extension = ".txt";
  const bool has =
      chosen.size() >= extension.size() &&
      SameTextIgnoreCase(std::string_view(chosen).substr(chosen.size() - extension.size()),
                         extension);
  return has ? chosen : chosen + extension;
}

}  // namespace phonix
