/*
 * Computes two meteorological corrections from air temperature and pressure, and words the reason
 * when there are none. MeteoCorrectionsOf checks the object's standard and readings before handing
 * them to MeteoCorrections, which does the arithmetic; MeteoMissingText goes through the same
 * conditions in the same order, so a change to one must be made in both.
 */
#include "core/meteo_corrections.h"

#include <cmath>

#include "core/standards.h"
#include "core/tdata.h"

namespace phonix {

namespace {

constexpr double kZeroCelsius = 273.15;  // K
constexpr double kReferencePressure = 101.325;  // kPa
constexpr double kTheta0 = 314;  // K, reference quantities
constexpr double kTheta1 = 296;  // K, radiation impedance

}  // namespace

std::optional<TMeteoCorrections> MeteoCorrections(double temperature, double pressure) {
  const double kelvin = kZeroCelsius + temperature;
  const double kiloPascal = pressure / 10;
  // lg of zero or less has no value: such a reading was mistyped.
  if (!(kelvin > 0) || !(kiloPascal > 0)) return std::nullopt;
  // Shared by both corrections. At 1013.25 hPa it is 0, so 23 °C gives C1 = 5·lg(296.15/314) ≈
  // -0.13 and C2 ≈ 0.00.
  const double pressureTerm = -10 * std::log10(kiloPascal / kReferencePressure);
  return TMeteoCorrections{pressureTerm + 5 * std::log10(kelvin / kTheta0),
                           pressureTerm + 15 * std::log10(kelvin / kTheta1)};
}

double ShownSum(const TMeteoCorrections& corrections) {
  // Rounding comes before adding: 0.14 and 0.14 are shown as 0.1 and 0.1, so the sum is 0.2, not
  // 0.3.
  return (std::round(corrections.C1 * 10) + std::round(corrections.C2 * 10)) / 10;
}

std::optional<TMeteoCorrections> MeteoCorrectionsOf(const TData& object) {
  if (object.Standard() != ts3744_2011 || !object.HasTemperature() || !object.HasPressure()) {
    return std::nullopt;
  }
  return MeteoCorrections(object.GetTemperature(), object.GetPressure());
}

std::string MeteoMissingText(const TData& object) {
  if (object.Standard() != ts3744_2011) {
    return "nie wyznaczono: tylko dla " + StandardName(ts3744_2011);
  }
  if (!object.HasTemperature() || !object.HasPressure()) {
    return "nie wyznaczono: brak temperatury / ciśnienia";
  }
  // Standard and readings are known to be there by now, so only an unusable value leaves this
  // empty.
  if (!MeteoCorrectionsOf(object)) {
    return "nie wyznaczono: nieprawidłowa temperatura / ciśnienie";
  }
  return {};
}

}  // namespace phonix
