/*
 * Turns selector input into band indexes. Arrow steps and set values are clamped, typed text is
 * filtered character by character, and a committed text is parsed to a frequency and looked up
 * among the nominal ones. BandFromText knows nothing of the selector's own limits, which
 * ApplyBandRange applies.
 */
#include "core/band_selector.h"

#include <algorithm>
#include <charconv>

namespace phonix {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TTypeBandRange ApplyBandRange(int value, int rangeMin, int rangeMax, int bandType) {
  // std::clamp needs low <= high, so a maximum below the minimum counts as equal to it.
  const int clamped = std::clamp(value, rangeMin, std::max(rangeMin, rangeMax));
  return bandType == btOctave ? NearestOctave(clamped) : clamped;
}

TTypeBandRange StepBandRange(TTypeBandRange value, int direction, int bandType) {
  const int step = direction < 0 ? -BandStep(bandType) : (direction > 0 ? BandStep(bandType) : 0);
  return ClampBandIndex(value + step);
}

std::string FilterBandTyping(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Judged against the last character kept, not the last typed: "5 Hz" comes out as "5Hz".
    const char last = out.empty() ? '\0' : out.back();
    const bool keep = IsDigit(c) || c == ',' || c == '.' || (c == 'k' && !out.empty()) ||
                      (c == 'H' && (IsDigit(last) || last == 'k')) || (c == 'z' && last == 'H');
    if (keep) out += c;
  }
  return out;
}

std::optional<TTypeBandRange> BandFromText(std::string_view text) {
  if (!text.empty() && text.back() == 'H') text.remove_suffix(1);
  std::string number;
  for (char c : text) {
    if (IsDigit(c))
      number += c;
    else if (c == ',' || c == '.')
      number += '.';
    else if (c == 'k')
      number += "E3";
  }
  if (number.empty()) return std::nullopt;
  double hz = 0;
  // from_chars takes only a dot as the decimal sign, whatever the locale, so "1,3k" arrives here
  // as "1.3E3". The end check rejects leftovers, such as a second dot.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), hz);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;

  if (hz > BandFrequency(kBandIndexMax)) return kBandIndexMax;
  int index = kBandIndexMin;
  while (BandFrequency(index) < hz) ++index;  // stops at 20 kHz at the latest
  // 1300 Hz stops at 1600 and steps back to 1250, index 1; 10 Hz stays at -16.
  return BandFrequency(index) == hz ? index : std::max(index - 1, kBandIndexMin);
}

}  // namespace phonix
