#pragma once
// The value rules of the integer entry field (TIntEdit2): limits, raster,
// the empty display below MinShowVal, typing and committing a text.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace phonix {

// What the field keeps while typing: digits, and "-" as the first character.
// Keeping a prefix of a text gives a prefix of the result, so the caret's
// new place is the length of the filtered text before it.
std::string FilterIntTyping(std::string_view text);

// The number a committed digit string names, saturated to the 32-bit limits
// however long it is; nothing when no digit is left.
bool ParseSaturated(std::string_view text, std::int32_t& value);

class TIntEditValue {
 public:
  static constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

  std::int32_t Value() const { return value_; }
  std::int32_t MinVal() const { return minVal_; }
  std::int32_t MinShowVal() const { return minShowVal_; }
  std::int32_t MaxVal() const { return maxVal_; }
  std::uint16_t ValInterval() const { return valInterval_; }
  bool CheckRaster() const { return checkRaster_; }
  bool ShowValue() const { return showValue_; }

  // Each setter returns true when Value changed (the widget raises OnChange).
  bool SetValue(std::int64_t value);
  bool SetMinVal(std::int32_t value);
  bool SetMaxVal(std::int32_t value);
  void SetMinShowVal(std::int32_t value);
  bool SetValInterval(std::uint16_t value);
  bool SetCheckRaster(bool on);
  void SetShowValue(bool on) { showValue_ = on; }

  // The text the field shows for the value.
  std::string Text() const;

  // Commits an edited text; a text equal to Text() or one that does not parse
  // leaves the value as it is (the field then shows Text() again).
  bool Commit(std::string_view text);

  // One arrow step up (direction > 0) or down, by ValInterval.
  bool Step(int direction);

 private:
  bool Reapply() { return SetValue(value_); }

  std::int32_t value_ = 0;
  std::int32_t minVal_ = kMin;
  std::int32_t minShowVal_ = kMin;
  std::int32_t maxVal_ = kMax;
  std::uint16_t valInterval_ = 1;
  bool checkRaster_ = true;
  bool showValue_ = true;
};

}  // namespace phonix
