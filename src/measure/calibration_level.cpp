#include "measure/calibration_level.h"

#include <algorithm>
#include <charconv>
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
  // Readable: an optional sign, then digits with at most one separator.
  // from_chars, unlike strtod, does not depend on the C locale.
  const bool sign = !kept.empty() && (kept[0] == '+' || kept[0] == '-');
  const char* first = kept.data() + (sign ? 1 : 0);
  const char* last = kept.data() + kept.size();
  if (first == last || !(IsDigit(*first) || *first == '.')) return std::nullopt;
  if (std::find_if(first, last, IsDigit) == last) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (error != std::errc() || end != last) return std::nullopt;
  return kept[0] == '-' ? -value : value;
}

double LimitCorrection(double correction) {
  const double rounded = std::round(correction * 20.0) / 20.0;
  return std::round(std::clamp(rounded, -kCorrectionLimit, kCorrectionLimit) * 20.0) / 20.0;
}

std::string CorrectionText(double correction) {
  const auto hundredths = static_cast<long long>(std::round(correction * 100.0));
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
  const long long tenths = twentieths_ % 2 == 0 ? twentieths_ / 2
                           : twentieths_ > 0    ? (twentieths_ + 1) / 2
                                                : (twentieths_ - 1) / 2;
  return FormatScaled(tenths, 1) + "dB";
}

}  // namespace phonix
