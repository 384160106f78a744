/*
 * Translates between the stored settings and the device panel's types, in both directions. The two
 * functions mirror each other, so a field added to one usually needs its counterpart in the other.
 */
#include "app/device_config.h"

#include <algorithm>

namespace phonix {

TDeviceConfig DeviceConfigOf(const TProgramSettings& s) {
  TDeviceConfig c;
  // Keeps the type a valid driver index: with four drivers, 7 becomes 3 and -1 becomes 0.
  c.meterType = std::clamp(s.MeterType, 0, static_cast<int>(MeterDrivers().size()) - 1);
  c.mplxPort = s.MplxCOM;
  c.svanBaudIndex = BaudIndexOf(s.SvanBaudRate);
  // The stored record was checked when it was read.
  const auto& p = s.Qlm9PortParam;
  // Order of the record: speed, parity, data bits, stop bits. StoreDeviceChoices writes the same
  // order.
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
  s.MeterType = panel.Meter().Type();
  // Ports are stored for every driver, not just the chosen one, so switching meters later finds
  // each port again.
  s.MplxCOM = panel.Mplx().Link().COMPort();
  for (const TMeterDriver* driver : MeterDrivers())
    s.*kMeterPortSettings[driver->Type()] = panel.RememberedPort(driver->Type());
  const TLineSettings& line = panel.Qlm9LineSettings();
  s.Qlm9PortParam = {
      static_cast<std::uint8_t>(line.baudRate), static_cast<std::uint8_t>(line.parity),
      static_cast<std::uint8_t>(line.dataBits), static_cast<std::uint8_t>(line.stopBits)};
  // Stored as a speed, while the configuration holds its index.
  s.SvanBaudRate = BaudValue(panel.Meter().SvanLink().BaudRate());
  s.CalibrateNominal = panel.CalibratorLevel();
}

}  // namespace phonix
