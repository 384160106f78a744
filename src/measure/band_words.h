#pragma once
// The band words of one analyser result: how many the meter delivered, which
// of them fall on the bands of the measured element, and their levels. The
// words arrive as the meter sent them (little-endian); each meter type has its
// own unit and its own "no value".

#include <cstdint>
#include <optional>
#include <span>

#include "devices/meter_type.h"

namespace phonix {

// Word counts of the meter's band range L..H (one-third-octave indexes).
int OctaveWordCount(int lowBand, int highBand);
int ThirdOctaveWordCount(int lowBand, int highBand);

// How many words a result holds: for the maker's meters by the mode the
// meter reports (1 octave, 2 one-third octave; none for other modes), for
// SVAN from the byte count, whose last word is the total.
std::optional<int> DeliveredWordCount(TMeterType type, int meterMode, int byteCount, int lowBand,
                                      int highBand);

// Where band i of an element lies among the words: word Offset + i, valid
// while 0 <= Offset + i <= LastWord.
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

struct TBandLevel {
  double Level = 0;  // dB; 0 for "no value"
  bool Overload = false;
};

// Word index of words, decoded for the meter type: QLM-5 unsigned tenths
// (0xFFFF no value), QLM-9 signed hundredths (negative no value, 32767
// overload), SVAN unsigned tenths. A word beyond the data reads as no value.
TBandLevel DecodeBandWord(TMeterType type, std::span<const std::uint8_t> words, int index);

}  // namespace phonix
