#pragma once
// The calibrator's values in the multiplexer calibration: the correction as
// typed, and the level the meter must read (nominal plus correction, in steps
// of 0.05 dB).

#include <optional>
#include <string>
#include <string_view>

namespace phonix {

constexpr double kCorrectionLimit = 3.0;  // dB either way

// The value of a typed correction: "," and "." are the decimal separator,
// other characters than digits and signs are dropped, and after the separator
// only digits stay. Nothing, when the text is empty or not a number: the edit
// then takes back its previous text.
std::optional<double> ParseCorrection(std::string_view text);
// Rounded to 0.05 dB and limited to -3..+3 dB.
double LimitCorrection(double correction);
// "+0,30dB", "0,00dB", "-3,00dB".
std::string CorrectionText(double correction);
// Nominal level rounded to 0.1 dB, as the device panel keeps it.
double RoundNominal(double nominal);

// The meter reading wanted: round((nominal + correction) * 20) / 20, held in
// twentieths of a dB so that it is exact.
class TRequiredLevel {
 public:
  TRequiredLevel(double nominal, double correction);
  double Value() const { return twentieths_ / 20.0; }
  // One decimal, a value halfway between rounded away from zero: "94,3dB".
  std::string Text() const;

 private:
  long long twentieths_;
};

}  // namespace phonix
