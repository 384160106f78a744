// The measurement object: store, setters, questions and events.
#include "core/tdata.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/new_object_defaults.h"
#include "core/tenths.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

// The name in the quotes is the one a fresh object carries, so both texts match only objects whose
// data name was left alone. This one is expected when nothing measured would survive the change,
// such as another position count, another band type or going between one cycle and several.
const std::string kLossAll =
    "W 'Nowy obiekt' zapisane są dane pomiarowe.\r\n"
    "Zmiana spowoduje, że zostaną one utracone.\r\nCzy mimo to kontynuować?";
// Expected when the first samples survive, as with a shorter measurement time or fewer cycles that
// still number more than one.
const std::string kLossPart =
    "W 'Nowy obiekt' zapisane są dane pomiarowe.\r\n"
    "Zmiana spowoduje, że część z nich zostanie utracona.\r\nCzy mimo to kontynuować?";

// Records the events of one object as short strings.
struct TEventLog {
  std::vector<std::string> events;

  // The handlers capture this log by its address, so it must stay where it was built and the
  // object must raise no event after the log is gone. Declaring the log after the object in a test
  // gives that order. Building it late also keeps the events of the setup out of the record.
  explicit TEventLog(TData& data) {
    data.OnChange = [this](TData*) { events.push_back("change"); };
    data.OnEndMemory = [this](TData*) { events.push_back("endmemory"); };
    data.OnCloseResult = [this](TData*) { events.push_back("closeresult"); };
    data.OnCloseResAver = [this](TData*) { events.push_back("closeaver"); };
    data.OnSetMeasure = [this](TData*, int ch, int band, int sample) {
      events.push_back("measure " + std::to_string(ch) + "," + std::to_string(band) + "," +
                       std::to_string(sample));
    };
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }
  void Clear() { events.clear(); }
};

// Every test runs with a script installed, so an unexpected question fails it.
class TDataTest : public ::testing::Test {
 protected:
  test::TScriptedConfirmation script;

  // A-only series with `samples` seconds measured at every position.
  static void FillLevels(TData& data, int samples, double level = 60.0) {
    // Levels rise by 1 dB with the sample, 60, 61, 62 from the default, so a value read back later
    // tells which sample it came from. Samples go upwards because a level may be put at most one
    // past the last sample.
    for (int s = 0; s < samples; ++s) {
      for (int ch = 0; ch < data.ChannelCount(); ++ch) data.PutLevel(ch, -1, level + s, s);
    }
  }
};

TEST_F(TDataTest, NewObjectDefaults) {
  // Taken before the object exists, so that the start time can be bracketed between two clock
  // readings and not compared with an exact value.
  const double before = NowDays();
  TData data(kindObject);
  EXPECT_EQ(data.Kind(), kindObject);
  EXPECT_EQ(data.Version(), "4.2");
  EXPECT_EQ(data.DataName(), "Nowy obiekt");
  EXPECT_EQ(data.FileName(), "Nowy obiekt");
  EXPECT_EQ(data.Standard(), ts3744_2011);
  EXPECT_EQ(data.ChannelCount(), 10);
  EXPECT_EQ(data.BandType(), btLevelA);
  EXPECT_EQ(data.NeedMeasureTime(), 30);
  EXPECT_EQ(data.NumSingleChannel(), 9);
  EXPECT_EQ(data.SphereRadius(), 4.0f);
  EXPECT_EQ(data.Dim_Z(), 2.0f);
  EXPECT_EQ(data.DevMax(), 2.0);
  EXPECT_EQ(data.dLbkgMin(), 6);
  EXPECT_EQ(data.CorK2Max(), 4);
  EXPECT_FALSE(data.Modified());
  EXPECT_FALSE(data.HasData());
  EXPECT_EQ(data.SampleCount(), 0);
  // Even without samples the store takes room, since the two statistics columns, samples -1 and
  // -2, are there from the start.
  EXPECT_EQ(data.Store().Size(), TLevelStore::BytesFor(10, 0, 0));
  EXPECT_EQ(data.CellCount(), 10 * 1 * 1);  // a root's samples are its cycles
  EXPECT_EQ(data.UsedChannels(), -1);
  EXPECT_EQ(data.RangeLow(), kRangeNone);
  EXPECT_EQ(data.GetChannelMap(7), 7);
  EXPECT_FALSE(data.HasLwA());
  EXPECT_FALSE(data.HasTemperature());
  EXPECT_EQ(data.GetCorrection(1, 0), kUnsetValue);
  EXPECT_TRUE(data.GetCorrectionUsed(0));
  EXPECT_FALSE(data.GetCorrectionUsed(1));
  EXPECT_GE(data.StartTime(), before);
  EXPECT_LE(data.StartTime(), NowDays());
}

TEST_F(TDataTest, FirstReadingOfAnAOnlyObject) {
  TData data(kindSeries);
  TEventLog log(data);
  data.PutLevel(0, -1, 85.0, 0);
  EXPECT_EQ(data.SampleCount(), 1);
  EXPECT_DOUBLE_EQ(data.GetLevel(0, -1, 0), 85.0);
  EXPECT_TRUE(data.IsIncluded(0, -1, 0));
  EXPECT_TRUE(data.IsMeasured(0, -1, 0));
  EXPECT_TRUE(data.HasData());
  EXPECT_FALSE(data.Complete());
  EXPECT_TRUE(data.Modified());
  // The leading change is what a first reading adds. Touching a sample that already exists, as an
  // exclusion does, gives just the measure event followed by one change.
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "measure 0,-1,0", "change"}));
}

TEST_F(TDataTest, NoValueLevels) {
  TData data(kindSeries);
  // 204.7 dB is the mark for no value. Put this way the cell counts as included but reads as 0.0
  // and is not counted as measured, so the included flag alone does not prove that there is a
  // reading. A level above the mark, 210.3 below, ends the same way.
  data.PutLevel(0, -1, 204.7, 0);
  EXPECT_EQ(data.GetLevel(0, -1, 0), 0.0);
  EXPECT_TRUE(data.IsIncluded(0, -1, 0));
  EXPECT_EQ(data.MeasuredCount(), 0);
  data.PutLevel(1, -1, 210.3, 0);
  EXPECT_EQ(data.GetLevel(1, -1, 0), 0.0);
  EXPECT_EQ(data.MeasuredCount(), 0);
  EXPECT_FALSE(data.HasData());

  // The flagged put differs from the plain one: 204.7 is read back as it stands, and the cell is
  // left out of the included ones whichever value the flag has.
  data.PutLevelFlagged(2, -1, true, 204.7, 0);
  EXPECT_DOUBLE_EQ(data.GetLevel(2, -1, 0), 204.7);
  EXPECT_FALSE(data.IsIncluded(2, -1, 0));
  data.PutLevelFlagged(3, -1, false, 77.7, 0);
  EXPECT_DOUBLE_EQ(data.GetLevel(3, -1, 0), 77.7);
  EXPECT_FALSE(data.IsIncluded(3, -1, 0));
  EXPECT_TRUE(data.IsMeasured(3, -1, 0));

  // A negative level is raised to 0 dB and still counts as measured, unlike the no-value mark,
  // which reads as 0.0 too. GetLevel cannot tell the two apart; IsMeasured can.
  data.PutLevel(4, -1, -3.0, 0);
  EXPECT_EQ(data.GetLevel(4, -1, 0), 0.0);
  EXPECT_TRUE(data.IsMeasured(4, -1, 0));
  data.PutLevel(5, -1, 99.95, 0);  // rounds to 100.0, not 99.9
  EXPECT_DOUBLE_EQ(data.GetLevel(5, -1, 0), 100.0);
}

