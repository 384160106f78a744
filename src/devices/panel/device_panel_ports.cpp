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
  // With no port or device configured, neither the initialising display nor the wait at the end is
  // needed.
  const bool any = !IsNoPort(config.mplxPort) || !IsNoPort(config.svanPort) ||
                   !IsNoPort(config.qlm9Port) || !IsNoPort(config.qlm5Port) ||
                   !config.usbDevice.isEmpty();
  display_.initialising = any;
  Refresh();
  // No meter type is chosen yet at start, so this sets up the line without applying a mode.
  SetQlm9LineSettings(config.qlm9Line);
  SetCalibratorLevel(config.calibratorLevel);
  // Must precede SelectMeterType, which looks up the port of the chosen type here.
  rememberedPorts_ = config.MeterPorts();
  display_.baudIndex = std::clamp(config.svanBaudIndex, 0, kBaudCount - 1);
  // Set directly on the link rather than through SelectBaudRate, which could apply a mode before a
  // port is chosen.
  meter_.SvanLink().SetBaudRate(static_cast<TBaudRate>(display_.baudIndex));
  SelectMeterType(config.meterType);
  SelectMplxPort(config.mplxPort);
  // Opening clears the hold-off, so it is given to the links just opened.
  if (TComm32PX* meter = meter_.Link()) meter->SetResponseHoldOff(kHoldOffMs);
  mplx_.Link().SetResponseHoldOff(kHoldOffMs);
  // A quick start is stretched to about one second: after 200 ms of work it waits another 800.
  // From 750 ms on the rest is too short to matter and no wait follows.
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
  // The link may have changed its port on its own, and the panel then follows. An empty
  // lastMplxPort_ means that no choice was made yet, so there is nothing to compare with.
  if (mplx_.Link().COMPort() != lastMplxPort_ && !lastMplxPort_.isEmpty())
    ChooseMplxPort(mplx_.Link().COMPort());
}

void TDevicePanel::SelectMplxPort(const QString& name) {
  // The lock applies to the user's choice only; ChooseMplxPort itself stays open to changes that
  // come from the link.
  if (display_.runControlsEnabled) ChooseMplxPort(name);
}

