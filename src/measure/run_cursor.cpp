/*
 * Steps a run through samples, then positions, then cycles, asking the predicate which positions
 * to pass over.
 */
#include "measure/run_cursor.h"

namespace phonix {

// Positions 0..3 with 0 and 3 skipped become 1..2.
bool TRunCursor::Trim(const TPositionSkipped& skipped) {
  while (FirstPos <= LastPos && skipped(FirstPos)) ++FirstPos;
  while (LastPos >= FirstPos && skipped(LastPos)) --LastPos;
  return FirstPos <= LastPos;
}

TAdvance TRunCursor::Advance(bool isCycle, const TPositionSkipped& skipped) {
  // LastSample is an index, not a count: 2 means samples 0, 1 and 2.
  if (CurSample < LastSample) {
    ++CurSample;
    return TAdvance::NextSample;
  }
  CurSample = 0;
  if (CurPos < LastPos) {
    ++CurPos;
    while (CurPos <= LastPos && skipped(CurPos)) ++CurPos;
    return CurPos > LastPos ? TAdvance::EndOfRun : TAdvance::NextPosition;
  }
  return isCycle && NextCycles ? TAdvance::NextCycle : TAdvance::EndOfRun;
}

bool TRunCursor::StartNextCycle(int channelCount, const TPositionSkipped& skipped) {
  CurPos = 0;
  while (CurPos <= LastPos && skipped(CurPos)) ++CurPos;
  if (CurPos > LastPos) return false;
  CurSample = 0;
  LastPos = channelCount - 1;
  return true;
}

}  // namespace phonix