TEST_F(TDataTest, ExcludingAndIncludingKeepsTheValue) {
  TData data(kindSeries);
  data.PutLevel(3, -1, 72.4, 0);
  TEventLog log(data);
  data.SetIncluded(3, -1, false, 0);
  EXPECT_FALSE(data.IsIncluded(3, -1, 0));
  EXPECT_DOUBLE_EQ(data.GetLevel(3, -1, 0), 72.4);
  EXPECT_EQ(log.events, (std::vector<std::string>{"measure 3,-1,0", "change"}));
  data.SetIncluded(3, -1, true, 0);
  EXPECT_TRUE(data.IsIncluded(3, -1, 0));
  EXPECT_DOUBLE_EQ(data.GetLevel(3, -1, 0), 72.4);
  EXPECT_EQ(data.SampleCount(), 1);
  data.SetIncluded(3, -1, true, 1);  // no such sample: nothing is appended
  EXPECT_EQ(data.SampleCount(), 1);
}

TEST_F(TDataTest, AddressesOutsideTheStore) {
  TData data(kindSeries);
  data.PutLevel(0, -1, 50, 0);
  TEventLog log(data);
  data.PutLevel(10, -1, 50, 0);
  data.PutLevel(0, 0, 50, 0);   // A-only data has no bands
  data.PutLevel(0, -1, 50, 2);  // skips a sample
  // Samples -1 and -2 are the mean and deviation columns, so -3 is the first address below the
  // store.
  data.PutLevel(0, -1, 50, -3);
  data.PutLevel(10, -1, 50, 1);  // would append for a position that does not exist
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(data.SampleCount(), 1);
  // Reading outside the store gives 0.0 or false and not an error, so a caller cannot recognise a
  // wrong address by the value it gets.
  EXPECT_EQ(data.GetLevel(10, -1, 0), 0.0);
  EXPECT_EQ(data.GetLevel(0, -1, 1), 0.0);
  EXPECT_FALSE(data.IsIncluded(-2, -1, 0));
  EXPECT_FALSE(data.IsOverload(0, 0, 0));
}

TEST_F(TDataTest, CompletionAndTheCloseEvents) {
  TData data(kindSeries);
  // The arguments are band type, band count, seconds, cycles, positions and first band. Two
  // positions of two seconds in A level make four cells to measure, so the object is complete with
  // the fourth reading and not before.
  ASSERT_TRUE(data.SetLayout(btLevelA, 0, 2, 1, 2, 0));
  TEventLog log(data);
  data.PutLevel(0, -1, 60, 0);
  data.PutLevel(1, -1, 60, 0);
  data.PutLevel(0, -1, 61, 1);
  EXPECT_FALSE(data.Complete());
  EXPECT_EQ(log.Count("closeresult"), 0);
  data.PutLevel(-1, -1, 60, -1);  // a grand mean before completion closes nothing
  EXPECT_EQ(log.Count("closeaver"), 0);

  data.PutLevel(1, -1, 61, 1);
  EXPECT_TRUE(data.Complete());
  EXPECT_TRUE(data.CompleteAll());
  EXPECT_TRUE(data.CloseNotify());
  EXPECT_EQ(log.Count("closeresult"), 1);
  EXPECT_EQ(data.MeasuredCount(), data.ExpectedCount());

  // The same put was silent before completion. The close event of the averages needs a complete
  // object and the notify flag, which completion has set; with the flag cleared the next put of
  // the grand mean is silent again.
  data.PutLevel(-1, -1, 60.5, -1);
  EXPECT_EQ(log.Count("closeaver"), 1);
  data.SetCloseNotify(false);
  data.PutLevel(-1, -1, 60.5, -1);
  EXPECT_EQ(log.Count("closeaver"), 1);

  // Every later value at a position, and every exclusion, closes again.
  data.PutLevel(0, -1, 62, 0);
  // The result event does not depend on the notify flag: it comes again although the flag was
  // switched off just above.
  EXPECT_EQ(log.Count("closeresult"), 2);
  data.SetIncluded(0, -1, false, 1);
  EXPECT_EQ(log.Count("closeresult"), 3);
  data.PutLevel(-1, -1, 60, 0);  // statistics cells raise no OnSetMeasure
  EXPECT_EQ(log.Count("measure -1,-1,0"), 0);
}

TEST_F(TDataTest, BandTotalsRaiseSetMeasureWithBandMinusOne) {
  TData data(kindSeries);
  ASSERT_TRUE(data.SetLayout(btOctave, 3, 5, 1, 2, -9));
  TEventLog log(data);
  data.PutLevel(1, 2, 70, 0);
  data.PutLevel(1, -1, 75, 0);
  EXPECT_EQ(log.Count("measure 1,2,0"), 1);
  EXPECT_EQ(log.Count("measure 1,-1,0"), 1);
  EXPECT_EQ(data.MeasuredCount(), 1);  // a total is not a measured cell
  EXPECT_EQ(data.SampleCount(), 1);
  // Sample 1 would be the next one, and a band level put there would append it. A total is derived
  // from bands, so it is dropped when its sample does not exist yet.
  data.PutLevel(0, -1, 75, 1);  // a total alone does not start a sample
  EXPECT_EQ(data.SampleCount(), 1);
}

