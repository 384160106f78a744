/*
 * Drives an automatic measurement from the start conditions to the final stop. StartRun builds the
 * cursor, EnterRunning publishes the run, PrepareElement decides what becomes of old data, and
 * then either RunInstruments opens the way for meter readings or RunSimulated produces its own
 * values. With instruments, an accepted reading goes through ReplaceOldReadings, Store and
 * AfterReading, which advances the cursor and then switches the channel, moves to the next cycle
 * or stops. A reading is taken only while running_ is set and hold_ is clear. Many calls can let a
 * stop through, so running_ is tested again after them; BtnSTOPClick is the one place that ends a
 * run.
 */
#include "measure/sequencer.h"

#include <QLocale>
#include <cmath>
#include <random>

#include "core/bands.h"
#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/level_means.h"
#include "core/tdata.h"
#include "core/workspace.h"
#include "devices/meter/band_words.h"
#include "devices/meter/meter_driver.h"
#include "devices/meter/meter_operations.h"
#include "measure/band_layout.h"
#include "measure/measure_view.h"
#include "measure/mplx.h"
#include "measure/run_instruments.h"
#include "measure/simulated_levels.h"
#include "measure/start_check.h"

namespace phonix {
namespace {

// Takes an element's OnSetMeasure away for a scope and gives it back, also
// when storing fails; the sequencer calls it itself meanwhile.
class TDetachedSetMeasure {
 public:
  // The exchange leaves the element's own handler empty, so whatever the store raises during the
  // scope goes nowhere. A null element gives an empty handler and Call then does nothing.
  explicit TDetachedSetMeasure(TData* element)
      : element_(element),
        handler_(element ? std::exchange(element->OnSetMeasure, nullptr) : TNotifySetMeasure()) {}
  ~TDetachedSetMeasure() {
    // Overwrites any handler that was assigned to the element during the scope.
    if (element_) element_->OnSetMeasure = std::move(handler_);
  }
  TDetachedSetMeasure(const TDetachedSetMeasure&) = delete;
  TDetachedSetMeasure& operator=(const TDetachedSetMeasure&) = delete;

  void Call(int channel, int band, int sample) const {
    if (handler_) handler_(element_, channel, band, sample);
  }

