#pragma once
// What the start choice hands to the sequencer: which element to measure,
// from which position and whether the following cycles follow.

namespace phonix {

class TData;

struct TStartRequest {
  bool Accepted = false;
  bool ContinueCycles = false;  // NextCycles of the run
  bool OnePosition = false;     // repeat a single position
  bool FromPosition = false;    // measure from a position to the last
  int Position = 0;             // 0-based, for the two choices above
  TData* Element = nullptr;     // the series or cycle element to measure
};

}  // namespace phonix