TEST_F(TDataTest, StoreHoldsAt126SamplesOfTenPositionsInThirdOctaves) {
  TData data(kindCycle);
  ASSERT_TRUE(data.SetLayout(btThirdOctave, 30, 200, 1, 10, -16));
  TEventLog log(data);
  for (int s = 0; s < 126; ++s) ASSERT_TRUE(data.AppendSample()) << s;
  // The size follows from 11 rows (ten positions and their mean) by 31 bands (thirty and their
  // total) by 128 columns (126 samples and two of statistics). That is 43648 cells, and at 12 bits
  // each 65472 bytes. One more sample would add 341 cells and pass 65536 bytes.
  EXPECT_EQ(data.Store().Size(), 65472u);
  EXPECT_EQ(log.Count("endmemory"), 0);
  log.Clear();
  EXPECT_FALSE(data.AppendSample());
  EXPECT_EQ(log.events, std::vector<std::string>{"endmemory"});
  // A put one past the last sample tries to append as well. It fails, reports the end of memory a
  // second time and stores nothing, so no measure event follows.
  data.PutLevel(0, 0, 50, 126);
  EXPECT_EQ(data.SampleCount(), 126);
  EXPECT_EQ(log.Count("measure 0,0,126"), 0);
  EXPECT_EQ(log.Count("endmemory"), 2);
}

TEST_F(TDataTest, ALayoutTooLargeIsRefused) {
  TData data(kindSeries);
  FillLevels(data, 1);
  // The box has an Ok button alone, so the scripted answer decides nothing. It is needed because
  // every box takes its answer from the script.
  script.Then(ansYes);
  // At 12 bits a cell even the two statistics columns would need 1501 x 31 x 2 cells, about 139600
  // bytes, so the layout fails before a single sample. The refusal comes before anything is
  // changed: old layout and levels stay.
  EXPECT_FALSE(data.SetLayout(btThirdOctave, 30, 30, 1, 1500, -16));
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().text,
            "Wymagany jest zbyt duży obszar pamięci.\r\nZmiana nie może być dokonana.");
  EXPECT_EQ(script.Last().caption, "UWAGA!");
  EXPECT_EQ(script.Last().buttons, TButtons::Ok);
  EXPECT_EQ(data.ChannelCount(), 10);
  EXPECT_EQ(data.BandType(), btLevelA);
  EXPECT_TRUE(data.HasData());
}

TEST_F(TDataTest, BandCountAndBandMinAlignment) {
  TData data(kindObject);
  // Bands are numbered in thirds of an octave from 0 at 1 kHz, so octaves sit at multiples of 3
  // and 16 kHz is band 12. From -15 there is room for (12 + 15) / 3 + 1 = 10 octaves, and the 12
  // asked for are cut to that.
  ASSERT_TRUE(data.SetLayout(btOctave, 12, 30, 1, 10, -15));
  EXPECT_EQ(data.BandMin(), -15);
  EXPECT_EQ(data.BandCount(), 10);  // 31,5 Hz .. 16 kHz

  // The same sum from the new start gives (12 + 9) / 3 + 1 = 8.
  data.SetBandMin(-9);  // 10 octaves from 125 Hz would pass 16 kHz
  EXPECT_EQ(data.BandMin(), -9);
  EXPECT_EQ(data.BandCount(), 8);

  data.PutLevel(0, 0, 55, 0);
  TEventLog log(data);
  data.SetBandMin(-14);  // aligns to -15; the count fits: the levels stay
  EXPECT_EQ(data.BandMin(), -15);
  EXPECT_EQ(data.BandCount(), 8);
  EXPECT_DOUBLE_EQ(data.GetLevel(0, 0, 0), 55);
  EXPECT_EQ(log.events, std::vector<std::string>{"change"});

  struct Case {
    // Thirds end at band 13, so a start at 5 leaves 13 - 5 + 1 = 9 of the 20 asked for. An octave
    // start moves down to a multiple of 3: -16 is raised to the lowest octave, -15, and 13 becomes
    // 12 with one band left. A spectrum keeps at least one band, A level data has none.
    int type, min, count, expectedMin, expectedCount;
  } cases[] = {
      {btThirdOctave, 5, 20, 5, 9},    {btThirdOctave, -16, 30, -16, 30},
      {btOctave, -16, 3, -15, 3},      {btOctave, 13, 4, 12, 1},
      {btOctave, 0, 5, 0, 5},          {btLevelA, -9, 7, -9, 0},
      {btThirdOctave, -10, 0, -10, 1},
  };
  for (const Case& c : cases) {
    TData other(kindObject);
    ASSERT_TRUE(other.SetLayout(c.type, c.count, 30, 1, 10, c.min));
    EXPECT_EQ(other.BandMin(), c.expectedMin) << c.type << " " << c.min << " " << c.count;
    EXPECT_EQ(other.BandCount(), c.expectedCount) << c.type << " " << c.min << " " << c.count;
  }
}

TEST_F(TDataTest, BandCountSetterOnAOnlyData) {
  TData data(kindObject);
  // A band count means nothing without a band type, so it is dropped and does not turn the object
  // into a spectrum.
  data.SetBandCount(7);
  EXPECT_EQ(data.BandCount(), 0);
  EXPECT_EQ(data.BandMin(), 0);
}

TEST_F(TDataTest, DataLossQuestionAsksOncePerBurst) {
  TData data(kindSeries);
  FillLevels(data, 2);

  // Not armed: no question, the change happens.
  data.SetChannelCount(8);
  EXPECT_EQ(data.ChannelCount(), 8);
  EXPECT_FALSE(data.HasData());

  FillLevels(data, 2);
  // Arming opens a burst of changes that share one question. The first lossy change asks, and its
  // answer serves the changes that follow until the question is armed again. Without arming, a
  // lossy change goes through unasked, as the one to 8 positions did.
  data.ArmDataLossQuestion(true);
  script.Then(ansNo);
  data.SetChannelCount(5);
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().text, kLossAll);
  EXPECT_EQ(script.Last().caption, "UWAGA!");
  EXPECT_EQ(script.Last().buttons, TButtons::YesNo);
  EXPECT_EQ(script.Last().style, styleExclamation);
  EXPECT_EQ(data.ChannelCount(), 8);
  EXPECT_TRUE(data.HasData());
  data.SetBandType(btOctave);  // the "no" holds for the rest of the burst
  EXPECT_EQ(data.BandType(), btLevelA);
  EXPECT_EQ(script.Asked().size(), 1u);

  data.ArmDataLossQuestion(true);
  script.Then(ansYes);
  data.SetChannelCount(5);
  // Covered by the yes given to the change of positions: two lossy changes, but just one more
  // question on the script.
  data.SetLayout(btThirdOctave, 10, 30, 1, 5, -10);
  EXPECT_EQ(script.Asked().size(), 2u);
  EXPECT_EQ(data.ChannelCount(), 5);
  EXPECT_EQ(data.BandCount(), 10);
  EXPECT_EQ(data.SampleCount(), 0);
}

