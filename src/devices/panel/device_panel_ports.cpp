// The device panel's port and meter type choices: the stored configuration,
// the port selectors, disconnecting and reconnecting, the port search and the
// line settings.
#include <algorithm>

#include "devices/links/link_status.h"
#include "devices/links/link_status_handler.h"
#include "devices/links/usb_devices.h"
#include "devices/panel/channel_strip.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/event_wait.h"
#include "devices/wait/port_search.h"

namespace phonix {
namespace {

constexpr int kHoldOffMs = 500;
constexpr int kInitialisingMs = 1000;
constexpr int kInitialisingShortMs = 750;

}  // namespace

// ---- configuration and port choice ----

void TDevicePanel::ApplyDeviceConfig(const TDeviceConfig& config) {
  const int64_t work = Now();
  const bool any = !IsNoPort(config.mplxPort) || !IsNoPort(config.svanPort) ||
                   !IsNoPort(config.qlm9Port) || !IsNoPort(config.qlm5Port) ||
                   !config.usbDevice.isEmpty();
  display_.initialising = any;
  Refresh();
  SetQlm9LineSettings(config.qlm9Line);
  SetCalibratorLevel(config.calibratorLevel);
  rememberedPorts_ = config.MeterPorts();
  display_.baudIndex = std::clamp(config.svanBaudIndex, 0, kBaudCount - 1);
  svanLink_.SetBaudRate(static_cast<TBaudRate>(display_.baudIndex));
  SelectMeterType(config.meterType);
  SelectMplxPort(config.mplxPort);
  // Opening clears the hold-off, so it is given to the links just opened.
  if (TComm32PX* meter = MeterLink()) meter->SetResponseHoldOff(kHoldOffMs);
  mplx_.Link().SetResponseHoldOff(kHoldOffMs);
  if (any && Now() - work < kInitialisingShortMs)
    EventWait(static_cast<int>(kInitialisingMs - (Now() - work)));
  display_.initialising = false;
  Refresh();
}

void TDevicePanel::RefreshMplxPortSelector() {
  display_.mplxPorts = mplx_.Link().PortList();
  display_.mplxPortIndex = mplx_.Link().PortIndex();
  // The buttons follow the selector also while a vanished port is awaited.
  display_.mplxPortChosen = mplx_.Link().PortIndex() != 0;
  Refresh();
  if (mplx_.Link().COMPort() != lastMplxPort_ && !lastMplxPort_.isEmpty())
    ChooseMplxPort(mplx_.Link().COMPort());
}

void TDevicePanel::SelectMplxPort(const QString& name) {
  if (display_.runControlsEnabled) ChooseMplxPort(name);
}

void TDevicePanel::ChooseMplxPort(const QString& name) {
  const QString wanted = IsNoPort(name) ? NoPortName(0) : name;
  if (wanted == lastMplxPort_) return;
  lastMplxPort_ = wanted;
  mplx_.Link().SetCOMPort(wanted);
  display_.mplxPorts = mplx_.Link().PortList();
  display_.mplxPortIndex = mplx_.Link().PortIndex();
  display_.mplxPortChosen = mplx_.Link().PortIndex() != 0;
  if (mplx_.Link().PortIndex() != 0) {
    mplx_.RequestInfo();
  } else {
    mplx_.Queue().Clear();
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
  mplx_.Queue().Clear();
  mplx_.Link().ClosePort();
}

void TDevicePanel::MplxReconnect() {
  if (!display_.runControlsEnabled) return;
  mplx_.Link().ClosePort();
  EventWait(kReopenPauseMs);
  mplx_.Link().OpenPort();
  mplx_.RequestInfo();
}

QString TDevicePanel::RememberedPort(TMeterType type) const {
  return rememberedPorts_[static_cast<std::size_t>(type)];
}

QStringList TDevicePanel::MeterChoices() {
  return MeterLink()->PortList();
}

QString TDevicePanel::MeterChoice() {
  return MeterLink()->COMPort();
}

QStringList TDevicePanel::MeterChoiceTexts() {
  return UsbMeter() ? UsbChoiceTexts(MeterChoices()) : MeterChoices();
}

int TDevicePanel::MeterChoiceIndex(const QString& name) {
  if (UsbMeter()) return UsbIndexOfChoice(MeterChoices(), name);
  return std::max(0,
                  static_cast<int>(MeterChoices().indexOf(IsNoPort(name) ? NoPortName(0) : name)));
}

void TDevicePanel::ShowMeterPortArea() {
  const bool usb = UsbMeter();
  display_.usbIcon = usb;
  display_.baudVisible = Driver().LineChoice() == lcBaudRate;
  display_.portParamVisible = Driver().LineChoice() == lcLineSettings;
  display_.meterPortLabel = usb ? QStringLiteral("Miernik:") : QStringLiteral("Port komunikacji:");
  display_.meterPortHint = usb ? QStringLiteral("Wybór miernika")
                               : QStringLiteral("Wybór portu komunikacji z miernikiem");
  display_.meterPorts = MeterChoiceTexts();
}

void TDevicePanel::RefreshMeterPortSelector() {
  ShowMeterPortArea();
  TComm32PX* link = MeterLink();
  display_.meterPortIndex = link ? link->PortIndex() : 0;
  display_.meterPortChosen = link && link->PortIndex() != 0;
  Refresh();
  // A USB meter plugged in while none is chosen is taken by the active program.
  if (UsbMeter() && display_.meterPortIndex == 0 && display_.meterPorts.size() > 1 &&
      (!ProgramActive || ProgramActive()) && display_.runControlsEnabled) {
    ChooseMeterPort(MeterChoices()[1]);
    return;
  }
  FollowMeterChoice();
}

void TDevicePanel::FollowMeterChoice() {
  if (MeterChoice() != lastMeterPort_ && !lastMeterPort_.isEmpty()) ChooseMeterPort(MeterChoice());
}

void TDevicePanel::SelectMeterType(int type) {
  if (!display_.runControlsEnabled) return;
  type = std::clamp(type, 0, static_cast<int>(MeterDrivers().size()) - 1);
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
  for (const TMeterDriver* other : MeterDrivers()) {
    TComm32PX* otherLink = MeterLinkOf(other->Type());
    if (otherLink == link) continue;
    if (otherLink == &qlm5UsbLink_) {
      qlm5UsbLink_.SetDeviceIndex(0);
    } else {
      otherLink->SetCOMPort(NoPortName(0));
    }
  }
  if (UsbMeter()) qlm5UsbLink_.RefreshDeviceList(false);
  ShowMeterPortArea();
  display_.meterPortIndex = MeterChoiceIndex(RememberedPort(meterType_));
  // A USB meter that is not the remembered one (or none was): the first one found.
  if (UsbMeter() && display_.meterPortIndex == 0 && display_.meterPorts.size() > 1)
    display_.meterPortIndex = 1;
  FillRangeList(mmLevel);
  ResetMeterState(meterType_, mmLevel);
  if (Driver().QueuedTextSettings()) SelectRange(display_.rangeIndex);
  lastMeterPort_.clear();
  ChooseMeterPort(MeterChoices().value(display_.meterPortIndex, NoPortName(0)));
  Refresh();
  emit MeterTypeChanged();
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
  if (!display_.runControlsEnabled) return;
  ChooseMeterPort(UsbMeter() ? MeterChoices().value(MeterChoiceIndex(name)) : name);
}

void TDevicePanel::SelectMeterChoice(int index) {
  if (display_.runControlsEnabled) ChooseMeterPort(MeterChoices().value(index, NoPortName(0)));
}

void TDevicePanel::ChooseMeterPort(const QString& name) {
  TComm32PX* link = MeterLink();
  const QString wanted = IsNoPort(name) ? NoPortName(0) : name;
  if (!lastMeterPort_.isEmpty() && wanted == lastMeterPort_) return;
  lastMeterPort_ = wanted;
  if (running_) BtnSTOP();
  ClearMeterIdentification();
  meterState_.options = Driver().FixedOptions().value_or(TAnalyserOptions{});
  ResetLinkFrames(link);
  if (UsbMeter()) {
    qlm5UsbLink_.SetDeviceIndex(static_cast<int>(MeterChoices().indexOf(wanted)));
    // A device the open refused is not chosen; when the link takes it on
    // its own later, the panel follows.
    lastMeterPort_ = MeterChoice();
  } else {
    link->SetCOMPort(wanted);
  }
  display_.meterPorts = MeterChoiceTexts();
  display_.meterPortIndex = link->PortIndex();
  display_.meterPortChosen = link->PortIndex() != 0;
  if (link->PortIndex() != 0) {
    rememberedPorts_[static_cast<std::size_t>(meterType_)] = MeterChoice();
    MeterApplyMode();
  } else {
    rememberedPorts_[static_cast<std::size_t>(meterType_)] = QString();
    svanQueue_.Clear();
  }
  RefreshPanel();
}

void TDevicePanel::MeterDisconnect() {
  if (!display_.runControlsEnabled) return;
  svanQueue_.Clear();
  MeterLink()->ClosePort();
}

void TDevicePanel::MeterReconnect() {
  if (!display_.runControlsEnabled) return;
  if (ReopenMeterLink()) MeterApplyMode();
}

bool TDevicePanel::ReopenMeterLink() {
  TComm32PX* link = MeterLink();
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
  const auto port = PortSearch(skMplx, mplx_.Link(), view);
  if (!port) return false;
  lastMplxPort_.clear();
  ChooseMplxPort(*port);
  return true;
}

bool TDevicePanel::SearchMeterPort(TPortSearchView* view) {
  // A USB meter is chosen from its device list, never searched for.
  if (!display_.runControlsEnabled || Driver().SearchKind() < 0) return false;
  TComm32PX* link = MeterLink();
  const auto port = PortSearch(Driver().SearchKind(), *link, view);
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
  if (Driver().LineChoice() == lcBaudRate) MeterApplyMode();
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
  display_.portParamText =
      QString::fromStdString(BaudNumberText(line.baudRate) + " " + ParityLetter(line.parity) + " " +
                             DataBitsText(line.dataBits) + " " + StopBitsText(line.stopBits));
  if (Driver().LineChoice() == lcLineSettings && chosenMeterType_ >= 0) MeterApplyMode();
  Refresh();
}

}  // namespace phonix
