// The measurement table and chart as the page shows them: layouts per show
// type, cell texts and marks, including and excluding readings, readings typed
// in, the table as text and the chart's scale, what a stored reading repaints
// and which exports are possible.
#include "app/pages/measure_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/window/exports.h"
#include "core/bands.h"
#include "core/statistics.h"
#include "core/tdata.h"
#include "core/workspace.h"

namespace phonix {
namespace {

// Checks the measurement grid and the chart derived from it against a real workspace, with a host
// that merely counts calls and says whether a start is possible. The fixture's NewSeries builds an
// object and points the grid at its series; Fill and FillBands then put known levels straight into
// the data, so expected cells can be worked out by hand. Tests change the show type, toggle or
// type into cells, and compare grid texts, marks and addresses with the stored readings. The last
// tests need no grid: they feed the chart scale, the ticks and the edit filter directly.
class TFakeGridHost : public TMeasureGridHost {
 public:
  bool StartPossible() override { return startPossible; }
  void GatherCycle(TData&) override { ++gathered; }
  void SeriesResults(TData&) override { ++results; }
  void NodeChanged(TData&) override { ++nodes; }
  void Rebuild() override {}
  void RefreshView() override {}

  bool startPossible = true;
  int gathered = 0, results = 0, nodes = 0;
};

// Splits at CR LF and keeps empty lines, including one after a final line break. The exact line
// counts in the table tests therefore also prove that the text does not end with a break.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

class MeasureGridTest : public ::testing::Test {
 protected:
  // A new object; its series "obiekt+tło" is selected and shown.
  TData* NewSeries(int positions, int seconds, int bandType = btLevelA, int bandCount = 0,
                   int bandMin = -9) {
    TDefault defaults;
    defaults.ChannelCount = positions;
    defaults.NeedMeasureTime = seconds;
    defaults.BandType = bandType;
    defaults.BandCount = bandCount;
    defaults.BandMin = bandMin;
    // The defaults must be set before NewObject, because the new series takes its positions, time
    // and bands from them.
    workspace.SetDefaults(defaults);
    TData* object = workspace.NewObject();
    // Index 0 is the background series "tło" and index 1 the object with background. RedMarks
    // relies on the same order to reach the background of a series.
    TData* series = workspace.SeriesOf(object)[1];
    workspace.SetCurrentElement(series);
    // The workspace's current element and the grid's element are set separately, so a test that
    // switches series has to do both.
    grid.SetElement(series);
    return series;
  }
  // Every position, `seconds` samples of level base + p + s/10.
  static void Fill(TData& data, int seconds, double base = 70) {
    // Band -1 addresses the A level. With the base of 70, position index 1 at sample index 1 gets
    // 70 + 1 + 0.1 = 71.1.
    for (int p = 0; p < data.ChannelCount(); ++p) {
      for (int s = 0; s < seconds; ++s) data.PutLevel(p, -1, base + p + s / 10.0, s);
    }
  }
  static void FillBands(TData& data, int seconds, double base = 60) {
    // The level depends on the band alone, so a mean over time or positions equals the single
    // reading: with the base of 60, band index 1 gives 61.0 everywhere.
    for (int p = 0; p < data.ChannelCount(); ++p) {
      for (int s = 0; s < seconds; ++s) {
        for (int b = 0; b < data.BandCount(); ++b) data.PutLevel(p, b, base + b, s);
      }
    }
  }