TEST_F(TDataTest, CanChangeLayoutChoosesTheQuestion) {
  TData data(kindSeries);
  data.ArmDataLossQuestion(true);
  // The arguments are those of SetLayout with a flag put in third place. A position count of -1
  // stands for no change, so nothing here differs in a way that loses data.
  EXPECT_TRUE(data.CanChangeLayout(btLevelA, 0, false, 30, 1, -1, -16));
  EXPECT_TRUE(script.Asked().empty());

  script.Then(ansYes);  // asked even without data
  // Only the time differs, 20 seconds in place of 30, so the first samples could stay and the
  // milder text is chosen.
  EXPECT_TRUE(data.CanChangeLayout(btLevelA, 0, false, 20, 1, 10, -16));
  EXPECT_EQ(script.Last().text, kLossPart);

  data.ArmDataLossQuestion(true);
  script.Then(ansNo);
  EXPECT_FALSE(data.CanChangeLayout(btOctave, 5, false, 30, 1, 10, -9));
  EXPECT_EQ(script.Last().text, kLossAll);

  data.ArmDataLossQuestion(true);
  script.Then(ansYes);
  // The arguments are those of the call that asked nothing, apart from the third. That flag alone
  // brings the question about losing everything.
  EXPECT_TRUE(data.CanChangeLayout(btLevelA, 0, true, 30, 1, -1, -16));
  EXPECT_EQ(script.Last().text, kLossAll);
}

TEST_F(TDataTest, CycleFromOneToSeveralClearsAfterYes) {
  TData data(kindSeries);
  FillLevels(data, 3);
  data.ArmDataLossQuestion(true);
  script.Then(ansNo);
  // With one cycle the samples of a series are seconds, with several they are the means of cycles.
  // The stored seconds cannot pass for cycles, so the three samples are all lost and not cut or
  // kept.
  data.SetCycle(3);
  EXPECT_EQ(script.Last().text, kLossAll);
  EXPECT_EQ(data.Cycle(), 1);
  EXPECT_EQ(data.SampleCount(), 3);

  data.ArmDataLossQuestion(true);
  script.Then(ansYes);
  data.SetCycle(3);
  EXPECT_EQ(data.Cycle(), 3);
  EXPECT_EQ(data.SampleCount(), 0);
  EXPECT_FALSE(data.HasData());
  EXPECT_TRUE(data.SamplesAreCycles());
  EXPECT_EQ(data.CellCount(), 10 * 3);
}

TEST_F(TDataTest, SeveralCyclesToOneAsksTheFullLossQuestion) {
  TData data(kindSeries);
  ASSERT_TRUE(data.SetLayout(btLevelA, 0, 30, 3, 2, 0));
  FillLevels(data, 3);
  data.ArmDataLossQuestion(true);
  script.Then(ansYes);
  EXPECT_TRUE(data.CanChangeLayout(btLevelA, 0, false, 30, 1, 2, 0));
  EXPECT_EQ(script.Last().text, kLossAll);

  data.ArmDataLossQuestion(true);
  script.Then(ansNo);
  // The same holds the other way round: means of cycles cannot become seconds. CanChangeLayout and
  // the setter must choose the same text, or the user would agree to a smaller loss than takes
  // place.
  data.SetCycle(1);
  EXPECT_EQ(script.Last().text, kLossAll);
  EXPECT_EQ(data.Cycle(), 3);
  EXPECT_EQ(data.SampleCount(), 3);

  data.ArmDataLossQuestion(true);
  script.Then(ansYes);
  data.SetCycle(1);
  EXPECT_EQ(script.Last().text, kLossAll);
  EXPECT_EQ(data.Cycle(), 1);
  EXPECT_EQ(data.SampleCount(), 0);
  EXPECT_FALSE(data.HasData());
}

TEST_F(TDataTest, FewerCyclesKeepTheFirstOnes) {
  TData data(kindSeries);
  ASSERT_TRUE(data.SetLayout(btLevelA, 0, 30, 5, 2, 0));
  FillLevels(data, 5);
  ASSERT_TRUE(data.Complete());
  data.ArmDataLossQuestion(true);
  script.Then(ansYes);
  TEventLog log(data);
  // Samples were cycles before and stay cycles, so the first three are kept and the last two
  // dropped. Sample 2 still reads 60 + 2 = 62, and with 2 x 3 cells filled the object is complete
  // again, which raises the result event.
  data.SetCycle(3);
  EXPECT_EQ(script.Last().text, kLossPart);
  EXPECT_EQ(data.SampleCount(), 3);
  EXPECT_EQ(data.CellCount(), 2 * 3);
  EXPECT_DOUBLE_EQ(data.GetLevel(1, -1, 2), 62);
  EXPECT_TRUE(data.Complete());
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "closeresult"}));

  data.SetCycle(4);  // more cycles of cycles: kept, no longer complete
  EXPECT_EQ(data.SampleCount(), 3);
  EXPECT_FALSE(data.Complete());
  EXPECT_TRUE(data.HasData());
}

TEST_F(TDataTest, CyclesOfACycleElementLeaveItsSeconds) {
  TData data(kindCycle);
  ASSERT_TRUE(data.SetLayout(btLevelA, 0, 3, 4, 2, 0));
  FillLevels(data, 3);
  // A cycle element stores seconds whatever its number of cycles says. Cutting its samples to two
  // here would destroy measured seconds, so its three samples by two positions stay complete.
  data.SetCycle(2);
  EXPECT_EQ(data.SampleCount(), 3);
  EXPECT_TRUE(data.Complete());
}

TEST_F(TDataTest, ShorterMeasurementTime) {
  TData series(kindSeries);
  ASSERT_TRUE(series.SetLayout(btLevelA, 0, 5, 1, 1, 0));
  FillLevels(series, 4);
  series.ArmDataLossQuestion(true);
  script.Then(ansYes);
  // Four of five seconds are measured. The fourth is dropped, and the three left are just what the
  // shorter time asks for, so shortening makes an unfinished series complete.
  series.SetNeedMeasureTime(3);
  EXPECT_EQ(script.Last().text, kLossPart);
  EXPECT_EQ(series.SampleCount(), 3);
  EXPECT_TRUE(series.Complete());
  series.SetNeedMeasureTime(6);  // longer: nothing lost, no question
  EXPECT_FALSE(series.Complete());
  EXPECT_EQ(series.SampleCount(), 3);

  // A root stores cycles: a shorter time must not cut them.
  TData root(kindObject);
  ASSERT_TRUE(root.SetLayout(btLevelA, 0, 30, 3, 2, 0));
  FillLevels(root, 3);
  root.ArmDataLossQuestion(true);
  script.Then(ansYes);
  // The three samples here are cycles. Taking the 2 for a sample limit would throw the third cycle
  // away.
  root.SetNeedMeasureTime(2);
  EXPECT_EQ(root.NeedMeasureTime(), 2);
  EXPECT_EQ(root.SampleCount(), 3);
  EXPECT_TRUE(root.Complete());
}

