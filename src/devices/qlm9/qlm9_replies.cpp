/*
 * Turns an accepted reply into meter state and then into the next request. Handle decodes the
 * frame, Status and Parameters update the shared TMeterState, and ModeCheck and NextRequest
 * compare it with the requested values. Filter, time and range are taken from what the meter
 * reports, not from what was sent, so the set-up advances by a step per reply. The state must be
 * updated before the two checks run, since they decide from it.
 */
#include "devices/qlm9/qlm9_replies.h"

#include <algorithm>

#include "devices/meter/band_words.h"
#include "devices/links/comm_monitor.h"
#include "devices/bus/device_model.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/device_wait.h"
#include "devices/bus/le_bytes.h"
#include "devices/links/link_bytes.h"
#include "devices/meter/meter_commands.h"
#include "devices/panel/run_control.h"
#include "devices/bus/text_lines.h"

namespace phonix {
namespace {

// Byte offsets in a status frame. The gap between bands and total is two bytes a band: 138 - 120 =
// 18 for 9 octave bands and 298 - 240 = 58 for 29 one-third octave bands, the counts Status gives
// to ShowSpectrum.
constexpr std::size_t kOctaveBands = 120;
constexpr std::size_t kOctaveTotal = 138;
constexpr std::size_t kThirdBands = 240;
constexpr std::size_t kThirdTotal = 298;
constexpr int kBatteryLow = 2;

// Parameter index of the filter of a mode.
int FilterParameter(int mode) {
  return mode == mmOctave ? qlm9ParamOctaveFilter : mode == mmThirdOctave ? qlm9ParamThirdFilter
                                                                           : qlm9ParamLevelFilter;
}

}  // namespace

void TQlm9Replies::Handle(const TReceive& frame) {
  const auto bytes = AsBytes(frame.Buf);
  // Frames without a payload or from another device are dropped before they touch the counters,
  // the monitor or the state.
  if (bytes.size() <= kBusPayload || bytes[4] != devQlm9) return;
  panel_.CountReplyIn();
  if (panel_.MeterMonitor()) panel_.MeterMonitor()->AddFrame(frame.Buf);
  TMeterState& state = panel_.Meter().State();
  state.linkOK = true;
  TReply reply;
  // A frame whose flags cannot be decoded counts as not measuring and not refused.
  reply.flags = DecodeQlm9Flags(bytes).value_or(0);
  reply.measuring = (reply.flags & qlm9FlagMeasuring) != 0;
  state.refused = (reply.flags & qlm9FlagRefused) != 0;
  state.lastReplyTick = panel_.Now();
  switch (bytes[3]) {
    case qlm9Error:
      if (const auto code = DecodeQlm9Error(bytes)) {
        // This makes allOK false in NextRequest even when the stored values match, so with the
        // meter stopped the range is written again.
        if (*code == qlm9SettingRefused) reply.settingsAcknowledged = false;
        if (*code == qlm9UnknownMode) {
          reply.modeConfirmed = false;
          // Forgetting the mode keeps the comparison in ModeCheck failing on later replies too,
          // until the meter reports a mode.
          state.mode = kMeterModeUnknown;
        }
      }
      break;
    case qlm9Info:
      if (const auto info = DecodeQlm9Info(bytes)) {
        state.infoText = InfoText(info->lines);
        const auto version = Qlm9FirmwareVersion(info->lines);
        state.versionText = version ? version->text : std::string();
        state.versionNumber = version ? version->number : 0;
        // An empty info text leaves the meter unidentified, and NextRequest then asks for the info
        // again before anything else.
        state.identified = !state.infoText.empty();
        state.optionsRead = true;
        state.options = info->options;
        panel_.EnableMeterInfo(state.identified);
        panel_.RefreshModeButtons();
      }
      break;
    case qlm9Status:
      if (const auto status = DecodeQlm9Status(bytes)) Status(*status, bytes);
      break;
    case qlm9Parameters:
      if (const auto parameters = DecodeQlm9Parameters(bytes)) Parameters(*parameters, reply);
      break;
    case qlm9ModeReport:
      if (const auto mode = DecodeQlm9ModeReport(bytes)) {
        state.mode = *mode;
        if (*mode == mmOctave || *mode == mmThirdOctave) {
          panel_.EditDisplay().bandChecked = *mode;
        } else {
          panel_.ClearSpectrum();
          // This relies on the level and analyser modes having the lowest numbers in the mode
          // enumeration.
          if (*mode > mmThirdOctave) panel_.ModeIndicatorsOff();
        }
      }
      break;
    default:
      break;
  }
  panel_.RefreshPanel();
  // The mode is checked first, but NextRequest runs whatever the outcome; its part after the
  // settings is held back by modeConfirmed.
  ModeCheck(reply);
  NextRequest(reply);
  panel_.CountReplyOut();
}

// Stores the reported settings in every case, but shows and offers a result only when it was
// measured with the requested mode, filter and time. A result from before a change of settings is
// therefore not taken for one of the new settings.
void TQlm9Replies::Status(const TQlm9Status& status, std::span<const uint8_t> frame) {
  TMeterState& state = panel_.Meter().State();
  state.mode = status.mode;
  state.range = status.range;
  state.time = status.time;
  state.filter = status.Filter(status.mode);
  if (state.requestedMode != state.mode || state.filter != state.requestedFilter ||
      state.time != state.requestedTime) {
    return;
  }
  state.measuring = (status.flags & qlm9FlagMeasuring) != 0;
  panel_.SetMeasuringIndicator(state.measuring);
  if (!state.measuring) return;
  const int mode = state.requestedMode;
  // Without the new-result flag the frame repeats a known result, which must not be offered again.
  if (status.Filter(mode) != state.requestedFilter || (status.flags & qlm9FlagNewResult) == 0) return;
  const bool analyser = mode == mmOctave || mode == mmThirdOctave;
  // The level word is the starting choice; the analyser modes replace it by their own total, and a
  // running calibration by the calibration level. The bands stay empty in level mode and in a
  // frame too short to hold the total.
  int16_t word = status.level;
  std::span<const uint8_t> bands;
  if (mode == mmOctave) {
    word = status.octaveTotal;
    // The span runs from the first band up to, but without, the last byte of the frame. A frame of
    // 141 bytes gives 141 - 1 - 120 = 20 bytes, which are nine bands and the total.
    if (frame.size() > kOctaveTotal) bands = frame.subspan(kOctaveBands, frame.size() - 1 - kOctaveBands);
  } else if (mode == mmThirdOctave) {
    word = status.thirdTotal;
    if (frame.size() > kThirdTotal) bands = frame.subspan(kThirdBands, frame.size() - 1 - kThirdBands);
  } else if (panel_.CalibrationRunning() || panel_.Mplx().State().calibrationMode != 0) {
    word = status.calibrationLevel;
  }
  const TQlm9Level level = DecodeQlm9Level(word);
  // The overload can come from the level word itself or from the status of the part of the meter
  // in use.
  const bool overload = level.overload || (analyser ? status.analyserOverload : status.levelOverload);
  panel_.ShowLevel(overload, status.battery < kBatteryLow, level.level);
  if (analyser) panel_.ShowSpectrum(bands, mode == mmOctave ? 9 : 29, level.level);
  panel_.Meter().OfferResult(static_cast<int>(status.elapsed), overload, level.level, bands);
}

// Takes parameter values into the state. A write acknowledgement brings no value, so its index is
// kept in reread and NextRequest asks for that parameter; the state changes when the value
// arrives.
void TQlm9Replies::Parameters(const TQlm9Parameters& parameters, TReply& reply) {
  if (parameters.writeAck) {
    reply.reread = parameters.writtenIndex;
    return;
  }
  TMeterState& state = panel_.Meter().State();
  for (const auto& [index, value] : parameters.values) {
    if (index == qlm9ParamRange) {
      state.range = static_cast<int>(value);
      state.rangeTop = RangeTop(mtQlm9, state.mode, state.range);
      // During a calibration the panel shows the reference range, while the state keeps the range
      // the meter reported.
      const int shown = panel_.CalibrationRunning() ? panel_.Calibration()->ReferenceRange() : state.range;
      panel_.ShowRange(shown);
      state.rangeRead = true;
    } else if (index == qlm9ParamTime) {
      // There is no read flag for the time as there is for range and filter; NextRequest simply
      // compares the value.
      state.time = value;
    } else if (index == FilterParameter(state.requestedMode)) {
      // The level filter is packed in two 4-bit fields, bits 0 to 3 and bits 8 to 11. A value of
      // 0x0103 becomes 3 + 16 * 1 = 19. The analyser filters use the low byte as it is.
      state.filter = index == qlm9ParamLevelFilter ? static_cast<int>((value & 0x0F) + 16 * ((value >> 8) & 0x0F))
                                                   : static_cast<int>(value & 0xFF);
      state.filterRead = true;
    }
  }
}

// Shows the mode as reached when the meter reports the requested one. Otherwise a measuring meter
// is stopped first, and the mode is sent on a later reply that finds it idle.
void TQlm9Replies::ModeCheck(const TReply& reply) {
  const TMeterState& state = panel_.Meter().State();
  if (reply.modeConfirmed && state.mode == state.requestedMode) {
    if (state.mode == mmLevel) {
      panel_.ShowLevelMode(true);
    } else {
      panel_.ShowAnalyserMode(true);
    }
  } else if (reply.measuring) {
    panel_.Meter().StartStop(false, false);
  } else {
    panel_.Meter().SendMode(state.requestedMode);
  }
}

// Picks the next step from the state, in fixed order: info, range, rereading a written parameter,
// then the settings. The early returns keep the later steps from running on values that have not
// been read yet.
void TQlm9Replies::NextRequest(const TReply& reply) {
  TMeterState& state = panel_.Meter().State();
  TFrameSink& sink = panel_.Meter().Sink();
  if (!state.identified) {
    panel_.Meter().RequestInfo();
    return;
  }
  if (!state.rangeRead) {
    Qlm9ReadRange(sink);
    return;
  }
  if (reply.reread) {
    Qlm9ReadParameter(sink, *reply.reread);
    return;
  }
  // A filter that merely happens to equal the request does not count until it has been read from
  // the meter.
  const bool filterOK = state.filterRead && state.filter == state.requestedFilter;
  const bool timeOK = state.time == state.requestedTime;
  const bool allOK = reply.settingsAcknowledged && filterOK && timeOK && state.range == state.requestedRange;
  const bool analyser = state.requestedMode == mmOctave || state.requestedMode == mmThirdOctave;
  bool started = false;
  if (allOK) {
    if (analyser) {
      panel_.ShowAnalyserConfigOK(true);
    } else {
      panel_.ShowLevelConfigOK(true);
    }
    if (state.shouldMeasure && !reply.measuring) {
      if (reply.flags & qlm9FlagRefused) {
        panel_.Meter().Poll();
        panel_.ShowLevel(false, false, 0);
      } else {
        started = panel_.Meter().StartStop(true, true);
      }
    }
  } else if (reply.measuring) {
    panel_.Meter().StartStop(false, false);
  } else if (filterOK && timeOK) {
    panel_.Meter().WriteRange(state.requestedRange);
  } else if (filterOK) {
    Qlm9WriteTime(sink, state.requestedTime);
  } else {
    Qlm9WriteFilter(sink, state.requestedMode, state.requestedFilter);
  }
  // From here on the meter has the requested mode and settings, so it can be reported ready and
  // its measuring state brought in line with shouldMeasure.
  if (!allOK || !reply.modeConfirmed) return;
  if (!state.configured) panel_.HideBusy();
  state.configured = true;
  if (panel_.WaitShowing()) panel_.Wait()->MeterReady(true);
  // Results are not fetched while a wait object exists, even if the meter already measures.
  if (panel_.Wait() == nullptr && reply.measuring && state.shouldMeasure) {
    Qlm9FetchResult(sink);
  } else if (reply.measuring && !state.shouldMeasure) {
    panel_.Meter().StartStop(false, true);
  } else if (!reply.measuring && state.shouldMeasure) {
    // The started flag prevents a second start request when the settings branch above has already
    // sent one.
    if (!started) panel_.Meter().StartStop(true, true);
  } else if (!reply.measuring && panel_.MeasurementRunning() && state.synchronised && !state.shouldMeasure) {
    panel_.StopRun();
  }
}

}  // namespace phonix
