#pragma once
// The run cursor of an automatic measurement: the positions of this run, the
// position and second being measured, and the steps from one reading to the
// next. Positions whose multiplexer channel is switched off are passed over;
// which ones those are is asked through a predicate, so the stepping can be
// checked without a multiplexer strip.

#include <functional>

namespace phonix {

// True when the position's channel is on the strip and not used.
using TPositionSkipped = std::function<bool(int position)>;

// What a stored reading leads to.
enum class TAdvance {
  NextSample,    // the same position goes on
  NextPosition,  // the position is done; CurPos is the next one to measure
  NextCycle,     // the element is done and the run goes on with its next cycle
  EndOfRun,      // the position is done and nothing is left to measure
};

struct TRunCursor {
  int FirstPos = 0;
  int LastPos = -1;
  int LastSample = 0;
  int CurPos = 0;
  int CurSample = 0;
  bool NextCycles = false;

  bool operator==(const TRunCursor&) const = default;

  // Moves FirstPos up and LastPos down past skipped positions; false when no
  // position is left.
  bool Trim(const TPositionSkipped& skipped);

  // The step after a stored reading. isCycle: the element is a cycle element.
  TAdvance Advance(bool isCycle, const TPositionSkipped& skipped);

  // Starts the next cycle element with channelCount positions: CurPos goes to
  // the first position not skipped (searching up to LastPos, beyond it when
  // none), CurSample to 0 and LastPos to the new element's last position.
  // False when no position is left.
  bool StartNextCycle(int channelCount, const TPositionSkipped& skipped);
};

}  // namespace phonix