TEST_F(TDataTest, SingleChannelBackground) {
  TData data(kindSeries);
  data.SetUseSingleChannel(true);  // not a background: refused
  EXPECT_FALSE(data.UseSingleChannel());
  data.SetBackground(true);
  ASSERT_TRUE(data.SetLayout(btLevelA, 0, 2, 3, 10, 0));
  data.SetUseSingleChannel(true);
  data.SetNumSingleChannel(3);
  // The layout has three cycles, but a background measured at a single position keeps seconds as
  // its samples. What is asked of it shrinks to 1 position x 2 seconds, while the store still has
  // room for all ten positions, hence 20 cells.
  EXPECT_FALSE(data.SamplesAreCycles());
  int positions, bands, samples;
  data.GetDims(positions, bands, samples);
  EXPECT_EQ(positions, 1);
  EXPECT_EQ(samples, 2);
  EXPECT_EQ(data.ExpectedCount(), 2);
  EXPECT_EQ(data.CellCount(), 20);
  EXPECT_TRUE(data.NeedsMeasuring());

  TEventLog log(data);
  data.PutLevel(5, -1, 40, 0);  // another position: stored, not counted
  data.PutLevel(3, -1, 45, 0);
  data.PutLevel(3, -1, 46, 1);
  EXPECT_EQ(data.MeasuredCount(), 2);
  EXPECT_TRUE(data.Complete());
  EXPECT_FALSE(data.NeedsMeasuring());
  EXPECT_EQ(log.Count("closeresult"), 1);

  // Flags follow the same rule as levels: the one at position 5 is stored and can be read, but the
  // overall answer looks at the chosen position alone.
  data.SetOverload(5, -1, true, 0);
  EXPECT_TRUE(data.IsOverload(5, -1, 0));
  EXPECT_FALSE(data.HasIncludedOverload());
  data.SetOverload(3, -1, true, 1);
  EXPECT_TRUE(data.HasIncludedOverload());

  // The count starts over for the new position. Nothing was measured at 6, so the object is no
  // longer complete although the levels at 3 remain stored.
  data.SetNumSingleChannel(6);
  EXPECT_FALSE(data.Complete());
  // Positions are numbered from 0, so the last of ten is 9 and a larger number is lowered to it.
  data.SetNumSingleChannel(99);
  EXPECT_EQ(data.NumSingleChannel(), 9);

  // Fewer positions move the single position inside them.
  data.SetChannelCount(5);
  EXPECT_EQ(data.NumSingleChannel(), 4);
  EXPECT_EQ(data.ChannelCount(), 5);
}

TEST_F(TDataTest, SingleChannelOfACompleteBackgroundStaysComplete) {
  TData data(kindSeries);
  data.SetBackground(true);
  ASSERT_TRUE(data.SetLayout(btLevelA, 0, 1, 1, 3, 0));
  FillLevels(data, 1);
  ASSERT_TRUE(data.CompleteAll());
  data.SetUseSingleChannel(true);
  TEventLog log(data);
  // Position 0 is already fully measured, so the recount finds the object complete at once. The
  // result event comes again because the result now rests on another position.
  data.SetNumSingleChannel(0);
  EXPECT_TRUE(data.Complete());
  EXPECT_EQ(log.Count("closeresult"), 1);
}

TEST_F(TDataTest, OverloadFollowsInclusion) {
  TData data(kindSeries);
  ASSERT_TRUE(data.SetLayout(btThirdOctave, 4, 10, 1, 2, -2));
  // The flag can come ahead of the level, when sample 0 does not exist yet. It must be kept until
  // then and survive the appending of the sample.
  data.SetOverload(1, 2, true, 0);  // before the reading arrives
  data.PutLevel(1, 2, 90, 0);
  EXPECT_TRUE(data.IsOverload(1, 2, 0));
  EXPECT_TRUE(data.HasIncludedOverload());
  // Exclusion hides the overload from the overall answer but leaves the flag in place, so
  // including the cell again brings it back without a new SetOverload.
  data.SetIncluded(1, 2, false, 0);
  EXPECT_FALSE(data.HasIncludedOverload());
  data.SetIncluded(1, 2, true, 0);
  EXPECT_TRUE(data.HasIncludedOverload());
  data.SetOverload(1, 2, false, 0);
  EXPECT_FALSE(data.HasIncludedOverload());
  data.SetOverload(1, -1, true, 0);  // a band total has no flags
  EXPECT_FALSE(data.IsOverload(1, -1, 0));
}

TEST_F(TDataTest, ErasePositions) {
  TData data(kindSeries);
  ASSERT_TRUE(data.SetLayout(btLevelA, 0, 2, 1, 3, 0));
  EXPECT_FALSE(data.ErasePositions(0, 2));  // no data
  FillLevels(data, 2);
  // Two derived cells, to show what erasing reaches: the mean of position 1 over its samples goes
  // with the position, while the mean over positions at sample 0 stays at its old value until
  // someone recomputes it.
  data.PutLevel(1, -1, 70, -1);
  data.PutLevel(-1, -1, 70, 0);
  data.SetOverload(1, -1, true, 0);
  data.SetRangeLow(40);
  data.SetRangeHigh(110);
  data.SetModified(false);
  ASSERT_TRUE(data.Complete());

  TEventLog log(data);
  EXPECT_TRUE(data.ErasePositions(1, 0));  // raised to 1..1
  // Erasing raises no events, so whoever calls it has to refresh the means and the display on its
  // own.
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(data.Modified());
  EXPECT_FALSE(data.Complete());
  EXPECT_FALSE(data.CloseNotify());
  EXPECT_EQ(data.GetLevel(1, -1, 0), 0.0);
  EXPECT_EQ(data.GetLevel(1, -1, -1), 0.0);
  EXPECT_FALSE(data.IsMeasured(1, -1, 1));
  EXPECT_FALSE(data.IsOverload(1, -1, 0));
  EXPECT_DOUBLE_EQ(data.GetLevel(0, -1, 1), 61);
  EXPECT_DOUBLE_EQ(data.GetLevel(-1, -1, 0), 70);
  EXPECT_EQ(data.MeasuredCount(), 4);
  EXPECT_EQ(data.RangeLow(), 40);

  // Limits outside the object are drawn in to 0 and 2. Once no position holds data the measuring
  // range is reset as well; with some left it was kept.
  EXPECT_TRUE(data.ErasePositions(-5, 50));
  EXPECT_FALSE(data.HasData());
  EXPECT_EQ(data.RangeLow(), kRangeNone);
  EXPECT_EQ(data.RangeHigh(), kRangeNone);
}