  // The order of these members matters: the statistics and the grid are constructed from the
  // workspace, and the grid from the host too, so those must exist first and be destroyed later.
  TWorkspace workspace;
  TLevelStatistics statistics{workspace};
  TFakeGridHost host;
  TMeasureGrid grid{workspace, host};
};

TEST_F(MeasureGridTest, LayoutPerShowType) {
  TData* a = NewSeries(10, 30);
  EXPECT_EQ(grid.ShowTypeCount(), 2);
  grid.SetShowType(stBandTime);
  EXPECT_EQ(grid.ShowType(), stTime);  // A-only data has no band views
  // Ten positions and the row of means make 11 rows; 30 samples, the mean and sigma make 32
  // columns.
  EXPECT_EQ(grid.RowCount(), 11);
  EXPECT_EQ(grid.ColumnCount(), 32);
  EXPECT_EQ(grid.ColumnHeader(0), "1 s|[dB]");
  EXPECT_EQ(grid.ColumnHeader(30), "średnia|[dB]");
  EXPECT_EQ(grid.ColumnHeader(31), "_SigmaR_|[dB]");
  EXPECT_EQ(grid.RowHeader(9), "10");
  EXPECT_EQ(grid.RowHeader(10), "średnia");
  // In an address, channel -1 is the row of means, sample -1 the mean over time and sample -2 the
  // sigma.
  EXPECT_EQ(grid.Address(10, 31).ch, -1);
  EXPECT_EQ(grid.Address(10, 31).sample, -2);
  EXPECT_FALSE(grid.BandSelectorVisible());
  (void)a;

  // One-third octaves 125 Hz .. 4 kHz.
  NewSeries(4, 5, btThirdOctave, 16, -9);
  EXPECT_EQ(grid.ShowTypeCount(), 5);
  grid.SetShowType(stBands);
  // 16 bands and the A column. The columns are bands here, so an address carries sample -1, the
  // mean over time, and the A column has band -1.
  EXPECT_EQ(grid.ColumnCount(), 17);
  EXPECT_EQ(grid.ColumnHeader(0), BandLabel(-9) + "|[dB]");
  EXPECT_EQ(grid.ColumnHeader(16), "A|[dB]");
  EXPECT_EQ(grid.Address(1, 3).band, 3);
  EXPECT_EQ(grid.Address(1, 3).sample, -1);
  EXPECT_EQ(grid.Address(1, 16).band, -1);

  grid.SetShowType(stBandPositions);
  EXPECT_TRUE(grid.BandSelectorVisible());
  grid.SetBand(0);  // 1 kHz
  // SetBand takes a band number relative to 1 kHz, whereas BandIndex counts from the lowest band:
  // 0 - (-9) = 9. A number past the end is held at the last band, here -9 + 16 - 1 = 6.
  EXPECT_EQ(grid.BandIndex(), 9);
  EXPECT_EQ(grid.Address(0, 2).band, 9);
  grid.SetBand(40);
  EXPECT_EQ(grid.Band(), grid.LastBand());

  // Octaves: the selector's band is divided by 3.
  NewSeries(4, 5, btOctave, 6, -9);
  grid.SetShowType(stBandTime);
  grid.SetBand(0);
  // Octaves lie three band numbers apart, so band 0 has the index (0 - (-9)) / 3 = 3.
  EXPECT_EQ(grid.BandIndex(), 3);
}

TEST_F(MeasureGridTest, SigmaNeedsTwoIncludedSamples) {
  TData* series = NewSeries(2, 3);
  series->PutLevel(0, -1, 70, 0);
  const int sigma = 4;  // 3 samples, mean, sigma
  EXPECT_EQ(grid.Cell(0, sigma).text, "");
  EXPECT_EQ(grid.Cell(0, 3).text, "70,0");
  series->PutLevel(0, -1, 74, 1);
  EXPECT_FALSE(grid.Cell(0, sigma).text.empty());
  // Excluding the 74 leaves one included sample, so sigma goes blank and the mean falls back to
  // 70,0, although two readings are still stored.
  grid.Toggle(0, 1);
  EXPECT_FALSE(series->IsIncluded(0, -1, 1));
  EXPECT_EQ(grid.Cell(0, sigma).text, "");
  EXPECT_EQ(grid.Cell(0, 3).text, "70,0");
  EXPECT_EQ(grid.Cell(0, 1).text, "74,0");  // the excluded reading stays, in grey
  EXPECT_TRUE(grid.Cell(0, 1).grayText);
  EXPECT_EQ(grid.Cell(0, 1).check, ckNoCheck);
  EXPECT_EQ(grid.Cell(0, 0).check, ckCheck);
  EXPECT_EQ(grid.Cell(2, 0).check, ckNoCheckAver);
}

TEST_F(MeasureGridTest, RedMarks) {
  TData* series = NewSeries(2, 3);
  series->SetDevMax(0.5);
  // Position 0 gets 70, 71, 72 with a sigma of 1,0, above the limit of 0.5. Position 1 gets 70,0,
  // 70,1, 70,2 with a sigma of 0,1, so the red in its row comes from the overload alone.
  for (int s = 0; s < 3; ++s) series->PutLevel(0, -1, 70 + s, s);
  for (int s = 0; s < 3; ++s) series->PutLevel(1, -1, 70 + s / 10.0, s);
  series->SetOverload(1, -1, true, 2);
  struct Case {
    int row, col;
    bool red;
  } cases[] = {
      {0, 4, true},   // sigma 1,0 > DevMax
      {1, 4, false},  // sigma 0,1
      {1, 2, true},   // overloaded reading
      {1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(grid.Cell(c.row, c.col).red, c.red) << c.row << "," << c.col;
  EXPECT_TRUE(grid.OverloadShown());
  grid.Toggle(1, 2);
  EXPECT_FALSE(grid.OverloadShown());  // only an included overload counts
  EXPECT_TRUE(grid.Cell(1, 2).red);

  // The background mean too close below the object's mean at that position.
  TData* background = workspace.SeriesOf(workspace.RootOf(series))[0];
  ASSERT_EQ(background->DataName(), "tło");
  const double margin = background->dLbkgMin();
  // Adding 1 puts this background mean at margin - 1 dB below the object, which is too close and
  // shows red. The next line puts the other position at margin + 1 dB, which is far enough.
  background->PutLevel(0, -1, series->GetLevel(0, -1, -1) - margin + 1, 0);
  background->PutLevel(1, -1, series->GetLevel(1, -1, -1) - margin - 1, 0);
  workspace.SetCurrentElement(background);
  grid.SetElement(background);
  EXPECT_TRUE(grid.Cell(0, 3).red);
  EXPECT_FALSE(grid.Cell(1, 3).red);
}

TEST_F(MeasureGridTest, TableTextOfTenPositionsThirtySeconds) {
  TData* series = NewSeries(10, 30);
  Fill(*series, 30);
  grid.Toggle(0, 1);  // excluded readings are left out
  const std::vector<std::string> lines = Lines(grid.TableText(false));
  // The range caption, the header, ten positions and the means: 13 lines. The excluded reading
  // leaves an empty cell, two tabs in a row, so later columns keep their place.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "zakres widmowy A");
  EXPECT_TRUE(lines[1].starts_with("pozycja mikrofonu\t1 s\t2 s\t3 s\t"));
  EXPECT_TRUE(lines[1].ends_with("\t29 s\t30 s\tśrednia\ts_omc"));
  EXPECT_EQ(lines[2].substr(0, 15), "1\t70,0\t\t70,2\t70");
  EXPECT_TRUE(lines[12].starts_with("średnia\t"));
  std::istringstream cells(lines[11]);
  std::string cell;
  int count = 0;
  while (std::getline(cells, cell, '\t')) ++count;
  EXPECT_EQ(count, 33);  // header, 30 samples, mean, sigma

  const std::vector<std::string> swapped = Lines(grid.TableText(true));
  // Swapped, the samples become the lines: caption, header, 30 samples, then the mean and sigma.
  ASSERT_EQ(swapped.size(), 1u + 1 + 30 + 2);
  EXPECT_EQ(swapped[0], "zakres widmowy A");
  EXPECT_EQ(swapped[1], "pozycja mikrofonu:\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\tśrednia");
  EXPECT_EQ(swapped[2].substr(0, 14), "1 s\t70,0\t71,0\t");
  EXPECT_EQ(swapped[3].substr(0, 9), "2 s\t\t71,1");
  EXPECT_TRUE(swapped[32].starts_with("średnia\t"));
  EXPECT_EQ(swapped[33].substr(0, 6), "s_omc\t");

  const std::vector<std::string> csv = Lines(grid.TableCsv(false));
  ASSERT_EQ(csv.size(), 13u);
  // The semicolon separates the cells because the numbers themselves carry a decimal comma.
  EXPECT_EQ(csv[2].substr(0, 15), "1;70,0;;70,2;70");
}

TEST_F(MeasureGridTest, BandsTableAndTheGreyMeanOfAllSamples) {
  TData* series = NewSeries(2, 2, btOctave, 3, -9);
  FillBands(*series, 2);
  grid.SetShowType(stBands);
  const std::vector<std::string> lines = Lines(grid.TableText(false));
  // Header, two positions and the means. There is no range caption here, since the columns name
  // their bands. Octaves from -9 are the bands -9, -6 and -3, with levels 60, 61 and 62.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "pozycja mikrofonu\t" + BandLabel(-9) + "\t" + BandLabel(-6) + "\t" +
                          BandLabel(-3) + "\tA");
  EXPECT_EQ(lines[1].substr(0, 17), "1\t60,0\t61,0\t62,0\t");
  const std::vector<std::string> swapped = Lines(grid.TableText(true));
  ASSERT_EQ(swapped.size(), 5u);
  EXPECT_EQ(swapped[0], "pozycja mikrofonu:\t1\t2\tśrednia");
  EXPECT_EQ(swapped[1], BandLabel(-9) + "\t60,0\t60,0\t60,0");
  EXPECT_EQ(swapped[4].substr(0, 2), "A\t");

  // Excluding every sample of a band mean: the mean over all of them, in grey.
  ASSERT_TRUE(grid.Toggle(0, 1));
  EXPECT_FALSE(series->IsIncluded(0, 1, 0));
  EXPECT_FALSE(series->IsIncluded(0, 1, 1));
  const TGridCell cell = grid.Cell(0, 1);
  EXPECT_EQ(cell.text, "61,0");
  EXPECT_TRUE(cell.grayText);
  EXPECT_EQ(cell.check, ckNoCheck);
  // The grid still shows the grey 61,0, but the exported text leaves the cell empty, as for a
  // single excluded reading.
  EXPECT_EQ(Lines(grid.TableText(false))[1].substr(0, 9), "1\t60,0\t\t6");

  // One sample back: the mixed state.
  grid.SetShowType(stBandTime);
  // Band -6 is column 1 of the bands view, so this brings back sample 0 of the mean excluded
  // above, while sample 1 stays out.
  grid.SetBand(-6);
  ASSERT_TRUE(grid.Toggle(0, 0));
  grid.SetShowType(stBands);
  EXPECT_EQ(grid.Cell(0, 1).check, ckGrayCheck);
  EXPECT_EQ(grid.Cell(0, 1).text, "61,0");
  EXPECT_FALSE(grid.Cell(0, 1).grayText);
}

TEST_F(MeasureGridTest, ExcludingFromTheAViewExcludesEveryBand) {
  TData* series = NewSeries(2, 3, btThirdOctave, 5, -9);
  FillBands(*series, 3);
  ASSERT_TRUE(grid.Toggle(1, 2));
  // The A view has no band of its own to exclude, so the toggle reaches the five bands of that
  // position and second; the neighbouring second stays included.
  for (int b = 0; b < 5; ++b) EXPECT_FALSE(series->IsIncluded(1, b, 2)) << b;
  EXPECT_TRUE(series->IsIncluded(1, 0, 1));
  EXPECT_EQ(grid.Cell(1, 2).check, ckNoCheck);
  // One band back in from its band view: the A cell is mixed.
  grid.SetShowType(stBandTime);
  grid.SetBand(-8);
  ASSERT_TRUE(grid.Toggle(1, 2));
  grid.SetShowType(stTime);
  const TGridCell mixed = grid.Cell(1, 2);
  EXPECT_TRUE(mixed.check == ckGrayCheck || mixed.check == ckGrayNoCheck);
  // Two toggles have succeeded by now, and the host was told once per toggle about new results and
  // once about the changed node.
  EXPECT_EQ(host.results, 2);
  EXPECT_EQ(host.nodes, 2);
}

TEST_F(MeasureGridTest, OnlyMeasuredReadingsToggle) {
  // A position stopped after 20 of 30 seconds.
  TData* series = NewSeries(2, 30);
  Fill(*series, 30);
  for (int s = 20; s < 30; ++s) {
    grid.SetShowType(stTime);
    // Committing an empty text erases the reading, which leaves position 1 with samples 0 to 19.
    ASSERT_TRUE(grid.CommitEdit(1, s, ""));
  }
  ASSERT_FALSE(series->IsMeasured(1, -1, 25));
  const double mean = series->GetLevel(1, -1, -1);
  const int measured = series->MeasuredCount();
  EXPECT_FALSE(grid.CanToggle(1, 25));
  // The refusal matters because toggling an empty cell could otherwise make a missing second count
  // as a reading and let the series look complete.
  EXPECT_FALSE(grid.Toggle(1, 25));
  EXPECT_FALSE(series->IsMeasured(1, -1, 25));
  EXPECT_EQ(grid.Cell(1, 25).check, ckNone);
  EXPECT_EQ(grid.Cell(1, 25).text, "");

  // The bands view toggles all samples of a band mean: the empty ones stay empty.
  TData* bands = NewSeries(2, 4, btOctave, 2, -9);
  FillBands(*bands, 4);
  grid.SetShowType(stBandTime);
  grid.SetBand(-9);
  ASSERT_TRUE(grid.CommitEdit(0, 3, ""));
  grid.SetShowType(stBands);
  const int bandsMeasured = bands->MeasuredCount();
  // Toggled out and back in, the mean of four samples with one missing must return to the same
  // measured count. The toggle succeeds because the other three samples exist.
  ASSERT_TRUE(grid.Toggle(0, 0));
  ASSERT_TRUE(grid.Toggle(0, 0));
  EXPECT_FALSE(bands->IsMeasured(0, 0, 3));
  EXPECT_EQ(bands->MeasuredCount(), bandsMeasured);
  EXPECT_FALSE(bands->Complete());

  workspace.SetCurrentElement(series);
  grid.SetElement(series);
  grid.SetShowType(stTime);
  // Two toggles cancel out: the measured count and the mean must equal the values noted before.
  ASSERT_TRUE(grid.Toggle(1, 3));
  ASSERT_TRUE(grid.Toggle(1, 3));
  EXPECT_EQ(series->MeasuredCount(), measured);
  EXPECT_DOUBLE_EQ(series->GetLevel(1, -1, -1), mean);
  EXPECT_FALSE(series->Complete());
}

TEST_F(MeasureGridTest, ReadingsTypedIn) {
  TData* series = NewSeries(2, 3);
  Fill(*series, 3);
  ASSERT_TRUE(series->Complete());
  series->SetOverload(0, -1, true, 1);
  struct Case {
    const char* text;
    bool changed;
    bool measured;
    double level;
  } cases[] = {
      {"70,1", false, true, 70.1},                         // the same value
      {"205", false, true, 70.1},                          // beyond the store's range
      {"72,5", true, true, 72.5},  {"0", true, false, 0},  // erased
      {"abc", false, false, 0},                            // already erased
  };
  // The cases run in order on one cell and build on each other: "0" erases the 72,5 stored just
  // before it, and "abc" then changes nothing because the cell is already empty.
  for (const Case& c : cases) {
    EXPECT_EQ(grid.CommitEdit(0, 1, c.text), c.changed) << c.text;
    EXPECT_EQ(series->IsMeasured(0, -1, 1), c.measured) << c.text;
    if (c.measured) {
      EXPECT_DOUBLE_EQ(series->GetLevel(0, -1, 1), c.level) << c.text;
    }
  }
  // The erased reading is missing, not a measured no-value.
  EXPECT_FALSE(series->IsIncluded(0, -1, 1));
  EXPECT_FALSE(series->IsOverload(0, -1, 1));
  EXPECT_FALSE(series->Complete());
  // Two positions of three samples are six readings, less the erased one.
  EXPECT_EQ(series->MeasuredCount(), 5);
  EXPECT_DOUBLE_EQ(series->GetLevel(0, -1, -1), 70.1);  // mean of 70,0 and 70,2
  EXPECT_EQ(grid.EditText(0, 1), "");
  EXPECT_EQ(grid.EditText(0, 2), "70,2");

  // A new sample may be appended; mean columns, the mean row and runs may not be typed into.
  TData* longer = NewSeries(2, 5);
  Fill(*longer, 3);
  // With samples 0 to 2 filled, column 3 is the next free one. Column 4 would leave a gap, row 2
  // holds the means and column 5 is the mean.
  EXPECT_TRUE(grid.CanEdit(0, 3));
  EXPECT_FALSE(grid.CanEdit(0, 4));
  EXPECT_FALSE(grid.CanEdit(2, 0));
  EXPECT_FALSE(grid.CanEdit(0, 5));
  host.startPossible = false;
  EXPECT_FALSE(grid.CanEdit(0, 0));
  host.startPossible = true;
  // A running measurement writes to this element, so neither typing nor toggling is allowed until
  // it is cleared again.
  workspace.SetMeasuredElement(longer);
  EXPECT_FALSE(grid.CanEdit(0, 0));
  EXPECT_FALSE(grid.CanToggle(0, 0));
  workspace.SetMeasuredElement(nullptr);
  EXPECT_TRUE(grid.CommitEdit(0, 3, "66.6"));
  EXPECT_EQ(longer->SampleCount(), 4);
}

TEST_F(MeasureGridTest, CursorAndBackgrounds) {
  NewSeries(3, 4);
  grid.SetShowType(stPositions);
  grid.SetCursor(1, 5);  // sigma: the mean column instead
  EXPECT_EQ(grid.Column(), 4);
  // The cursor's cell wins over the mean colour, and the mean colour wins over the line: (0, 4)
  // lies in the cursor's column but stays bgMean.
  EXPECT_EQ(grid.Background(1, 4), bgCurrent);
  EXPECT_EQ(grid.Background(3, 0), bgMean);
  EXPECT_EQ(grid.Background(0, 4), bgMean);
  EXPECT_EQ(grid.Background(0, 0), bgGrid);
  EXPECT_FALSE(grid.SetCursor(0, 4));  // same column: the chart stays
  EXPECT_TRUE(grid.SetCursor(0, 2));
  EXPECT_EQ(grid.Background(2, 2), bgLine);
  // The cursor stays at (0, 2), but the chart's line now runs along row 0 instead of down column
  // 2.
  grid.SetShowType(stTime);
  EXPECT_EQ(grid.Background(0, 1), bgLine);
  EXPECT_EQ(grid.Background(1, 2), bgGrid);

  // A run: the cursor on the previous reading follows to the stored one.
  TRunCursor previous{0, 2, 3, 0, 3, false};
  TRunCursor stored = previous;
  stored.CurPos = 1;
  stored.CurSample = 0;
  grid.SetCursor(0, 3);
  EXPECT_TRUE(grid.FollowRun(previous, stored));
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Column(), 0);
  // The first call moved the cursor to (1, 0), so it no longer matches the previous reading at (0,
  // 3). In the same way, a cursor the user has moved elsewhere is not pulled along.
  EXPECT_FALSE(grid.FollowRun(previous, stored));  // no longer on the previous reading
  grid.PlaceRunCursor(2, 9);                       // beyond the grid: the first data column
  EXPECT_EQ(grid.Column(), 0);
}

// What a stored reading repaints, and what of the chart follows it.
TEST_F(MeasureGridTest, StoredReadingRepaintsItsCellsAndTheCursorLine) {
  NewSeries(3, 4, btOctave, 3, -9);  // rows 0-2 and the means' row 3; columns 0-3, mean 4, sigma 5
  // A reading at position 1, second 2 changes its own cell, the mean and sigma of its row, and the
  // same three columns in the row of means.
  const std::vector<TGridSpot> cells{{1, 2}, {1, 4}, {1, 5}, {3, 2}, {3, 4}, {3, 5}};
  const TRunCursor stored{0, 2, 3, 1, 2, false};
  struct TCase {
    int showType;
    std::vector<TGridSpot> reading;
    std::vector<TGridSpot> line;  // through (1, 2)
  };
  // Column -1 stands for the whole row. The bands view needs it because one stored reading can
  // change the mean of each band.
  const std::vector<TCase> cases{
      {stTime, cells, {{1, -1}}},
      {stPositions, cells, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
      {stBands, {{1, -1}, {3, -1}}, {{1, -1}}},
      {stBandTime, cells, {{1, -1}}},
      {stBandPositions, cells, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.showType);
    grid.SetShowType(c.showType);
    EXPECT_EQ(grid.ReadingSpots(stored), c.reading);
    EXPECT_EQ(grid.LineSpots(1, 2), c.line);
  }
}

TEST_F(MeasureGridTest, StoredReadingRedrawsTheChartWholeOnlyForAnotherLine) {
  NewSeries(3, 4, btOctave, 3, -9);
  struct TCase {
    int showType;
    int fromPos, fromSample, toPos, toSample;
    bool cursorOnPrevious;
    TReadingFollow expected;
  };
  // The expected values are moved, wholeChart and bar. The bar is the sample index in the time
  // view and the position index in the position views, because the chart draws along the cursor's
  // line.
  const std::vector<TCase> cases{
      {stTime, 0, 1, 0, 2, true, {true, false, 2}},       // the same row: its new bar
      {stTime, 0, 3, 1, 0, true, {true, true, 0}},        // the next position: another row
      {stTime, 0, 1, 0, 2, false, {false, false, 2}},     // the cursor stands elsewhere
      {stPositions, 0, 1, 1, 1, true, {true, false, 1}},  // the same column: its new bar
      {stPositions, 2, 1, 0, 2, true, {true, true, 0}},   // the next second: another column
      {stBandPositions, 0, 1, 1, 1, true, {true, false, 1}},
      {stBands, 0, 1, 0, 2, true, {false, true, 2}},  // the bands view: all of it
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.showType << " " << c.toPos << ":" << c.toSample);
    grid.SetShowType(c.showType);
    const TRunCursor previous{0, 2, 3, c.fromPos, c.fromSample, false};
    const TRunCursor stored{0, 2, 3, c.toPos, c.toSample, false};
    // (2, 3) is not the previous reading in any of the cases, so it serves as the cursor that
    // stands elsewhere.
    grid.SetCursor(c.cursorOnPrevious ? c.fromPos : 2, c.cursorOnPrevious ? c.fromSample : 3);
    const TReadingFollow follow = grid.FollowReading(previous, stored);
    EXPECT_EQ(follow.moved, c.expected.moved);
    EXPECT_EQ(follow.wholeChart, c.expected.wholeChart);
    EXPECT_EQ(follow.bar, c.expected.bar);
  }
}

TEST_F(MeasureGridTest, ExportsNeedDataAndNeverTheMeasuredElement) {
  EXPECT_FALSE(ExportPossible(grid, workspace, false));  // nothing shown
  TData* series = NewSeries(3, 2);
  EXPECT_FALSE(ExportPossible(grid, workspace, false));
  EXPECT_FALSE(ExportPossible(grid, workspace, true));
  Fill(*series, 2);
  EXPECT_TRUE(ExportPossible(grid, workspace, false));
  EXPECT_TRUE(ExportPossible(grid, workspace, true));
  // Excludes the six readings. They stay in the table, so that export remains possible, but the
  // chart has nothing left to draw.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) grid.Toggle(row, col);
  }
  EXPECT_TRUE(ExportPossible(grid, workspace, false));
  EXPECT_FALSE(ExportPossible(grid, workspace, true));  // no reading included
  workspace.SetMeasuredElement(series);
  EXPECT_FALSE(ExportPossible(grid, workspace, false));
}

TEST_F(MeasureGridTest, ChartSeriesAndCaptions) {
  TData* series = NewSeries(3, 2);
  Fill(*series, 2);
  grid.SetCursor(1, 0);
  TChartData chart = grid.Chart();
  // Along a row there are two samples and the mean, so three bars. Down a column, further on,
  // there are three positions and the mean, so four.
  ASSERT_EQ(chart.bars.size(), 3u);
  EXPECT_DOUBLE_EQ(chart.bars[1].value, 71.1);
  EXPECT_EQ(chart.bandCaption, "zakres widmowy: A");
  EXPECT_EQ(chart.positionCaption, "pozycja mikrofonu: 2");
  grid.SetShowType(stPositions);
  grid.SetCursor(0, 1);
  chart = grid.Chart();
  ASSERT_EQ(chart.bars.size(), 4u);
  EXPECT_DOUBLE_EQ(chart.bars[2].value, 72.1);
  EXPECT_EQ(chart.positionCaption, "czas: 2 s");
  grid.SetCursor(0, 2);
  EXPECT_EQ(grid.Chart().positionCaption, "średnia");
}

TEST(ChartScaleTest, Corners) {
  const auto data = [](std::vector<double> values, bool included = true) {
    TChartData chart;
    for (double v : values) chart.bars.push_back({v, included, ""});
    return chart;
  };
  struct Case {
    std::vector<double> values;
    int low, high;
    double bottom, top;
  } cases[] = {
      {{62, 68}, kRangeNone, kRangeNone, 60, 70},
      {{60.2, 70}, kRangeNone, kRangeNone, 55, 70},  // lowest less than 0,5 dB above
      {{61, 99}, kRangeNone, kRangeNone, 55, 100},   // span above ten times the distance
      {{65, 65}, kRangeNone, kRangeNone, 60, 65},    // one value: bottom below the top
      {{70}, 20, 100, 15, 100},                      // the measuring range
      {{70}, 100, 20, 65, 70},                       // an invalid range is no range
  };
  // The limits go outwards to multiples of five: 62 and 68 give 60 and 70. 60.2 lies just 0.2
  // above 60, so the bottom drops to 55 to leave its bar some height.
  for (const Case& c : cases) {
    const TChartScale s = ChartScaleOf(data(c.values), c.low, c.high);
    EXPECT_DOUBLE_EQ(s.bottom, c.bottom) << c.values.front();
    EXPECT_DOUBLE_EQ(s.top, c.top) << c.values.front();
  }
  // With no bar included, the plain lowest and highest values are used without rounding.
  const TChartScale none = ChartScaleOf(data({62, 68}, false), kRangeNone, kRangeNone);
  EXPECT_DOUBLE_EQ(none.bottom, 62);
  EXPECT_DOUBLE_EQ(none.top, 68);
}

TEST(ChartScaleTest, Ticks) {
  const std::vector<TChartTick> sparse = ChartTicks({50, 70}, 4);
  // 20 dB in five ticks is a step of 5 dB: 50 and 70 carry labels, 60 a middle tick and 55 a short
  // one. The larger second argument below gives a step of 1 dB, 11 ticks for 10 dB.
  ASSERT_EQ(sparse.size(), 5u);
  EXPECT_EQ(sparse[0].tickLength, 6);
  EXPECT_EQ(sparse[0].label, "50dB");
  EXPECT_EQ(sparse[1].tickLength, 1);
  EXPECT_EQ(sparse[2].tickLength, 3);
  EXPECT_EQ(sparse[2].label, "");
  EXPECT_EQ(sparse[4].label, "70dB");
  EXPECT_EQ(sparse[4].lineWidth, 1);
  const std::vector<TChartTick> dense = ChartTicks({50, 60}, 12);
  ASSERT_EQ(dense.size(), 11u);
  EXPECT_EQ(dense[0].lineWidth, 3);
  EXPECT_EQ(dense[1].tickLength, 0);
}

TEST(EditFilterTest, KeepsDigitsAndOneComma) {
  struct Case {
    const char* in;
    int caret;
    const char* out;
    int outCaret;
  } cases[] = {
      {"72.5", 4, "72,5", 4},
      {"7a2,5,", 2, "72,5", 1},
      {"1.2.3", 5, "1,23", 4},
      {"", 0, "", 0},
  };
  for (const Case& c : cases) {
    int caret = c.caret;
    // The caret moves back by the characters dropped before it. In "7a2,5," the "a" takes it from
    // 2 to 1, while the surplus comma behind it does not count. A dot becomes a comma, so "1.2.3"
    // keeps just the first.
    EXPECT_EQ(FilterEditText(c.in, caret), c.out) << c.in;
    EXPECT_EQ(caret, c.outCaret) << c.in;
  }
}

}  // namespace
}  // namespace phonix
