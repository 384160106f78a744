#pragma once
// The correction table of a measurement object: rows -3..4 of 30 cells (band
// indexes -16..13) in tenths of a dB, with one use flag per row.
//   -3 RSS: measured minus calibrated sound power   -2 RSS: calibrated sound power
//   -1 sound power result   0 background correction K1   1 environmental
//    2 microphone   3 windscreen   4 other

#include <array>
#include <cstdint>
#include <span>

#include "core/bands.h"

namespace phonix {

class TCorrectionTable {
 public:
  static constexpr int kRowMin = -3;
  static constexpr int kRowMax = 4;
  static constexpr int kRows = kRowMax - kRowMin + 1;
  static constexpr int kCellsPerRow = kBandIndexCount;
  // first band (1), spare (3), band count (4), flags (8), cells (240 × 4)
  static constexpr std::size_t kBlockSize = 1 + 3 + 4 + kRows + kRows * kCellsPerRow * 4;
  using TBlock = std::array<std::uint8_t, kBlockSize>;

  // Every cell unset, only row 0 in use.
  TCorrectionTable();

  bool Contains(int row, int band) const;
  // kTenthsUnset outside the table.
  std::int32_t Tenths(int row, int band) const;
  // Ignored outside the table.
  void SetTenths(int row, int band, std::int32_t tenths);
  bool Used(int row) const;
  void SetUsed(int row, bool used);
  // Sets every cell of a row to unset.
  void ClearRow(int row);

  int FirstBand() const { return firstBand_; }
  int BandCount() const { return bandCount_; }

  // The block copied to files and to new elements, little-endian.
  TBlock Block() const;
  void LoadBlock(std::span<const std::uint8_t, kBlockSize> block);

 private:
  static bool IsRow(int row) { return row >= kRowMin && row <= kRowMax; }

  int firstBand_ = kBandIndexMin;
  int bandCount_ = kCellsPerRow;
  std::array<bool, kRows> used_{};
  std::array<std::array<std::int32_t, kCellsPerRow>, kRows> cells_{};
};

}  // namespace phonix
