#pragma once
// The packed level store of a measurement object.
//
// Cells are addressed by (ch, band, sample) with ch -1 = mean over positions,
// band -1 = band total (or the A level of A-only data), sample -1 = mean and
// -2 = standard deviation over samples. Cell number
//   (ch+1) + (channels+1) * ((band+1) + (bands+1) * (sample+2)).
// Each cell is 12 bits: bits 0..10 the level in tenths of a dB (2047 = no
// value), bit 11 the Included flag. Cell n starts at byte floor(1.5 n): an even
// cell is the low 12 bits of the little-endian word there, an odd cell the high
// 12 bits. The sample axis is the slowest, so samples grow and shrink at the end.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace phonix {

class TLevelStore {
 public:
  static constexpr std::size_t kMaxBytes = 65535;
  static constexpr std::uint16_t kNoValue = 2047;  // tenths meaning "no value"
  static constexpr std::uint16_t kLevelMask = 0x07FF;
  static constexpr std::uint16_t kIncludedBit = 0x0800;

  // ceil(1.5 × (channels+1) × (bands+1) × (samples+2)).
  static std::size_t BytesFor(int channelCount, int bandCount, int sampleCount);

  // Empty store (no samples, all cells zero) for a layout.
  void Reset(int channelCount, int bandCount);
  // Appends one zeroed sample.
  void AppendSample();
  // Keeps the first `sampleCount` samples (no-op when not fewer).
  void ShrinkSamples(int sampleCount);
  // Zeroes every cell of one position (all bands and samples, statistics included).
  void ZeroPosition(int ch);

  bool Contains(int ch, int band, int sample) const {
    return ch >= -1 && ch < channelCount_ && band >= -1 && band < bandCount_ && sample >= -2 &&
           sample < sampleCount_;
  }
  int CellIndex(int ch, int band, int sample) const {
    return (ch + 1) + (channelCount_ + 1) * ((band + 1) + (bandCount_ + 1) * (sample + 2));
  }
  // Raw 12-bit cell; 0 for a cell beyond the bytes (a short store read from a file).
  std::uint16_t Cell(int n) const {
    const std::size_t at = static_cast<std::size_t>(n) * 3 / 2;
    if (n < 0 || at + 1 >= bytes_.size()) return 0;
    const unsigned word = bytes_[at] | (bytes_[at + 1] << 8);
    return static_cast<std::uint16_t>(n % 2 == 0 ? word & 0x0FFF : word >> 4);
  }
  void SetCell(int n, std::uint16_t value) {
    const std::size_t at = static_cast<std::size_t>(n) * 3 / 2;
    if (n < 0 || at + 1 >= bytes_.size()) return;
    value &= 0x0FFF;
    if (n % 2 == 0) {
      bytes_[at] = static_cast<std::uint8_t>(value);
      bytes_[at + 1] = static_cast<std::uint8_t>((bytes_[at + 1] & 0xF0) | (value >> 8));
    } else {
      bytes_[at] = static_cast<std::uint8_t>((bytes_[at] & 0x0F) | ((value & 0x0F) << 4));
      bytes_[at + 1] = static_cast<std::uint8_t>(value >> 4);
    }
  }

  int ChannelCount() const { return channelCount_; }
  int BandCount() const { return bandCount_; }
  int SampleCount() const { return sampleCount_; }
  std::size_t Size() const { return bytes_.size(); }

  // Raw form for the files and for moving a store between elements.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  void Load(std::vector<std::uint8_t> bytes, int channelCount, int bandCount, int sampleCount);

 private:
  int CellsPerSample() const { return (channelCount_ + 1) * (bandCount_ + 1); }

  std::vector<std::uint8_t> bytes_;
  int channelCount_ = 0;
  int bandCount_ = 0;
  int sampleCount_ = 0;
};

}  // namespace phonix
