#pragma once
// Which band words of one analyser result fall on the bands of the measured
// element: how many words the meter delivered, whether they are octaves or
// one-third octaves, and where the element's first band lies among them.

#include <optional>

#include "devices/meter/meter_type.h"

namespace phonix {

// How many band words a result holds: for the maker's meters by the mode the
// meter reports (1 octave, 2 one-third octave; none for other modes), for
// SVAN from the byte count, whose last word is the total. lowBand..highBand
// is the meter's band range (one-third-octave indexes).
std::optional<int> DeliveredWordCount(TMeterType type, int meterMode, int byteCount, int lowBand,
                                      int highBand);

// Band i of an element lies at word Offset + i, while 0 <= Offset + i <= LastWord.
struct TSpectrumLayout {
  int Step = 1;  // 3 octave, 1 one-third octave
  int Offset = 0;
  int LastWord = 0;

  // The word index of element band i, or -1 when the meter's range misses it.
  int WordOf(int band) const;
};

// Null when the delivered count matches neither band count of the meter.
std::optional<TSpectrumLayout> SpectrumLayoutFor(int delivered, int lowBand, int highBand,
                                                 int bandMin);

}  // namespace phonix
