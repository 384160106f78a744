#pragma once
// The longest measuring time per position that an element's level store
// (65535 bytes) holds for its positions and bands.

namespace phonix {

// Seconds: Trunc(43690 / (positions + 1) / (bandCount + 1)) - 3.
int MaxMeasureTime(int positions, int bandCount);

}  // namespace phonix
