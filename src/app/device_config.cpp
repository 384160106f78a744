#include "app/device_config.h"

#include <algorithm>

namespace phonix {

TDeviceConfig DeviceConfigOf(const TProgramSettings& s) {
  TDeviceConfig c;
  c.meterType = std::clamp(s.MeterType, 0, 3);
  c.mplxPort = s.MplxCOM;
  c.svanBaudIndex = BaudIndexOf(s.SvanBaudRate);
  // The stored record was checked when it was read.
  const auto& p = s.Qlm9PortParam;
  c.qlm9Line = {static_cast<TBaudRate>(p[0]), static_cast<TParityBit>(p[1]),
                static_cast<TDataBits>(p[2]), static_cast<TStopBits>(p[3])};
  c.svanPort = s.SvanCOMPort;
  c.qlm9Port = s.Qlm9COMPort;
  c.qlm5Port = s.Qlm5COMPort;
  c.usbDevice = s.Qlm5USBDev;
  c.calibratorLevel = s.CalibrateNominal;
  return c;
}

void StoreDeviceChoices(TDevicePanel& panel, TProgramSettings& s) {
  s.MeterType = panel.MeterType();
  s.MplxCOM = panel.MplxLink().COMPort();
  s.Qlm5USBDev = panel.RememberedPort(mtQlm5Usb);
  s.Qlm5COMPort = panel.RememberedPort(mtQlm5Serial);
  s.Qlm9COMPort = panel.RememberedPort(mtQlm9);
  s.SvanCOMPort = panel.RememberedPort(mtSvan);
  const TLineSettings& line = panel.Qlm9LineSettings();
  s.Qlm9PortParam = {
      static_cast<std::uint8_t>(line.baudRate), static_cast<std::uint8_t>(line.parity),
      static_cast<std::uint8_t>(line.dataBits), static_cast<std::uint8_t>(line.stopBits)};
  s.SvanBaudRate = BaudValue(panel.SvanLink().BaudRate());
  s.CalibrateNominal = panel.CalibratorLevel();
}

}  // namespace phonix
