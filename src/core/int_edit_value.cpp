/*
 * Holds an integer within its limits and, with the raster on, on multiples of a step where one
 * fits. Changes of the value go through SetValue, which clamps, snaps and reports whether the
 * value moved; setters that could displace it end in Reapply. Commit filters and parses a typed
 * text before handing it on, and Text gives the form it is compared with.
 */
#include "core/int_edit_value.h"

#include <algorithm>
#include <cstdlib>

namespace phonix {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Multiples of step next to v, rounding toward minus or plus infinity.
std::int64_t FloorMultiple(std::int64_t v, std::int64_t step) {
  const std::int64_t q = v / step;
  // Division truncates toward zero, which lands above a negative v: -7 by 5 gives q = -1, and -5 >
  // -7 lowers it to -2, so the result is -10.
  return (q * step > v ? q - 1 : q) * step;
}
std::int64_t CeilMultiple(std::int64_t v, std::int64_t step) {
  const std::int64_t q = v / step;
  return (q * step < v ? q + 1 : q) * step;
}

}  // namespace

std::string FilterIntTyping(std::string_view text) {
  std::string out;
  for (char c : text)
    if (IsDigit(c) || (c == '-' && out.empty())) out += c;
  return out;
}

bool ParseSaturated(std::string_view text, std::int32_t& value) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // An empty text or a lone "-" fails here and leaves value untouched.
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return false;
  const std::size_t first = text.find_first_not_of('0');
  // Leading zeros go first so that they do not count toward the ten digits: "0000000000012" is 12.
  const std::string_view digits = first == std::string_view::npos ? "0" : text.substr(first);
  // More than ten digits is beyond either limit, however many there are.
  const std::int64_t magnitude = digits.size() > 10
                                     ? std::int64_t{1} << 40
                                     : std::strtoll(std::string(digits).c_str(), nullptr, 10);
  const std::int64_t number = negative ? -magnitude : magnitude;
  value = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(number, TIntEditValue::kMin, TIntEditValue::kMax));
  return true;
}

bool TIntEditValue::SetValue(std::int64_t v) {
  v = std::clamp<std::int64_t>(v, minVal_, maxVal_);
  if (checkRaster_) {
    const std::int64_t step = valInterval_;
    std::int64_t r = step * (v / step);  // truncates toward zero
    // Truncating can leave the limits (1..99 by 5 gives 0): the nearest
    // multiple inside them instead; none inside keeps the clamped value.
    if (r < minVal_) r = CeilMultiple(minVal_, step);
    if (r > maxVal_) r = FloorMultiple(maxVal_, step);
    // With limits 6..9 by 5, 7 truncates to 5, is raised to 10 and lowered to 5 again; that is
    // still outside, so 7 stays.
    if (r >= minVal_ && r <= maxVal_) v = r;
  }
  const bool changed = v != value_;
  value_ = static_cast<std::int32_t>(v);
  return changed;
}

bool TIntEditValue::SetMinVal(std::int32_t value) {
  // A minimum above the maximum is cut to it rather than pushing it up: 20 asked for on 0..10
  // gives 10..10.
  minVal_ = std::min(value, maxVal_);
  minShowVal_ = std::max(minShowVal_, minVal_);
  return value_ < minVal_ && Reapply();
}

bool TIntEditValue::SetMaxVal(std::int32_t value) {
  maxVal_ = std::max(value, minVal_);
  minShowVal_ = std::min(minShowVal_, maxVal_);
  return value_ > maxVal_ && Reapply();
}

void TIntEditValue::SetMinShowVal(std::int32_t value) {
  minShowVal_ = std::clamp(value, minVal_, maxVal_);
}

bool TIntEditValue::SetValInterval(std::uint16_t value) {
  if (value == 0) return false;
  valInterval_ = value;
  return Reapply();
}

bool TIntEditValue::SetCheckRaster(bool on) {
  checkRaster_ = on;
  return on && Reapply();
}

std::string TIntEditValue::Text() const {
  if (!showValue_ || value_ < minShowVal_) return {};
  return std::to_string(value_);
}

bool TIntEditValue::Commit(std::string_view text) {
  // Has to come before the empty case, because an empty display can stand for a hidden value. With
  // minimum 0 and MinShowVal 3, a value of 2 shows nothing and survives an untouched commit, while
  // clearing a shown 7 sets 0.
  if (text == Text()) return false;
  const std::string cleaned = FilterIntTyping(text);
  std::int32_t number = 0;
  if (cleaned.empty() && minVal_ < minShowVal_) return SetValue(minVal_);
  if (!ParseSaturated(cleaned, number)) return false;
  return SetValue(number);
}

bool TIntEditValue::Step(int direction) {
  if (direction == 0) return false;
  // The sum is 64-bit, so a step at either 32-bit limit cannot overflow. With limits 0..12 by 5
  // and the raster on, a step up from 10 reaches 15, is clamped to 12 and snaps back to 10, which
  // reports no change.
  const std::int64_t next = std::int64_t{value_} + (direction > 0 ? valInterval_ : -valInterval_);
  return SetValue(std::clamp<std::int64_t>(next, kMin, kMax));
}

}  // namespace phonix