void TDevicePanel::ChooseMplxPort(const QString& name) {
  // Every way of naming no port is reduced to one text, so the comparison with the last choice
  // holds.
  const QString wanted = IsNoPort(name) ? NoPortName(0) : name;
  if (wanted == lastMplxPort_) return;
  // Stored before the link is switched, so a port list event during the switch is compared with
  // the new choice.
  lastMplxPort_ = wanted;
  mplx_.Link().SetCOMPort(wanted);
  display_.mplxPorts = mplx_.Link().PortList();
  display_.mplxPortIndex = mplx_.Link().PortIndex();
  display_.mplxPortChosen = mplx_.Link().PortIndex() != 0;
  if (mplx_.Link().PortIndex() != 0) {
    mplx_.RequestInfo();
  } else {
    // Without a multiplexer nothing can tell which channels exist, so all are shown as present and
    // none as used. That also disables calibration in RefreshPanel.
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
  // Only the waiting jobs and the open port go; the chosen port stays selected, so MplxReconnect
  // can open it again.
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
  // The array is indexed by the type's number, in the order that TDeviceConfig::MeterPorts gives.
  return rememberedPorts_[static_cast<std::size_t>(type)];
}

QStringList TDevicePanel::MeterChoices() {
  return meter_.Link()->PortList();
}

QString TDevicePanel::MeterChoice() {
  return meter_.Link()->COMPort();
}

QStringList TDevicePanel::MeterChoiceTexts() {
  return meter_.Usb() ? UsbChoiceTexts(MeterChoices()) : MeterChoices();
}

int TDevicePanel::MeterChoiceIndex(const QString& name) {
  if (meter_.Usb()) return UsbIndexOfChoice(MeterChoices(), name);
  // A name missing from the list gives -1 from indexOf, which becomes 0, the entry for no port.
  return std::max(0,
                  static_cast<int>(MeterChoices().indexOf(IsNoPort(name) ? NoPortName(0) : name)));
}

void TDevicePanel::ShowMeterPortArea() {
  const bool usb = meter_.Usb();
  display_.usbIcon = usb;
  display_.baudVisible = meter_.Driver().LineChoice() == lcBaudRate;
  display_.portParamVisible = meter_.Driver().LineChoice() == lcLineSettings;
  display_.meterPortLabel = usb ? QStringLiteral("Miernik:") : QStringLiteral("Port komunikacji:");
  display_.meterPortHint = usb ? QStringLiteral("Wybór miernika")
                               : QStringLiteral("Wybór portu komunikacji z miernikiem");
  // These texts are for display only. A choice is resolved through MeterChoices at the same index,
  // since alike USB meters can share a description.
  display_.meterPorts = MeterChoiceTexts();
}

void TDevicePanel::RefreshMeterPortSelector() {
  ShowMeterPortArea();
  TComm32PX* link = meter_.Link();
  display_.meterPortIndex = link ? link->PortIndex() : 0;
  display_.meterPortChosen = link && link->PortIndex() != 0;
  Refresh();
  // A USB meter plugged in while none is chosen is taken by the active program.
  if (meter_.Usb() && display_.meterPortIndex == 0 && display_.meterPorts.size() > 1 &&
      (!ProgramActive || ProgramActive()) && display_.runControlsEnabled) {
    // Entry 0 stands for no device, so entry 1 is the first meter found. The choice is made by
    // this call, so there is nothing left to follow.
    ChooseMeterPort(MeterChoices()[1]);
    return;
  }
  FollowMeterChoice();
}

void TDevicePanel::FollowMeterChoice() {
  // While lastMeterPort_ is empty the panel has no choice of its own, and a change of the link is
  // not followed.
  if (MeterChoice() != lastMeterPort_ && !lastMeterPort_.isEmpty()) ChooseMeterPort(MeterChoice());
}

void TDevicePanel::SelectMeterType(int type) {
  if (!display_.runControlsEnabled) return;
  type = std::clamp(type, 0, static_cast<int>(MeterDrivers().size()) - 1);
  // chosenMeterType_ starts at -1, so the first selection goes through even for type 0.
  if (type == chosenMeterType_) return;
  chosenMeterType_ = type;
  // The reading stops before SetType, while the old meter is still the current one and can receive
  // the stop.
  if (running_) BtnSTOP();
  meter_.SetType(static_cast<TMeterType>(type));
  display_.meterType = type;
  ClearSpectrum();
  meter_.SvanQueue().Clear();
  ModeIndicatorsOff();
  TComm32PX* link = meter_.Link();
  // The newly selected link is reported as disconnected first, so the status shown does not carry
  // over from the previous meter.
  statusHandler_->HandleMeter(link, lsDisconnected, QString());
  for (const TMeterDriver* other : MeterDrivers()) {
    TComm32PX* otherLink = meter_.LinkOf(other->Type());
    // Types can share a link, and the one now in use must not be closed. The USB link is released
    // by its device index, the others by choosing no port.
    if (otherLink == link) continue;
    if (otherLink == &meter_.Qlm5UsbLink()) {
      meter_.Qlm5UsbLink().SetDeviceIndex(0);
    } else {
      otherLink->SetCOMPort(NoPortName(0));
    }
  }
  // The device list must be up to date before the choices are read from it below.
  if (meter_.Usb()) meter_.Qlm5UsbLink().RefreshDeviceList(false);
  ShowMeterPortArea();
  display_.meterPortIndex = MeterChoiceIndex(RememberedPort(meter_.Type()));
  // A USB meter that is not the remembered one (or none was): the first one found.
  if (meter_.Usb() && display_.meterPortIndex == 0 && display_.meterPorts.size() > 1)
    display_.meterPortIndex = 1;
  FillRangeList(mmLevel);
  ResetMeterState(meter_.Type(), mmLevel);
  // An index of -1 makes SelectRange return without effect.
  if (meter_.Driver().QueuedTextSettings()) SelectRange(display_.rangeIndex);
  // Clearing the last choice forces ChooseMeterPort through: the new type may use the same port
  // name as the old one, and would otherwise be skipped as unchanged.
  lastMeterPort_.clear();
  ChooseMeterPort(MeterChoices().value(display_.meterPortIndex, NoPortName(0)));
  Refresh();
  emit MeterTypeChanged();
}

// Forgets what was learned from the connected meter, since another device may answer next. The
// options are not touched here; ChooseMeterPort sets them itself.
void TDevicePanel::ClearMeterIdentification() {
  meter_.State().identified = false;
  meter_.State().configured = false;
  meter_.State().optionsRead = false;
  meter_.State().versionNumber = 0;
  meter_.State().infoText.clear();
  meter_.State().versionText.clear();
  ModeIndicatorsOff();
}

void TDevicePanel::SelectMeterPort(const QString& name) {
  if (!display_.runControlsEnabled) return;
  // For USB the name may be a description, so it is first turned into a list entry; an unknown one
  // falls back to entry 0, no device.
  ChooseMeterPort(meter_.Usb() ? MeterChoices().value(MeterChoiceIndex(name)) : name);
}

void TDevicePanel::SelectMeterChoice(int index) {
  if (display_.runControlsEnabled) ChooseMeterPort(MeterChoices().value(index, NoPortName(0)));
}

void TDevicePanel::ChooseMeterPort(const QString& name) {
  TComm32PX* link = meter_.Link();
  const QString wanted = IsNoPort(name) ? NoPortName(0) : name;
  if (!lastMeterPort_.isEmpty() && wanted == lastMeterPort_) return;
  lastMeterPort_ = wanted;
  if (running_) BtnSTOP();
  ClearMeterIdentification();
  // Drivers with fixed options have them at once; for the others the defaults stand in until the
  // meter's own are read.
  meter_.State().options = meter_.Driver().FixedOptions().value_or(TAnalyserOptions{});
  // Bytes of an unfinished frame must not be joined to what the next port delivers.
  ResetLinkFrames(link);
  if (meter_.Usb()) {
    meter_.Qlm5UsbLink().SetDeviceIndex(static_cast<int>(MeterChoices().indexOf(wanted)));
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
    // What the link actually holds is remembered, not what was asked for, so a refused device is
    // not stored as the type's port.
    rememberedPorts_[static_cast<std::size_t>(meter_.Type())] = MeterChoice();
    meter_.ApplyMode();
  } else {
    rememberedPorts_[static_cast<std::size_t>(meter_.Type())] = QString();
    // Without a port nobody would answer the waiting jobs.
    meter_.SvanQueue().Clear();
  }
  RefreshPanel();
}

void TDevicePanel::MeterDisconnect() {
  if (!display_.runControlsEnabled) return;
  // The queue is emptied before the port closes, so no old job goes out after a reconnect.
  meter_.SvanQueue().Clear();
  meter_.Link()->ClosePort();
}

void TDevicePanel::MeterReconnect() {
  if (!display_.runControlsEnabled) return;
  // The meter may have lost its settings while the link was closed, so the mode is applied again.
  if (ReopenMeterLink()) meter_.ApplyMode();
}

bool TDevicePanel::ReopenMeterLink() {
  TComm32PX* link = meter_.Link();
  link->ClosePort();
  EventWait(kReopenPauseMs);
  link->OpenPort();
  return true;
}

std::optional<QString> TDevicePanel::PortSearch(int kind, TComm32PX& link, TPortSearchView* view) {
  std::optional<TPortSearchResult> found;
  {
    TPortSearch search(kind, link.PortList(), link, view);
    // The block ends the search object before the link takes on the settings that were found.
    found = search.Exec();
  }
  if (!found) return std::nullopt;
  // The four settings are bracketed so that the link takes them as one update.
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
  // The port found may be the one already chosen; clearing the last choice makes ChooseMplxPort
  // select it and request the information again.
  lastMplxPort_.clear();
  ChooseMplxPort(*port);
  return true;
}

bool TDevicePanel::SearchMeterPort(TPortSearchView* view) {
  // A USB meter is chosen from its device list, never searched for.
  if (!display_.runControlsEnabled || meter_.Driver().SearchKind() < 0) return false;
  TComm32PX* link = meter_.Link();
  const auto port = PortSearch(meter_.Driver().SearchKind(), *link, view);
  if (!port) return false;
  // As with the multiplexer, a port found again must still pass the check for an unchanged choice.
  lastMeterPort_.clear();
  ChooseMeterPort(*port);
  return true;
}

void TDevicePanel::SelectBaudRate(int baudIndex) {
  if (!display_.runControlsEnabled) return;
  baudIndex = std::clamp(baudIndex, 0, kBaudCount - 1);
  if (baudIndex == display_.baudIndex) return;
  display_.baudIndex = baudIndex;
  // Bytes received at the old speed cannot complete a frame at the new one.
  meter_.SvanLink().ResetFrames();
  meter_.SvanLink().SetBaudRate(static_cast<TBaudRate>(baudIndex));
  // The rate is stored on the SVAN link in any case, but a mode is applied only when the current
  // meter type is the one set by baud rate.
  if (meter_.Driver().LineChoice() == lcBaudRate) meter_.ApplyMode();
  Refresh();
}

void TDevicePanel::SetQlm9LineSettings(const TLineSettings& line) {
  if (!display_.runControlsEnabled) return;
  qlm9Line_ = line;
  meter_.Qlm9Link().BeginPortUpdate();
  meter_.Qlm9Link().SetBaudRate(line.baudRate);
  meter_.Qlm9Link().SetParity(line.parity);
  meter_.Qlm9Link().SetDataBits(line.dataBits);
  meter_.Qlm9Link().SetStopBits(line.stopBits);
  meter_.Qlm9Link().EndPortUpdate();
  display_.portParamText =
      QString::fromStdString(BaudNumberText(line.baudRate) + " " + ParityLetter(line.parity) + " " +
                             DataBitsText(line.dataBits) + " " + StopBitsText(line.stopBits));
  // A chosen type is required as well, because ApplyDeviceConfig calls this before any meter type
  // has been selected.
  if (meter_.Driver().LineChoice() == lcLineSettings && chosenMeterType_ >= 0) meter_.ApplyMode();
  Refresh();
}

}  // namespace phonix
