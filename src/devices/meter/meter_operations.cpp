/*
 * Switches the meter's mode and starts and stops its measurement. Each operation takes one of two
 * paths by the driver's QueuedTextSettings: frames sent through the link, or SVAN text commands
 * paired with checks in the SVAN queue. Both paths share the panel's meter state, whose
 * requestedByUser lets MeterApplyMode repeat the last mode asked for. On the SVAN path the order
 * counts: old checks are cleared or waited for before new ones are added, with due times staggered
 * so that they follow one another.
 */
#include "devices/meter/meter_operations.h"

#include <algorithm>

#include "devices/panel/device_panel.h"
#include "devices/wait/event_wait.h"
#include "devices/links/link_status.h"

namespace phonix {
namespace {

constexpr int kStartPauseMs = 50;
constexpr int kAnalyserStopPauseMs = 250;
constexpr int kCheckDelayMs = 500;
constexpr int kCheckTimeOutMs = 5000;
constexpr int kModeTimeOutMs = 6000;
constexpr int kAnalyserStopTimeOutMs = 10000;

// The set-up string serves twice: as the text expected in the settings read back, and, wrapped by
// SvanApplySetupText, as the command that applies it.
TAutoSetSVANItem SetupCheck(const std::string& setup, int64_t due) {
  return {std::string(kSvanReadSettings), setup, SvanApplySetupText(setup), due, kCheckDelayMs, kCheckTimeOutMs};
}

TAutoSetSVANItem Check(std::string_view expect, std::string_view resend, int64_t due, int timeOut = kCheckTimeOutMs) {
  return {std::string(kSvanReadSettings), std::string(expect), std::string(resend), due, kCheckDelayMs, timeOut};
}

}  // namespace

// Level mode is offered whatever the options say, since only the analyser bands depend on them.
bool OffersBandType(const TAnalyserOptions& options, int bandType) {
  return bandType == mmLevel || (bandType == mmOctave && options.octave) ||
         (bandType == mmThirdOctave && options.thirdOctave);
}

std::string MeterModeRefusal(const std::string& elementName, int bandType) {
  // Any band type other than the two analyser ones is worded as meter mode.
  const char* mode = bandType == mmOctave        ? "tryb analizatora, pasma oktawowe"
                     : bandType == mmThirdOctave ? "tryb analizatora, pasma 1/3 oktawowe"
                                                 : "tryb miernika";
  return "Miernika nie można ustawić w tryb wymagany przez element '" + elementName + "': " + mode +
         ".\r\nPomiar został zatrzymany.";
}

bool TMeterOperations::SvanStatusNoAnswer() const {
  return panel_.Meter().SvanLink().LastStatus() == lsNoResponse;
}

void TMeterOperations::QlmSetMode(int requestedByUser, int mode) {
  TMeterState& state = panel_.Meter().State();
  // The request is recorded apart from the mode sent, so that MeterApplyMode can repeat it later.
  state.requestedByUser = requestedByUser;
  panel_.ModeIndicatorsOff();
  state.forcing = true;
  panel_.ResetMeterState(panel_.Meter().Type(), mode);
  panel_.FillRangeList(mode);
  // Requests still waiting belong to the old mode. They are dropped before the mode request is
  // queued, as clearing afterwards could remove that request too.
  panel_.Meter().Link()->ClearSendQueue();
  panel_.Meter().SendMode(mode);
}

// "#1,X1;" or "#1,X2;", a second for the meter to switch, then the checks
// that bring the set-up strings over.
void TMeterOperations::SvanChangeMode(bool analyser) {
  TMeterState& state = panel_.Meter().State();
  state.requestedByUser = analyser ? 1 : 0;
  panel_.Meter().SvanSend(analyser ? kSvanAnalyserMode : kSvanLevelMode);
  // The flag covers just the wait in which the meter switches.
  panel_.Meter().SetModeChanging(true);
  EventWait(kSvanModeSleepMs);
  panel_.Meter().SetModeChanging(false);
  TAutoSetSVAN& queue = panel_.Meter().SvanQueue();
  // Taken after the wait, so the due times count from the end of the switch: for the analyser the
  // mode check is due at 0 ms, H15 at 500 ms and the set-up string at 1000 ms.
  const int64_t now = panel_.Now();
  if (analyser) {
    queue.Add(Check("X2", kSvanAnalyserMode, now, kModeTimeOutMs));
    queue.Add(Check("H15", kSvanAnalyserExtra, now + kCheckDelayMs));
    queue.Add(SetupCheck(state.svanSetup.analyser, now + 2 * kCheckDelayMs));
  } else {
    queue.Add(Check("X1", kSvanLevelMode, now, kModeTimeOutMs));
    queue.Add(SetupCheck(state.svanSetup.level, now + kCheckDelayMs));
  }
  panel_.Meter().SvanSend(kSvanReadSettings);
}

void TMeterOperations::MeterSetLevelMode() {
  // Cleared even when the link is closed, so that no check of the old mode is left to run once it
  // opens.
  panel_.Meter().SvanQueue().Clear();
  if (!panel_.Meter().LinkOpen()) return;
  if (!panel_.Meter().Driver().QueuedTextSettings()) {
    QlmSetMode(mmLevel, mmLevel);
  } else if (SvanStatusNoAnswer()) {
    // While the meter does not answer, only its settings are asked for; the mode change is not
    // sent and requestedByUser stays as it was.
    panel_.Meter().SvanSend(kSvanReadSettings);
  } else {
    SvanChangeMode(false);
  }
}

void TMeterOperations::MeterSetAnalyserMode(int bandType) {
  const TAnalyserOptions options = panel_.Meter().State().options;
  if (!OffersBandType(options, bandType)) {
    // With no analyser bands at all the meter falls back to level mode. With one kind only, that
    // kind is used: octaves asked of a meter with just one-third octaves become mmThirdOctave.
    if (!options.octave && !options.thirdOctave) {
      MeterSetLevelMode();
      return;
    }
    bandType = options.thirdOctave ? mmThirdOctave : mmOctave;
  }
  panel_.Meter().SvanQueue().Clear();
  if (!panel_.Meter().LinkOpen()) return;
  if (!panel_.Meter().Driver().QueuedTextSettings()) {
    QlmSetMode(bandType, std::clamp(bandType, 1, 2));
  } else if (SvanStatusNoAnswer()) {
    panel_.Meter().SvanSend(kSvanReadSettings);
  } else {
    SvanChangeMode(true);
  }
}

void TMeterOperations::MeterApplyMode() {
  const int requested = panel_.Meter().State().requestedByUser;
  if (requested == 0) {
    MeterSetLevelMode();
  } else {
    MeterSetAnalyserMode(requested);
  }
}

void TMeterOperations::MeterStart() {
  // The earlier mark is read before it is set: on a repeated start the set-up strings are checked
  // again ahead of the start check. The mark is set even when the link is closed.
  const bool started = panel_.Meter().StartedMark();
  panel_.Meter().SetStartedMark(true);
  if (!panel_.Meter().LinkOpen()) return;
  if (!panel_.Meter().Driver().QueuedTextSettings()) {
    panel_.Meter().StartStop(true, true);
    return;
  }
  TAutoSetSVAN& queue = panel_.Meter().SvanQueue();
  // Checks from a mode change must finish before the start is queued. The port test ends the wait
  // when the link closes with jobs still in the queue.
  EventWaitUntil([&] { return queue.JobCount() == 0 || !panel_.Meter().SvanLink().PortOpen(); });
  EventWait(kStartPauseMs);
  // The mode is looked at only after the waits, because the checks waited for may belong to a mode
  // change.
  const TMeterState& state = panel_.Meter().State();
  const int64_t now = panel_.Now();
  if (state.mode == mmLevel) {
    if (started) queue.Add(SetupCheck(state.svanSetup.level, now));
    // On a first start this check is due at once; on a repeated one 500 ms later, after the set-up
    // check.
    queue.Add({std::string(kSvanStartLevel), "#2", "", started ? now + kCheckDelayMs : now, kCheckDelayMs,
               kCheckTimeOutMs});
    panel_.Meter().SvanSend(kSvanStartLevel);
  } else if (state.mode == mmOctave) {
    if (started) {
      queue.Add(SetupCheck(state.svanSetup.analyser, now));
      queue.Add(Check("H15", kSvanAnalyserExtra, now + kCheckDelayMs));
    }
    // Two checks precede this one on a repeated start, at 0 and 500 ms, so it is due at 1000 ms.
    queue.Add({std::string(kSvanStartAnalyser), "#3", "", started ? now + 2 * kCheckDelayMs : now, kCheckDelayMs,
               kCheckTimeOutMs});
    panel_.Meter().SvanSend(kSvanStartAnalyser);
  }
}

void TMeterOperations::MeterStop() {
  if (!panel_.Meter().LinkOpen()) return;
  if (!panel_.Meter().Driver().QueuedTextSettings()) {
    panel_.Meter().StartStop(false, true);
    return;
  }
  TAutoSetSVAN& queue = panel_.Meter().SvanQueue();
  // Unlike MeterStart, the stop does not wait for queued jobs but drops them, so that no start
  // check outlives it.
  queue.Clear();
  if (panel_.Meter().State().mode == mmLevel) {
    EventWait(kStartPauseMs);
    queue.Add({std::string(kSvanStop), "!", "", panel_.Now(), kCheckDelayMs, kCheckTimeOutMs});
    panel_.Meter().SvanSend(kSvanStop);
  } else if (panel_.Meter().State().mode == mmOctave) {
    // The analyser gets a longer pause than level mode, 250 ms against 50 ms, and its check may
    // take 10 s instead of 5 s. That check joins the stop command and a settings read in one text
    // and expects "S2" in the answer.
    EventWait(kAnalyserStopPauseMs);
    panel_.Meter().SvanSend(kSvanStop);
    queue.Add({std::string(kSvanStop) + std::string(kSvanReadSettings), "S2", "", panel_.Now(), kCheckDelayMs,
               kAnalyserStopTimeOutMs});
  }
}

}  // namespace phonix
