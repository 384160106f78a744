// The device panel: its links and how their events are routed, the run state
// it reads, the requests that the instrument state remembers and the meter
// operations.
#include "devices/panel/device_panel.h"

#include "devices/bus/device_model.h"
#include "devices/links/comm_monitor.h"
#include "devices/links/link_bytes.h"
#include "devices/links/link_status.h"
#include "devices/links/link_status_handler.h"
#include "devices/meter/meter_commands.h"
#include "devices/meter/meter_operations.h"
#include "devices/meter/result_gate.h"
#include "devices/panel/run_control.h"
#include "devices/qlm5/qlm5_replies.h"
#include "devices/qlm9/qlm9_replies.h"
#include "devices/svan/svan_replies.h"
#include "devices/wait/device_wait.h"
#include "devices/wait/event_wait.h"

namespace phonix {

TDevicePanel::TDevicePanel(QObject* parent)
    : QObject(parent),
      mplx_(*this),
      svanLink_(this, 0),
      qlm5Link_(this, 0, 2),
      qlm9Link_(this, 0, 26),
      qlm5UsbLink_(this, 0),
      meterSink_([this] { return MeterLink(); }),
      statusHandler_(std::make_unique<TLinkStatusHandler>(*this)),
      qlm5Replies_(std::make_unique<TQlm5Replies>(*this)),
      qlm9Replies_(std::make_unique<TQlm9Replies>(*this)),
      svanReplies_(std::make_unique<TSvanReplies>(*this)),
      resultGate_(std::make_unique<TResultGate>(*this)),
      operations_(std::make_unique<TMeterOperations>(*this)) {
  svanQueue_.OnBecameNonEmpty = [this] { ShowBusy(); };
  svanQueue_.OnBecameEmpty = [this] { HideBusy(); };
  ConfigureLinks();
  display_.calibratorText = CalibratorText(calibratorLevel_);
  display_.meterType = meterType_;
  display_.levelText = LevelDisplayText(0);
  RefreshMplxPortSelector();
  statusHandler_->HandleMplx(lsDisconnected, QString());
  generalTimer_.setInterval(kTimerMs);
  measTimer_.setInterval(kTimerMs);
  connect(&generalTimer_, &TClockTimer::timeout, this, &TDevicePanel::GeneralTick);
  connect(&measTimer_, &TClockTimer::timeout, this, &TDevicePanel::MeasTick);
  generalTimer_.start();
}

TDevicePanel::~TDevicePanel() {
  generalTimer_.stop();
  measTimer_.stop();
  for (TComm32PX* link : Links()) {
    link->disconnect(this);
  }
}

void TDevicePanel::ConfigureLinks() {
  mplx_.Link().BeginPortUpdate();
  mplx_.Link().SetSizeBufRXD(2048);
  mplx_.Link().SetRTSState(true);
  mplx_.Link().SetDTRState(true);
  mplx_.Link().EndPortUpdate();
  svanLink_.BeginPortUpdate();
  svanLink_.SetParity(pbEven);
  svanLink_.SetStopBits(sbTwo);
  svanLink_.SetFlowDTR_DSR(true);
  svanLink_.SetRTSState(true);
  svanLink_.EndPortUpdate();
  qlm5Link_.BeginPortUpdate();
  qlm5Link_.SetBaudRate(br038400);
  qlm5Link_.EndPortUpdate();
  SetQlm9LineSettings(qlm9Line_);
  qlm5UsbLink_.SetDevNameExpected(QString::fromStdString(DeviceModelName(devQlm5).name));
  for (TComm32PX* link : Links()) {
    ConnectLink(*link);
  }
  connect(&mplx_.Link(), &TVelCOMBUS::OnRecFrame, this,
          [this](const TReceive& frame) { mplx_.OnFrame(frame); });
  connect(&qlm5Link_, &TVelCOMBUS::OnRecFrame, this, &TDevicePanel::OnMeterFrame);
  connect(&qlm9Link_, &TVelCOMBUS::OnRecFrame, this, &TDevicePanel::OnMeterFrame);
  connect(&qlm5UsbLink_, &TVelCOMBUS::OnRecFrame, this, &TDevicePanel::OnMeterFrame);
  connect(&svanLink_, &TSvanCOMBUS::OnRecFrame, this, &TDevicePanel::OnSvanFrame);
  connect(&mplx_.Link(), &TComm32PX::OnPortListChange, this, &TDevicePanel::RefreshMplxPortSelector);
  // Queued: the panel's own choices have settled by then and change nothing.
  connect(
      &qlm5UsbLink_, &TQlm5USBBUS::OnDeviceChange, this,
      [this] {
        if (Driver().LinkKind() == lkUsbDevice) FollowMeterChoice();
      },
      Qt::QueuedConnection);
}

void TDevicePanel::ConnectLink(TComm32PX& link) {
  connect(&link, &TComm32PX::OnCOMStatus, this, &TDevicePanel::OnLinkStatus);
  connect(&link, &TComm32PX::OnReceive, this, &TDevicePanel::OnLinkReceived);
  connect(&link, &TComm32PX::OnTxdEmpty, this, &TDevicePanel::OnLinkSent);
  if (&link != &mplx_.Link()) {
    connect(&link, &TComm32PX::OnPortListChange, this, [this, &link] {
      if (&link == MeterLink()) RefreshMeterPortSelector();
    });
  }
}

void TDevicePanel::SetView(TDevicePanelView* view) {
  view_ = view;
  everShown_ = false;
  Refresh();
}

// ---- run state ----

bool TDevicePanel::MeasurementRunning() const {
  return run_ && run_->MeasurementRunning();
}
bool TDevicePanel::ResultsOnHold() const {
  return run_ && run_->ResultsOnHold();
}
bool TDevicePanel::ElementMeasured() const {
  return run_ && run_->ElementMeasured();
}
int TDevicePanel::RunChannel() const {
  return run_ ? run_->RunChannel() : -1;
}
bool TDevicePanel::ElementUsesChannel(int channel) const {
  return !run_ || run_->ElementUsesChannel(channel);
}
bool TDevicePanel::CalibrationRunning() const {
  return calibration_ && calibration_->CalibrationRunning();
}

void TDevicePanel::StopRun() {
  if (run_) run_->StopRun();
}

void TDevicePanel::PressCalibrate() {
  if (calibration_) calibration_->PressCalibrate();
}

bool TDevicePanel::MeterOptionsKnown() const {
  return Driver().FixedOptions().has_value() || (meterState_.identified && meterState_.optionsRead);
}

bool TDevicePanel::WaitShowing() const {
  return wait_ && wait_->Showing();
}

// ---- links ----

TComm32PX* TDevicePanel::MeterLinkOf(TMeterType type) {
  // In the order of the meter types.
  const std::array<TComm32PX*, 4> links{&qlm5UsbLink_, &qlm5Link_, &qlm9Link_, &svanLink_};
  return type >= 0 && static_cast<std::size_t>(type) < links.size()
             ? links[static_cast<std::size_t>(type)]
             : nullptr;
}

std::array<TComm32PX*, 5> TDevicePanel::Links() {
  return {&mplx_.Link(), &svanLink_, &qlm5Link_, &qlm9Link_, &qlm5UsbLink_};
}

bool TDevicePanel::MeterLinkOpen() {
  const TComm32PX* link = MeterLink();
  return link != nullptr && link->PortOpen();
}

TComm32PX* TDevicePanel::LinkOf(QObject* sender) {
  for (TComm32PX* link : Links()) {
    if (link == sender) return link;
  }
  return nullptr;
}

// ---- requests ----

bool TDevicePanel::MeterRequestInfo() {
  return phonix::MeterRequestInfo(meterSink_, meterType_);
}
bool TDevicePanel::MeterPoll() {
  return phonix::MeterPoll(meterSink_, meterType_);
}

bool TDevicePanel::MeterSendMode(int mode) {
  if (mode > mmThirdOctave) mode = mmLevel;
  meterState_.requestedMode = mode;
  meterState_.forcing = true;
  Driver().RequestMode(meterState_, mode);
  return phonix::MeterSendMode(meterSink_, meterType_, mode);
}

bool TDevicePanel::MeterWriteRange(int range) {
  meterState_.requestedRange = range;
  return phonix::MeterWriteRange(meterSink_, meterType_, range);
}

bool TDevicePanel::MeterStartStop(bool run, bool remember) {
  if (remember) meterState_.shouldMeasure = run;
  const bool sent = phonix::MeterStartStop(meterSink_, meterType_, run);
  meterState_.startUnsent = run && !sent;
  meterState_.startUnconfirmed = run;
  return sent;
}

void TDevicePanel::SvanSetBandMode(int bandMode) {
  meterState_.svanBandMode = bandMode;
  phonix::SvanSetBandMode(meterState_.svanSetup, bandMode);
}

void TDevicePanel::SvanSetRange(int range) {
  phonix::SvanSetRange(meterState_.svanSetup, range);
}

void TDevicePanel::SvanSetParamE(int value) {
  meterState_.svanParamE = value;
  phonix::SvanSetParamE(meterState_.svanSetup, value);
}

void TDevicePanel::SvanSetParamQ(bool on) {
  phonix::SvanSetParamQ(meterState_.svanSetup, on);
}

void TDevicePanel::SvanQueueRange() {
  if (!Driver().QueuedTextSettings()) return;
  EventWait(kReopenPauseMs);
  const std::string range = std::to_string(meterState_.range);
  svanQueue_.Add({SvanRangeText(meterState_.range), "R" + range, "", Now(), 250, 5000});
}

void TDevicePanel::SvanQueueBandMode() {
  if (!Driver().QueuedTextSettings()) return;
  EventWait(kReopenPauseMs);
  const std::string mode = std::to_string(meterState_.svanBandMode);
  svanQueue_.Add({SvanBandModeText(meterState_.svanBandMode), "M" + mode, "", Now(), 250, 5000});
}

void TDevicePanel::SvanSend(std::string_view text) {
  if (svanLink_.PortOpen()) svanLink_.SendData(ToByteArray(SvanBytes(text)));
}

// ---- meter operations ----

void TDevicePanel::ResetMeterState(TMeterType type, int bandType) {
  phonix::ResetMeterState(meterState_, type, bandType);
  if (!MeterDriver(type).QueuedTextSettings() && display_.meterPortIndex > 0 &&
      MeterLinkOf(type) != nullptr)
    ShowBusy();
}

void TDevicePanel::MeterSetLevelMode() {
  operations_->MeterSetLevelMode();
}
void TDevicePanel::MeterSetAnalyserMode(int bandType) {
  operations_->MeterSetAnalyserMode(bandType);
}
void TDevicePanel::MeterApplyMode() {
  // A SVAN mode change sleeps with events running; a second one would nest.
  if (!modeChanging_) operations_->MeterApplyMode();
}
void TDevicePanel::MeterStart() {
  operations_->MeterStart();
}
void TDevicePanel::MeterStop() {
  operations_->MeterStop();
}

// ---- link events ----

void TDevicePanel::OnLinkStatus(const TStatus& status) {
  statusHandler_->Handle(status);
}

void TDevicePanel::OnMeterFrame(const TReceive& frame) {
  if (frame.Sender == &qlm9Link_) {
    qlm9Replies_->Handle(frame);
  } else {
    qlm5Replies_->Handle(frame);
  }
}

void TDevicePanel::OnSvanFrame(const TReceive& frame) {
  svanReplies_->Handle(frame);
}

TCommMonitor* TDevicePanel::MonitorOf(QObject* sender) {
  TComm32PX* link = LinkOf(sender);
  return link == &mplx_.Link() ? mplxMonitor_ : link != nullptr ? meterMonitor_ : nullptr;
}

void TDevicePanel::OnLinkReceived(const TReceive& block) {
  TCommMonitor* monitor = MonitorOf(block.Sender);
  if (monitor && !block.Buf.isEmpty()) monitor->AddReceived(block.Buf);
}

void TDevicePanel::OnLinkSent(const TReceive& block) {
  TCommMonitor* monitor = MonitorOf(block.Sender);
  if (monitor && !block.Buf.isEmpty()) monitor->AddSent(block.Buf);
}

void TDevicePanel::ResetLinkFrames(QObject* link) {
  if (auto* bus = qobject_cast<TVelCOMBUS*>(link)) bus->ResetFrames();
  if (auto* svan = qobject_cast<TSvanCOMBUS*>(link)) svan->ResetFrames();
}

void TDevicePanel::OfferResult(int elapsed, bool overload, double level,
                               std::span<const uint8_t> bands) {
  resultGate_->Offer(elapsed, overload, level, bands);
}

}  // namespace phonix
