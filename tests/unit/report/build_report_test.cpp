// When the report is built, what it asks, and for which object.
#include <gtest/gtest.h>

#include "core/tenths.h"
#include "report_fixture.h"

namespace phonix::test {
namespace {

class BuildReportTest : public ReportFixture {
 protected:
  // A measured A-only object with results and an old automatic text.
  TData* Measured() {
    TData* root = NewObject({.positions = 2});
    FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
    FillSeries(*Series(root, 1), [](int, int, int, int) { return 70.0; });
    root->SetReportAutoText("stary tekst");
    return root;
  }
};

TEST_F(BuildReportTest, NothingWithoutResultsOrOnAReadOnlyObject) {
  TData* root = Measured();
  ASSERT_TRUE(root->HasLwA());
  root->SetReadOnly(true);
  EXPECT_FALSE(BuildReport(ws, root, true, settings));
  root->SetReadOnly(false);
  root->SetLwA(kUnsetValue);
  EXPECT_FALSE(BuildReport(ws, root, true, settings));
  EXPECT_FALSE(BuildReport(ws, Series(root, 1), false, settings));
  EXPECT_FALSE(BuildReport(ws, nullptr, false, settings));
  EXPECT_EQ(root->ReportAutoText(), "stary tekst");
  EXPECT_TRUE(script.Asked().empty());
}

TEST_F(BuildReportTest, InteractiveAsksFirst) {
  TData* root = Measured();
  ASSERT_TRUE(root->Complete());
  settings.shortenName = [](const std::string& name, const std::string& before) {
    return name + "|" + before;
  };
  script.Then(ansNo);
  EXPECT_FALSE(BuildReport(ws, root, true, settings));
  EXPECT_EQ(script.Last().caption, "Sporządź raport");
  EXPECT_EQ(script.Last().style, styleQuestion);
  EXPECT_EQ(script.Last().text,
            "UWAGA\r\nZa chwilę zostanie wygenerowany RAPORT z pomiaru mocy akustycznej obiektu: "
            "\r\n'Nowy obiekt|obiektu: ''\r\nTekst tworzony automatycznie zostanie nadpisany.\r\n"
            "Czy chcesz kontynuować?");
  EXPECT_EQ(root->ReportAutoText(), "stary tekst");

  script.Then(ansYes);
  EXPECT_TRUE(BuildReport(ws, root, true, settings));
  EXPECT_EQ(root->ReportAutoText().rfind("RAPORT Z POMIARU MOCY AKUSTYCZNEJ \t15.12.2026\r\n", 0),
            0u);
  EXPECT_TRUE(root->Modified());

  root->ErasePositions(0, 0);
  ASSERT_FALSE(root->Complete());
  script.Then(ansYes);
  EXPECT_FALSE(BuildReport(ws, root, true, settings));
  EXPECT_EQ(script.Last().caption, "Błąd");
  EXPECT_EQ(script.Last().style, styleExclamation);
  EXPECT_EQ(script.Last().text,
            "Pomiary ciśnienia akustycznego obiektu: 'Nowy obiekt|'\r\nnie zostały zakończone. "
            "\r\nNie można sporządzić RAPORTU.");
}

// Without its series, or for ts60076_2017 without a grand mean of one of
// them, the text stays as it was.
TEST_F(BuildReportTest, MissingSeriesOrGrandMeansLeaveTheText) {
  TData* root = Measured();
  ws.TakeElement(Series(root, 1));
  EXPECT_FALSE(BuildReport(ws, root, false, settings));
  EXPECT_EQ(root->ReportAutoText(), "stary tekst");

  TData* other = NewObject({.positions = 2, .standard = ts60076_2017});
  FillSeries(*Series(other, 0), [](int, int, int, int) { return 45.0; });
  FillSeries(*Series(other, 1), [](int, int, int, int) { return 60.0; });
  FillSeries(*Series(other, 2), [](int, int, int, int) { return 46.0; });
  ASSERT_TRUE(other->HasLwA());
  other->SetReportAutoText("stary tekst");
  // As a file may hold it: results kept, the grand mean not included.
  Series(other, 2)->OnCloseResAver = nullptr;
  Series(other, 2)->SetIncluded(-1, -1, false, -1);
  ASSERT_TRUE(other->HasLwA());
  EXPECT_FALSE(BuildReport(ws, other, false, settings));
  EXPECT_EQ(other->ReportAutoText(), "stary tekst");
}

// Bound to the results, the report follows the object whose results changed,
// whichever object is selected.
TEST_F(BuildReportTest, RefresherFollowsTheObjectWhoseResultsChanged) {
  power.OnResultsChanged = ReportRefresher(ws, settings);
  TData* first = NewObject({.positions = 2});
  TData* second = NewObject({.positions = 2});
  ws.SetCurrentElement(second);
  FillSeries(*Series(first, 0), [](int, int, int, int) { return 50.0; });
  FillSeries(*Series(first, 1), [](int, int, int, int) { return 70.0; });
  ASSERT_TRUE(first->HasLwA());
  EXPECT_NE(first->ReportAutoText().find(" zakres A: "), std::string::npos);
  EXPECT_EQ(second->ReportAutoText(), "");

  // Clearing the results drops the text and builds nothing.
  power.ClearResults(first);
  EXPECT_EQ(first->ReportAutoText(), "");
}

}  // namespace
}  // namespace phonix::test
