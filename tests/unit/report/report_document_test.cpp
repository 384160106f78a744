// The report as saved and copied, and the name of its file.
#include "report/report_document.h"

#include <gtest/gtest.h>

#include "core/tdata.h"

namespace phonix {
namespace {

TEST(ReportDocumentTest, TextJoinsHeaderAutomaticAndUserText) {
  TData object(kindObject);
  object.SetDataName("Sprężarka");
  object.SetReportHeader("Laboratorium Akustyki");
  object.SetReportAutoText("RAPORT\r\n");
  object.SetReportUserText("Uwagi: brak");
  // The automatic text already ends in a line break, so one more makes the blank line before the
  // user text, while the header needs two. The saved file differs from the copied text only by a
  // final break.
  EXPECT_EQ(ReportText(object), "Laboratorium Akustyki\r\n\r\nRAPORT\r\n\r\nUwagi: brak");
  EXPECT_EQ(ReportFileContent(object), ReportText(object) + "\r\n");
  EXPECT_EQ(ProposedReportName(object), "Sprężarka Raport");
}

TEST(ReportDocumentTest, FileNameGetsTheTextExtensionOnce) {
  // An existing extension counts in either case and is kept as typed. A trailing dot is dropped
  // first, so "wynik.txt." does not gain a second extension, while a foreign one such as ".pdf"
  // stays in front of ".txt".
  const std::pair<const char*, const char*> cases[] = {
      {"/dane/raport", "/dane/raport.txt"},         {"/dane/raport.txt", "/dane/raport.txt"},
      {"/dane/RAPORT.TXT", "/dane/RAPORT.TXT"},     {"/dane/raport.", "/dane/raport.txt"},
      {"/dane/raport.pdf", "/dane/raport.pdf.txt"}, {"/dane/wynik.txt.", "/dane/wynik.txt"}};
  for (const auto& [chosen, name] : cases) EXPECT_EQ(ReportFileName(chosen), name) << chosen;
}

}  // namespace
}  // namespace phonix
