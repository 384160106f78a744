/*
 * Holds the set-up jobs and works on the first of them. Pace sends its request at intervals and
 * Match tests replies against it; both remove a finished job through Delete and then make the next
 * one due. The two callbacks report the queue filling and emptying.
 */
#include "devices/svan/auto_set_svan.h"

#include <algorithm>

namespace phonix {

// With "X1,R2,M3" the loop tests X1 and R2 and stops after the last comma. Empty items are
// skipped.
bool SvanExpectMet(std::string_view reply, std::string_view expect) {
  const std::size_t last = expect.rfind(',');
  if (last == std::string_view::npos) return reply.find(expect) != std::string_view::npos;
  std::size_t start = 0;
  while (start <= last) {
    const std::size_t end = expect.find(',', start);
    const std::string_view item = expect.substr(start, end - start);
    if (!item.empty() && reply.find(item) == std::string_view::npos) return false;
    start = end + 1;
  }
  return true;
}

void TAutoSetSVAN::Insert(int index, const TAutoSetSVANItem& item) {
  index = std::clamp(index, 0, JobCount());
  items_.insert(items_.begin() + index, item);
  if (items_.size() == 1 && OnBecameNonEmpty) OnBecameNonEmpty();
}

void TAutoSetSVAN::Delete(int index) {
  if (index < 0 || index >= JobCount()) return;
  items_.erase(items_.begin() + index);
  if (items_.empty() && OnBecameEmpty) OnBecameEmpty();
}

void TAutoSetSVAN::Clear() {
  items_.clear();
  if (OnBecameEmpty) OnBecameEmpty();
}

std::optional<TAutoSetSVANItem> TAutoSetSVAN::GetItem(int index) const {
  if (items_.empty()) return std::nullopt;
  return items_[static_cast<std::size_t>(std::clamp(index, 0, JobCount() - 1))];
}

void TAutoSetSVAN::SetItem(int index, const TAutoSetSVANItem& item) {
  if (index >= 0 && index < JobCount()) items_[static_cast<std::size_t>(index)] = item;
}

// Moves due back by one delay, so the next Pace at this tick finds the wait already over.
void TAutoSetSVAN::MakeFirstDue(int64_t now) {
  if (!items_.empty()) items_.front().due = now - items_.front().delay;
}

// The elapsed time is charged to timeOut at each send. With delay 500, timeOut 2000 and steady
// ticks of 500, three sends leave 1500, 1000 and 500; the fourth tick finds 500 not below 500 and
// drops the job.
std::optional<std::string> TAutoSetSVAN::Pace(int64_t now) {
  if (items_.empty()) return std::nullopt;
  TAutoSetSVANItem& first = items_.front();
  const int64_t elapsed = now - first.due;
  if (elapsed < first.delay) return std::nullopt;
  if (elapsed < first.timeOut) {
    first.timeOut -= static_cast<int32_t>(elapsed);
    first.due = now;
    return first.request;
  }
  Delete(0);
  MakeFirstDue(now);
  return std::nullopt;
}

std::optional<TAutoSetSVAN::TMatch> TAutoSetSVAN::Match(std::string_view reply, int64_t now) {
  if (items_.empty()) return std::nullopt;
  const TAutoSetSVANItem first = items_.front();
  if (!SvanExpectMet(reply, first.expect)) return TMatch{false, first.resend};
  const auto same = [&](const TAutoSetSVANItem& item) {
    return item.request == first.request && item.expect == first.expect;
  };
  // Later duplicates go first, so that Delete sees the final count and reports an emptied queue.
  items_.erase(std::remove_if(items_.begin() + 1, items_.end(), same), items_.end());
  Delete(0);
  MakeFirstDue(now);
  return TMatch{true, {}};
}

}  // namespace phonix