TEST_F(TDataTest, ClearingDropsResultsAndKeepsInputs) {
  TData data(kindObject);
  data.SetReference(true);
  FillLevels(data, 1);
  data.SetLwA(91.2);
  data.SetK1A(0.4);
  data.SetK2A(1.1);
  data.SetRssDiffA(0.3);
  data.SetCorrection(-3, 0, 0.5);
  data.SetCorrection(-1, 0, 80);
  data.SetCorrection(0, 0, 0.2);
  data.SetCorrection(1, 0, -1.5);
  data.SetReportAutoText("raport");
  data.SetUsedChannels(0x3FF);
  data.SetRangeLow(40);

  data.ClearMeasurements();
  EXPECT_FALSE(data.HasData());
  EXPECT_FALSE(data.HasLwA());
  EXPECT_FALSE(data.HasK1A());
  EXPECT_FALSE(data.HasRssDiffA());
  // Clearing splits the correction table by rows: -3, -1 and 0 are emptied with the results, row 1
  // is kept. The scalars split likewise, with K2A kept and K1A dropped.
  EXPECT_FALSE(data.IsCorrectionSet(-3, 0));
  EXPECT_FALSE(data.IsCorrectionSet(-1, 0));
  EXPECT_FALSE(data.IsCorrectionSet(0, 0));
  EXPECT_DOUBLE_EQ(data.GetCorrection(1, 0), -1.5);
  EXPECT_DOUBLE_EQ(data.GetK2A(), 1.1);
  EXPECT_EQ(data.ReportAutoText(), "");
  EXPECT_EQ(data.UsedChannels(), 0x3FF);
  EXPECT_EQ(data.RangeLow(), kRangeNone);
}

TEST_F(TDataTest, ScalarsInTenths) {
  TData data(kindObject);
  TEventLog log(data);
  // The largest 32-bit integer marks an invalid result and the smallest an unset one. Both make
  // the Has question false, so the Invalid question is needed to tell them apart.
  data.SetK1A(2147483647.0);
  EXPECT_FALSE(data.HasK1A());
  EXPECT_TRUE(data.IsK1AInvalid());
  EXPECT_EQ(data.ScalarTenths(scK1A), kTenthsInvalid);
  // 21.25 is 212.5 tenths, a tie, and it lands on 212 and not on 213.
  data.SetTemperature(21.25);
  EXPECT_DOUBLE_EQ(data.GetTemperature(), 21.2);
  EXPECT_EQ(log.Count("change"), 2);
  // Setters compare in tenths, after rounding, so storing the value that is already shown raises
  // no event.
  data.SetTemperature(21.2);  // the same tenths
  EXPECT_EQ(log.Count("change"), 2);
  data.SetTemperature(-2147483648.0);
  EXPECT_FALSE(data.HasTemperature());
  EXPECT_EQ(data.GetTemperature(), kUnsetValue);

  log.Clear();
  data.SetModified(false);
  // A result marks the object as modified but raises no change event, in contrast to an input such
  // as the temperature.
  data.SetLwA(90.04);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(data.Modified());
  EXPECT_DOUBLE_EQ(data.GetLwA(), 90.0);
}

TEST_F(TDataTest, CorrectionTable) {
  TData data(kindObject);
  // Rows run from -3 to 4 and bands from -16 to 13, so row 5, row -4, band 14 and band -17 each
  // lie one step outside. Reads there give the unset value, and writes are dropped without an
  // event.
  EXPECT_EQ(data.GetCorrection(5, 0), kUnsetValue);
  EXPECT_EQ(data.GetCorrection(1, 14), kUnsetValue);
  EXPECT_FALSE(data.GetCorrectionUsed(-4));
  TEventLog log(data);
  data.SetCorrection(5, 0, 1.0);
  data.SetCorrection(1, -17, 1.0);
  EXPECT_TRUE(log.events.empty());

  data.SetCorrection(1, 0, -1.5);
  data.SetCorrection(0, 13, 2147483647.0);
  data.SetCorrectionUsed(1, true);
  EXPECT_EQ(log.Count("change"), 3);
  EXPECT_TRUE(data.IsCorrectionInvalid(0, 13));
  EXPECT_FALSE(data.IsCorrectionSet(0, 13));

  const TCorrectionTable::TBlock block = data.Corrections().Block();
  // A header of 16 bytes and 8 rows of 30 values at 4 bytes: 16 + 960 = 976. The header holds the
  // first band at byte 0, the band count at byte 4 and from byte 8 one in-use flag per row, row -3
  // first.
  ASSERT_EQ(block.size(), 976u);
  EXPECT_EQ(block[0], 0xF0);  // first band -16
  EXPECT_EQ(block[4], 30);
  EXPECT_EQ(block[8 + 3], 1);  // row 0 in use
  EXPECT_EQ(block[8 + 4], 1);  // row 1 in use
  EXPECT_EQ(block[8 + 0], 0);
  // Row 1 is the fifth row and band 0 the seventeenth column, so the value starts at 16 + 4 x (4 x
  // 30 + 16) = 560. It is stored in tenths, -1.5 as -15.
  const std::size_t cell = 16 + 4 * ((1 + 3) * 30 + 16);  // row 1, band 0
  EXPECT_EQ(block[cell], 0xF1);                           // -15 little-endian
  EXPECT_EQ(block[cell + 3], 0xFF);
  EXPECT_EQ(block[16], 0x00);  // row -3, band -16: unset = 0x80000000
  EXPECT_EQ(block[19], 0x80);

  TData copy(kindSeries);
  copy.LoadCorrectionBlock(block);
  EXPECT_DOUBLE_EQ(copy.GetCorrection(1, 0), -1.5);
  EXPECT_TRUE(copy.GetCorrectionUsed(1));
  EXPECT_EQ(copy.Corrections().Block(), block);
}

TEST_F(TDataTest, ChannelMapSwaps) {
  TData data(kindObject);
  TEventLog log(data);
  // The map has to stay a permutation, each channel serving one position. Position 0 takes channel
  // 5 and hands its old channel 0 to position 5, which held it before.
  data.SetChannelMap(0, 5);
  EXPECT_EQ(data.GetChannelMap(0), 5);
  EXPECT_EQ(data.GetChannelMap(5), 0);
  data.SetChannelMap(0, 5);
  data.SetChannelMap(40, 40);  // position 31 already on channel 31
  EXPECT_EQ(log.Count("change"), 1);
  // Position 5 holds channel 0 by now, so that is what position 31 receives in exchange for its
  // own.
  data.SetChannelMap(5, 31);
  EXPECT_EQ(data.GetChannelMap(5), 31);
  EXPECT_EQ(data.GetChannelMap(31), 0);

  std::array<std::uint8_t, kChannelMapSize> broken{};  // all zero: not a permutation
  EXPECT_FALSE(data.LoadChannelMap(broken));
  EXPECT_EQ(data.GetChannelMap(0), 5);
}

