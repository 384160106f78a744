// The device panel: its units and how their links' events are routed, and the
// run state it reads.
#include "devices/panel/device_panel.h"

#include "devices/bus/device_model.h"
#include "devices/links/comm_monitor.h"
#include "devices/links/link_status.h"
#include "devices/links/link_status_handler.h"
#include "devices/panel/run_control.h"
#include "devices/wait/device_wait.h"

namespace phonix {

// Callbacks and links are set up before the first texts and status. Both timers get their interval
// here, but only the general one is started.
TDevicePanel::TDevicePanel(QObject* parent)
    : QObject(parent),
      mplx_(*this),
      meter_(*this),
      statusHandler_(std::make_unique<TLinkStatusHandler>(*this)) {
  meter_.SvanQueue().OnBecameNonEmpty = [this] { ShowBusy(); };
  meter_.SvanQueue().OnBecameEmpty = [this] { HideBusy(); };
  ConfigureLinks();
  display_.calibratorText = CalibratorText(calibratorLevel_);
  display_.meterType = meter_.Type();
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
  // QObject breaks these connections only after the panel's members are gone. Cutting them here
  // keeps a link's late signal from calling into a half-destroyed panel.
  for (TComm32PX* link : Links()) {
    link->disconnect(this);
  }
}

// Settings come before the connections, so signals they cause reach none of the handlers connected
// here. Call it once: Qt keeps a repeated connect as a second connection, and the handlers would
// run twice.
void TDevicePanel::ConfigureLinks() {
  mplx_.Link().BeginPortUpdate();
  mplx_.Link().SetSizeBufRXD(2048);
  mplx_.Link().SetRTSState(true);
  mplx_.Link().SetDTRState(true);
  mplx_.Link().EndPortUpdate();
  meter_.SvanLink().BeginPortUpdate();
  meter_.SvanLink().SetParity(pbEven);
  meter_.SvanLink().SetStopBits(sbTwo);
  meter_.SvanLink().SetFlowDTR_DSR(true);
  meter_.SvanLink().SetRTSState(true);
  meter_.SvanLink().EndPortUpdate();
  meter_.Qlm5Link().BeginPortUpdate();
  meter_.Qlm5Link().SetBaudRate(br038400);
  meter_.Qlm5Link().EndPortUpdate();
  SetQlm9LineSettings(qlm9Line_);
  meter_.Qlm5UsbLink().SetDevNameExpected(QString::fromStdString(DeviceModelName(devQlm5).name));
  for (TComm32PX* link : Links()) {
    ConnectLink(*link);
  }
  connect(&mplx_.Link(), &TVelCOMBUS::OnRecFrame, this,
          [this](const TReceive& frame) { mplx_.OnFrame(frame); });
  // The three TVelCOMBUS meter links share one handler; the SVAN link has its own, since its
  // frames go to OnSvanFrame.
  const auto meterFrame = [this](const TReceive& frame) { meter_.OnFrame(frame); };
  connect(&meter_.Qlm5Link(), &TVelCOMBUS::OnRecFrame, this, meterFrame);
  connect(&meter_.Qlm9Link(), &TVelCOMBUS::OnRecFrame, this, meterFrame);
  connect(&meter_.Qlm5UsbLink(), &TVelCOMBUS::OnRecFrame, this, meterFrame);
  connect(&meter_.SvanLink(), &TSvanCOMBUS::OnRecFrame, this,
          [this](const TReceive& frame) { meter_.OnSvanFrame(frame); });
  connect(&mplx_.Link(), &TComm32PX::OnPortListChange, this,
          &TDevicePanel::RefreshMplxPortSelector);
  // Queued: the panel's own choices have settled by then and change nothing.
  connect(
      &meter_.Qlm5UsbLink(), &TQlm5USBBUS::OnDeviceChange, this,
      [this] {
        // Tested when the queued call runs, so it goes by the meter chosen at that time.
        if (meter_.Driver().LinkKind() == lkUsbDevice) FollowMeterChoice();
      },
      Qt::QueuedConnection);
}

void TDevicePanel::ConnectLink(TComm32PX& link) {
  connect(&link, &TComm32PX::OnCOMStatus, this, &TDevicePanel::OnLinkStatus);
  connect(&link, &TComm32PX::OnReceive, this, &TDevicePanel::OnLinkReceived);
  connect(&link, &TComm32PX::OnTxdEmpty, this, &TDevicePanel::OnLinkSent);
  // The multiplexer's port list has its own connection in ConfigureLinks.
  if (&link != &mplx_.Link()) {
    connect(&link, &TComm32PX::OnPortListChange, this, [this, &link] {
      // Tested at each event, as the chosen meter can change after connecting; port lists of the
      // other meters' links are ignored.
      if (&link == meter_.Link()) RefreshMeterPortSelector();
    });
  }
}

void TDevicePanel::SetView(TDevicePanelView* view) {
  view_ = view;
  // Cleared before Refresh, which thus already works with the new view and the reset flag.
  everShown_ = false;
  Refresh();
}

// ---- run state ----

bool TDevicePanel::MeasurementRunning() const {
  // run_ may be null; the run state then reads as idle: false here, and -1 for the channel.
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
  // The exception: without a run every channel counts as used, so none is ruled out.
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

bool TDevicePanel::WaitShowing() const {
  return wait_ && wait_->Showing();
}

// ---- links ----

std::array<TComm32PX*, 5> TDevicePanel::Links() {
  return {&mplx_.Link(), &meter_.SvanLink(), &meter_.Qlm5Link(), &meter_.Qlm9Link(),
          &meter_.Qlm5UsbLink()};
}

// Compares addresses, so a null or foreign sender gives null, and MonitorOf then gives null too.
TComm32PX* TDevicePanel::LinkOf(QObject* sender) {
  for (TComm32PX* link : Links()) {
    if (link == sender) return link;
  }
  return nullptr;
}

// ---- meter state ----

void TDevicePanel::ResetMeterState(TMeterType type, int bandType) {
  // Qualified, as the member hides the free function of the same name.
  phonix::ResetMeterState(meter_.State(), type, bandType);
  // Busy is shown only with a port index above 0 and a link for this type; types with queued text
  // settings are left out here.
  if (!MeterDriver(type).QueuedTextSettings() && display_.meterPortIndex > 0 &&
      meter_.LinkOf(type) != nullptr)
    ShowBusy();
}

// ---- link events ----

void TDevicePanel::OnLinkStatus(const TStatus& status) {
  statusHandler_->Handle(status);
}

TCommMonitor* TDevicePanel::MonitorOf(QObject* sender) {
  TComm32PX* link = LinkOf(sender);
  // Multiplexer traffic has its own monitor; the meter links share one.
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
  // qobject_cast gives null for other classes and for null, so any object may be passed and only a
  // link of a matching class is reset.
  if (auto* bus = qobject_cast<TVelCOMBUS*>(link)) bus->ResetFrames();
  if (auto* svan = qobject_cast<TSvanCOMBUS*>(link)) svan->ResetFrames();
}

}  // namespace phonix
