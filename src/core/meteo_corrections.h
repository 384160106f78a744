#pragma once
// The meteorological corrections of ISO 3744:2010 (PN-EN ISO 3744:2011): C1
// brings the levels to the reference quantities of sound power, C2 to the
// reference radiation impedance. They are additions beside the result: the
// sound power itself stays uncorrected.

#include <optional>
#include <string>

namespace phonix {

class TData;

struct TMeteoCorrections {
  double C1 = 0;  // dB
  double C2 = 0;  // dB
};

// From the air temperature in °C and the pressure in hPa; nothing for a
// temperature at or below absolute zero or a pressure that is not positive.
std::optional<TMeteoCorrections> MeteoCorrections(double temperature, double pressure);

// C1 + C2 as they are shown, each to 0,1 dB, so that the shown lines add up.
double ShownSum(const TMeteoCorrections& corrections);

// The corrections of an object of ts3744_2011 whose temperature and pressure
// are both set and usable; nothing otherwise.
std::optional<TMeteoCorrections> MeteoCorrectionsOf(const TData& object);
// Why an object has no corrections ("nie wyznaczono: ..."); empty when it has them.
std::string MeteoMissingText(const TData& object);

}  // namespace phonix
