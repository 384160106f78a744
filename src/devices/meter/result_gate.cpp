/*
 * Lets a reading through to the sink or the calibration after three checks in turn: right channel,
 * synchronised, new second. They share synchronised and lastElapsed in the meter state, so one
 * reading on a wrong channel forces a new synchronisation.
 */
#include "devices/meter/result_gate.h"

#include "devices/panel/channel_strip.h"
#include "devices/panel/device_panel.h"
#include "devices/meter/result_sink.h"
#include "devices/panel/run_control.h"

namespace phonix {

void TResultGate::Offer(int elapsed, bool overload, double level, std::span<const uint8_t> bands) {
  TMeterState& state = panel_.Meter().State();
  const int index = panel_.Strip() ? panel_.Strip()->Index() : -1;
  const bool calibration = panel_.CalibrationRunning();
  const bool measurement = panel_.MeasurementRunning();
  // CalibrationChannel counts from 1, while the strip index and RunChannel count from 0.
  const bool onChannel = (calibration && panel_.Calibration()->CalibrationChannel() == index + 1) ||
                         (measurement && panel_.ElementMeasured() && panel_.RunChannel() == index);
  if (!onChannel) {
    state.synchronised = false;
    if (calibration) panel_.Mplx().SelectChannel(panel_.Calibration()->CalibrationChannel() - 1);
    if (measurement) panel_.Mplx().SelectChannel(panel_.RunChannel());
    return;
  }
  if (!state.synchronised) {
    // The second in which the channel was confirmed may still mix positions.
    if (panel_.Wait() == nullptr && (measurement || calibration)) state.synchronised = true;
    // Synchronised at 10, the reading of 11 is dropped too and 12 is the first delivered.
    state.lastElapsed = elapsed + 1;
    return;
  }
  if (elapsed <= state.lastElapsed) return;
  // Noted before the hold check, so a second that passes during a hold is not delivered
  // afterwards.
  state.lastElapsed = elapsed;
  if (panel_.ResultsOnHold()) return;
  const bool analyser = state.mode == mmOctave || state.mode == mmThirdOctave;
  if (!analyser) {
    if (measurement && panel_.Sink()) panel_.Sink()->AcceptLevel(overload, level);
    if (calibration) panel_.Calibration()->AcceptCalibrationLevel(overload, level);
  } else if (measurement && panel_.Sink()) {
    panel_.Sink()->AcceptSpectrum(bands, 0, overload);
  }
}

}  // namespace phonix
