/*
 * Turns replies of the QLM-5 into meter state and panel updates, then chooses what to ask next, so
 * one reply leads to the next request. Handle dispatches on the reply code and NextRequest follows
 * with identification, options, a correction, a start or a poll, in that order of need. Status
 * compares reported with requested settings and returns at most one correction, so several
 * differences take several rounds. The meter state is shared with the panel, and ready_ carries
 * the outcome of the last applied status to the display, the version warning and the wait.
 */
#include "devices/qlm5/qlm5_replies.h"

#include <QMetaObject>
#include <algorithm>

#include "core/confirmation.h"
#include "devices/bus/device_model.h"
#include "devices/bus/text_lines.h"
#include "devices/links/comm_monitor.h"
#include "devices/links/link_bytes.h"
#include "devices/meter/band_words.h"
#include "devices/meter/meter_commands.h"
#include "devices/panel/device_panel.h"
#include "devices/panel/run_control.h"
#include "devices/wait/device_wait.h"

namespace phonix {
namespace {

// Replies after which a configured meter is polled at once.
bool PollsAfter(uint8_t reply) {
  // 0x09 is the set-mode request code; the meter answers it with 0x89.
  return reply == 0x09 || reply == 0x89 || reply == qlm5Error || reply == 0x87 || reply == 0x8A;
}

// The two analyser modes fit each other, so Status leaves the range list alone when one is
// requested and the other reported. Level against an analyser mode does not fit and makes it
// refill the list.
bool ModeFits(int requested, int reported) {
  if (requested == mmLevel) return reported == mmLevel;
  if (requested == mmOctave || requested == mmThirdOctave)
    return reported == mmOctave || reported == mmThirdOctave;
  return reported == requested;
}

bool LevelLike(int mode) {
  return mode == mmLevel || mode == kMeterModeOther;
}

}  // namespace

QString TQlm5Replies::VersionWarning(const std::string& versionText, bool waitShowing) {
  QString text =
      QStringLiteral("UWAGA\r\nOprogramowanie dołączonego miernika QLM-5 ma numer wersji: ") +
      QString::fromStdString(versionText) +
      QStringLiteral("\r\nWymagana jest wersja co najmniej: 2.2.0018\r\n");
  if (!waitShowing)
    text += QStringLiteral("Nie będzie mozliwe automatyczne przeprowadzenie pomiarów.\r\n");
  return text +
         QStringLiteral("Skontaktuj się z producentem w celu uaktualnienia programu miernika.");
}

void TQlm5Replies::Handle(const TReceive& frame) {
  const auto bytes = AsBytes(frame.Buf);
  // The length test has to come first, because bytes 3 and 4 are read right after it. Frames with
  // another device code leave before they are counted or monitored.
  if (bytes.size() <= kBusPayload || bytes[4] != devQlm5) return;
  panel_.CountReplyIn();
  if (panel_.MeterMonitor()) panel_.MeterMonitor()->AddFrame(frame.Buf);
  TMeterState& state = panel_.Meter().State();
  state.linkOK = true;
  // Read before the dispatch, since Identification may set the flag. The warning further down
  // depends on seeing it change from false to true.
  const bool wasTooOld = panel_.Meter().VersionTooOld();
  TBytes correction;
  switch (bytes[3]) {
    case qlm5Info: Identification(bytes); break;
    case qlm5Config:
      if (const auto options = DecodeQlm5Config(bytes)) {
        state.optionsRead = true;
        state.options = *options;
        panel_.RefreshModeButtons();
      }
      break;
    case qlm5Error:
      // Every error reply ends the wait for a start confirmation, but only code 10 sets refused,
      // which then stays set until the next status reply.
      if (DecodeQlm5Error(bytes) == kQlm5Refused) state.refused = true;
      state.startUnconfirmed = false;
      break;
    case qlm5CmdStartStop | kBusReplyBit: state.startUnconfirmed = false; break;
    case qlm5Status:
      state.refused = false;
      // A status that arrives before identification is not applied, so it cannot produce a
      // correction for a meter that has not yet identified itself.
      if (const auto status = DecodeQlm5Status(bytes); status && state.identified)
        correction = Status(*status, bytes);
      break;
    default: break;
  }
  NextRequest(bytes[3], correction);
  const bool waitShowing = panel_.WaitShowing();
  if (bytes[3] == qlm5Info && panel_.Meter().VersionTooOld() && !wasTooOld && !warned_ &&
      (!waitShowing || (!panel_.Wait()->Answered() && !ready_))) {
    warned_ = true;
    const std::string text = VersionWarning(state.versionText, waitShowing).toStdString();
    // Posted to the panel's event loop instead of being opened in the middle of handling a frame.
    // The lambda holds its own copy of the text because the local string may be gone when it runs.
    QMetaObject::invokeMethod(
        &panel_, [text] { ShowMessage(text, "Phonix Station", styleExclamation); },
        Qt::QueuedConnection);
  }
  panel_.CountReplyOut();
}

void TQlm5Replies::Identification(std::span<const uint8_t> frame) {
  const auto lines = DecodeQlm5Info(frame);
  if (!lines) return;
  TMeterState& state = panel_.Meter().State();
  state.infoText = InfoText(*lines);
  const auto version = Qlm5FirmwareVersion(*lines);
  state.versionText = version ? version->text : std::string();
  // Without a version line the number is 0, which is below kQlm5MinVersion, so the meter counts as
  // too old.
  state.versionNumber = version ? version->number : 0;
  panel_.Meter().SetVersionTooOld(state.versionNumber < kQlm5MinVersion);
  // Depends on the text alone, not on a version being found. While it is false, NextRequest
  // answers each handled reply with another request for identification.
  state.identified = !state.infoText.empty();
  panel_.EnableMeterInfo(state.identified);
}

TBytes TQlm5Replies::Status(const TQlm5Status& status, std::span<const uint8_t> frame) {
  TMeterState& state = panel_.Meter().State();
  const TMeterType type = panel_.Meter().Type();
  const bool runOrCalibration = panel_.RunOrCalibration();
  if ((!state.forcing || runOrCalibration) && !ModeFits(state.requestedMode, status.mode)) {
    panel_.FillRangeList(status.mode);
  }
  state.mode = status.mode;
  state.range = status.range;
  state.rangeTop = RangeTop(type, state.mode, state.range);
  const int shift = LevelLike(state.mode) ? 1 : 0;  // level modes list ranges from 1
  if (panel_.CalibrationRunning()) {
    // The reference range is a list index, and level-like modes add 1 to get the meter's range.
    // Reference 1 becomes range 2 and is shown at index 1; reference 3 becomes 4, is cut to 3 and
    // is shown at index 2; a reference of -1 is raised to range 1.
    int g = panel_.Calibration()->ReferenceRange();
    if (shift) g = std::max(g + 1, 1);
    g = std::min(g, 3);
    state.requestedRange = g;
    if (g - shift != panel_.Display().rangeIndex) panel_.ShowRange(g - shift);
  } else {
    // Outside calibration the meter's own range is adopted as the requested one, so a range
    // changed on the meter is followed and not corrected back.
    state.requestedRange = status.range;
    panel_.ShowRange(status.range - shift);
  }
  if (state.mode != mmOctave && state.mode != mmThirdOctave) panel_.ClearSpectrum();

  std::array<uint8_t, 8> wanted = state.Qlm5RequestedBlock();
  const std::array<uint8_t, 8> reported = status.SettingsBlock();
  wanted[3] = reported[3];  // parameter 5 is not compared
  const bool match = wanted == reported;
  if (state.mode != mmThirdOctave) state.requestedParam5 = status.parameter5;
  const bool measuring = status.state == 1;
  // "Idle" sent before the meter got the start does not take the start back.
  if (status.state == 1) state.startUnconfirmed = false;
  // startUnconfirmed ends with a start/stop reply, an error or a measuring status. Until then an
  // idle report counts as outdated: it neither resets the start/stop button nor drops
  // shouldMeasure.
  const bool oldIdle = status.state == 0 && state.startUnconfirmed;
  // Matching settings are enough outside a run or calibration; during one the meter must be
  // measuring as well.
  ready_ = match && (!runOrCalibration || measuring);

  if (ready_) {
    state.measuring = measuring;
    panel_.SetMeasuringIndicator(measuring);
    // Firmware below the minimum still gets its measuring indicator, but its results are not shown
    // or offered.
    if (measuring && state.versionNumber >= kQlm5MinVersion) ShowResult(status, frame);
  }
  TBytes correction;
  if (!ready_) {
    state.synchronised = false;
    // The first difference wins, so the order matters: a meter that is not idle is stopped before
    // a setting is changed, and the start comes last. An idle meter with the wrong mode and the
    // wrong time block gets the mode now, the time block after a later status and the start after
    // that.
    if (status.state != 0 && !match) {
      correction = Qlm5StartStopFrame(false);
    } else if (status.mode != state.requestedMode) {
      correction = Qlm5SetModeFrame(state.requestedMode);
    } else if (status.range != state.requestedRange) {
      correction =
          Qlm5SetParameterFrame(qlm5ParamRange, static_cast<uint8_t>(state.requestedRange));
    } else if (status.parameter4 != state.requestedParam4) {
      correction = Qlm5SetParameterFrame(4, state.requestedParam4);
    } else if (state.requestedMode == mmThirdOctave && status.parameter5 != state.requestedParam5) {
      // Parameter 5 is left out of match, so a difference there does not by itself lead here;
      // something else must already have made ready_ false.
      correction = Qlm5SetParameterFrame(5, state.requestedParam5);
    } else if (status.timeBlock != state.requestedTimeBlock) {
      correction = Qlm5SetTimeBlockFrame(state.requestedTimeBlock);
    } else if (state.shouldMeasure && status.state == 0) {
      correction = Qlm5StartStopFrame(true);
    }
  }
  // This can be true while ready_ is false: in a run with matching settings, an idle meter and
  // shouldMeasure off, there is nothing to correct.
  state.configured = correction.empty();
  ShowIndicators(status, match);
  if (!correction.empty()) {
    if (!match) panel_.ShowBusy();
  } else {
    if (ready_) panel_.HideBusy();
    if (status.state == 0 && panel_.MeasurementRunning() && state.synchronised &&
        !state.shouldMeasure) {
      panel_.StopRun();
    }
    if (panel_.Running() != measuring && !oldIdle) panel_.RefreshStartStop(measuring);
  }
  // With no wait open and matching settings, a current idle report is accepted as the end of
  // measuring, so shouldMeasure is withdrawn.
  if (panel_.Wait() == nullptr && match) {
    if (!runOrCalibration) state.forcing = false;
    if (status.state == 0 && !oldIdle) state.shouldMeasure = false;
  }
  return correction;
}

void TQlm5Replies::ShowResult(const TQlm5Status& status, std::span<const uint8_t> frame) {
  const TMeterState& state = panel_.Meter().State();
  const TMeterType type = panel_.Meter().Type();
  const bool analyser = state.mode == mmOctave || state.mode == mmThirdOctave;
  const bool calibrationWord =
      !analyser && (panel_.CalibrationRunning() || panel_.Mplx().State().calibrationMode != 0);
  const uint16_t word = analyser          ? status.total
                        : calibrationWord ? status.calibrationLevel
                                          : status.level;
  const double level = BandWordLevel(type, word);
  panel_.ShowLevel(status.overload, status.batteryLow, level);
  std::span<const uint8_t> bands;
  if (analyser) {
    const std::size_t at = Qlm5BandOffset(state.mode, status.subState);
    // The comparison keeps the unsigned subtraction from wrapping: when at is the last index the
    // length is 0, and beyond the frame the span stays empty. The closing byte is left out. The
    // result is a view into the frame, valid only as long as the frame's bytes are.
    if (at < frame.size()) bands = frame.subspan(at, frame.size() - 1 - at);
    panel_.ShowSpectrum(bands, Qlm5BandCount(state.mode), level);
  }
  panel_.Meter().OfferResult(static_cast<int>(status.ElapsedSeconds()), status.overload, level,
                             bands);
}

void TQlm5Replies::ShowIndicators(const TQlm5Status& status, bool match) {
  TModeIndicators& indicators = panel_.EditDisplay().indicators;
  const bool open = panel_.Meter().LinkOpen();
  if (status.mode == mmLevel) {
    indicators = {open && panel_.Meter().State().requestedMode == mmLevel, match, false, false};
    indicators.levelActive = indicators.levelActive || match;
  } else if (status.mode == mmOctave || status.mode == mmThirdOctave) {
    indicators = {false, false, open, match};
    // The checked band follows the meter only once it is ready, so a status still reporting the
    // previous analyser mode does not move the selection.
    if (ready_) panel_.EditDisplay().bandChecked = status.mode;
  } else {
    indicators = {};
  }
  panel_.Refresh();
}

void TQlm5Replies::NextRequest(uint8_t reply, const TBytes& correction) {
  panel_.RefreshPanel();
  const TMeterState& state = panel_.Meter().State();
  if (!state.identified) {
    panel_.Meter().RequestInfo();
  } else if (!state.optionsRead) {
    // A correction worked out while the options are still unread is not sent; a later status works
    // it out again.
    MeterReadConfig(panel_.Meter().Sink(), panel_.Meter().Type());
  } else if (!correction.empty()) {
    panel_.Meter().Sink().SendRequest(correction);
  } else if (state.startUnsent && state.shouldMeasure) {
    panel_.Meter().StartStop(true, false);
  } else if (!state.configured || PollsAfter(reply)) {
    panel_.Meter().Poll();
  } else if (panel_.ActiveModeConfigured()) {
    // No request is sent from this branch. A wait that is showing learns here whether the last
    // status was ready.
    if (panel_.WaitShowing()) panel_.Wait()->MeterReady(ready_);
  } else {
    panel_.Meter().Poll();
  }
}

}  // namespace phonix
