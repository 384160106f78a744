// The measurement page during a run on the largest layout (19 positions, 30
// one-third-octave bands, 60 s): the page's work for one reading (the cells
// and the chart that show it, repainted) has a goal of 2 ms; switching show
// types or elements (the table laid out again and repainted) 30 ms.
#include "ui/pages/measure_page.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <memory>

#include "app/measure_station.h"
#include "core/level_means.h"
#include "core/workspace.h"
#include "measure/option_start_dialog.h"
#include "qt_main.h"

namespace phonix {
namespace {

// One element holds 19 × 30 × 60 = 34,200 levels, and a full pass over it is 19 × 60 = 1140
// readings.
constexpr int kPositions = 19;
constexpr int kBands = 30;
constexpr int kSeconds = 60;

// Answers every request with false, as if the user had cancelled, so no file dialog can open and
// hold up a timed loop.
class TNoDialogs : public TFileDialogs {
 public:
  bool SaveAs(TSaveChoice&) override { return false; }
  bool ChoosePattern(std::uint64_t&, bool&) override { return false; }
  bool NewPatternName(std::string&) override { return false; }
  bool RenamePattern(const TData&, std::string&) override { return false; }
};

// The station with an object whose series are filled, and the page showing
// "obiekt+tło" as the element being measured.
struct TPageBench {
  // Declared before the station, which takes it by reference; the page comes later still, so it is
  // destroyed before the station and dialogs it was built on.
  TOptionStartDialog dialog{TStartOptions{}};
  TMeasureStation station{dialog};
  TNoDialogs dialogs;
  std::unique_ptr<ui::TFrMeasure> page;
  TData* background = nullptr;
  TData* series = nullptr;

  TPageBench() {
    TDefault defaults;
    defaults.ChannelCount = kPositions;
    defaults.NeedMeasureTime = kSeconds;
    defaults.BandType = btThirdOctave;
    defaults.BandMin = kBandIndexMin;
    defaults.BandCount = kBands;
    station.workspace.SetDefaults(defaults);
    TData* object = station.workspace.NewObject();
    background = station.workspace.SeriesOf(object)[0];
    series = station.workspace.SeriesOf(object)[1];
    for (TData* element : {background, series}) {
      for (int s = 0; s < kSeconds; ++s) {
        for (int p = 0; p < kPositions; ++p) {
          // Levels run from 60 to 66 and differ between neighbouring cells: position 18, band 29,
          // sample 59 gives 106 % 7 = 1, so 61.
          for (int b = 0; b < kBands; ++b) element->PutLevel(p, b, 60 + (p + b + s) % 7, s);
        }
      }
    }
    station.workspace.SetCurrentElement(series);
    page = std::make_unique<ui::TFrMeasure>(station, dialogs, nullptr);
    page->resize(1200, 800);
    page->show();
    page->Grid().LoadFromCurrent();
    // Handles the events left by showing and filling the page, so that they don't fall into the
    // first timed iteration.
    QCoreApplication::processEvents();
  }
};

void BM_PageWorkPerReading(benchmark::State& state) {
  TPageBench bench;
  bench.station.workspace.SetMeasuredElement(bench.series);
  TRunCursor previous{0, kPositions - 1, kSeconds - 1, 0, 0, false};
  bench.page->PlaceCursor(*bench.series, 0, 0);
  QCoreApplication::processEvents();
  int reading = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRunCursor stored = previous;
    // Samples advance first, then positions: reading 61 goes to sample 1 of position 1, and
    // reading 1140 is back at sample 0 of position 0.
    stored.CurSample = reading % kSeconds;
    stored.CurPos = reading / kSeconds % kPositions;
    // Storing the levels happens while the clock is paused, so only the page's own work is timed.
    for (int b = 0; b < kBands; ++b) {
      PutStatistic(*bench.series, stored.CurPos, b, 61 + reading % 5, stored.CurSample);
    }
    state.ResumeTiming();
    bench.page->RefreshData(*bench.series);
    bench.page->ReadingStored(previous, stored);
    // Qt defers repaints asked for with update() to the event loop; without this call they would
    // be missing from the time.
    QCoreApplication::processEvents();
    previous = stored;
    ++reading;
  }
}
BENCHMARK(BM_PageWorkPerReading)->Unit(benchmark::kMillisecond);

void BM_SwitchShowType(benchmark::State& state) {
  TPageBench bench;
  // Looked up by object name and used without a null check, so the name here must stay the same as
  // the page's.
  auto* types = bench.page->findChild<QComboBox*>("CBShowType");
  int type = 0;
  for (auto _ : state) {
    type = (type + 1) % kShowTypeCount;
    types->setCurrentIndex(type);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand.
    emit types->activated(type);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_SwitchShowType)->Unit(benchmark::kMillisecond);

void BM_SwitchElement(benchmark::State& state) {
  TPageBench bench;
  bool back = false;
  for (auto _ : state) {
    // The constructor leaves the series current, so starting with the background makes every
    // iteration a real change.
    back = !back;
    bench.station.workspace.SetCurrentElement(back ? bench.background : bench.series);
    bench.page->Grid().LoadFromCurrent();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_SwitchElement)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace phonix

// Widgets need a QApplication; a QCoreApplication would not do for this page.
int main(int argc, char** argv) {
  return phonix::bench::RunWithApplication<QApplication>(argc, argv);
}
