#pragma once
// The meter in use and the link it talks over.

namespace phonix {

enum TMeterType : int {
  mtQlm5Usb = 0,
  mtQlm5Serial = 1,
  mtQlm9 = 2,
  mtSvan = 3,
};

// The type of a fresh installation.
constexpr TMeterType kDefaultMeterType = mtQlm5Serial;

// Measurement modes of the maker's meters.
enum TMeterMode : int {
  mmLevel = 0,
  mmOctave = 1,
  mmThirdOctave = 2,
};

// Which analyser modes a meter offers.
struct TAnalyserOptions {
  bool octave = false;
  bool thirdOctave = false;
};

}  // namespace phonix
