// Stepping of the run cursor over samples, positions with switched-off
// channels, and cycles.
#include "measure/run_cursor.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace phonix {
namespace {

TPositionSkipped SkipOf(std::set<int> skipped) {
  return [skipped = std::move(skipped)](int position) { return skipped.contains(position); };
}

// Every (position, sample) the cursor visits from its start until the run ends
// or goes on to a next cycle, and how it ended.
std::pair<std::vector<std::pair<int, int>>, TAdvance> Walk(TRunCursor cursor, bool isCycle,
                                                           const TPositionSkipped& skipped) {
  std::vector<std::pair<int, int>> visited;
  for (;;) {
    visited.emplace_back(cursor.CurPos, cursor.CurSample);
    const TAdvance step = cursor.Advance(isCycle, skipped);
    if (step == TAdvance::EndOfRun || step == TAdvance::NextCycle) return {visited, step};
  }
}

TEST(RunCursorTest, TrimPassesSwitchedOffEnds) {
  TRunCursor cursor{.FirstPos = 0, .LastPos = 9};
  EXPECT_TRUE(cursor.Trim(SkipOf({0, 1, 5, 9})));
  EXPECT_EQ(cursor.FirstPos, 2);
  EXPECT_EQ(cursor.LastPos, 8);

  TRunCursor single{.FirstPos = 4, .LastPos = 4};
  EXPECT_FALSE(single.Trim(SkipOf({4})));
  TRunCursor none{.FirstPos = 0, .LastPos = 3};
  EXPECT_FALSE(none.Trim(SkipOf({0, 1, 2, 3})));
}

TEST(RunCursorTest, WalksSamplesThenPositionsSkippingSwitchedOffChannels) {
  TRunCursor cursor{.FirstPos = 0, .LastPos = 4, .LastSample = 1};
  const TPositionSkipped skipped = SkipOf({0, 2, 3});
  ASSERT_TRUE(cursor.Trim(skipped));
  cursor.CurPos = cursor.FirstPos;
  const auto [visited, end] = Walk(cursor, false, skipped);
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 1}, {4, 0}, {4, 1}};
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(end, TAdvance::EndOfRun);
}

TEST(RunCursorTest, ReportsEachFinishedPosition) {
  TRunCursor cursor{.FirstPos = 0, .LastPos = 2, .LastSample = 0};
  const TPositionSkipped none = SkipOf({});
  EXPECT_EQ(cursor.Advance(false, none), TAdvance::NextPosition);
  EXPECT_EQ(cursor.CurPos, 1);
  EXPECT_EQ(cursor.Advance(false, none), TAdvance::NextPosition);
  EXPECT_EQ(cursor.Advance(false, none), TAdvance::EndOfRun);
  EXPECT_EQ(cursor.CurSample, 0);
}

TEST(RunCursorTest, PositionsPastTheLastUsedEndTheRun) {
  // The trim cannot see positions between that are skipped; the walk must end
  // when only skipped positions remain.
  TRunCursor cursor{.FirstPos = 0, .LastPos = 3, .LastSample = 0};
  EXPECT_EQ(cursor.Advance(false, SkipOf({1, 2, 3})), TAdvance::EndOfRun);
  EXPECT_GT(cursor.CurPos, cursor.LastPos);
}

TEST(RunCursorTest, LastPositionOfACycleGoesOnOnlyWithNextCycles) {
  const TPositionSkipped none = SkipOf({});
  TRunCursor cursor{.FirstPos = 0, .LastPos = 1, .LastSample = 0, .CurPos = 1};
  TRunCursor series = cursor;
  EXPECT_EQ(series.Advance(false, none), TAdvance::EndOfRun);
  TRunCursor cycle = cursor;
  EXPECT_EQ(cycle.Advance(true, none), TAdvance::EndOfRun);
  cursor.NextCycles = true;
  TRunCursor seriesWithNext = cursor;
  EXPECT_EQ(seriesWithNext.Advance(false, none), TAdvance::EndOfRun);
  EXPECT_EQ(cursor.Advance(true, none), TAdvance::NextCycle);
}

TEST(RunCursorTest, NextCycleStartsAtTheFirstUsedPositionOfAllPositions) {
  // A run of one position (3) with NextCycles goes on over every position of
  // the next cycle, starting from the first one in use.
  TRunCursor cursor{.FirstPos = 3,
                    .LastPos = 9,
                    .LastSample = 2,
                    .CurPos = 9,
                    .CurSample = 2,
                    .NextCycles = true};
  ASSERT_TRUE(cursor.StartNextCycle(12, SkipOf({0, 1})));
  EXPECT_EQ(cursor.CurPos, 2);
  EXPECT_EQ(cursor.CurSample, 0);
  EXPECT_EQ(cursor.LastPos, 11);

  TRunCursor nothing{.LastPos = 2, .CurPos = 2, .NextCycles = true};
  EXPECT_FALSE(nothing.StartNextCycle(10, SkipOf({0, 1, 2})));
  EXPECT_GT(nothing.CurPos, nothing.LastPos);
}

}  // namespace
}  // namespace phonix
