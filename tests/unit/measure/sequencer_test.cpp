// The measurement run against a fake multiplexer and meter: where it starts,
// what it stores, how it steps over positions and cycles, and when it stops.
#include "measure/sequencer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "core/statistics.h"
#include "core/tdata.h"
#include "core/workspace.h"
#include "devices/bus/le_bytes.h"
#include "devices/meter/band_words.h"
#include "devices/qlm5/qlm5_commands.h"
#include "files/tdata_file.h"
#include "measure/mplx.h"
#include "measure/option_start_dialog.h"
#include "measure/run_instruments.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

// Instruments that are connected and ready at once; the multiplexer confirms
// every channel it is sent. Waits run the hook instead of an event loop.
class TFakeInstruments : public TRunInstruments {
 public:
  explicit TFakeInstruments(TMplx& strip) : strip_(strip) {}

  TMeterType MeterType() const override { return type; }
  bool MplxLinkOk() const override { return true; }
  bool MeterLinkOk() const override { return true; }
  bool MplxPortChosen() const override { return true; }
  bool MeterPortChosen() const override { return true; }
  bool LinksOpen() override { return linksOpen; }
  bool ServiceMode() const override { return service; }
  bool RandomPressed() const override { return random; }
  bool CalibrationRunning() const override { return false; }
  int MeterMode() const override { return mode; }
  int LowestBand() const override { return low; }
  int HighestBand() const override { return high; }
  double RangeTop() const override { return 100.4; }
  int DynamicRange(int bandType) const override { return bandType == 0 ? 80 : 70; }
  void MplxSelectChannel(int channel) override {
    selected.push_back(channel);
    if (confirm) strip_.SetIndex(channel);
  }
  bool ForceSettings(const TData&) override {
    ++forced;
    return ready;
  }
  bool ReapplyMode(const TData&) override {
    ++reapplied;
    return reapplies;
  }
  bool ModeRefused() const override { return !reapplies; }
  void StartMeter() override { ++starts; }
  void StopMeter() override { ++stops; }
  void CancelWait() override {}
  void EnableRunControls(bool) override {}
  void ProcessEvents() override {
    if (duringEvents) duringEvents();
  }
  void Sleep(int ms, const std::function<bool()>&) override {
    slept.push_back(ms);
    if (duringSleep) duringSleep();
  }

  TMeterType type = mtQlm9;
  int mode = 0;
  int low = -15;
  int high = 9;
  bool confirm = true;
  bool ready = true;
  bool linksOpen = true;
  bool service = false;
  bool random = false;
  bool reapplies = true;  // the meter can take the element's mode
  int reapplied = 0;
  int forced = 0, starts = 0, stops = 0;
  std::vector<int> selected;
  std::vector<int> slept;
  std::function<void()> duringSleep;
  std::function<void()> duringEvents;

 private:
  TMplx& strip_;
};

class SequencerTest : public ::testing::Test {
 protected:
  // A new object (A only unless bands are given), "obiekt+tło" selected.
  TData* NewSeries(int positions = 4, int seconds = 2, int cycles = 1, int bandType = btLevelA,
                   int bandMin = -9, int bandCount = 0) {
    TDefault defaults;
    defaults.ChannelCount = positions;
    defaults.NeedMeasureTime = seconds;
    defaults.Cycle = cycles;
    defaults.BandType = bandType;
    defaults.BandMin = bandMin;
    defaults.BandCount = bandCount;
    workspace.SetDefaults(defaults);
    TData* object = workspace.NewObject();
    TData* series = workspace.SeriesOf(object)[1];
    workspace.SetCurrentElement(series);
    return series;
  }
  // Feeds A readings until the run stops (or limit readings).
  int FeedLevels(double level = 70, int limit = 1000) {
    int fed = 0;
    while (sequencer.MeasurementRunning() && fed < limit) {
      sequencer.AcceptLevel(false, level + fed * 0.1);
      ++fed;
    }
    return fed;
  }

  TWorkspace workspace;
  TMplx strip;
  TFakeInstruments instruments{strip};
  TOptionStartDialog dialog{{}};
  TSequencer sequencer{workspace, strip, instruments, dialog};
  test::TScriptedConfirmation script;