TEST_F(TDataTest, PositionsCountedTwice) {
  TData data(kindSeries);
  TEventLog log(data);
  // Commas, semicolons and spaces all separate, empty items vanish and the leading zero goes. 12
  // is dropped because there are ten positions. The repeated 5 stays, since each mention adds the
  // position's weight once more. The text counts from 1, the list of positions from 0.
  data.SetCountedTwice(" 02;5,, 12 5");
  EXPECT_EQ(data.CountedTwice(), "2, 5, 5");
  EXPECT_EQ(data.CountedTwicePositions(), (std::vector<int>{1, 4, 4}));
  data.SetCountedTwice("2,5;5");  // normalises to the same text
  EXPECT_EQ(log.Count("change"), 1);
}

TEST_F(TDataTest, StandardAndAreaTypeSetters) {
  TData data(kindObject);
  data.SetdLbkgMin(9);
  data.SetVersion("1.0");
  // The standard brings its own limits, so the 9 set by hand above falls back to 6.
  data.SetStandard(ts3744_1995);  // stays an old record
  EXPECT_EQ(data.Version(), "1.0");
  EXPECT_EQ(data.dLbkgMin(), 6);
  EXPECT_EQ(data.CorK2Max(), 2);
  data.SetStandard(ts60076_2017);
  EXPECT_EQ(data.Version(), "4.2");
  EXPECT_EQ(data.dLbkgMinCr2(), 8);
  EXPECT_EQ(data.dLbkgMax(), 204.7);
  EXPECT_EQ(data.DevMax(), 2.0);

  data.SetVersion("1.0");
  // Kinds of surface run from 0 to 7 and anything beyond is drawn in. Setting one lifts an old
  // record to the current version, as the newer standard did above.
  data.SetAreaType(9);
  EXPECT_EQ(data.AreaType(), 7);
  EXPECT_EQ(data.Version(), "4.2");
  data.SetAreaType(-2);
  EXPECT_EQ(data.AreaType(), 0);
  // The surface kind is 0 at this point, and its area is that of a hemisphere, 2 x pi x r squared.
  // With a radius of 2 that is about 25.13.
  data.SetSphereRadius(2);
  EXPECT_NEAR(data.SurfaceArea(), 2 * 3.14159265 * 4, 1e-6);
}

TEST_F(TDataTest, AOnlyStandardTakesNoBands) {
  TData data(kindSeries);
  data.SetLayout(btOctave, 4, 2, 1, 2, -9);
  for (int ch = 0; ch < 2; ++ch) data.PutLevel(ch, 0, 70, 0);

  data.ArmDataLossQuestion(true);
  script.Then(ansNo);
  // This standard works with the A level alone, so choosing it means dropping the bands and all
  // that was measured in them. A no must therefore refuse the standard as well, or the object
  // would be left with bands its standard does not take.
  data.SetStandard(ts3746_2011);
  EXPECT_EQ(script.Last().text, kLossAll);
  EXPECT_EQ(data.Standard(), ts3744_2011);
  EXPECT_EQ(data.BandType(), btOctave);
  EXPECT_TRUE(data.HasData());

  data.ArmDataLossQuestion(true);
  script.Then(ansYes);
  data.SetStandard(ts3746_2011);
  EXPECT_EQ(data.Standard(), ts3746_2011);
  EXPECT_EQ(data.BandType(), btLevelA);
  EXPECT_EQ(data.BandCount(), 0);
  EXPECT_FALSE(data.HasData());
  EXPECT_EQ(data.dLbkgMin(), 3);

  // Every way to bands is closed while the standard holds.
  data.SetBandType(btThirdOctave);
  EXPECT_FALSE(data.SetLayout(btOctave, 3, 2, 1, 2, -9));
  EXPECT_FALSE(data.ResetStore(btThirdOctave, 2, false, 5));
  EXPECT_EQ(data.BandType(), btLevelA);
  EXPECT_TRUE(data.SetLayout(btLevelA, 0, 5, 1, 3, 0));
  EXPECT_EQ(data.ChannelCount(), 3);

  TDefault defaults;
  defaults.BandType = btThirdOctave;
  defaults.BandCount = 10;
  defaults.SetStandard(ts3746_2011);
  EXPECT_EQ(defaults.BandType, btLevelA);
  EXPECT_EQ(defaults.BandCount, 0);
}

TEST(TDefaultTest, StandardMovesTheSurfaceAndTakesItsLimits) {
  struct TCase {
    int areaType;
    TStandard standard;
    int expected;
  };
  for (const TCase& c :
       {TCase{0, ts60076_2017, 6}, TCase{5, ts60076_2017, 6}, TCase{7, ts60076_2017, 7},
        TCase{6, ts3744_2011, 0}, TCase{7, ts3746_2011, 0}, TCase{4, ts3744_1995, 4}}) {
    TDefault defaults;
    defaults.AreaType = c.areaType;
    defaults.SetStandard(c.standard);
    EXPECT_EQ(defaults.AreaType, c.expected) << c.areaType << " " << static_cast<int>(c.standard);
    EXPECT_EQ(defaults.dLbkgMin, StandardDefaults(c.standard).dLbkgMin);
    EXPECT_EQ(defaults.CorK2Max, StandardDefaults(c.standard).CorK2Max);
  }
}

TEST_F(TDataTest, ReadOnlyIgnoresChanges) {
  TData data(kindSeries);
  FillLevels(data, 1);
  data.SetReadOnly(true);
  data.SetModified(false);
  TEventLog log(data);
  data.PutLevel(0, -1, 99, 1);
  data.SetIncluded(0, -1, false, 0);
  data.SetChannelCount(4);
  data.SetStandard(ts3746_2011);
  data.SetDevMax(3);
  data.SetTemperature(20);
  data.SetCorrection(1, 0, 1);
  data.SetChannelMap(0, 1);
  data.SetObjectDescription("opis");
  data.ClearMeasurements();
  EXPECT_FALSE(data.AppendSample());
  EXPECT_FALSE(data.ErasePositions(0, 9));
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(data.Modified());
  EXPECT_EQ(data.SampleCount(), 1);
  EXPECT_TRUE(data.IsIncluded(0, -1, 0));

  // The pattern mark and the name are still accepted on a read-only object, unlike the measured
  // data and settings above.
  data.SetReference(true);  // still taken
  EXPECT_TRUE(data.Reference());
  data.SetDataName("/tmp/x.apm");
  EXPECT_EQ(data.FileName(), "x.apm");
}

