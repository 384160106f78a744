#pragma once
// The rules of the band selector (TBandAcoustic) as pure functions: the widget
// holds BandRange, BandRangeMin, BandRangeMax and BandType (1 octave, 2 third).

#include <optional>
#include <string>
#include <string_view>

#include "core/bands.h"

namespace phonix {

// The value BandRange takes when set to `value`: clamped into min..max, then for
// octaves rounded to the nearest multiple of 3.
TTypeBandRange ApplyBandRange(int value, int rangeMin, int rangeMax, int bandType);

// One arrow step (direction < 0 left, > 0 right) by 3 or 1, kept within
// -16..13; the result is then set through ApplyBandRange.
TTypeBandRange StepBandRange(TTypeBandRange value, int direction, int bandType);

// What the edit keeps while typing: digits, "," and "."; "k" after the first
// character; "H" after a digit or "k"; "z" after "H". Everything else goes.
std::string FilterBandTyping(std::string_view text);

// The band a committed text names ("1,3k", "250", "31.5Hz"), before clamping:
// a nominal frequency selects its band; another number the band below the
// first nominal frequency above it (at least -16); above 20 kHz band 13.
// nullopt when nothing is left to parse or it does not parse: the last text is restored.
std::optional<TTypeBandRange> BandFromText(std::string_view text);

}  // namespace phonix
