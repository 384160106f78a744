#pragma once
// A byte-per-element Boolean array over the measured cells of a level store,
// keeping the number of set elements in total and per position, so that counts
// are read without scanning. Element i belongs to position i % positions.
// Loaded arrays are counted when a count is first asked for: most of a file
// opened is only looked at.

#include <cstdint>
#include <vector>

namespace phonix {

class TFlagArray {
 public:
  static constexpr int kMaxLength = 65535;  // the files hold a 16-bit length

  // New length (clamped to 0..kMaxLength); the kept elements stay, new ones are clear.
  void Resize(int length, int positions);
  void Clear();
  // Clears every element of one position.
  void ClearPosition(int position);

  bool Get(int index) const { return index >= 0 && index < Length() && bytes_[index] != 0; }
  // Ignored outside the array.
  void Set(int index, bool value);

  int Length() const { return static_cast<int>(bytes_.size()); }
  int Count() const {
    if (stale_) Recount();
    return count_;
  }
  int CountAt(int position) const;

  // Raw form for the files: one byte per element, non-zero meaning set.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  void Load(std::vector<std::uint8_t> bytes, int positions);

 private:
  void Recount() const;

  std::vector<std::uint8_t> bytes_;
  int positions_ = 1;
  mutable std::vector<int> perPosition_ = std::vector<int>(1);
  mutable int count_ = 0;
  mutable bool stale_ = false;
};

}  // namespace phonix
