/*
 * Keeps values in tenths in a fixed grid of rows and cells, and converts it to and from a byte
 * block. A row and band become array indexes by subtracting kRowMin and firstBand_ after a range
 * check; reads outside give kTenthsUnset or false, and writes outside do nothing. Block and
 * LoadBlock must agree on the layout: first band, band count, one flag byte per row, then the
 * cells row by row.
 */
#include "core/correction_table.h"

#include <algorithm>

#include "core/tenths.h"

namespace phonix {

namespace {

// Writes the lowest byte first whatever the host's byte order: 258 is stored as 2, 1, 0, 0.
void PutInt32(std::uint8_t* at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetInt32(const std::uint8_t* at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

constexpr std::size_t kFlagsAt = 8;
constexpr std::size_t kCellsAt = kFlagsAt + TCorrectionTable::kRows;

}  // namespace

TCorrectionTable::TCorrectionTable() {
  for (auto& row : cells_) row.fill(kTenthsUnset);
  SetUsed(0, true);
}

bool TCorrectionTable::Contains(int row, int band) const {
  return IsRow(row) && band >= firstBand_ && band < firstBand_ + bandCount_;
}

std::int32_t TCorrectionTable::Tenths(int row, int band) const {
  return Contains(row, band) ? cells_[row - kRowMin][band - firstBand_] : kTenthsUnset;
}

void TCorrectionTable::SetTenths(int row, int band, std::int32_t tenths) {
  if (Contains(row, band)) cells_[row - kRowMin][band - firstBand_] = tenths;
}

bool TCorrectionTable::Used(int row) const {
  return IsRow(row) && used_[row - kRowMin];
}

void TCorrectionTable::SetUsed(int row, bool used) {
  if (IsRow(row)) used_[row - kRowMin] = used;
}

// Clears the whole row, including cells outside the current band range, but keeps its used flag.
void TCorrectionTable::ClearRow(int row) {
  if (IsRow(row)) cells_[row - kRowMin].fill(kTenthsUnset);
}

TCorrectionTable::TBlock TCorrectionTable::Block() const {
  // Zeroed first, because bytes 1 to 3 are not written below and must not vary between blocks.
  TBlock block{};
  block[0] = static_cast<std::uint8_t>(static_cast<std::int8_t>(firstBand_));
  PutInt32(&block[4], bandCount_);
  for (int r = 0; r < kRows; ++r) {
    block[kFlagsAt + r] = used_[r] ? 1 : 0;
    for (int c = 0; c < kCellsPerRow; ++c) {
      PutInt32(&block[kCellsAt + 4 * (r * kCellsPerRow + c)], cells_[r][c]);
    }
  }
  return block;
}

void TCorrectionTable::LoadBlock(std::span<const std::uint8_t, kBlockSize> block) {
  // A damaged range must not reach beyond the 30 cells a row has.
  firstBand_ = static_cast<std::int8_t>(block[0]);
  // A stored 40 loads as 30 and -1 as 0, with which Contains refuses every band.
  bandCount_ = std::clamp(GetInt32(&block[4]), 0, kCellsPerRow);
  for (int r = 0; r < kRows; ++r) {
    used_[r] = block[kFlagsAt + r] != 0;
    for (int c = 0; c < kCellsPerRow; ++c) {
      cells_[r][c] = GetInt32(&block[kCellsAt + 4 * (r * kCellsPerRow + c)]);
    }
  }
}

}  // namespace phonix