  void SetUp() override {
    strip.SetCount(19);
    strip.SetUsedMask(0x7FFFF);
  }
};

TEST_F(SequencerTest, FullRunSkipsTheSwitchedOffFirstChannelAndStopsByItself) {
  TData* series = NewSeries(4, 2);
  strip.Channels(0)->SetUsed(false);
  int saved = 0;
  sequencer.AutoSave = [] { return true; };
  sequencer.SaveObject = [&](TData& root) {
    EXPECT_EQ(&root, workspace.RootOf(series));
    ++saved;
  };
  ASSERT_TRUE(sequencer.CheckStart(true));
  sequencer.BtnSTARTClick();
  ASSERT_TRUE(sequencer.MeasurementRunning());
  EXPECT_EQ(sequencer.MeasuredElement(), series);
  EXPECT_EQ(sequencer.Cursor().FirstPos, 1);
  EXPECT_EQ(sequencer.RunChannel(), 1);
  EXPECT_EQ(instruments.starts, 1);
  EXPECT_FALSE(sequencer.ResultsOnHold());

  EXPECT_EQ(FeedLevels(), 6);  // 3 positions of 2 seconds
  EXPECT_FALSE(sequencer.MeasurementRunning());
  EXPECT_TRUE(sequencer.RunCompleted());
  EXPECT_EQ(sequencer.MeasuredElement(), nullptr);
  EXPECT_EQ(instruments.stops, 1);
  EXPECT_EQ(saved, 3);
  EXPECT_EQ(instruments.selected, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(series->IsMeasured(0, -1, 0));
  EXPECT_DOUBLE_EQ(series->GetLevel(1, -1, 0), 70.0);
  EXPECT_DOUBLE_EQ(series->GetLevel(3, -1, 1), 70.5);
  // Select and settle after each switch, scaled by nothing.
  EXPECT_EQ(instruments.slept, (std::vector<int>{500, 2500, 500, 2500}));
  // Measuring range of the run: range top 100 dB, 80 dB of dynamic range.
  EXPECT_EQ(series->RangeLow(), 20);
  EXPECT_EQ(series->RangeHigh(), 100);
  EXPECT_TRUE(sequencer.CheckStart(true));
}

TEST_F(SequencerTest, SwitchedOffChannelOfTheOnePositionAsked) {
  TData* series = NewSeries(4, 2);
  series->PutLevel(0, -1, 60, 0);
  strip.Channels(2)->SetUsed(false);
  TOptionStartDialog one({TStartPositions::One, 2});
  TSequencer repeat(workspace, strip, instruments, one);
  script.Then(ansYes).Then(ansYes);
  repeat.BtnSTARTClick();
  EXPECT_FALSE(repeat.MeasurementRunning());
  EXPECT_EQ(script.Last().text, "Kanał 3 multipleksera jest wyłączony.");
  EXPECT_EQ(script.Last().caption, "Błąd");
  EXPECT_TRUE(series->IsMeasured(0, -1, 0));
}

TEST_F(SequencerTest, PositionsBeyondTheMultiplexersChannelsRefuseTheStart) {
  NewSeries(20, 1);
  EXPECT_FALSE(sequencer.CheckStart(true));
  EXPECT_NE(sequencer.RefusalText().find("Pozycja mikrofonu 20 nie ma kanału multipleksera."),
            std::string::npos)
      << sequencer.RefusalText();
  sequencer.BtnSTARTClick();
  EXPECT_FALSE(sequencer.MeasurementRunning());
  EXPECT_TRUE(instruments.selected.empty());
}

TEST_F(SequencerTest, ReadingsDuringTheChannelSwitchAreNotStored) {
  TData* series = NewSeries(3, 1);
  instruments.duringSleep = [&] { sequencer.AcceptLevel(false, 99); };
  sequencer.BtnSTARTClick();
  FeedLevels(50);
  EXPECT_EQ(series->MeasuredCount(), 3);
  for (int p = 0; p < 3; ++p) EXPECT_NE(series->GetLevel(p, -1, 0), 99.0) << p;
}

TEST_F(SequencerTest, WaitsForTheMultiplexerToConfirmTheChannel) {
  NewSeries(2, 1);
  sequencer.SetTimeScale(10);
  sequencer.BtnSTARTClick();
  instruments.confirm = false;
  int unconfirmed = 0;
  instruments.duringSleep = [&] {
    if (++unconfirmed == 3) strip.SetIndex(1);
  };
  sequencer.AcceptLevel(false, 70);
  EXPECT_EQ(instruments.selected, (std::vector<int>{0, 1, 1, 1}));
  // Scaled waits: three selects of 50 ms, then 250 ms to settle.
  EXPECT_EQ(instruments.slept, (std::vector<int>{50, 50, 50, 250}));
  EXPECT_TRUE(sequencer.MeasurementRunning());
}

TEST_F(SequencerTest, StopDuringTheSwitchEndsTheWaits) {
  TData* series = NewSeries(3, 1);
  instruments.confirm = false;
  sequencer.BtnSTARTClick();
  instruments.duringSleep = [&] { sequencer.BtnSTOPClick(); };
  sequencer.AcceptLevel(false, 70);
  EXPECT_FALSE(sequencer.MeasurementRunning());
  EXPECT_FALSE(sequencer.RunCompleted());
  EXPECT_EQ(instruments.slept.size(), 1u);
  EXPECT_EQ(series->MeasuredCount(), 1);
}

TEST_F(SequencerTest, NextCyclesClearTheNextCycleAndStopAfterTheLast) {
  TData* series = NewSeries(2, 1, 3);
  const std::vector<TData*> cycles = workspace.CyclesOf(series);
  cycles[2]->PutLevel(1, -1, 33, 0);  // old data of the last cycle
  strip.Channels(0)->SetUsed(false);
  sequencer.BtnSTARTClick();  // empty cycles: from the first, on through all
  ASSERT_EQ(sequencer.MeasuredElement(), cycles[0]);
  EXPECT_TRUE(sequencer.Cursor().NextCycles);
  sequencer.AcceptLevel(false, 70);
  EXPECT_EQ(sequencer.MeasuredElement(), cycles[1]);
  EXPECT_EQ(sequencer.Cursor().CurPos, 1);
  sequencer.AcceptLevel(false, 71);
  EXPECT_EQ(sequencer.MeasuredElement(), cycles[2]);
  // Taken on without a question; its old reading goes when its position is measured.
  EXPECT_DOUBLE_EQ(cycles[2]->GetLevel(1, -1, 0), 33);
  sequencer.AcceptLevel(false, 72);
  EXPECT_FALSE(sequencer.MeasurementRunning());
  EXPECT_DOUBLE_EQ(cycles[0]->GetLevel(1, -1, 0), 70);
  EXPECT_DOUBLE_EQ(cycles[2]->GetLevel(1, -1, 0), 72);
  EXPECT_EQ(instruments.selected, (std::vector<int>{1, 1, 1}));
}

TEST_F(SequencerTest, SvanNoValueLevelIsStoredAsZero) {
  TData* series = NewSeries(2, 2);
  instruments.type = mtSvan;
  sequencer.BtnSTARTClick();
  sequencer.AcceptLevel(false, 65535 / 20.0);
  sequencer.AcceptLevel(true, 3276.7);
  EXPECT_DOUBLE_EQ(series->GetLevel(0, -1, 0), 0);
  EXPECT_TRUE(series->IsMeasured(0, -1, 0));
  EXPECT_TRUE(series->IsOverload(0, -1, 1));
}

TEST_F(SequencerTest, NoValueWordsOfTheMakersMetersAreNotReadings) {
  const TLevelStatistics statistics(workspace);
  struct TCase {
    TMeterType type;
    std::uint16_t word;
    bool overload;
  } cases[] = {{mtQlm5Serial, kQlm5NoValue, false},
               {mtQlm5Usb, kQlm5NoValue, false},
               {mtQlm9, 0x8000, false},
               {mtQlm9, 0x7FFF, true}};
  for (const TCase& c : cases) {
    TData* series = NewSeries(2, 3);
    instruments.type = c.type;
    sequencer.BtnSTARTClick();
    sequencer.AcceptLevel(false, 70);
    sequencer.AcceptLevel(c.overload, BandWordLevel(c.type, c.word));
    sequencer.AcceptLevel(false, 70);
    EXPECT_FALSE(series->IsMeasured(0, -1, 1)) << c.word;
    EXPECT_FALSE(series->IsIncluded(0, -1, 1)) << c.word;
    EXPECT_EQ(series->IsOverload(0, -1, 1), c.overload) << c.word;
    EXPECT_FALSE(series->HasIncludedOverload()) << c.word;
    EXPECT_DOUBLE_EQ(series->GetLevel(0, -1, -1), 70) << c.word;  // the mean is the two readings'
    EXPECT_EQ(series->MeasuredCount(), 2) << c.word;
    EXPECT_EQ(sequencer.Cursor().CurPos, 1) << c.word;
    sequencer.BtnSTOPClick();
  }
}

TEST_F(SequencerTest, NoValueOfACycleLeavesItsSeriesSlotUnmeasured) {
  const TLevelStatistics statistics(workspace);
  TData* series = NewSeries(2, 2, 2);
  const std::vector<TData*> cycles = workspace.CyclesOf(series);
  instruments.type = mtQlm5Serial;
  sequencer.BtnSTARTClick();
  ASSERT_EQ(sequencer.MeasuredElement(), cycles[0]);
  sequencer.AcceptLevel(false, kNoLevel);
  EXPECT_FALSE(series->IsMeasured(0, -1, 0));
  EXPECT_FALSE(series->IsIncluded(0, -1, 0));
  sequencer.AcceptLevel(false, 80);
  EXPECT_TRUE(series->IsMeasured(0, -1, 0));
  EXPECT_DOUBLE_EQ(series->GetLevel(0, -1, 0), 80);
}

TEST_F(SequencerTest, ElementTurnedReadOnlyStopsTheRun) {
  TData* series = NewSeries(2, 2);
  sequencer.BtnSTARTClick();
  sequencer.AcceptLevel(false, 70);
  series->SetReadOnly(true);
  sequencer.AcceptLevel(false, 71);
  EXPECT_FALSE(sequencer.MeasurementRunning());
  EXPECT_EQ(series->MeasuredCount(), 1);
}

TEST_F(SequencerTest, CancelledWaitStopsWithTheWarning) {
  NewSeries(2, 2);
  instruments.ready = false;
  script.Then(ansYes);
  sequencer.BtnSTARTClick();
  EXPECT_FALSE(sequencer.MeasurementRunning());
  EXPECT_EQ(script.Last().caption, "UWAGA");
  EXPECT_EQ(instruments.starts, 0);
}

TEST_F(SequencerTest, ProgressOfTheSelectedElement) {
  TData* series = NewSeries(8, 2);
  EXPECT_EQ(sequencer.ProgressText(), "0,0%");
  for (int p = 0; p < 3; ++p) {
    series->PutLevel(p, -1, 60, 0);
    series->PutLevel(p, -1, 60, 1);
  }
  EXPECT_EQ(sequencer.ProgressText(), "37,5%");
  workspace.SetCurrentElement(nullptr);
  EXPECT_EQ(sequencer.ProgressText(), "");
}

TEST_F(SequencerTest, RefusalsCollectedFromTheWorkspaceAndTheStrip) {
  TData* series = NewSeries(2, 1, 2);
  workspace.SetCurrentElement(workspace.CyclesOf(series)[1]);
  strip.SetUsedMask(0);
  EXPECT_FALSE(sequencer.CheckStart(true));
  EXPECT_EQ(sequencer.RefusalText(),
            "Uruchomienie pomiaru nie jest możliwe.\r\n\r\n"
            "Wszystkie kanały Multipleksera są wyłączone.\r\n"
            "Nie zakończono pomiarów poprzedniego cyklu.");
  script.Then(ansYes);
  sequencer.LabelPomiarClick();
  EXPECT_EQ(script.Last().caption, "Pomiar automatyczny");
  sequencer.BtnSTARTClick();  // refused: nothing is asked, nothing runs
  EXPECT_FALSE(sequencer.MeasurementRunning());
}

TEST_F(SequencerTest, ServiceModeWithoutInstrumentsMakesUpTheWholeRun) {
  TData* series = NewSeries(3, 4, 1, btOctave, -9, 5);
  instruments.service = true;
  instruments.random = true;
  instruments.linksOpen = false;
  strip.Channels(1)->SetUsed(false);
  sequencer.BtnSTARTClick();
  EXPECT_FALSE(sequencer.MeasurementRunning());
  EXPECT_EQ(instruments.starts, 1);
  EXPECT_EQ(instruments.forced, 0);
  EXPECT_EQ(series->MeasuredCount(), 2 * 4 * 5);
  EXPECT_FALSE(series->IsMeasured(1, 0, 0));
  // Random values between 80 and 105 dB less the share of one of 5 bands
  // (7 dB), plus the A-weighting of the band (125 Hz: -16.1 dB).
  for (int s = 0; s < 4; ++s) {
    const double level = series->GetLevel(2, 0, s);
    EXPECT_GE(level, 80 - 7 - 16.1 - 0.05) << s;
    EXPECT_LE(level, 105 - 7 - 16.1 + 0.05) << s;
  }
}

TEST_F(SequencerTest, SimulatedSourceWalksOnIntoTheNextCycle) {
  TData* series = NewSeries(1, 2, 3);
  instruments.service = true;
  instruments.random = true;  // released after the first value: the levels walk
  instruments.linksOpen = false;
  instruments.duringEvents = [&] {
    if (instruments.starts > 0) instruments.random = false;
  };
  sequencer.BtnSTARTClick();
  std::vector<double> levels;
  for (const TData* cycle : workspace.CyclesOf(series)) {
    for (int s = 0; s < 2; ++s) levels.push_back(cycle->GetLevel(0, -1, s));
  }
  ASSERT_EQ(levels.size(), 6u);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    EXPECT_NEAR(std::abs(levels[i] - levels[i - 1]), 0.1, 1e-4) << i;
  }
}

