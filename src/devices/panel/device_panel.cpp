#include "devices/panel/device_panel.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/confirmation.h"
#include "devices/meter/band_words.h"
#include "devices/panel/channel_strip.h"
#include "devices/links/comm_monitor.h"
#include "devices/wait/device_wait.h"
#include "devices/wait/event_wait.h"
#include "devices/links/link_bytes.h"
#include "devices/links/link_status.h"
#include "devices/links/link_status_handler.h"
#include "devices/meter/meter_commands.h"
#include "devices/meter/meter_operations.h"
#include "devices/kmx20/mplx_commands.h"
#include "devices/kmx20/mplx_replies.h"
#include "devices/wait/port_search.h"
#include "devices/qlm5/qlm5_replies.h"
#include "devices/qlm9/qlm9_replies.h"
#include "devices/meter/result_gate.h"
#include "devices/panel/run_control.h"
#include "devices/svan/svan_replies.h"

namespace phonix {
namespace {

constexpr int kTimerMs = 100;
constexpr int kBlinkMs = 500;
constexpr int kArrowRepeatMs = 500;
constexpr int kQlm9SilenceMs = 1000;
constexpr int kHoldOffMs = 500;
constexpr int kInitialisingMs = 1000;
constexpr int kInitialisingShortMs = 750;
constexpr int kReopenPauseMs = 50;

const QStringList kMeterTypeNames = {"QLM-5 .USB", "QLM-5 .RS232", "QLM-9", "SVAN912E"};

}  // namespace

bool TLinkSink::SendRequest(const TBytes& request) {
  TComm32PX* link = link_();
  return link != nullptr && link->PortOpen() && link->SendData(ToByteArray(request));
}

TDevicePanel::TDevicePanel(QObject* parent)
    : QObject(parent),
      mplxLink_(this, 0, 3),
      svanLink_(this, 0),
      qlm5Link_(this, 0, 2),
      qlm9Link_(this, 0, 26),
      mplxSink_([this] { return &mplxLink_; }),
      meterSink_([this] { return MeterLink(); }),
      statusHandler_(std::make_unique<TLinkStatusHandler>(*this)),
      mplxReplies_(std::make_unique<TMplxReplies>(*this)),
      qlm5Replies_(std::make_unique<TQlm5Replies>(*this)),
      qlm9Replies_(std::make_unique<TQlm9Replies>(*this)),
      svanReplies_(std::make_unique<TSvanReplies>(*this)),
      resultGate_(std::make_unique<TResultGate>(*this)),
      operations_(std::make_unique<TMeterOperations>(*this)) {
  clock_.start();
  svanQueue_.OnBecameNonEmpty = [this] { ShowBusy(); };
  svanQueue_.OnBecameEmpty = [this] { HideBusy(); };
  ConfigureLinks();
  display_.calibratorText = CalibratorText(calibratorLevel_);
  display_.levelText = LevelDisplayText(0);
  RefreshMplxPortSelector();
  statusHandler_->HandleMplx(lsDisconnected, QString());
  generalTimer_.setInterval(kTimerMs);
  measTimer_.setInterval(kTimerMs);
  connect(&generalTimer_, &QTimer::timeout, this, &TDevicePanel::GeneralTick);
  connect(&measTimer_, &QTimer::timeout, this, &TDevicePanel::MeasTick);
  generalTimer_.start();
}

TDevicePanel::~TDevicePanel() {
  generalTimer_.stop();
  measTimer_.stop();
  for (TComm32PX* link : {static_cast<TComm32PX*>(&mplxLink_), static_cast<TComm32PX*>(&svanLink_),
                          static_cast<TComm32PX*>(&qlm5Link_), static_cast<TComm32PX*>(&qlm9Link_)}) {
    link->disconnect(this);
  }
}

void TDevicePanel::ConfigureLinks() {
  mplxLink_.BeginPortUpdate();
  mplxLink_.SetSizeBufRXD(2048);
  mplxLink_.SetRTSState(true);
  mplxLink_.SetDTRState(true);
  mplxLink_.EndPortUpdate();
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
  for (TComm32PX* link : {static_cast<TComm32PX*>(&mplxLink_), static_cast<TComm32PX*>(&svanLink_),
                          static_cast<TComm32PX*>(&qlm5Link_), static_cast<TComm32PX*>(&qlm9Link_)}) {
    ConnectLink(*link);
  }
  connect(&mplxLink_, &TVelCOMBUS::OnRecFrame, this, &TDevicePanel::OnMplxFrame);
  connect(&qlm5Link_, &TVelCOMBUS::OnRecFrame, this, &TDevicePanel::OnMeterFrame);
  connect(&qlm9Link_, &TVelCOMBUS::OnRecFrame, this, &TDevicePanel::OnMeterFrame);
  connect(&svanLink_, &TSvanCOMBUS::OnRecFrame, this, &TDevicePanel::OnSvanFrame);
  connect(&mplxLink_, &TComm32PX::OnPortListChange, this, &TDevicePanel::RefreshMplxPortSelector);
}

void TDevicePanel::ConnectLink(TComm32PX& link) {
  connect(&link, &TComm32PX::OnCOMStatus, this, &TDevicePanel::OnLinkStatus);
  connect(&link, &TComm32PX::OnReceive, this, &TDevicePanel::OnLinkReceived);
  connect(&link, &TComm32PX::OnTxdEmpty, this, &TDevicePanel::OnLinkSent);
  if (&link != &mplxLink_) {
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

bool TDevicePanel::MeasurementRunning() const { return run_ && run_->MeasurementRunning(); }
bool TDevicePanel::ResultsOnHold() const { return run_ && run_->ResultsOnHold(); }
bool TDevicePanel::ElementMeasured() const { return run_ && run_->ElementMeasured(); }
int TDevicePanel::RunChannel() const { return run_ ? run_->RunChannel() : -1; }
bool TDevicePanel::ElementUsesChannel(int channel) const { return !run_ || run_->ElementUsesChannel(channel); }
bool TDevicePanel::CalibrationRunning() const { return calibration_ && calibration_->CalibrationRunning(); }

void TDevicePanel::StopRun() {
  if (run_) run_->StopRun();
}

void TDevicePanel::PressCalibrate() {
  if (calibration_) calibration_->PressCalibrate();
}

bool TDevicePanel::MeterOptionsKnown() const {
  return meterType_ == mtSvan || (meterState_.identified && meterState_.optionsRead);
}

bool TDevicePanel::WaitShowing() const { return wait_ && wait_->Showing(); }

// ---- links ----

TComm32PX* TDevicePanel::MeterLinkOf(TMeterType type) {
  switch (type) {
    case mtQlm5Serial: return &qlm5Link_;
    case mtQlm9: return &qlm9Link_;
    case mtSvan: return &svanLink_;
    default: return nullptr;
  }
}

bool TDevicePanel::MeterLinkOpen() {
  const TComm32PX* link = MeterLink();
  return link != nullptr && link->PortOpen();
}

TComm32PX* TDevicePanel::LinkOf(QObject* sender) {
  for (TComm32PX* link : {static_cast<TComm32PX*>(&mplxLink_), static_cast<TComm32PX*>(&svanLink_),
                          static_cast<TComm32PX*>(&qlm5Link_), static_cast<TComm32PX*>(&qlm9Link_)}) {
    if (link == sender) return link;
  }
  return nullptr;
}

// ---- requests ----

bool TDevicePanel::MplxSelectChannel(int channel) {
  mplxState_.targetChannel = channel;
  return phonix::MplxSelectChannel(mplxSink_, channel);
}

bool TDevicePanel::MplxRequestInfo() { return phonix::MplxRequestInfo(mplxSink_); }
bool TDevicePanel::MplxRequestState() { return phonix::MplxRequestState(mplxSink_); }
bool TDevicePanel::MplxSetCalibrationMode(bool on) { return phonix::MplxSetCalibrationMode(mplxSink_, on); }
bool TDevicePanel::MplxStepGain(int steps) { return phonix::MplxStepGain(mplxSink_, steps); }
bool TDevicePanel::MplxAdjustGain(float deltaDb) { return phonix::MplxAdjustGain(mplxSink_, deltaDb); }
bool TDevicePanel::MeterRequestInfo() { return phonix::MeterRequestInfo(meterSink_, meterType_); }
bool TDevicePanel::MeterPoll() { return phonix::MeterPoll(meterSink_, meterType_); }

bool TDevicePanel::MeterSendMode(int mode) {
  if (mode > mmThirdOctave) mode = mmLevel;
  meterState_.requestedMode = mode;
  meterState_.forcing = true;
  if (meterType_ == mtQlm9) {
    meterState_.requestedFilter = mode == mmLevel ? 16 : 0;
    meterState_.requestedTime = 3599999;
  }
  return phonix::MeterSendMode(meterSink_, meterType_, mode);
}

bool TDevicePanel::MeterWriteRange(int range) {
  meterState_.requestedRange = range;
  return phonix::MeterWriteRange(meterSink_, meterType_, range);
}

bool TDevicePanel::MeterStartStop(bool run, bool remember) {
  if (remember) meterState_.shouldMeasure = run;
  return phonix::MeterStartStop(meterSink_, meterType_, run);
}

void TDevicePanel::SvanSetBandMode(int bandMode) {
  meterState_.svanBandMode = bandMode;
  phonix::SvanSetBandMode(meterState_.svanSetup, bandMode);
}

void TDevicePanel::SvanSetRange(int range) { phonix::SvanSetRange(meterState_.svanSetup, range); }

void TDevicePanel::SvanSetParamE(int value) {
  meterState_.svanParamE = value;
  phonix::SvanSetParamE(meterState_.svanSetup, value);
}

void TDevicePanel::SvanSetParamQ(bool on) { phonix::SvanSetParamQ(meterState_.svanSetup, on); }

void TDevicePanel::SvanQueueRange() {
  if (meterType_ != mtSvan) return;
  EventWait(kReopenPauseMs);
  const std::string range = std::to_string(meterState_.range);
  svanQueue_.Add({SvanRangeText(meterState_.range), "R" + range, "", Now(), 250, 5000});
}

void TDevicePanel::SvanQueueBandMode() {
  if (meterType_ != mtSvan) return;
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
  if (type != mtSvan && display_.meterPortIndex > 0 && MeterLinkOf(type) != nullptr) ShowBusy();
}

void TDevicePanel::MeterSetLevelMode() { operations_->MeterSetLevelMode(); }
void TDevicePanel::MeterSetAnalyserMode(int bandType) { operations_->MeterSetAnalyserMode(bandType); }
void TDevicePanel::MeterApplyMode() {
  // A SVAN mode change sleeps with events running; a second one would nest.
  if (!modeChanging_) operations_->MeterApplyMode();
}
void TDevicePanel::MeterStart() { operations_->MeterStart(); }
void TDevicePanel::MeterStop() { operations_->MeterStop(); }

// ---- link events ----

void TDevicePanel::OnLinkStatus(const TStatus& status) { statusHandler_->Handle(status); }
void TDevicePanel::OnMplxFrame(const TReceive& frame) { mplxReplies_->Handle(frame); }

void TDevicePanel::OnMeterFrame(const TReceive& frame) {
  if (frame.Sender == &qlm9Link_) {
    qlm9Replies_->Handle(frame);
  } else {
    qlm5Replies_->Handle(frame);
  }
}

void TDevicePanel::OnSvanFrame(const TReceive& frame) { svanReplies_->Handle(frame); }

TCommMonitor* TDevicePanel::MonitorOf(QObject* sender) {
  TComm32PX* link = LinkOf(sender);
  return link == &mplxLink_ ? mplxMonitor_ : link != nullptr ? meterMonitor_ : nullptr;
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

void TDevicePanel::OfferResult(int elapsed, bool overload, double level, std::span<const uint8_t> bands) {
  resultGate_->Offer(elapsed, overload, level, bands);
}

// ---- configuration and port choice ----

void TDevicePanel::ApplyDeviceConfig(const TDeviceConfig& config) {
  QElapsedTimer work;
  work.start();
  const bool any = !IsNoPort(config.mplxPort) || !IsNoPort(config.svanPort) || !IsNoPort(config.qlm9Port) ||
                   !IsNoPort(config.qlm5Port) || !config.usbDevice.isEmpty();
  display_.initialising = any;
  Refresh();
  SetQlm9LineSettings(config.qlm9Line);
  rememberedPorts_[mtQlm5Usb] = config.usbDevice;
  rememberedPorts_[mtQlm5Serial] = config.qlm5Port;
  rememberedPorts_[mtQlm9] = config.qlm9Port;
  rememberedPorts_[mtSvan] = config.svanPort;
  display_.baudIndex = std::clamp(config.svanBaudIndex, 0, kBaudCount - 1);
  svanLink_.SetBaudRate(static_cast<TBaudRate>(display_.baudIndex));
  SelectMeterType(config.meterType);
  SelectMplxPort(config.mplxPort);
  // Opening clears the hold-off, so it is given to the links just opened.
  if (TComm32PX* meter = MeterLink()) meter->SetResponseHoldOff(kHoldOffMs);
  mplxLink_.SetResponseHoldOff(kHoldOffMs);
  if (any && work.elapsed() < kInitialisingShortMs) EventWait(static_cast<int>(kInitialisingMs - work.elapsed()));
  display_.initialising = false;
  Refresh();
}

void TDevicePanel::RefreshMplxPortSelector() {
  display_.mplxPorts = mplxLink_.PortList();
  display_.mplxPortIndex = mplxLink_.PortIndex();
  Refresh();
  if (mplxLink_.COMPort() != lastMplxPort_ && !lastMplxPort_.isEmpty())
    ChooseMplxPort(mplxLink_.COMPort());
}

void TDevicePanel::SelectMplxPort(const QString& name) {
  if (display_.runControlsEnabled) ChooseMplxPort(name);
}

void TDevicePanel::ChooseMplxPort(const QString& name) {
  const QString wanted = IsNoPort(name) ? NoPortName(0) : name;
  if (wanted == lastMplxPort_) return;
  lastMplxPort_ = wanted;
  mplxLink_.SetCOMPort(wanted);
  display_.mplxPorts = mplxLink_.PortList();
  display_.mplxPortIndex = mplxLink_.PortIndex();
  display_.mplxPortChosen = mplxLink_.PortIndex() != 0;
  if (mplxLink_.PortIndex() != 0) {
    MplxRequestInfo();
  } else {
    mplxQueue_.Clear();
    if (strip_) {
      for (int c = 0; c < strip_->Count(); ++c) {
        strip_->SetPresent(c, true);
        strip_->SetUsed(c, false);
      }
    }
  }
  RefreshPanel();
}

void TDevicePanel::MplxDisconnect() {
  if (!display_.runControlsEnabled) return;
  mplxQueue_.Clear();
  mplxLink_.ClosePort();
}

void TDevicePanel::MplxReconnect() {
  if (!display_.runControlsEnabled) return;
  mplxLink_.ClosePort();
  EventWait(kReopenPauseMs);
  mplxLink_.OpenPort();
  MplxRequestInfo();
}

QString TDevicePanel::RememberedPort(TMeterType type) const { return rememberedPorts_[static_cast<std::size_t>(type)]; }

void TDevicePanel::ShowMeterPortArea() {
  TComm32PX* link = MeterLink();
  display_.usbIcon = meterType_ == mtQlm5Usb;
  display_.baudVisible = meterType_ == mtSvan;
  display_.portParamVisible = meterType_ == mtQlm9;
  display_.meterPortLabel = link ? QStringLiteral("Port komunikacji:") : QStringLiteral("Miernik:");
  display_.meterPortHint =
      link ? QStringLiteral("Wybór portu komunikacji z miernikiem") : QStringLiteral("Wybór miernika");
  display_.meterPorts = link ? link->PortList() : QStringList{NoPortName(0)};
}

void TDevicePanel::RefreshMeterPortSelector() {
  ShowMeterPortArea();
  TComm32PX* link = MeterLink();
  display_.meterPortIndex = link ? link->PortIndex() : 0;
  Refresh();
  if (link && link->COMPort() != lastMeterPort_ && !lastMeterPort_.isEmpty())
    ChooseMeterPort(link->COMPort());
}

void TDevicePanel::SelectMeterType(int type) {
  if (!display_.runControlsEnabled) return;
  type = std::clamp(type, 0, 3);
  if (type == chosenMeterType_) return;
  chosenMeterType_ = type;
  if (running_) BtnSTOP();
  meterType_ = static_cast<TMeterType>(type);
  display_.meterType = type;
  ClearSpectrum();
  svanQueue_.Clear();
  ModeIndicatorsOff();
  TComm32PX* link = MeterLink();
  statusHandler_->HandleMeter(link, lsDisconnected, QString());
  for (int other = mtQlm5Serial; other <= mtSvan; ++other) {
    TComm32PX* otherLink = MeterLinkOf(static_cast<TMeterType>(other));
    if (otherLink != link) otherLink->SetCOMPort(NoPortName(0));
  }
  ShowMeterPortArea();
  const QString remembered = RememberedPort(meterType_);
  display_.meterPortIndex =
      link ? std::max(0, static_cast<int>(link->PortList().indexOf(IsNoPort(remembered) ? NoPortName(0) : remembered)))
           : 0;
  FillRangeList(mmLevel);
  ResetMeterState(meterType_, mmLevel);
  if (meterType_ == mtSvan) SelectRange(display_.rangeIndex);
  lastMeterPort_.clear();
  ChooseMeterPort(display_.meterPorts.value(display_.meterPortIndex, NoPortName(0)));
  Refresh();
}

void TDevicePanel::ClearMeterIdentification() {
  meterState_.identified = false;
  meterState_.configured = false;
  meterState_.optionsRead = false;
  meterState_.versionNumber = 0;
  meterState_.infoText.clear();
  meterState_.versionText.clear();
  ModeIndicatorsOff();
}

void TDevicePanel::SelectMeterPort(const QString& name) {
  if (display_.runControlsEnabled) ChooseMeterPort(name);
}

void TDevicePanel::ChooseMeterPort(const QString& name) {
  TComm32PX* link = MeterLink();
  const QString wanted = IsNoPort(name) ? NoPortName(0) : name;
  if (!lastMeterPort_.isEmpty() && wanted == lastMeterPort_) return;
  lastMeterPort_ = wanted;
  if (running_) BtnSTOP();
  ClearMeterIdentification();
  meterState_.options = meterType_ == mtSvan ? TAnalyserOptions{true, true} : TAnalyserOptions{};
  if (link == nullptr) {
    // The QLM-5 over USB has no link on this platform: no device to choose.
    display_.meterPortIndex = 0;
    display_.meterPortChosen = false;
    Refresh();
    return;
  }
  ResetLinkFrames(link);
  link->SetCOMPort(wanted);
  display_.meterPorts = link->PortList();
  display_.meterPortIndex = link->PortIndex();
  display_.meterPortChosen = link->PortIndex() != 0;
  if (link->PortIndex() != 0) {
    rememberedPorts_[static_cast<std::size_t>(meterType_)] = link->COMPort();
    MeterApplyMode();
  } else {
    rememberedPorts_[static_cast<std::size_t>(meterType_)] = QString();
    if (meterType_ != mtQlm5Serial) svanQueue_.Clear();
  }
  RefreshPanel();
}

void TDevicePanel::MeterDisconnect() {
  if (!display_.runControlsEnabled) return;
  svanQueue_.Clear();
  if (TComm32PX* link = MeterLink()) link->ClosePort();
}

void TDevicePanel::MeterReconnect() {
  if (!display_.runControlsEnabled) return;
  if (ReopenMeterLink()) MeterApplyMode();
}

bool TDevicePanel::ReopenMeterLink() {
  TComm32PX* link = MeterLink();
  if (link == nullptr) return false;
  link->ClosePort();
  EventWait(kReopenPauseMs);
  link->OpenPort();
  return true;
}

std::optional<QString> TDevicePanel::PortSearch(int kind, TComm32PX& link, TPortSearchView* view) {
  std::optional<TPortSearchResult> found;
  {
    TPortSearch search(kind, link.PortList(), link, view);
    found = search.Exec();
  }
  if (!found) return std::nullopt;
  link.BeginPortUpdate();
  link.SetBaudRate(found->line.baudRate);
  link.SetParity(found->line.parity);
  link.SetDataBits(found->line.dataBits);
  link.SetStopBits(found->line.stopBits);
  link.EndPortUpdate();
  return found->port;
}

bool TDevicePanel::SearchMplxPort(TPortSearchView* view) {
  if (!display_.runControlsEnabled) return false;
  const auto port = PortSearch(skMplx, mplxLink_, view);
  if (!port) return false;
  lastMplxPort_.clear();
  ChooseMplxPort(*port);
  return true;
}

bool TDevicePanel::SearchMeterPort(TPortSearchView* view) {
  if (!display_.runControlsEnabled) return false;
  TComm32PX* link = MeterLink();
  if (link == nullptr) return false;
  const int kind = meterType_ == mtQlm5Serial ? skQlm5 : meterType_ == mtQlm9 ? skQlm9 : skSvan;
  const auto port = PortSearch(kind, *link, view);
  if (!port) return false;
  lastMeterPort_.clear();
  ChooseMeterPort(*port);
  return true;
}

void TDevicePanel::SelectBaudRate(int baudIndex) {
  if (!display_.runControlsEnabled) return;
  baudIndex = std::clamp(baudIndex, 0, kBaudCount - 1);
  if (baudIndex == display_.baudIndex) return;
  display_.baudIndex = baudIndex;
  svanLink_.ResetFrames();
  svanLink_.SetBaudRate(static_cast<TBaudRate>(baudIndex));
  if (meterType_ == mtSvan) MeterApplyMode();
  Refresh();
}

void TDevicePanel::SetQlm9LineSettings(const TLineSettings& line) {
  if (!display_.runControlsEnabled) return;
  qlm9Line_ = line;
  qlm9Link_.BeginPortUpdate();
  qlm9Link_.SetBaudRate(line.baudRate);
  qlm9Link_.SetParity(line.parity);
  qlm9Link_.SetDataBits(line.dataBits);
  qlm9Link_.SetStopBits(line.stopBits);
  qlm9Link_.EndPortUpdate();
  display_.portParamText = QString::fromStdString(BaudNumberText(line.baudRate) + " " + ParityLetter(line.parity) +
                                                  " " + DataBitsText(line.dataBits) + " " +
                                                  StopBitsText(line.stopBits));
  if (meterType_ == mtQlm9 && chosenMeterType_ >= 0) MeterApplyMode();
  Refresh();
}

// ---- mode, band and range ----

void TDevicePanel::SetLevelModeClick() {
  if (!display_.runControlsEnabled) return;
  if (!MeterLinkOpen()) return;
  if (meterState_.measuring) {
    BtnSTOP(true);
    // Reopened only: the mode asked for follows at once.
    if (meterType_ == mtSvan) ReopenMeterLink();
  }
  MeterSetLevelMode();
}

void TDevicePanel::SetAnalyserModeClick() {
  if (!display_.runControlsEnabled) return;
  if (!MeterLinkOpen()) return;
  if (meterState_.measuring) {
    BtnSTOP(true);
    // Reopened only: the mode asked for follows at once.
    if (meterType_ == mtSvan) ReopenMeterLink();
  }
  MeterSetAnalyserMode(display_.bandChecked == 2 ? mmThirdOctave : mmOctave);
}

void TDevicePanel::SelectBand(int bandType) {
  if (!display_.runControlsEnabled) return;
  display_.bandChecked = bandType == mmThirdOctave ? mmThirdOctave : mmOctave;
  svanQueue_.Clear();
  if (meterType_ == mtSvan) {
    SvanSetBandMode(display_.bandChecked == mmThirdOctave ? 4 : 3);
    SvanQueueBandMode();
  } else {
    SetAnalyserModeClick();
  }
  Refresh();
}

void TDevicePanel::FillRangeList(int mode) {
  rangeListMode_ = mode;
  int first = 0;
  int last = 3;
  if (meterType_ == mtQlm9) {
    last = 1;
  } else if (meterType_ == mtSvan) {
    first = 1;
    last = 4;
  } else if (mode == mmLevel || mode == kMeterModeOther) {
    first = 1;
  }
  QStringList items;
  for (int r = first; r <= last; ++r) items << QString::number(RangeTop(meterType_, mode, r));
  const QString previous = display_.ranges.value(display_.rangeIndex);
  display_.ranges = items;
  display_.rangeIndex = static_cast<int>(items.indexOf(previous));
  Refresh();
}

void TDevicePanel::ShowRange(int index) {
  display_.rangeIndex = display_.ranges.isEmpty() ? -1 : std::clamp(index, 0, static_cast<int>(display_.ranges.size()) - 1);
  lastRangeText_ = display_.ranges.value(display_.rangeIndex);
  Refresh();
}

void TDevicePanel::SelectRange(int index) {
  if (!display_.runControlsEnabled) return;
  if (index < 0 || index >= display_.ranges.size()) return;
  const QString text = display_.ranges[index];
  display_.rangeIndex = index;
  int range = index;
  if (meterType_ == mtSvan) {
    range = index + 1;
  } else if (meterType_ != mtQlm9 && (rangeListMode_ == mmLevel || rangeListMode_ == kMeterModeOther)) {
    range = index + 1;
  }
  if (text == lastRangeText_ && range == meterState_.range) return;
  lastRangeText_ = text;
  if (meterType_ == mtSvan) {
    svanQueue_.Clear();
    SvanSetRange(range);
    if (range != meterState_.range) {
      meterState_.range = range;
      meterState_.rangeTop = RangeTop(meterType_, meterState_.mode, range);
      SvanQueueRange();
    }
  } else {
    meterState_.range = range;
    meterState_.rangeTop = RangeTop(meterType_, meterState_.mode, range);
    MeterWriteRange(range);
  }
  Refresh();
}

// ---- start and stop ----

void TDevicePanel::BtnSTART(bool byUser) {
  if (!MeterLinkOpen()) return;
  RefreshStartStop(true, byUser);
  MeterStart();
}

void TDevicePanel::BtnSTOP(bool byUser) {
  RefreshStartStop(false, byUser);
  MeterStop();
}

void TDevicePanel::RefreshStartStop(bool running, bool /*byUser*/) {
  const bool wasRunning = running_;
  const bool sequencer = MeasurementRunning();
  if (running) {
    display_.startEnabled = false;
    display_.stopEnabled = !sequencer;
    if (!sequencer) display_.modeButtonsEnabled = false;
    measTicks_ = 0;
    svanStartNext_ = true;
    running_ = true;
    lampOn_ = true;
    measTimer_.start();
  } else {
    measTimer_.stop();
    lampOn_ = false;
    display_.stopEnabled = false;
    if (!sequencer) {
      display_.startEnabled = !CalibrationRunning();
      display_.modeButtonsEnabled = true;
      RefreshModeButtons();
    }
    running_ = false;
    meterState_.measuring = false;
    display_.measuring = false;
    if (wasRunning && CalibrationRunning()) PressCalibrate();
  }
  ShowLamp();
}

// Yellow when the maker's meter refused the last request, green while it measures.
void TDevicePanel::ShowLamp() {
  display_.lamp = !lampOn_ ? TLamp::Off
                  : meterState_.refused ? TLamp::Yellow
                  : meterState_.measuring ? TLamp::Green
                                          : TLamp::Red;
  Refresh();
}

void TDevicePanel::MeasTick() {
  if (!running_) {
    measTimer_.stop();
    lampOn_ = false;
    ShowLamp();
    return;
  }
  if (++measTicks_ * kTimerMs % kBlinkMs != 0) return;
  if (meterType_ == mtSvan && meterState_.mode == mmOctave) {
    SvanSend(svanStartNext_ ? kSvanStartAnalyser : std::string_view("#3;"));
    svanStartNext_ = !svanStartNext_;
  }
  lampOn_ = !lampOn_;
  ShowLamp();
}

void TDevicePanel::GeneralTick() {
  if (arrowHeld_ != 0 && arrowHover_ && Now() - arrowRepeatedAt_ >= kArrowRepeatMs) {
    arrowRepeatedAt_ = Now();
    ArrowClick(arrowHeld_, true);
  }
  if (meterType_ == mtQlm9 && qlm9Link_.PortOpen() && Now() - meterState_.lastReplyTick >= kQlm9SilenceMs) {
    MeterPoll();
  }
  if (meterType_ != mtSvan || svanHandling_ || modeChanging_) return;
  if (const auto request = svanQueue_.Pace(Now())) {
    SvanSend(*request);
  } else if (svanQueue_.JobCount() == 0 && svanLink_.PortOpen()) {
    const TModeIndicators& i = display_.indicators;
    if ((i.levelActive && !i.levelConfigOK) || (i.analyserActive && !i.analyserConfigOK)) MeterApplyMode();
  }
}

// ---- multiplexer arrows and calibration mode ----

void TDevicePanel::StripChannelChosen(int channel) {
  if (channel >= 0) MplxSelectChannel(channel);
}

void TDevicePanel::ArrowDown(int direction) {
  ArrowClick(direction);
  arrowHeld_ = direction < 0 ? -1 : 1;
  arrowPressedAt_ = Now();
  arrowRepeatedAt_ = arrowPressedAt_;
}

void TDevicePanel::ArrowUp() { arrowHeld_ = 0; }

void TDevicePanel::ArrowClick(int direction, bool autoRepeat) {
  if (strip_ == nullptr || (mplxState_.userStepped && !autoRepeat)) return;
  if (mplxState_.calibrationMode == 0) {
    mplxLink_.ClearSendQueue();
    const int before = strip_->Index();
    if (direction < 0 ? strip_->SelectPrevious() : strip_->SelectNext()) {
      mplxState_.userStepped = true;
      if (strip_->Index() != before) StripChannelChosen(strip_->Index());
    }
    return;
  }
  if (!calibrationConfirmed_ && askManualCalibration_) {
    const std::string text =
        "Wybrano tryb ręcznej kalibracji multipleksera KMX-20.\r\nZaleca się stosowanie trybu automatycznej "
        "kalibracji.\r\n\r\nCzy chcesz kontynuować?\r\nJeśli TAK, zapoznaj się dokładnie z procedurą\r\n"
        "kalibracji ręcznej opisanej w pliku pomocy.";
    if (AskWithCheckBox(text, "UWAGA", styleQuestion, TButtons::YesNo,
                        "Zawsze pokazuj to okno dla bieżącej aplikacji",
                        askManualCalibration_) != ansYes) {
      SetCalibrationModeChecked(false);
      return;
    }
    calibrationConfirmed_ = true;
  }
  MplxStepGain(direction < 0 ? -1 : 1);
}

void TDevicePanel::ShowCalibrationMode(int on) {
  mplxState_.calibrationMode = on ? 1 : 0;
  display_.calibrationMode = on != 0;
  display_.leftHint = on ? QStringLiteral("Zmniejsz wzmocnienie kanału") : QStringLiteral("Poprzedni kanał");
  display_.rightHint = on ? QStringLiteral("Powiększ wzmocnienie kanału") : QStringLiteral("Następny kanał");
  display_.channelChangeText = on ? QStringLiteral("Kalibruj") : QStringLiteral("Zmień kanał");
  RefreshPanel();
}

void TDevicePanel::SetCalibrationModeChecked(bool on) {
  display_.calibrationMode = on;
  if ((mplxState_.calibrationMode != 0) == on) {
    Refresh();
    return;
  }
  if (on) calibrationConfirmed_ = false;
  ShowCalibrationMode(on);
  MplxSetCalibrationMode(on);
}

void TDevicePanel::SetUseAllChannels(bool on) {
  display_.useAllChannels = on;
  RefreshPanel();
}

TCalibrationMenu TDevicePanel::CalibrationMenu() const {
  TCalibrationMenu menu;
  const int channel = strip_ ? strip_->Index() : -1;
  menu.channelItem = QStringLiteral("Kalibruj kanał");
  if (channel >= 0) menu.channelItem += QStringLiteral(" nr ") + QString::number(channel + 1);
  menu.channelItemVisible = channel >= 0;
  menu.itemsEnabled = display_.calibrateEnabled && meterState_.linkOK && strip_ && strip_->UsedCount() > 0;
  return menu;
}

void TDevicePanel::CalibrationMenuItem(int which) {
  if (calibrationOpen_ || !OnOpenCalibration) return;
  if (which >= 0 && strip_ && !strip_->Present(which)) {
    ShowMessage("Kanał " + std::to_string(which + 1) + " multipleksera jest niedostępny.", "Phonix Station",
                styleExclamation);
    return;
  }
  calibrationOpen_ = true;
  OnOpenCalibration(which);
  calibrationOpen_ = false;
}

void TDevicePanel::EnableRunControls(bool enabled) {
  display_.runControlsEnabled = enabled;
  Refresh();
}

void TDevicePanel::ShowQueue() {
  std::string text;
  for (int i = 0; i < svanQueue_.JobCount(); ++i) {
    const TAutoSetSVANItem item = *svanQueue_.GetItem(i);
    if (!text.empty()) text += "\r\n";
    text += std::to_string(i + 1) + ".  " + item.request + "   " + item.expect + "   " + item.resend;
  }
  ShowMessage(text, "Phonix Station", styleInformation);
}

// ---- calibrator level ----

void TDevicePanel::EditCalibratorText(const QString& text) {
  QString cleaned = text;
  cleaned.replace(QLatin1Char('.'), QLatin1Char(','));
  QString kept;
  bool separator = false;
  for (const QChar c : cleaned) {
    if (c.isDigit()) {
      kept += c;
    } else if (c == QLatin1Char(',') && !separator) {
      separator = true;
      kept += QLatin1Char('.');
    }
  }
  bool ok = false;
  const double value = kept.toDouble(&ok);
  if (!kept.isEmpty() && ok) {
    calibratorLevel_ = std::clamp(std::round(value * 10) / 10, kCalibratorMin, kCalibratorMax);
  }
  display_.calibratorText = CalibratorText(calibratorLevel_);
  Refresh();
}

void TDevicePanel::StepCalibrator(double step) {
  calibratorLevel_ = std::clamp(std::round((calibratorLevel_ + step) * 10) / 10, kCalibratorMin, kCalibratorMax);
  display_.calibratorText = CalibratorText(calibratorLevel_);
  Refresh();
}

// ---- display ----

void TDevicePanel::Refresh() {
  if (view_ == nullptr || (everShown_ && shown_ == display_)) return;
  everShown_ = true;
  shown_ = display_;
  view_->ShowPanel(display_);
}

void TDevicePanel::ShowLevelMode(bool on) {
  if (on && !MeterLinkOpen()) return;
  display_.indicators.levelActive = on;
  if (on) display_.indicators.analyserActive = display_.indicators.analyserConfigOK = false;
  Refresh();
}

void TDevicePanel::ShowLevelConfigOK(bool on) {
  display_.indicators.levelConfigOK = on;
  if (on) {
    display_.indicators.levelActive = true;
    display_.indicators.analyserActive = display_.indicators.analyserConfigOK = false;
  }
  Refresh();
}

void TDevicePanel::ShowAnalyserMode(bool on) {
  if (on && !MeterLinkOpen()) return;
  display_.indicators.analyserActive = on;
  if (on) display_.indicators.levelActive = display_.indicators.levelConfigOK = false;
  Refresh();
}

void TDevicePanel::ShowAnalyserConfigOK(bool on) {
  display_.indicators.analyserConfigOK = on;
  if (on) {
    display_.indicators.analyserActive = true;
    display_.indicators.levelActive = display_.indicators.levelConfigOK = false;
  }
  Refresh();
}

void TDevicePanel::ModeIndicatorsOff() {
  display_.indicators = {};
  Refresh();
}

bool TDevicePanel::ActiveModeConfigured() const {
  const TModeIndicators& i = display_.indicators;
  return (i.levelActive && i.levelConfigOK) || (i.analyserActive && i.analyserConfigOK);
}

void TDevicePanel::ShowLevel(bool overload, bool batteryLow, double level) {
  display_.levelText = LevelDisplayText(level);
  display_.overload = overload;
  display_.batteryLow = batteryLow;
  Refresh();
}

void TDevicePanel::ShowSpectrum(std::span<const uint8_t> words, std::size_t count, double total) {
  display_.spectrum = BandLevels(meterType_, words, count);
  display_.spectrumTotal = total;
  display_.spectrumTop = meterState_.rangeTop;
  const int mode = std::clamp(meterState_.mode, 0, 2);
  display_.spectrumSpan = meterState_.dynamicRange[static_cast<std::size_t>(mode)];
  Refresh();
}

void TDevicePanel::ClearSpectrum() {
  display_.spectrum.clear();
  display_.spectrumTotal = 0;
  Refresh();
}

void TDevicePanel::RefreshModeButtons() {
  const bool identified = meterState_.identified;
  const TAnalyserOptions& options = meterState_.options;
  display_.analyserSetEnabled = !identified || options.octave || options.thirdOctave;
  display_.octaveEnabled = meterType_ == mtSvan || !identified || options.octave;
  display_.thirdEnabled = meterType_ == mtSvan || !identified || options.thirdOctave;
  Refresh();
}

void TDevicePanel::RefreshPanel() {
  const bool sequencer = MeasurementRunning();
  const int used = strip_ ? strip_->UsedCount() : 0;
  const bool calibrate = used > 0 && !sequencer && mplxState_.linkOK && mplxState_.channelKnown;
  display_.calibrateEnabled = calibrate;
  display_.calibrationModeEnabled = calibrate;
  display_.arrowsEnabled = used != 1 || (!sequencer && strip_ && strip_->Index() < 0);
  const bool restricted = run_ && run_->ElementRestrictsChannels() && !display_.useAllChannels;
  display_.stripEnabled = !restricted && mplxState_.calibrationMode == 0;
  if (strip_) strip_->SetEnabled(display_.stripEnabled);
  display_.queueButtonVisible = serviceMode_ && svanQueue_.JobCount() > 0;
  Refresh();
}

void TDevicePanel::ShowBusy() {
  display_.busy = true;
  display_.queueButtonVisible = serviceMode_;
  Refresh();
}

void TDevicePanel::HideBusy() {
  display_.busy = false;
  display_.queueButtonVisible = false;
  Refresh();
}

void TDevicePanel::SetMeasuringIndicator(bool on) {
  display_.measuring = on;
  Refresh();
}

void TDevicePanel::CountReplyIn() {
  ++display_.repliesIn;
  display_.repliesBehind = display_.repliesIn > display_.repliesOut + 1;
}

void TDevicePanel::CountReplyOut() {
  ++display_.repliesOut;
  display_.repliesBehind = display_.repliesIn > display_.repliesOut + 1;
  Refresh();
}

}  // namespace phonix