 private:
  TData* element_;
  TNotifySetMeasure handler_;
};

// Accepts null, so the spectrum code can pass the series of an element that belongs to none.
void RaiseSetMeasure(TData* element, int channel, int band, int sample) {
  if (element && element->OnSetMeasure) element->OnSetMeasure(element, channel, band, sample);
}

constexpr const char* kBackgroundName = "tło";

}  // namespace

TSequencer::TSequencer(TWorkspace& workspace, const TMplx& strip, TRunInstruments& instruments,
                       TStartDialogView& startDialog)
    : workspace_(workspace),
      strip_(strip),
      instruments_(instruments),
      startChoice_(workspace, startDialog) {}

TData* TSequencer::MeasuredElement() const {
  return workspace_.MeasuredElement();
}

int TSequencer::RunChannel() const {
  const TData* element = MeasuredElement();
  return element ? element->GetChannelMap(cursor_.CurPos) : -1;
}

// UsedChannels is a bit mask with channel 0 in the lowest bit, and -1 means no restriction. A mask
// of 5 admits channels 0 and 2: 5 >> 2 & 1 is 1, while 5 >> 1 & 1 is 0. Channels outside 0 to 31
// are turned down before the shift, which would be undefined for them. Without any element each
// channel counts as used.
bool TSequencer::ElementUsesChannel(int channel) const {
  const TData* element = MeasuredElement() ? MeasuredElement() : workspace_.CurrentElement();
  if (!element || element->UsedChannels() == -1) return true;
  return channel >= 0 && channel < 32 &&
         (static_cast<std::uint32_t>(element->UsedChannels()) >> channel & 1u) != 0;
}

bool TSequencer::ElementRestrictsChannels() const {
  const TData* element = MeasuredElement() ? MeasuredElement() : workspace_.CurrentElement();
  return element && element->UsedChannels() != -1;
}

// A position for which the strip gives no channel is not skipped; CheckStart lists positions
// mapped beyond the strip as a start condition instead.
bool TSequencer::PositionSkipped(const TData& element, int position) const {
  const TOneMplx* channel = strip_.Channels(element.GetChannelMap(position));
  return channel && !channel->Used();
}

// The returned function keeps a reference to the element and must not outlive it. It asks the
// strip at call time, so a channel switched off during a run counts from the next advance on.
TPositionSkipped TSequencer::SkippedOf(const TData& element) const {
  return [this, &element](int position) { return PositionSkipped(element, position); };
}

// --- Page -------------------------------------------------------------------------------

bool TSequencer::CheckStart(bool withInstruments) {
  const TData* selected = workspace_.CurrentElement();
  TStartConditions c;
  c.ElementSelected = selected != nullptr;
  c.Running = running_;
  c.CalibrationRunning = instruments_.CalibrationRunning();
  c.ReadOnly = selected && selected->ReadOnly();
  c.MplxLinkOk = instruments_.MplxLinkOk();
  c.MplxPortChosen = instruments_.MplxPortChosen();
  c.MeterLinkOk = instruments_.MeterLinkOk();
  c.MeterPortChosen = instruments_.MeterPortChosen();
  c.MeterType = instruments_.MeterType();
  c.ServiceMode = instruments_.ServiceMode();
  c.RandomPressed = instruments_.RandomPressed();
  c.LinksOpen = instruments_.LinksOpen();
  c.UsedChannels = strip_.UsedCount();
  if (selected) {
    // Positions are collected counting from 1, while the channel map and the strip count from 0:
    // with 8 channels, a map value of 8 is already out of range.
    for (int position = 0; position < selected->ChannelCount(); ++position) {
      if (selected->GetChannelMap(position) >= strip_.Count()) {
        c.PositionsWithoutChannel.push_back(position + 1);
      }
    }
  }
  if (selected && selected->Kind() == kindCycle) {
    c.CycleRefusal = CycleRefusal(workspace_.IndexOf(workspace_.ParentOf(selected)),
                                  workspace_.IndexOf(selected), workspace_.Count(),
                                  [this](int i) { return workspace_.Element(i)->Complete(); });
  }
  // The text is also the verdict: empty means the start is possible. LabelPomiarClick shows the
  // text left by the latest check.
  refusal_ = phonix::RefusalText(StartRefusals(c, withInstruments));
  if (view_) view_->ShowRefused(!refusal_.empty());
  return refusal_.empty();
}

void TSequencer::RefreshStartButton() {
  const bool possible = CheckStart(true);
  if (view_) view_->SetStartEnabled(possible);
}

void TSequencer::LabelPomiarClick() {
  if (!refusal_.empty()) ShowMessage(refusal_, "Pomiar automatyczny", styleInformation);
}

void TSequencer::BtnGoCurrentMeasClick() {
  TData* measured = MeasuredElement();
  if (!measured) return;
  workspace_.SetCurrentElement(measured);
  if (view_) view_->PlaceCursor(*measured, cursor_.CurPos, cursor_.CurSample);
}

std::string TSequencer::ProgressText() const {
  const TData* element = workspace_.CurrentElement();
  if (!element) return {};
  const int expected = element->ExpectedCount();
  // An element that expects nothing shows 0 instead of dividing by zero. One reading of three
  // expected gives "33,3%", with the Polish decimal comma.
  const double percent = expected > 0 ? 100.0 * element->MeasuredCount() / expected : 0.0;
  return QLocale(QLocale::Polish, QLocale::Poland).toString(percent, 'f', 1).toStdString() + "%";
}

bool TSequencer::StartStopPanelVisible() const {
  // During a run the panel shows only while the measured element is the selected one.
  return !running_ || workspace_.CurrentElement() == MeasuredElement();
}

// --- Start and stop -------------------------------------------------------------------------

void TSequencer::BtnSTARTClick() {
  // The button is enabled only when a start is possible.
  if (!CheckStart(true)) return;
  if (view_) view_->HideSaveButtons();
  StartRun(startChoice_.RequestStart(workspace_.CurrentElement()));
}

void TSequencer::StartRun(const TStartRequest& request) {
  if (!request.Accepted || !request.Element) return;
  TData& element = *request.Element;
  const int position = request.Position;
  // Only a single-position run is refused with a message for a switched-off channel. Longer runs
  // pass over such positions through SkippedOf.
  if (request.OnePosition) {
    const int channel = element.GetChannelMap(position);
    const TOneMplx* control = strip_.Channels(channel);
    if (!control || !control->Used()) {
      ShowMessage("Kanał " + std::to_string(channel + 1) + " multipleksera jest wyłączony.",
                  "Błąd");
      return;
    }
  }
  TRunCursor cursor;
  // For position 3 of 8, one position gives 3 to 3, "from position" gives 3 to 7, and a whole run
  // gives 0 to 7.
  cursor.FirstPos = request.OnePosition || request.FromPosition ? position : 0;
  cursor.LastPos = request.OnePosition ? position : element.ChannelCount() - 1;
  // The last sample is an index: 30 needed seconds give samples 0 to 29. Where samples stand for
  // cycles, the cycle count sets the limit instead.
  cursor.LastSample =
      (element.SamplesAreCycles() ? element.Cycle() : element.NeedMeasureTime()) - 1;
  // A refusal here comes before any run state is touched, so nothing has to be undone. CurPos is
  // set afterwards, from the FirstPos that Trim leaves.
  if (!cursor.Trim(SkippedOf(element))) return;
  cursor.CurPos = cursor.FirstPos;
  cursor.NextCycles = request.ContinueCycles;
  cursor_ = cursorCopy_ = cursor;

  EnterRunning(element);
  if (TData* root = workspace_.RootOf(&element)) root->ClearMeasurements();
  if (view_) view_->RefreshStart(element);
  instruments_.ProcessEvents();
  PrepareElement(element, request);
  if (view_ && view_->PageShown() && workspace_.CurrentElement() == &element) {
    view_->PlaceCursor(element, cursor_.FirstPos, -1);
  }
  // The event processing above can let a stop through. BtnSTOPClick has then already closed the
  // run, and no instrument may be started.
  if (!running_) return;
  const bool linksOpen = instruments_.LinksOpen();
  // Simulation needs service mode, the random button and closed links together; open links always
  // lead to the instrument path.
  if (instruments_.ServiceMode() && instruments_.RandomPressed() && !linksOpen) {
    RunSimulated(element);
  } else {
    RunInstruments(element);
  }
}

// The view and the hook are called before running_ and the measured element are set, so a hook
// that asks MeasurementRunning() still gets false. hold_ goes up before running_, so no reading is
// stored until RunInstruments lowers it.
void TSequencer::EnterRunning(TData& element) {
  if (view_) view_->ShowRunning(true);
  if (OnRunningChanged) OnRunningChanged(true);
  instruments_.EnableRunControls(false);
  hold_ = true;
  completed_ = false;
  workspace_.SetMeasuredElement(&element);
  running_ = true;
}

// Three outcomes: an element without data, or a complete one measured whole again, is cleared at
// once; a complete one measured in part loses just the chosen positions; an incomplete one keeps
// its readings on hold until new ones arrive. Starting from position 2 of 6 concerns positions 2
// to 5, a single position only 2 to 2.
void TSequencer::PrepareElement(TData& element, const TStartRequest& request) {
  oldReadings_ = {};
  const bool whole = !request.OnePosition && !request.FromPosition;
  if (!element.HasData() || (whole && element.Complete())) {
    ClearElement(element);
    return;
  }
  const int first = whole ? 0 : request.Position;
  const int last = request.OnePosition ? request.Position : element.ChannelCount() - 1;
  if (element.Complete()) {
    // The user was told the data would be lost.
    element.ErasePositions(first, last);
    AfterErasing(element);
    return;
  }
  // Only "continue?" was asked: a run that ends early must keep what it
  // has not measured again.
  oldReadings_.Hold(element, first, last);
  AfterClearing(element);
}

void TSequencer::ReplaceOldReadings(TData& element) {
  // Take succeeds only for a position still held, so the second and later samples do not erase the
  // new readings stored before them.
  if (!oldReadings_.Take(cursor_.CurPos)) return;
  element.ErasePositions(cursor_.CurPos, cursor_.CurPos);
  AfterErasing(element);
}

void TSequencer::DropOldReadings(TData& element) {
  const std::vector<int> rest = oldReadings_.TakeRest();
  if (rest.empty()) return;
  // Erases all the leftovers first and recomputes once afterwards, not once per position.
  for (int position : rest) element.ErasePositions(position, position);
  AfterErasing(element);
}

void TSequencer::AfterErasing(TData& element) {
  if (TData* root = workspace_.RootOf(&element)) root->ClearMeasurements();
  // Comes before AfterClearing, whose view refresh and cycle gathering then work with the
  // recomputed means.
  if (RecalcPositionMeans) RecalcPositionMeans(element);
  AfterClearing(element);
}

void TSequencer::ClearElement(TData& element) {
  element.ClearMeasurements();
  if (TData* root = workspace_.RootOf(&element)) root->ClearMeasurements();
  AfterClearing(element);
}

void TSequencer::AfterClearing(TData& element) {
  if (TData* root = workspace_.RootOf(&element); root && workspace_.ClearResultsHook) {
    workspace_.ClearResultsHook(root);
  }
  if (view_) view_->RefreshData(element);
  if (element.Kind() == kindCycle && workspace_.GatherCycleHook) {
    workspace_.GatherCycleHook(&element);
  }
}

void TSequencer::RunInstruments(TData& element) {
  instruments_.CancelWait();
  if (!instruments_.LinksOpen()) {
    BtnSTOPClick();
    return;
  }
  instruments_.MplxSelectChannel(element.GetChannelMap(cursor_.FirstPos));
  const bool ready = instruments_.ForceSettings(element);
  // A stop may have come while the settings were being forced, so being ready is not enough to
  // start the meter.
  if (running_ && ready) {
    cursor_.CurPos = cursor_.FirstPos;
    cursor_.CurSample = 0;
    cursorCopy_ = cursor_;
    instruments_.StartMeter();
    // Lowered last, when the cursor stands at the first position and sample 0 and the meter is
    // started; anything delivered earlier is dropped.
    hold_ = false;
    return;
  }
  if (running_) BtnSTOPClick();
  if (instruments_.ModeRefused()) {
    ShowMessage(MeterModeRefusal(element.GetDisplayName(),
                                 element.BandCount() > 0 ? element.BandType() : btLevelA),
                "UWAGA");
    return;
  }
  ShowMessage(
      "Jeśli wystąpiły problemy z wymuszeniem nastaw aparatury pomiarowej,\r\n"
      "ustaw właściwą konfigurację urządzeń w oknie kategorii\r\n"
      "'Ustawienia-Aparatura' i ponownie uruchom pomiar.",
      "UWAGA");
}

// Ends a run from any state and also works when none is active. It leaves completed_ alone: the
// paths that finish normally set it just before the call, all others leave the false from
// EnterRunning.
void TSequencer::BtnSTOPClick() {
  if (view_) view_->ShowRunning(false);
  if (OnRunningChanged) OnRunningChanged(false);
  instruments_.EnableRunControls(true);
  TData* measured = MeasuredElement();
  // The measured pointer is used only after the workspace confirms that it still holds the
  // element. Releasing the hold lets positions not measured again keep their old readings.
  if (measured && workspace_.Contains(measured)) oldReadings_.Release(*measured);
  running_ = false;
  hold_ = false;
  workspace_.SetMeasuredElement(nullptr);
  RefreshStartButton();
  instruments_.StopMeter();
  if (measured && workspace_.Contains(measured)) workspace_.SetCurrentElement(measured);
  if (view_) view_->RefreshStop();
  instruments_.CancelWait();
  // Repeated because the start conditions depend on the selected element, which may have changed
  // since the first refresh.
  RefreshStartButton();
}

// --- Readings ---------------------------------------------------------------------------------

bool TSequencer::Store(TData& element, int band, bool overload, double level) {
  element.SetOverload(cursor_.CurPos, band, overload, cursor_.CurSample);
  PutStatistic(element, cursor_.CurPos, band, level, cursor_.CurSample);
  if (cursor_.CurSample < element.SampleCount()) return true;
  StoreFull(element);
  return false;
}

void TSequencer::StoreFull(TData& element) {
  // Taken before the stop, so the message does not depend on what the callbacks of the stop do
  // with the element.
  const std::string name = element.GetDisplayName();
  BtnSTOPClick();
  ShowMessage("Brak miejsca na kolejne wyniki pomiaru elementu '" + name + "'.\r\n" +
                  "Pomiar został zatrzymany.",
              "UWAGA");
}

// The unsuitable reading is dropped in either case. If the mode can be applied again, the run goes
// on at the same cursor place with the next reading. hold_ keeps out readings that arrive during
// the change.
void TSequencer::WrongKind(TData& element) {
  hold_ = true;
  const bool applied = instruments_.ReapplyMode(element);
  hold_ = false;
  if (applied || !running_) return;
  const std::string name = element.GetDisplayName();
  const int bandType = element.BandCount() > 0 ? element.BandType() : btLevelA;
  BtnSTOPClick();
  ShowMessage(MeterModeRefusal(name, bandType), "UWAGA");
}

void TSequencer::AcceptLevel(bool overload, double level) {
  TData* element = MeasuredElement();
  if (!running_ || hold_ || !element) return;
  if (element->ReadOnly()) {
    BtnSTOPClick();
    return;
  }
  if (element->BandCount() > 0) {
    WrongKind(*element);
    return;
  }
  // Stays set through storing, channel switching and settling, so a reading delivered in that time
  // is dropped and cannot re-enter this method.
  hold_ = true;
  // A reading the driver recognises as carrying no value is stored as 0, so it still fills its
  // sample and the cursor moves on.
  if (MeterDriver(instruments_.MeterType()).NoValueLevel(level)) level = 0;
  ReplaceOldReadings(*element);
  if (Store(*element, -1, overload, level)) AfterReading(*element);
  hold_ = false;
}

void TSequencer::AcceptSpectrum(std::span<const std::uint8_t> words, std::uint32_t size,
                                bool overload) {
  TData* element = MeasuredElement();
  if (!running_ || hold_ || !element) return;
  if (element->ReadOnly()) {
    BtnSTOPClick();
    return;
  }
  if (element->BandCount() == 0) {
    WrongKind(*element);
    return;
  }
  const TMeterType type = instruments_.MeterType();
  const int low = instruments_.LowestBand();
  const int high = instruments_.HighestBand();
  const auto delivered =
      DeliveredWordCount(type, instruments_.MeterMode(), static_cast<int>(size), low, high);
  // A word count or layout that cannot be matched drops this reading only; the run stays where it
  // is and waits for the next one.
  if (!delivered) return;
  const auto layout = SpectrumLayoutFor(*delivered, low, high, element->BandMin());
  if (!layout) return;
  // An octave holds three third-octave bands, so an octave element needs a step of 3 and a
  // third-octave one a step of 1. Any other pairing means the meter works in the wrong mode.
  if (layout->Step != (element->BandType() == btOctave ? 3 : 1)) {
    WrongKind(*element);
    return;
  }

  hold_ = true;
  ReplaceOldReadings(*element);
  TData* series = element->Kind() == kindCycle ? workspace_.ParentOf(element) : nullptr;
  // The cycle elements follow their series directly, so the distance gives the cycle counted from
  // 0: series at index 4 and element at 7 give cycle 2.
  const int cycle = series ? workspace_.IndexOf(element) - workspace_.IndexOf(series) - 1 : 0;
  const int pos = cursor_.CurPos;
  const int sample = cursor_.CurSample;
  const std::vector<double> levels =
      BandLevels(type, words, static_cast<std::size_t>(layout->LastWord) + 1);
  bool stored = true;
  {
    // The spectrum and every cell it derives carry one time: one reading of the clock.
    const TClockReading clock;
    {
      const TDetachedSetMeasure elementHandler(element);
      const TDetachedSetMeasure seriesHandler(series);
      for (int band = 0; band < element->BandCount() && stored; ++band) {
        const int word = layout->WordOf(band);
        // A band without a delivered word is stored as 0, so all bands of the element receive this
        // sample.
        const double level =
            word >= 0 && word < static_cast<int>(levels.size()) ? levels[word] : 0.0;
        stored = Store(*element, band, overload, level);
        // Leaves before the notification and the series mean, so neither refers to a value that
        // was not stored. The detached handlers come back when the scope ends.
        if (!stored) break;
        elementHandler.Call(pos, band, sample);
        if (series) {
          PutCycleMean(*element, *series, pos, band, cycle);
          seriesHandler.Call(pos, band, cycle);
        }
      }
    }
    if (stored) {
      // Must follow the inner scope, because RaiseSetMeasure reads the handlers that were detached
      // there. Band -1 reports the spectrum as a whole, and after the last sample a further call
      // with sample -1 reports the position as a whole.
      RaiseSetMeasure(element, pos, -1, sample);
      RaiseSetMeasure(series, pos, -1, cycle);
      if (sample == cursor_.LastSample) {
        RaiseSetMeasure(element, pos, -1, -1);
        RaiseSetMeasure(series, pos, -1, -1);
      }
    }
  }
  if (stored) {
    instruments_.ProcessEvents();
    if (running_) AfterReading(*element);
  }
  hold_ = false;
}

// The recorded range only ever widens. A top of 120 with a dynamic range of 100 gives 20 to 120;
// an element that already has 30 to 130 ends with 20 to 130. A dynamic range of 0 or less records
// nothing.
void TSequencer::RecordRange(TData& element) {
  const int top = static_cast<int>(std::lround(instruments_.RangeTop()));
  const int low = top - instruments_.DynamicRange(element.BandType());
  if (low >= top) return;
  if (element.RangeLow() == kRangeNone || element.RangeLow() > low) {
    element.SetRangeLow(static_cast<std::int16_t>(low));
  }
  if (element.RangeHigh() == kRangeNone || element.RangeHigh() < top) {
    element.SetRangeHigh(static_cast<std::int16_t>(top));
  }
}

void TSequencer::AfterReading(TData& element) {
  RecordRange(element);
  if (view_) {
    view_->RefreshData(element);
    // The view gets the previous place and the place just stored, so this has to happen before the
    // cursor advances.
    view_->ReadingStored(cursorCopy_, cursor_);
  }
  cursorCopy_ = cursor_;

  const TAdvance step = cursor_.Advance(element.Kind() == kindCycle, SkippedOf(element));
  if (step == TAdvance::NextSample) return;
  // Done before saving, so the saved object no longer contains old readings of positions the run
  // passed over.
  if (step == TAdvance::EndOfRun || step == TAdvance::NextCycle) DropOldReadings(element);
  if (AutoSave && AutoSave() && SaveObject) {
    if (TData* root = workspace_.RootOf(&element)) SaveObject(*root);
  }
  TData* measured = &element;
  // NextCycle redirects measured to the following element, and the channel switch below must use
  // that one. When it returns false, the run is finished just as at EndOfRun.
  if (step == TAdvance::EndOfRun || (step == TAdvance::NextCycle && !NextCycle(measured))) {
    // Set before the stop, so callbacks of the stop already see the run as completed.
    completed_ = true;
    BtnSTOPClick();
    return;
  }
  if (running_) SwitchChannel(*measured);
}

bool TSequencer::NextCycle(TData*& element) {
  TData* series = workspace_.ParentOf(element);
  const int parentIndex = workspace_.IndexOf(series);
  const int index = workspace_.IndexOf(element);
  // With the series at index 4 and 3 cycles, the elements are 5, 6 and 7; at 7 the distance is 3
  // and the series is done.
  if (!series || index - parentIndex >= series->Cycle() || index + 1 >= workspace_.Count()) {
    return false;
  }
  TData* next = workspace_.Element(index + 1);
  // The selection moves along only if the user was watching the finished cycle on the page;
  // someone looking at another element is not pulled away.
  const bool follow = workspace_.CurrentElement() == element && view_ && view_->PageShown();
  workspace_.SetMeasuredElement(next);
  if (follow) workspace_.SetCurrentElement(next);
  if (!cursor_.StartNextCycle(next->ChannelCount(), SkippedOf(*next))) return false;
  // Cleared without a question: its old readings go position by position.
  if (next->HasData()) {
    oldReadings_.Hold(*next, 0, next->ChannelCount() - 1);
    AfterClearing(*next);
  }
  element = next;
  return true;
}

// Sends the selection again every kSelectWaitMs until the strip reports the channel or the run is
// stopped, then waits for the signal to settle. At time scale 1 even an immediate confirmation
// costs 500 + 2500 ms.
void TSequencer::SwitchChannel(TData& element) {
  const int channel = element.GetChannelMap(cursor_.CurPos);
  do {
    instruments_.MplxSelectChannel(channel);
    Wait(kSelectWaitMs);
  } while (running_ && strip_.Index() != channel);
  if (running_) Wait(kSettleMs);
}

void TSequencer::Wait(int ms) {
  // At a scale of 10, 500 ms become 50. SetTimeScale keeps the divisor positive, and the callback
  // ends the wait early once the run is stopped.
  instruments_.Sleep(static_cast<int>(std::lround(ms / timeScale_)), [this] { return !running_; });
}

// --- Service mode without instruments
// -------------------------------------------------------------

void TSequencer::RunSimulated(TData& first) {
  // The whole simulated run takes place inside this call; a stop gets in through ProcessEvents.
  // hold_ stays set from EnterRunning, so readings from a meter are not mixed in.
  cursor_.CurPos = cursor_.FirstPos;
  cursor_.CurSample = 0;
  cursorCopy_ = cursor_;
  instruments_.StartMeter();
  std::mt19937 engine(std::random_device{}());
  const auto random = [&engine](int n) {
    // Gives 0 to n - 1, so 0 to 5 for n = 6. The distribution needs a non-empty range, hence the
    // plain 0 for n below 1.
    return n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(engine) : 0;
  };
  const TData* series = first.Kind() == kindCycle ? workspace_.ParentOf(&first) : &first;
  const bool background = series && series->DataName() == kBackgroundName;
  // One generator for the whole run: the next cycle continues its walk.
  TSimulatedLevels levels(first, background, random);
  TData* element = &first;
  for (;;) {
    const bool analyser = element->BandType() > 0;
    for (int pos = cursor_.FirstPos; pos <= cursor_.LastPos && running_; ++pos) {
      if (PositionSkipped(*element, pos)) continue;
      cursor_.CurPos = pos;
      ReplaceOldReadings(*element);
      for (int sample = 0; sample <= cursor_.LastSample && running_ && !element->ReadOnly();
           ++sample) {
        cursor_.CurSample = sample;
        // One loop serves both kinds: without an analyser it runs once with band -1, with 7 bands
        // it runs from 0 to 6.
        for (int band = analyser ? 0 : -1; band < (analyser ? element->BandCount() : 0); ++band) {
          const int bandIndex = BandIndexOf(element->BandType(), element->BandMin(), band);
          const double value = levels.Next(instruments_.RandomPressed(), bandIndex);
          const bool overload = value - levels.BandShare() > instruments_.RangeTop();
          // Store has already stopped the run, so completed_ stays false and no further cleanup is
          // due.
          if (!Store(*element, band, overload, value)) return;
          if (view_) view_->RefreshData(*element);
        }
        if (view_) view_->ReadingStored(cursorCopy_, cursor_);
        cursorCopy_ = cursor_;
        instruments_.ProcessEvents();
      }
    }
    if (running_) DropOldReadings(*element);
    if (!running_ || element->Kind() != kindCycle || !cursor_.NextCycles) break;
    if (!NextCycle(element)) break;
    // A run started at a later position covers the following cycles from their first position on.
    cursor_.FirstPos = 0;
  }
  if (!running_) return;
  completed_ = true;
  BtnSTOPClick();
}

}  // namespace phonix