// Old readings of an element a run measures again: each position keeps them
// until its first new reading, so a run that ends early loses nothing it has
// not replaced.
class OldReadingsTest : public SequencerTest {
 protected:
  OldReadingsTest() {
    sequencer.RecalcPositionMeans = [this](TData& e) { statistics.RecalcElementPositionMeans(&e); };
  }
  // Every second of the positions at level, measured on a 10..120 dB range.
  static void Fill(TData& element, std::initializer_list<int> positions, double level = 60) {
    for (int p : positions) {
      for (int s = 0; s < element.NeedMeasureTime(); ++s) element.PutLevel(p, -1, level, s);
    }
    element.SetRangeLow(10);
    element.SetRangeHigh(120);
  }
  static double EnergyMean(std::initializer_list<double> levels) {
    double sum = 0;
    for (double level : levels) sum += std::pow(10, 0.1 * level);
    return 10 * std::log10(sum / static_cast<double>(levels.size()));
  }

  TLevelStatistics statistics{workspace};
};

TEST_F(OldReadingsTest, StoppedWholeRunKeepsThePositionsItHasNotReachedInTheSavedFile) {
  TData* series = NewSeries(5, 2);
  Fill(*series, {0, 1, 2, 3});
  script.Then(ansYes);  // "... zawiera już pewne dane pomiarowe. Czy chcesz kontynuować badanie?"
  sequencer.BtnSTARTClick();
  ASSERT_TRUE(sequencer.MeasurementRunning());
  EXPECT_NE(script.Last().text.find("Czy chcesz kontynuować badanie?"), std::string::npos);
  // Nothing is erased before the first reading.
  EXPECT_EQ(series->MeasuredCount(), 8);
  FeedLevels(70, 3);  // position 1 and the first second of position 2
  sequencer.BtnSTOPClick();

  const QTemporaryDir dir;
  const std::string path = dir.filePath("stopped.apm").toStdString();
  ASSERT_TRUE(SaveToFile(*series, path, true, 0));
  TData saved(kindSeries);
  ASSERT_TRUE(LoadFromFile(saved, path, 0));
  EXPECT_DOUBLE_EQ(saved.GetLevel(0, -1, 1), 70.1);
  EXPECT_DOUBLE_EQ(saved.GetLevel(1, -1, 0), 70.2);
  // The old second of the position measured again is gone with its position.
  EXPECT_FALSE(saved.IsMeasured(1, -1, 1));
  for (int p : {2, 3}) {
    for (int s : {0, 1}) EXPECT_DOUBLE_EQ(saved.GetLevel(p, -1, s), 60) << p << s;
  }
  EXPECT_FALSE(saved.IsMeasured(4, -1, 0));
  EXPECT_EQ(saved.MeasuredCount(), 7);
  // The position means follow what the element holds.
  EXPECT_NEAR(series->GetLevel(-1, -1, 1), EnergyMean({70.1, 60, 60}), 0.05);
  EXPECT_NEAR(series->GetLevel(-1, -1, 0), EnergyMean({70, 70.2, 60, 60}), 0.05);
  // Old readings remain: so does their measuring range.
  EXPECT_EQ(saved.RangeLow(), 10);
  EXPECT_EQ(saved.RangeHigh(), 120);
}

