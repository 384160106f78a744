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
//
// The store keeps running sums over the samples of every (ch, band), updated
// with each cell written, so that a mean or deviation over samples costs the
// same at any length. Energies are summed in fixed point: integer sums stay
// exactly equal to a fresh count however many writes, erasures and flag
// changes came before, where sums of doubles would drift.

#include <array>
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

  // 10^(t/100) for every stored level t in tenths.
  using TEnergies = std::array<double, kNoValue + 1>;
  static const TEnergies& Energies();

  // Energy in units of 2^-kEnergyBits. The largest energy (2047 tenths) is
  // below 2^113 units, so even 2^15 samples of it fit in 128 bits.
  __extension__ using TEnergySum = unsigned __int128;
  static constexpr int kEnergyBits = 44;
  static double EnergyOf(TEnergySum sum);

  // The sums over the samples (0..SampleCount-1) of one (ch, band).
  struct TSampleSums {
    TEnergySum energy = 0;     // included samples
    TEnergySum allEnergy = 0;  // every sample
    int count = 0;             // included samples
    long long tenths = 0;      // Σ level and Σ level² of the included samples, in tenths
    long long squares = 0;
    bool operator==(const TSampleSums&) const = default;
  };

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
  // Writes a raw cell, keeping the sums over samples up to date.
  void SetCell(int n, std::uint16_t value);

  // The running sums of (ch, band); all zero for one outside the layout.
  TSampleSums SampleSums(int ch, int band) const;

  int ChannelCount() const { return channelCount_; }
  int BandCount() const { return bandCount_; }
  int SampleCount() const { return sampleCount_; }
  std::size_t Size() const { return bytes_.size(); }

  // Raw form for the files and for moving a store between elements.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  void Load(std::vector<std::uint8_t> bytes, int channelCount, int bandCount, int sampleCount);

 private:
  int CellsPerSample() const { return (channelCount_ + 1) * (bandCount_ + 1); }
  // The raw write alone, the sums untouched.
  void WriteCell(int n, std::uint16_t value) {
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
  // Every running sum counted afresh, on the first use after a bulk change
  // of the cells: a file opened and only looked at never pays for it.
  void RecountSums() const;

  std::vector<std::uint8_t> bytes_;
  // By (ch+1) + (channels+1)·(band+1); one for the empty layout. The energy
  // of every sample is kept above that of a 0.0 dB cell, so that a new
  // (zeroed) sample changes no sum.
  mutable std::vector<TSampleSums> sums_ = std::vector<TSampleSums>(1);
  mutable bool sumsStale_ = false;
  int channelCount_ = 0;
  int bandCount_ = 0;
  int sampleCount_ = 0;
};

}  // namespace phonix
