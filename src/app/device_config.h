#pragma once
// The instrument choices between the program settings and the device panel:
// read once at start, and kept up to date as the user changes them.

#include "app/program_settings.h"
#include "devices/panel/device_panel.h"

namespace phonix {

TDeviceConfig DeviceConfigOf(const TProgramSettings& settings);

// The panel's current choices into the settings: meter type, ports, line
// settings, SVAN speed and the calibrator level.
void StoreDeviceChoices(TDevicePanel& panel, TProgramSettings& settings);

}  // namespace phonix