TEST_F(TDataTest, NamesAndDisplayName) {
  // The process number in the directory name keeps runs that go on at the same time from removing
  // each other's file.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("phonix_tdata_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "Pomiar Sprężarki.apm";
  std::ofstream(file) << "x";

  TData root(kindObject);
  root.SetDataName(file.string());
  EXPECT_EQ(root.FileName(), "Pomiar Sprężarki.apm");
  EXPECT_EQ(root.GetDisplayName(), "Pomiar Sprężarki.apm");
  // The extension is left out of the shown name once the object counts as loaded from a file;
  // before that the same name is shown whole.
  root.SetLoadedFromFile(true);
  EXPECT_EQ(root.GetDisplayName(), "Pomiar Sprężarki");
  EXPECT_EQ(root.PatternName(), "");

  // A pattern's name is no path: kept whole, only "¦" is left out.
  TData pattern(kindObject);
  pattern.SetReference(true);
  pattern.SetLoadedFromFile(true);
  for (const auto& [name, stored] :
       std::vector<std::pair<std::string, std::string>>{{"Wzorzec 1.5 dB", "Wzorzec 1.5 dB"},
                                                        {"Pompa 1/2", "Pompa 1/2"},
                                                        {"/tmp/wzorzec", "/tmp/wzorzec"},
                                                        {file.string(), file.string()},
                                                        {"A¦12¦B", "A12B"}}) {
    pattern.SetDataName(name);
    EXPECT_EQ(pattern.DataName(), name);
    EXPECT_EQ(pattern.PatternName(), stored);
    EXPECT_EQ(pattern.GetDisplayName(), stored);
  }
  // A pattern name exists for a root marked as a pattern. The mark alone turns the empty name from
  // above into the full path, while a series with the same mark still has none.
  root.SetReference(true);
  EXPECT_EQ(root.PatternName(), file.string());

  TData series(kindSeries);
  series.SetDataName("tło");
  series.SetReference(true);
  EXPECT_EQ(series.PatternName(), "");
  std::filesystem::remove_all(dir);
}

TEST_F(TDataTest, RecomputingKeepsTheLastChangeTime) {
  TData data(kindSeries);
  data.PutLevel(0, -1, 50, 0);
  data.LoadTimes(1.0, 2.0);
  // While recomputing, derived cells and even a new sample leave the time of the last change as it
  // was loaded. Otherwise opening and recalculating an old file would make its measurement look
  // new.
  data.SetRecomputing(true);
  data.PutLevel(-1, -1, 50, -1);
  data.PutLevel(0, -1, 51, 1);  // a new sample as well
  EXPECT_EQ(data.LastChangeTime(), 2.0);
  EXPECT_EQ(data.StartTime(), 1.0);
  data.PutLevelFlagged(0, -1, true, 52, 0);  // service-mode data always counts
  EXPECT_GT(data.LastChangeTime(), 2.0);
  data.SetRecomputing(false);
  data.LoadTimes(1.0, 2.0);
  data.PutLevel(0, -1, 53, 0);
  EXPECT_GT(data.LastChangeTime(), 2.0);
}

TEST_F(TDataTest, NeedsMeasuring) {
  TData series(kindSeries);
  ASSERT_TRUE(series.SetLayout(btOctave, 2, 3, 1, 4, 0));
  EXPECT_TRUE(series.NeedsMeasuring());
  for (int s = 0; s < 3; ++s) series.PutLevel(0, 0, 50, s);
  series.PutLevel(0, 1, 50, 0);
  series.PutLevel(0, 1, 50, 1);
  EXPECT_TRUE(series.NeedsMeasuring());  // 5 of the 3 × 2 needed
  // The sixth cell of position 0 fills 3 seconds x 2 bands. The other three positions are empty,
  // so one position's worth of readings is enough here, which is far less than completion asks
  // for.
  series.PutLevel(0, 1, 50, 2);
  EXPECT_FALSE(series.NeedsMeasuring());

  TData levels(kindSeries);
  EXPECT_TRUE(levels.NeedsMeasuring());
  // Without bands a single reading is enough, although ten positions and thirty seconds are
  // expected.
  levels.PutLevel(0, -1, 50, 0);
  EXPECT_FALSE(levels.NeedsMeasuring());
}

TEST_F(TDataTest, RawLoadingCopiesEverythingQuietly) {
  TData source(kindSeries);
  ASSERT_TRUE(source.SetLayout(btThirdOctave, 5, 4, 1, 3, -2));
  for (int s = 0; s < 3; ++s) {
    // Sample s is measured at position s only, so each of the three samples has five cells, 15 in
    // all. A copy that mixed up positions and samples would still pass on the count, which is why
    // the values and flags of single cells are checked as well.
    for (int b = 0; b < 5; ++b) source.PutLevel(s, b, 40 + s + b / 10.0, s);
  }
  source.SetOverload(2, 4, true, 2);
  source.SetIncluded(1, 3, false, 1);
  source.SetCountedTwice("1, 3");
  source.SetChannelMap(2, 7);
  source.SetHumidity(55.5);

  // Made as another kind on purpose, so that LoadKind has something to change.
  TData copy(kindCycle);
  TEventLog log(copy);
  copy.LoadKind(source.Kind());
  copy.LoadSettings(source.Settings());
  copy.LoadStoreImage(source.StoreImage());
  copy.LoadState(source.HasData(), source.Complete());
  copy.LoadTimes(source.StartTime(), source.LastChangeTime());
  copy.LoadCountedTwice(source.CountedTwice());
  ASSERT_TRUE(copy.LoadChannelMap(source.ChannelMap()));
  for (int i = 0; i < kScalarCount; ++i) {
    copy.LoadScalarTenths(TScalar(i), source.ScalarTenths(TScalar(i)));
  }
  copy.LoadCorrectionBlock(source.Corrections().Block());
  copy.LoadTexts(source.Texts());
  copy.LoadExtraData({1, 2, 3});

  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(copy.Modified());
  EXPECT_EQ(copy.Kind(), kindSeries);
  EXPECT_EQ(copy.Store().Bytes(), source.Store().Bytes());
  EXPECT_EQ(copy.SampleCount(), 3);
  // No call hands this count over, nor the included overload checked next; both have to be found
  // again from what was loaded.
  EXPECT_EQ(copy.MeasuredCount(), 15);
  EXPECT_TRUE(copy.HasIncludedOverload());
  EXPECT_FALSE(copy.IsIncluded(1, 3, 1));
  EXPECT_DOUBLE_EQ(copy.GetLevel(2, 4, 2), 42.4);
  EXPECT_EQ(copy.CountedTwicePositions(), (std::vector<int>{0, 2}));
  EXPECT_EQ(copy.GetChannelMap(7), 2);
  EXPECT_DOUBLE_EQ(copy.GetHumidity(), 55.5);
  EXPECT_EQ(copy.StartTime(), source.StartTime());
  EXPECT_EQ(copy.ExtraData(), (std::vector<std::uint8_t>{1, 2, 3}));

  // The copy measures on as the source would.
  copy.PutLevel(0, 0, 50, 3);
  EXPECT_EQ(copy.SampleCount(), 4);
  EXPECT_EQ(copy.MeasuredCount(), 16);
}

}  // namespace
}  // namespace phonix
