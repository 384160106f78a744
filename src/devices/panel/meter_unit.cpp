#include "devices/panel/meter_unit.h"

#include "devices/links/link_bytes.h"
#include "devices/meter/meter_commands.h"
#include "devices/meter/meter_operations.h"
#include "devices/meter/result_gate.h"
#include "devices/panel/device_panel.h"
#include "devices/qlm5/qlm5_replies.h"
#include "devices/qlm9/qlm9_replies.h"
#include "devices/svan/svan_replies.h"
#include "devices/wait/event_wait.h"

namespace phonix {

TMeterUnit::TMeterUnit(TDevicePanel& panel)
    : panel_(panel),
      svanLink_(&panel, 0),
      qlm5Link_(&panel, 0, 2),
      qlm9Link_(&panel, 0, 26),
      qlm5UsbLink_(&panel, 0),
      sink_([this] { return Link(); }),
      qlm5Replies_(std::make_unique<TQlm5Replies>(panel)),
      qlm9Replies_(std::make_unique<TQlm9Replies>(panel)),
      svanReplies_(std::make_unique<TSvanReplies>(panel)),
      resultGate_(std::make_unique<TResultGate>(panel)),
      operations_(std::make_unique<TMeterOperations>(panel)) {}

TMeterUnit::~TMeterUnit() = default;

// ---- links and state ----

TComm32PX* TMeterUnit::LinkOf(TMeterType type) {
  // In the order of the meter types.
  const std::array<TComm32PX*, 4> links{&qlm5UsbLink_, &qlm5Link_, &qlm9Link_, &svanLink_};
  return type >= 0 && static_cast<std::size_t>(type) < links.size()
             ? links[static_cast<std::size_t>(type)]
             : nullptr;
}

bool TMeterUnit::LinkOpen() {
  const TComm32PX* link = Link();
  return link != nullptr && link->PortOpen();
}

bool TMeterUnit::OptionsKnown() const {
  return Driver().FixedOptions().has_value() || (state_.identified && state_.optionsRead);
}

// ---- requests ----

bool TMeterUnit::RequestInfo() {
  return MeterRequestInfo(sink_, type_);
}
bool TMeterUnit::Poll() {
  return MeterPoll(sink_, type_);
}

bool TMeterUnit::SendMode(int mode) {
  if (mode > mmThirdOctave) mode = mmLevel;
  state_.requestedMode = mode;
  state_.forcing = true;
  Driver().RequestMode(state_, mode);
  return MeterSendMode(sink_, type_, mode);
}

bool TMeterUnit::WriteRange(int range) {
  state_.requestedRange = range;
  return MeterWriteRange(sink_, type_, range);
}

bool TMeterUnit::StartStop(bool run, bool remember) {
  if (remember) state_.shouldMeasure = run;
  // A stopped meter delivers nothing: the next run begins unsynchronised, or
  // an idle reply before its start would take it for a meter stopped by hand.
  if (remember && !run) state_.synchronised = false;
  const bool sent = MeterStartStop(sink_, type_, run);
  state_.startUnsent = run && !sent;
  state_.startUnconfirmed = run;
  return sent;
}

void TMeterUnit::SvanSetBandMode(int bandMode) {
  state_.svanBandMode = bandMode;
  phonix::SvanSetBandMode(state_.svanSetup, bandMode);
}

void TMeterUnit::SvanSetRange(int range) {
  phonix::SvanSetRange(state_.svanSetup, range);
}

void TMeterUnit::SvanSetParamE(int value) {
  state_.svanParamE = value;
  phonix::SvanSetParamE(state_.svanSetup, value);
}

void TMeterUnit::SvanSetParamQ(bool on) {
  phonix::SvanSetParamQ(state_.svanSetup, on);
}

void TMeterUnit::SvanQueueRange() {
  if (!Driver().QueuedTextSettings()) return;
  EventWait(TDevicePanel::kReopenPauseMs);
  const std::string range = std::to_string(state_.range);
  svanQueue_.Add({SvanRangeText(state_.range), "R" + range, "", panel_.Now(), 250, 5000});
}

void TMeterUnit::SvanQueueBandMode() {
  if (!Driver().QueuedTextSettings()) return;
  EventWait(TDevicePanel::kReopenPauseMs);
  const std::string mode = std::to_string(state_.svanBandMode);
  svanQueue_.Add({SvanBandModeText(state_.svanBandMode), "M" + mode, "", panel_.Now(), 250, 5000});
}

void TMeterUnit::SvanSend(std::string_view text) {
  if (svanLink_.PortOpen()) svanLink_.SendData(ToByteArray(SvanBytes(text)));
}

// ---- meter operations ----

void TMeterUnit::SetLevelMode() {
  operations_->MeterSetLevelMode();
}
void TMeterUnit::SetAnalyserMode(int bandType) {
  operations_->MeterSetAnalyserMode(bandType);
}
void TMeterUnit::ApplyMode() {
  // A SVAN mode change sleeps with events running; a second one would nest.
  if (!modeChanging_) operations_->MeterApplyMode();
}
void TMeterUnit::Start() {
  operations_->MeterStart();
}
void TMeterUnit::Stop() {
  operations_->MeterStop();
}

// ---- replies and readings ----

void TMeterUnit::OnFrame(const TReceive& frame) {
  if (frame.Sender == &qlm9Link_) {
    qlm9Replies_->Handle(frame);
  } else {
    qlm5Replies_->Handle(frame);
  }
}

void TMeterUnit::OnSvanFrame(const TReceive& frame) {
  svanReplies_->Handle(frame);
}

void TMeterUnit::OfferResult(int elapsed, bool overload, double level,
                             std::span<const uint8_t> bands) {
  resultGate_->Offer(elapsed, overload, level, bands);
}

}  // namespace phonix
