/*
 * Turns each frame from a SVAN meter into panel and meter state. Handle offers the text to the
 * set-up queue and then dispatches on the digit after '#': settings replies update mode, range and
 * readiness, while level and spectrum replies feed the display and whatever is running. All three
 * kinds can write the mode in the shared meter state, so the latest reply decides it. A settings
 * reply that reports another mode than the one held turns the device wait back to not ready or,
 * without a wait, stops what is running.
 */
#include "devices/svan/svan_replies.h"

#include "devices/links/comm_monitor.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/device_wait.h"
#include "devices/links/link_bytes.h"
#include "devices/links/link_status.h"
#include "devices/meter/result_sink.h"
#include "devices/panel/run_control.h"
#include "devices/svan/svan_commands.h"

namespace phonix {
namespace {

std::string_view AsText(std::span<const uint8_t> message) {
  return {reinterpret_cast<const char*>(message.data()), message.size()};
}

// "X" as an item of the settings list.
bool HasBandType(std::string_view text) { return text.find(",X") != std::string_view::npos; }

}  // namespace

void TSvanReplies::Handle(const TReceive& frame) {
  if (panel_.MeterMonitor()) panel_.MeterMonitor()->AddFrame(frame.Buf);
  const auto message = AsBytes(frame.Buf);
  if (message.empty() || message[0] != '#') return;
  // Outside service mode only "#1" to "#3" show the link as connected; in service mode any frame
  // starting with '#' does.
  const bool answer = message.size() >= 2 && message[1] >= '1' && message[1] <= '3';
  if (answer || panel_.ServiceMode()) {
    panel_.OnLinkStatus({&panel_.Meter().SvanLink(), lsConnected, LinkStatusText(lsConnected, 0)});
  }
  // Saved and put back rather than cleared: a resend in CheckQueue lets events run, so another
  // reply can be handled inside this one, and the inner call must leave the flag set for the
  // outer.
  const bool handling = panel_.Meter().SvanHandling();
  panel_.Meter().SetSvanHandling(true);
  // Matched before Settings runs, because ConfigOK there reads the queue's job count.
  CheckQueue(AsText(message));
  if (message.size() >= 2) {
    switch (message[1]) {
      case '1': Settings(message); break;
      case '2': Level(message); break;
      case '3': Spectrum(message); break;
      default: break;
    }
  }
  panel_.Meter().SetSvanHandling(handling);
  panel_.Refresh();
}

void TSvanReplies::CheckQueue(std::string_view reply) {
  // A reply that comes while a check runs (its resend lets events run) skips it.
  if (checking_) return;
  checking_ = true;
  const auto match = panel_.Meter().SvanQueue().Match(reply, panel_.Now());
  if (match && !match->met && !match->resend.empty()) panel_.Meter().SvanSend(match->resend);
  checking_ = false;
}

// The panel's mark is set on any match, but the wait hears of it only while its window shows and
// the set-up queue has no jobs left.
void TSvanReplies::ConfigOK(bool analyser) {
  if (analyser) {
    panel_.ShowAnalyserConfigOK(true);
  } else {
    panel_.ShowLevelConfigOK(true);
  }
  if (panel_.WaitShowing() && panel_.Meter().SvanQueue().JobCount() == 0)
    panel_.Wait()->MeterReady(true);
}

void TSvanReplies::Settings(std::span<const uint8_t> message) {
  const std::string_view text = AsText(message);
  // Stored before decoding, so LastSettings also returns a reply that could not be decoded.
  lastSettings_ = std::string(text);
  const auto settings = DecodeSvanSettings(message);
  if (!settings) return;
  TMeterState& state = panel_.Meter().State();
  if (text.find("X1") != std::string_view::npos && SvanExpectMet(text, state.svanSetup.level)) ConfigOK(false);
  if (text.find("X2") != std::string_view::npos && SvanExpectMet(text, state.svanSetup.analyser)) ConfigOK(true);
  if (HasBandType(text)) {
    const int b = settings->bandType;
    // The reported band type is the mode plus one: with mode 0 held, a report of 2 is a mismatch.
    // The comparison has to come before state.mode is overwritten below, or a change of mode would
    // go unnoticed. Only the first branch that applies is taken, so a wait keeps the run from
    // being stopped.
    if (b != state.mode + 1) {
      if (panel_.Wait()) {
        panel_.Wait()->MeterReady(false);
      } else if (panel_.MeasurementRunning()) {
        panel_.StopRun();
      } else if (panel_.Running()) {
        panel_.BtnSTOP();
      }
    }
    state.mode = b - 1;
    panel_.ShowLevelMode(b == 1);
    if (b != 1) panel_.ShowLevelConfigOK(false);
    panel_.ShowAnalyserMode(state.mode == 1);
    if (state.mode != 1) panel_.ShowAnalyserConfigOK(false);
  }
  // Picked by the mode as just updated above, so a reply that switches the mode also brings that
  // mode's range.
  const std::optional<int> range = state.mode == mmLevel ? settings->levelRange : settings->analyserRange;
  if (range) {
    state.range = *range;
    state.rangeTop = RangeTop(mtSvan, state.mode, state.range);
    // The state keeps the range as reported and the panel gets one less: range 1 goes out as 0.
    panel_.ShowRange(*range - 1);
  }
  if (settings->measuring) panel_.SetMeasuringIndicator(*settings->measuring);
  if (settings->bandMode) panel_.EditDisplay().bandChecked = *settings->bandMode == 4 ? mmThirdOctave : mmOctave;
  if (settings->serial) state.infoText = "Numer seryjny przyrządu: " + *settings->serial;
  if (settings->firmware) {
    // Without a serial number the text starts afresh, so nothing from an earlier reply stays in
    // front of the firmware version.
    state.infoText = (settings->serial ? state.infoText + "\r\n" : std::string()) +
                     "Numer wersji oprogramowania: " + *settings->firmware;
  }
  if (settings->serial || settings->firmware) {
    state.identified = true;
    state.configured = true;
    panel_.EnableMeterInfo(true);
  }
}

void TSvanReplies::Level(std::span<const uint8_t> message) {
  TMeterState& state = panel_.Meter().State();
  state.mode = mmLevel;
  panel_.ShowLevelMode(true);
  panel_.ShowAnalyserMode(false);
  // The mode is taken over even when nothing runs; the level itself is then ignored.
  if (!panel_.Running()) return;
  const auto level = DecodeSvanLevel(message);
  if (level && level->hasLevel) {
    panel_.SetMeasuringIndicator(true);
    state.measuring = true;
    panel_.ClearSpectrum();
    panel_.ShowLevel(level->overload, false, level->level);
    // Holding the results stops delivery to the sink and the calibration, not the display above.
    if (!panel_.ResultsOnHold()) {
      if (panel_.MeasurementRunning() && panel_.Sink()) panel_.Sink()->AcceptLevel(level->overload, level->level);
      if (panel_.CalibrationRunning()) panel_.Calibration()->AcceptCalibrationLevel(level->overload, level->level);
    }
  }
  // A frame marked as last may carry a level too; it has been delivered above before the run is
  // stopped here.
  if (level && level->last) {
    state.measuring = false;
    if (panel_.MeasurementRunning()) {
      panel_.StopRun();
    } else {
      panel_.BtnSTOP();
    }
    panel_.SetMeasuringIndicator(false);
  }
}

void TSvanReplies::Spectrum(std::span<const uint8_t> message) {
  TMeterState& state = panel_.Meter().State();
  state.mode = mmOctave;
  panel_.SetMeasuringIndicator(true);
  panel_.ShowAnalyserMode(true);
  state.measuring = true;
  const auto spectrum = DecodeSvanSpectrum(message);
  if (!panel_.Running() || !spectrum || !spectrum->resultsPresent) return;
  // The total comes in tenths: 853 is 85.3.
  const double total = spectrum->total / 10.0;
  panel_.ShowLevel(spectrum->overload, false, total);
  // Low byte first: 0x34 then 0x01 gives 0x0134, that is 308.
  const uint32_t size = static_cast<uint32_t>(message[4] | (message[5] << 8));
  const auto words = message.subspan(6);
  // The count passed is one less than the decoded words. The test for an empty list keeps the
  // unsigned subtraction from wrapping to a huge count.
  panel_.ShowSpectrum(words, spectrum->words.empty() ? 0 : spectrum->words.size() - 1, total);
  if (panel_.MeasurementRunning() && !panel_.ResultsOnHold() && panel_.Sink()) {
    panel_.Sink()->AcceptSpectrum(words, size, spectrum->overload);
  }
}

}  // namespace phonix