// A run that finishes leaves only its own readings, as clearing the element
// at the start did: positions passed over lose their old ones, and the
// measuring range is the run's.
TEST_F(OldReadingsTest, FinishedWholeRunLeavesOnlyItsOwnReadings) {
  TData* series = NewSeries(4, 2);
  Fill(*series, {0, 1, 2});
  strip.Channels(2)->SetUsed(false);
  script.Then(ansYes);
  sequencer.BtnSTARTClick();
  EXPECT_EQ(FeedLevels(70), 6);
  EXPECT_TRUE(sequencer.RunCompleted());
  EXPECT_FALSE(series->IsMeasured(2, -1, 0));
  EXPECT_EQ(series->MeasuredCount(), 6);
  EXPECT_NEAR(series->GetLevel(-1, -1, 0), EnergyMean({70, 70.2, 70.4}), 0.05);
  EXPECT_EQ(series->RangeLow(), 20);
  EXPECT_EQ(series->RangeHigh(), 100);
}

// A run that never gets its first reading (the wait cancelled) changes no
// reading, unless the element was complete and the user was told its data
// would be lost.
TEST_F(OldReadingsTest, CancelledWaitKeepsWhatOnlyContinuingWasAskedAbout) {
  struct TCase {
    const char* name;
    TStartOptions options;
    bool complete;
    int kept;  // measured cells after the cancelled start
  } cases[] = {
      {"whole", {TStartPositions::All, 0}, false, 6},
      {"one position", {TStartPositions::One, 1}, false, 6},
      {"from a position", {TStartPositions::From, 1}, false, 6},
      {"whole, complete", {TStartPositions::All, 0}, true, 0},
      {"one position, complete", {TStartPositions::One, 1}, true, 6},
      {"from a position, complete", {TStartPositions::From, 1}, true, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TData* series = NewSeries(4, 2);
    if (c.complete) {
      Fill(*series, {0, 1, 2, 3});
    } else {
      Fill(*series, {0, 1, 3});
    }
    ASSERT_EQ(series->Complete(), c.complete);
    TOptionStartDialog dialog(c.options);
    TSequencer run(workspace, strip, instruments, dialog);
    run.RecalcPositionMeans = sequencer.RecalcPositionMeans;
    instruments.ready = false;
    script.Then(ansYes).Then(ansYes);  // the data question, the warning
    run.BtnSTARTClick();
    EXPECT_FALSE(run.MeasurementRunning());
    EXPECT_EQ(series->MeasuredCount(), c.kept);
  }
}

// The next cycle is taken on without a question: stopped in it, the run
// leaves its unreached positions, and their means in the series, as they were.
TEST_F(OldReadingsTest, NextCycleStoppedEarlyKeepsItsUnreachedPositions) {
  TData* series = NewSeries(3, 1, 3);
  const std::vector<TData*> cycles = workspace.CyclesOf(series);
  Fill(*cycles[1], {0, 1, 2});
  sequencer.BtnSTARTClick();  // the first cycle, on into the next
  ASSERT_EQ(sequencer.MeasuredElement(), cycles[0]);
  ASSERT_TRUE(sequencer.Cursor().NextCycles);
  FeedLevels(70, 4);  // the first cycle, then the first position of the second
  ASSERT_EQ(sequencer.MeasuredElement(), cycles[1]);
  sequencer.BtnSTOPClick();
  EXPECT_DOUBLE_EQ(cycles[1]->GetLevel(0, -1, 0), 70.3);
  for (int p : {1, 2}) {
    EXPECT_DOUBLE_EQ(cycles[1]->GetLevel(p, -1, 0), 60) << p;
    EXPECT_TRUE(series->IsMeasured(p, -1, 1)) << p;
    EXPECT_DOUBLE_EQ(series->GetLevel(p, -1, 1), 60) << p;
  }
  EXPECT_DOUBLE_EQ(series->GetLevel(0, -1, 1), 70.3);
}

std::vector<std::uint8_t> Words(const std::vector<std::uint16_t>& words) {
  std::vector<std::uint8_t> bytes;
  for (std::uint16_t word : words) AppendWord(bytes, word);
  return bytes;
}

TEST_F(SequencerTest, SpectrumFromAMeterStartingAboveTheFirstBand) {
  // One-third-octave element from 25 Hz (-16); the meter from 31.5 Hz (-15).
  TData* series = NewSeries(2, 1, 1, btThirdOctave, -16, 4);
  instruments.mode = 2;
  instruments.low = -15;
  instruments.high = -12;
  sequencer.BtnSTARTClick();
  sequencer.AcceptSpectrum(Words({7000, 7100, 7200, 7300}), 0, true);
  EXPECT_DOUBLE_EQ(series->GetLevel(0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(series->GetLevel(0, 1, 0), 70);
  EXPECT_DOUBLE_EQ(series->GetLevel(0, 3, 0), 72);
  EXPECT_TRUE(series->IsOverload(0, 2, 0));
  // A SVAN message matching neither band count (3 bands and the total) is dropped.
  instruments.type = mtSvan;
  sequencer.AcceptSpectrum(Words({700, 710, 720, 730}), 8, false);
  EXPECT_EQ(sequencer.Cursor().CurPos, 1);
  EXPECT_FALSE(series->IsMeasured(1, 1, 0));
}

TEST_F(SequencerTest, NoValueBandOfASpectrumIsNotMeasured) {
  const TLevelStatistics statistics(workspace);
  TData* series = NewSeries(2, 1, 1, btOctave, -6, 3);
  instruments.type = mtQlm5Serial;
  instruments.mode = 1;  // octaves -15..9: the element's first band is word 3
  sequencer.BtnSTARTClick();
  sequencer.AcceptSpectrum(Words({0, 0, 0, 800, kQlm5NoValue, 800, 0, 0, 0}), 0, false);
  EXPECT_TRUE(series->IsMeasured(0, 0, 0));
  EXPECT_FALSE(series->IsMeasured(0, 1, 0));
  EXPECT_FALSE(series->IsIncluded(0, 1, 0));
  // The position's total holds the two measured bands only.
  EXPECT_NEAR(series->GetLevel(0, -1, 0), 83.0, 0.05);
}

// A level into a band element, a spectrum into an A-only one or octaves
// into a one-third-octave element: the meter's mode is applied again, the
// store and the cursor stay; a meter that cannot take the mode stops the run
// naming the mode.
TEST_F(SequencerTest, ReadingsOfAnotherKindReapplyTheModeAndNeverStopTheRunAsFull) {
  struct TCase {
    int bandType;
    int bandCount;
    bool level;  // a level reading, else octaves -15..9
    const char* mode;
  };
  const std::vector<std::uint8_t> octaves =
      Words({7000, 7000, 7000, 7000, 7000, 7000, 7000, 7000, 7000});
  for (const TCase& c : {TCase{btOctave, 3, true, "tryb analizatora, pasma oktawowe"},
                         TCase{btLevelA, 0, false, "tryb miernika"},
                         TCase{btThirdOctave, 6, false, "tryb analizatora, pasma 1/3 oktawowe"}}) {
    SCOPED_TRACE(c.mode);
    TData* series = NewSeries(2, 2, 1, c.bandType, -6, c.bandCount);
    instruments.mode = c.level ? 0 : 1;
    instruments.reapplies = true;
    instruments.reapplied = 0;
    sequencer.BtnSTARTClick();
    ASSERT_TRUE(sequencer.MeasurementRunning());
    const auto wrong = [&] {
      if (c.level) {
        sequencer.AcceptLevel(false, 70);
      } else {
        sequencer.AcceptSpectrum(octaves, 0, false);
      }
    };
    for (int i = 0; i < 100; ++i) wrong();
    EXPECT_TRUE(sequencer.MeasurementRunning());
    EXPECT_EQ(instruments.reapplied, 100);
    EXPECT_EQ(series->MeasuredCount(), 0);
    EXPECT_EQ(sequencer.Cursor().CurPos, 0);
    EXPECT_EQ(sequencer.Cursor().CurSample, 0);

    instruments.reapplies = false;
    script.Then(ansYes);
    wrong();
    EXPECT_FALSE(sequencer.MeasurementRunning());
    EXPECT_FALSE(sequencer.RunCompleted());
    EXPECT_EQ(script.Last().text, "Miernika nie można ustawić w tryb wymagany przez element '" +
                                      series->GetDisplayName() + "': " + c.mode +
                                      ".\r\nPomiar został zatrzymany.");
    EXPECT_EQ(script.Last().text.find("Brak miejsca"), std::string::npos);
  }
}

// A spectrum with its totals reads the clock once: every cell of the reading,
// whenever within it it is stored, carries the same time.
TEST_F(SequencerTest, ASpectrumReadsTheClockOnce) {
  TData* series = NewSeries(2, 1, 1, btOctave, -6, 3);
  instruments.mode = 1;  // octaves -15..9: the element's first band is word 3
  std::vector<TDayCount> seen;
  series->OnSetMeasure = [&seen](TData*, int, int, int) {
    seen.push_back(NowDays());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
  sequencer.BtnSTARTClick();
  sequencer.AcceptSpectrum(Words({0, 0, 0, 8000, 8100, 8200, 0, 0, 0}), 0, false);
  ASSERT_EQ(seen.size(), 5u);  // three bands, the total and, at the last second, its mean
  for (const TDayCount time : seen) EXPECT_EQ(time, seen.front());
  EXPECT_EQ(series->LastChangeTime(), seen.front());
}

TEST_F(SequencerTest, SpectrumOfACycleGoesIntoItsSeries) {
  TData* series = NewSeries(2, 2, 2, btOctave, -6, 3);
  const std::vector<TData*> cycles = workspace.CyclesOf(series);
  instruments.mode = 1;  // octaves -15..9: the element's first band is word 3
  std::vector<std::tuple<TData*, int, int, int>> raised;
  for (TData* e : {series, cycles[0], cycles[1]}) {
    e->OnSetMeasure = [&](TData* sender, int ch, int band, int sample) {
      raised.emplace_back(sender, ch, band, sample);
    };
  }
  sequencer.BtnSTARTClick();
  ASSERT_EQ(sequencer.MeasuredElement(), cycles[0]);
  sequencer.AcceptSpectrum(Words({0, 0, 0, 8000, 8100, 8200, 0, 0, 0}), 0, false);
  EXPECT_DOUBLE_EQ(cycles[0]->GetLevel(0, 1, 0), 81);
  EXPECT_TRUE(series->IsMeasured(0, 2, 0));
  const std::vector<std::tuple<TData*, int, int, int>> first = {
      {cycles[0], 0, 0, 0}, {series, 0, 0, 0}, {cycles[0], 0, 1, 0},  {series, 0, 1, 0},
      {cycles[0], 0, 2, 0}, {series, 0, 2, 0}, {cycles[0], 0, -1, 0}, {series, 0, -1, 0}};
  EXPECT_EQ(raised, first);
  raised.clear();
  sequencer.AcceptSpectrum(Words({0, 0, 0, 8000, 8100, 8200, 0, 0, 0}), 0, false);
  ASSERT_EQ(raised.size(), 10u);  // the last second adds the totals of the position
  EXPECT_EQ(raised[8], std::make_tuple(cycles[0], 0, -1, -1));
  EXPECT_EQ(raised[9], std::make_tuple(series, 0, -1, -1));
  EXPECT_TRUE(cycles[0]->OnSetMeasure != nullptr);
  EXPECT_TRUE(series->OnSetMeasure != nullptr);
}

}  // namespace
}  // namespace phonix
