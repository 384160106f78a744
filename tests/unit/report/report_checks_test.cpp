// The checks the report states, each against a table of cases.
#include "report/report_checks.h"

#include <gtest/gtest.h>

#include "report/text_width.h"
#include "report_fixture.h"

namespace phonix::test {
namespace {

using ReportChecksTest = ReportFixture;

// Every series and every cycle counts, the second background and the cycles
// of the object series too.
TEST_F(ReportChecksTest, OverloadNoteLooksAtEverySeriesAndCycle) {
  // where lists the names of the elements to overload, and the two flags are what FindOverloads
  // must then report.
  struct TCase {
    const char* where;
    bool background, object;
  };
  const TCase cases[] = {{"", false, false},          {"tło#1", true, false},
                         {"tło#2", true, false},      {"cykl#2", false, true},
                         {"obiekt+tło", false, true}, {"tło#2 cykl#1", true, true}};
  for (const TCase& c : cases) {
    ws.CloseAll();
    // This standard brings a second background, so series 0 and 2 are the backgrounds and series 1
    // is the object.
    TData* root = NewObject({.positions = 2, .seconds = 2, .cycles = 2, .standard = ts60076_2017});
    FillSeries(*Series(root, 0), [](int, int, int, int) { return 45.0; });
    FillSeries(*Series(root, 1), [](int, int, int, int) { return 60.0; });
    FillSeries(*Series(root, 2), [](int, int, int, int) { return 46.0; });
    const std::string where = c.where;
    for (TData* element : ws.FileElements(root)) {
      // An element is overloaded when its whole name occurs in where, so one string can mark
      // several: "tło#2 cykl#1" hits a background series and a cycle of the object.
      if (where.find(element->DataName()) != std::string::npos) {
        element->SetOverload(1, -1, true, 1);
      }
    }
    TReportSeries series;
    ASSERT_TRUE(FindReportSeries(ws, *root, series));
    const TOverloadFound found = FindOverloads(ws, series);
    EXPECT_EQ(found.background, c.background) << where;
    EXPECT_EQ(found.object, c.object) << where;

    const std::string text = Report(root);
    const std::string note = "podczas pomiarów";
    const std::size_t at = text.find(note);
    // The note must be present exactly when at least one flag is expected; a missing note ends the
    // case, as there is no ending to compare.
    ASSERT_EQ(at != std::string::npos, c.background || c.object) << where;
    if (at == std::string::npos) continue;
    // The rest runs from the end of the note up to the line feed, so it still holds the carriage
    // return that the expected endings carry. With both flags set the note names neither side and
    // ends in a full stop.
    const std::string rest = text.substr(at + note.size(), text.find('\n', at) - at - note.size());
    EXPECT_EQ(rest, c.background && c.object ? ". \r"
                    : c.background           ? " tła. \r"
                                             : " obiektu. \r")
        << where;
  }
}

// The magnitude decides, the printed value keeps its sign, the first band wins ties.
TEST_F(ReportChecksTest, LargestEnvironmentalCorrectionByMagnitude) {
  struct TCase {
    std::vector<double> k2;  // bands 1, 2, 4 kHz
    double limit;
    int tenths, band;
    bool met;
  };
  // The first case picks -5.0 over 1.0 and fails the limit of 4.0 by magnitude. In the third, 2.0
  // and -2.0 tie and band 0 is kept. In the fourth, -4.0 lies exactly on the limit and passes.
  const TCase cases[] = {{{1.0, -5.0, 0.5}, 4.0, -50, 3, false},
                         {{-1.0, 3.0, -2.0}, 4.0, 30, 3, true},
                         {{2.0, -2.0, 1.0}, 4.0, 20, 0, true},
                         {{-4.0, 0.0, 0.0}, 4.0, -40, 0, true},
                         {{0.0, 4.5, 0.0}, -4.0, 45, 3, false}};
  for (const TCase& c : cases) {
    TData object(kindObject);
    object.SetLayout(btOctave, 3, 3, 1, 2, 0);
    object.SetCorrectionUsed(1, true);
    object.SetCorK2Max(c.limit);
    for (std::size_t i = 0; i < c.k2.size(); ++i) {
      // Octaves are three band indices apart, so the values go to bands 0, 3 and 6.
      object.SetCorrection(1, 3 * static_cast<int>(i), c.k2[i]);
    }
    const std::optional<TFoundLevel> largest = LargestEnvironmentalCorrection(object);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->tenths, c.tenths);
    EXPECT_EQ(largest->band, c.band);
    EXPECT_EQ(EnvironmentalCorrectionMet(largest->tenths, object), c.met) << c.tenths;
    // The values stay in the row, but a row not in use must give no result at all.
    object.SetCorrectionUsed(1, false);
    EXPECT_FALSE(LargestEnvironmentalCorrection(object));
  }
}

TEST_F(ReportChecksTest, SpreadLimit) {
  struct TCase {
    TStandard standard;
    int area, positions;
    const char* twice;
    int limit;
  };
  // For areas 3 and 4 the expected limit follows the positions plus those counted twice: 6 + 2 = 8
  // for ts3744_2011, and (5 + 1) * 2 = 12 for ts3746_2011. The other areas have fixed limits in
  // dB.
  const TCase cases[] = {{ts3744_2011, 0, 10, "", 10}, {ts3744_1995, 1, 10, "", 5},
                         {ts3744_2011, 2, 10, "", 3},  {ts3744_2011, 3, 6, "2, 3", 8},
                         {ts3746_2011, 0, 10, "", 8},  {ts3746_2011, 2, 10, "", 6},
                         {ts3746_2011, 4, 5, "1", 12}};
  for (const TCase& c : cases) {
    TData object(kindObject);
    object.SetStandard(c.standard);
    object.SetAreaType(c.area);
    object.SetChannelCount(c.positions);
    object.SetCountedTwice(c.twice);
    EXPECT_EQ(SpreadLimit(object), c.limit) << StandardName(c.standard) << " " << c.area;
  }
}

// m from the higher background (the second one on equal levels), d between them.
TEST_F(ReportChecksTest, BackgroundTestOfTwoBackgrounds) {
  struct TCase {
    double b1, b2, o;
    int m, d;
    bool passed;
  };
  // Margins and differences are in tenths. A margin of 8 dB or more passes whatever the
  // difference, as with 50, 45, 60. From 3 dB up to 8 dB the backgrounds may differ by 3 dB at
  // most: 45, 48, 51 sits on both limits and passes, while 45, 49, 53 fails with a difference of 4
  // dB. Below 3 dB the test fails.
  const TCase cases[] = {{45, 47, 52, 50, 20, true},  {45, 50, 52, 20, 50, false},
                         {50, 45, 60, 100, 50, true}, {45, 49, 53, 40, 40, false},
                         {47, 47, 55, 80, 0, true},   {45, 48, 51, 30, 30, true}};
  for (const TCase& c : cases) {
    TData object(kindObject), b1(kindSeries), b2(kindSeries), o(kindSeries);
    object.SetStandard(ts60076_2017);
    b1.PutLevel(-1, -1, c.b1, -1);
    b2.PutLevel(-1, -1, c.b2, -1);
    o.PutLevel(-1, -1, c.o, -1);
    // The order is first background, object, second background. The struct holds addresses, so the
    // later change to b2 is seen through it.
    const TReportSeries series{&b1, &o, &b2};
    const std::optional<TBackgroundTest> test = BackgroundTest(object, series);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->marginTenths, c.m) << c.b1 << " " << c.b2 << " " << c.o;
    EXPECT_EQ(test->differenceTenths, c.d);
    EXPECT_EQ(test->passed, c.passed) << c.b1 << " " << c.b2 << " " << c.o;
    // Once the second background's level is excluded there is nothing to compare, and the result
    // is empty rather than a failed test.
    b2.SetIncluded(-1, -1, false, -1);
    EXPECT_FALSE(BackgroundTest(object, series));
  }
}

TEST(TextWidthTest, MonospaceCountsCharactersAndTabStops) {
  const TMonospaceWidth width;
  EXPECT_EQ(width.LineWidth(""), 0);
  EXPECT_EQ(width.LineWidth("abc\t"), 8);
  // Tab stops lie every 8 columns, and a tab already on a stop moves on to the next one, here from
  // 8 to 16.
  EXPECT_EQ(width.LineWidth("abcdefgh\t"), 16);
  EXPECT_EQ(width.LineWidth("\t\tx"), 17);
  // Characters count, not bytes: these six take two bytes each in UTF-8, and the no-break space is
  // one column wide.
  EXPECT_EQ(width.LineWidth("żółć\u00A0ę"), 6);
}

}  // namespace
}  // namespace phonix::test
