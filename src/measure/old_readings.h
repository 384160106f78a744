#pragma once
// Readings an element held before a run that measures it again. Each
// position keeps them until the run's first new reading at that position, so
// a run that ends early keeps every old reading it has not replaced. A run
// over all positions starts the element's measuring range afresh; the old
// range comes back when the run ends with old readings still held.

#include <cstdint>
#include <vector>

namespace phonix {

class TData;

class TOldReadings {
 public:
  // Holds the positions first..last of element that hold readings.
  void Hold(TData& element, int first, int last);
  // True once for a held position: its old readings are to be erased now.
  bool Take(int position);
  // The positions still held, in order; none are held afterwards.
  std::vector<int> TakeRest();
  // The run ended: the range of the old readings still held comes back.
  void Release(TData& element);

 private:
  std::vector<bool> held_;
  std::int16_t rangeLow_ = 0;
  std::int16_t rangeHigh_ = 0;
  bool rangeSetAside_ = false;
};

}  // namespace phonix
