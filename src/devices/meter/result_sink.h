#pragma once
// Where the meter's one-second readings go during a measurement run: the
// sequencer implements it. Levels arrive in dB; spectra arrive as the meter
// sent them, and the sequencer decodes the band words for the meter type
// (see band_words.h), so that it can fit the meter's bands to the element's.

#include <cstdint>
#include <span>

namespace phonix {

class TResultSink {
 public:
  virtual ~TResultSink() = default;
  // One A-weighted reading (meter in level mode).
  virtual void AcceptLevel(bool overload, double level) = 0;
  // One spectrum (meter in analyser mode). words starts at the first band
  // word and ends with the meter's message: the maker's meters send as many
  // bands as their mode has (size 0); a SVAN meter sends size bytes of words,
  // the last of them the total.
  virtual void AcceptSpectrum(std::span<const uint8_t> words, uint32_t size, bool overload) = 0;
};

}  // namespace phonix
