#pragma once
// The instrument choices between the program settings and the device panel:
// read once at start, and kept up to date as the user changes them.

#include "app/program_settings.h"
#include "devices/panel/device_panel.h"

namespace phonix {

// The settings that remember each meter type's port, in the order of the types.
inline constexpr QString TProgramSettings::*kMeterPortSettings[] = {
    &TProgramSettings::Qlm5USBDev, &TProgramSettings::Qlm5COMPort, &TProgramSettings::Qlm9COMPort,
    &TProgramSettings::SvanCOMPort};

TDeviceConfig DeviceConfigOf(const TProgramSettings& settings);

// The panel's current choices into the settings: meter type, ports, line
// settings, SVAN speed and the calibrator level.
void StoreDeviceChoices(TDevicePanel& panel, TProgramSettings& settings);

}  // namespace phonix
