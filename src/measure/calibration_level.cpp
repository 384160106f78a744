/*
 * Turns the typed correction into a number, limits it to the permitted steps and range, and adds
 * it to the nominal level. The sum is kept as a whole number of twentieths, so display rounding
 * starts from an exact value.
 */
#include "measure/calibration_level.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace phonix {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> ParseCorrection(std::string_view text) {
  std::string kept;
  bool separator = false;
  for (char c : text) {
    if (c == ',' || c == '.') {
      if (separator) continue;
      separator = true;
      kept += '.';
    } else if (IsDigit(c) || (!separator && (c == '+' || c == '-'))) {
      kept += c;
    }
  }
  // Readable: one optional sign, then digits with at most one separator.
  std::string_view number = kept;
  // "+0,30dB" arrives here as "+0.30" and is parsed as "0.30". "+-1" is refused, since dropping
  // its plus would leave a valid "-1".
  if (number.starts_with('+')) {
    number.remove_prefix(1);
    if (number.starts_with('-')) return std::nullopt;
  }
  return ParseDecimal(number);
}

double LimitCorrection(double correction) {
  // 0.33 becomes 6.6 twentieths, rounded to 7, which is 0.35.
  const double rounded = std::round(correction * 20.0) / 20.0;
  return std::round(std::clamp(rounded, -kCorrectionLimit, kCorrectionLimit) * 20.0) / 20.0;
}

std::string CorrectionText(double correction) {
  const auto hundredths = static_cast<long long>(std::round(correction * 100.0));
  // The sign follows the rounded value, so 0.004 shows as "0,00dB" without a plus.
  std::string text(hundredths > 0 ? 1 : 0, '+');
  return text.append(FormatScaled(hundredths, 2)).append("dB");
}

double RoundNominal(double nominal) {
  return std::round(nominal * 10.0) / 10.0;
}

TRequiredLevel::TRequiredLevel(double nominal, double correction)
    : twentieths_(std::llround(RoundNominal(nominal) * 20.0) +
                  std::llround(LimitCorrection(correction) * 20.0)) {}

std::string TRequiredLevel::Text() const {
  // An odd count lies halfway between two tenths: 94.0 + 0.25 is 1885 twentieths, giving 943
  // tenths and "94,3dB". Integer division truncates toward zero, hence the separate negative case.
  const long long tenths = twentieths_ % 2 == 0 ? twentieths_ / 2
                           : twentieths_ > 0    ? (twentieths_ + 1) / 2
                                                : (twentieths_ - 1) / 2;
  return FormatScaled(tenths, 1) + "dB";
}

}  // namespace phonix
