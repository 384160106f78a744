// The SVAN set-up queue: reply matching, pacing and time-out, notifications.

#include <gtest/gtest.h>

#include "devices/svan/auto_set_svan.h"

namespace phonix {
namespace {

// With several expected items the last one is skipped: "V1,P2" is met without P2, while "V1,P2,Q2"
// fails when P2 is absent. A lone item is still tested, so "X1" is not met by "#1,X2;". Empty
// items between commas are ignored.
TEST(SvanExpectMetTest, LastCommaItemIsNotTested) {
  struct TCase {
    const char* reply;
    const char* expect;
    bool met;
  };
  const TCase cases[] = {
      {"#1,X1,V1,S2;", "X1", true},      {"#1,X2;", "X1", false},
      {"#1,V1,S2;", "V1,P2", true},      {"#1,V1,P2,S2;", "V1,P2,Q2", true},
      {"#1,V1,Q2;", "V1,P2,Q2", false},  {"#2;ab;", "#2", true},
      {"#1,V1,P2,Q2;", "V1,,P2,Q9", true},
  };
  for (const TCase& c : cases) EXPECT_EQ(SvanExpectMet(c.reply, c.expect), c.met) << c.reply << " / " << c.expect;
}

TEST(AutoSetSvanTest, JobIsSentEveryDelayUntilItsTimeOutIsUsedUp) {
  TAutoSetSVAN queue;
  queue.Add({"#1;", "X1", "#1,X1;", 0, 500, 6000});
  queue.Add({"#1;", "P2", "", 0, 500, 5000});
  std::vector<int64_t> sends;
  for (int64_t now = 0; now <= 6000; now += 100) {
    if (queue.Pace(now)) sends.push_back(now);
  }
  // Sends fall at 500, 1000 and so on up to 5500, which makes eleven. Nothing goes out at 0
  // because a full delay must pass first, nor at 6000, where the time-out removes the job instead
  // of sending it.
  ASSERT_EQ(sends.size(), 11u);
  for (std::size_t i = 0; i < sends.size(); ++i) EXPECT_EQ(sends[i], 500 * static_cast<int64_t>(i + 1));
  // The first job is given up at 6000 ms; the next one goes out at the next tick.
  ASSERT_EQ(queue.JobCount(), 1);
  EXPECT_EQ(queue.GetItem(0)->expect, "P2");
  EXPECT_EQ(queue.Pace(6100), std::optional<std::string>("#1;"));
}

TEST(AutoSetSvanTest, MatchRemovesIdenticalJobsAndMakesTheNextDue) {
  TAutoSetSVAN queue;
  queue.Add({"#1;", "X1", "#1,X1;", 0, 500, 6000});
  queue.Add({"#1;", "X1", "#1,X1;", 0, 500, 6000});
  queue.Add({"#1;", "V1,P2", "#1,V1,P2;", 5000, 500, 5000});
  // A reply that misses the expectation keeps the jobs queued and hands back the text to send
  // again.
  const auto missed = queue.Match("#1,X2,V1;", 1000);
  ASSERT_TRUE(missed);
  EXPECT_FALSE(missed->met);
  EXPECT_EQ(missed->resend, "#1,X1;");
  EXPECT_EQ(queue.JobCount(), 3);

  // One matching reply removes both identical X1 jobs, so the same answer is not awaited twice.
  const auto met = queue.Match("#1,X1,V1;", 1200);
  ASSERT_TRUE(met && met->met);
  ASSERT_EQ(queue.JobCount(), 1);
  // The next job was due at 5000. Moving that to 1200 - 500 = 700 means its 500 ms delay has
  // already elapsed at 1200, so Pace sends it at once.
  EXPECT_EQ(queue.GetItem(0)->due, 1200 - 500);
  EXPECT_TRUE(queue.Pace(1200));
  // "V1,P2" is met by "V1" alone.
  const auto last = queue.Match("#1,V1,X1;", 1300);
  EXPECT_TRUE(last && last->met);
  EXPECT_EQ(queue.JobCount(), 0);
}

TEST(AutoSetSvanTest, NotificationsAndIndexRules) {
  TAutoSetSVAN queue;
  int nonEmpty = 0;
  int empty = 0;
  queue.OnBecameNonEmpty = [&] { ++nonEmpty; };
  queue.OnBecameEmpty = [&] { ++empty; };
  // Clearing a queue that is already empty still raises the empty notification.
  queue.Clear();
  EXPECT_EQ(empty, 1);
  EXPECT_FALSE(queue.GetItem(0));
  // Insert clamps its index: -5 puts the job in front and 99 appends it. Only the first insertion
  // reports that the queue became non-empty.
  queue.Insert(-5, {"a", "", "", 0, 0, 0});
  queue.Insert(99, {"c", "", "", 0, 0, 0});
  queue.Insert(1, {"b", "", "", 0, 0, 0});
  EXPECT_EQ(nonEmpty, 1);
  // Reads clamp too, so -1 gives the first job and 7 the last, whereas SetItem and Delete ignore
  // index 3 when there are three jobs.
  EXPECT_EQ(queue.GetItem(-1)->request, "a");
  EXPECT_EQ(queue.GetItem(1)->request, "b");
  EXPECT_EQ(queue.GetItem(7)->request, "c");
  queue.SetItem(3, {"x", "", "", 0, 0, 0});
  queue.SetItem(2, {"d", "", "", 0, 0, 0});
  EXPECT_EQ(queue.GetItem(2)->request, "d");
  queue.Delete(3);
  EXPECT_EQ(queue.JobCount(), 3);
  queue.Delete(0);
  queue.Delete(0);
  EXPECT_EQ(empty, 1);
  queue.Delete(0);
  EXPECT_EQ(empty, 2);
}

}  // namespace
}  // namespace phonix
