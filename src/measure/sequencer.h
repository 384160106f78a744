#pragma once
// The automatic measurement (logic of the page TFrMeasure): checks that a run
// may start, asks what to measure, forces the instruments into the element's
// mode, stores every one-second reading the meter delivers and steps over
// samples, positions and cycles, switching the multiplexer between positions,
// until everything asked for is measured or the run is stopped.
//
// Nothing runs on its own after the start: each reading (AcceptLevel or
// AcceptSpectrum) stores itself and makes the next step.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "devices/meter/result_sink.h"
#include "devices/panel/run_control.h"
#include "measure/old_readings.h"
#include "measure/run_cursor.h"
#include "measure/start_choice.h"

namespace phonix {

class TData;
class TMeasureView;
class TMplx;
class TRunInstruments;
class TStartDialogView;
class TWorkspace;

class TSequencer : public TRunControl, public TResultSink {
 public:
  // Wait for the multiplexer to confirm a channel, and for the signal to settle.
  static constexpr int kSelectWaitMs = 500;
  static constexpr int kSettleMs = 2500;

  TSequencer(TWorkspace& workspace, const TMplx& strip, TRunInstruments& instruments,
             TStartDialogView& startDialog);
  ~TSequencer() override = default;
  TSequencer(const TSequencer&) = delete;
  TSequencer& operator=(const TSequencer&) = delete;

  void SetView(TMeasureView* view) { view_ = view; }

  // --- Hooks ------------------------------------------------------------------------------------
  // Automatic saving after each position is on (a program setting).
  std::function<bool()> AutoSave;
  // Saves the object's file.
  std::function<void(TData& root)> SaveObject;
  // Position means of an element recomputed after positions were erased.
  std::function<void(TData& element)> RecalcPositionMeans;
  // A run started (true) or ended, after the view showed it.
  std::function<void(bool running)> OnRunningChanged;

  // The program's own waits are divided by this (a simulator's speeded-up time).
  void SetTimeScale(double scale) { timeScale_ = scale > 0 ? scale : 1; }

  // --- Run state, read by the instrument layer and the pages
  // -----------------------------------------
  bool MeasurementRunning() const override { return running_; }
  bool ResultsOnHold() const override { return hold_; }
  bool ElementMeasured() const override { return MeasuredElement() != nullptr; }
  // Channel (0-based) of the current run position; -1 without a run.
  int RunChannel() const override;
  // The measured element, else the selected one, uses the channel.
  bool ElementUsesChannel(int channel) const override;
  bool ElementRestrictsChannels() const override;
  void StopRun() override { BtnSTOPClick(); }
  void CheckStart() override { RefreshStartButton(); }
  // The last run ended by itself with everything asked of it measured (not
  // stopped by the user, the instruments or a full store).
  bool RunCompleted() const { return completed_; }
  TData* MeasuredElement() const;
  const TRunCursor& Cursor() const { return cursor_; }

  // --- Page
  // ------------------------------------------------------------------------------------------------
  // Evaluates the start conditions and rebuilds the refusal text.
  bool CheckStart(bool withInstruments);
  // CheckStart(true) for BtnSTART.
  void RefreshStartButton();
  const std::string& RefusalText() const { return refusal_; }
  void BtnSTARTClick();
  // A run of what the start choice (or the start dialog) answered; nothing
  // starts when it was not accepted.
  void StartRun(const TStartRequest& request);
  void BtnSTOPClick();
  void LabelPomiarClick();
  void BtnGoCurrentMeasClick();
  // LProgress for the selected element: "37,5%"; empty when none is selected.
  std::string ProgressText() const;
  bool StartStopPanelVisible() const;

  // --- Readings
  // ---------------------------------------------------------------------------------------
  void AcceptLevel(bool overload, double level) override;
  // words: the band words from the first one on; size: SVAN byte count, else 0.
  void AcceptSpectrum(std::span<const std::uint8_t> words, std::uint32_t size,
                      bool overload) override;

 private:
  bool PositionSkipped(const TData& element, int position) const;
  TPositionSkipped SkippedOf(const TData& element) const;
  void EnterRunning(TData& element);
  // Clears or erases what the run will measure again, or holds it until
  // its position is measured.
  void PrepareElement(TData& element, const TStartRequest& request);
  // The first reading at CurPos replaces the position's old readings.
  void ReplaceOldReadings(TData& element);
  // The element is finished: old readings of positions it passed over go.
  void DropOldReadings(TData& element);
  // Means recomputed, results cleared and views refreshed after erasing.
  void AfterErasing(TData& element);
  // Clears the element (and its object's means) for a new measurement.
  void ClearElement(TData& element);
  // Results cleared, views refreshed, a cycle gathered into its series.
  void AfterClearing(TData& element);
  void RunInstruments(TData& element);
  void RunSimulated(TData& element);
  // Stores one value like a reading; false when the store refused it.
  bool Store(TData& element, int band, bool overload, double level);
  // The steps after each reading: range record, views, advancing, switching.
  void AfterReading(TData& element);
  // Moves the run to the cycle element after element; false when the run ends.
  bool NextCycle(TData*& element);
  void RecordRange(TData& element);
  void SwitchChannel(TData& element);
  void Wait(int ms);
  // A reading of another kind than the element stores: the meter's mode is
  // applied again; when it cannot be, the run stops.
  void WrongKind(TData& element);
  // A reading did not fit into the element's store: the run stops.
  void StoreFull(TData& element);

  TWorkspace& workspace_;
  const TMplx& strip_;
  TRunInstruments& instruments_;
  TStartChoice startChoice_;
  TMeasureView* view_ = nullptr;

  bool running_ = false;
  bool hold_ = false;
  bool completed_ = false;
  TRunCursor cursor_;
  TRunCursor cursorCopy_;
  TOldReadings oldReadings_;
  std::string refusal_;
  double timeScale_ = 1;
};

}  // namespace phonix
