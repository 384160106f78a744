#pragma once
// The SVAN set-up queue. A SVAN meter takes a setting without confirming it,
// so each job asks for the settings ("#1;") until the reply contains the
// expected text, resending the setting meanwhile, paced and with a time-out.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phonix {

struct TAutoSetSVANItem {
  std::string request;  // sent for the job
  std::string expect;   // the reply must contain it; with commas a list (see SvanExpectMet)
  std::string resend;   // sent when a reply does not match; may be empty
  int64_t due = 0;      // ms tick from which the job may be sent
  int32_t delay = 0;    // least time between two sends of the job
  int32_t timeOut = 0;  // time left before the job is given up
};

// An expectation without a comma must occur in the reply; with commas every
// item except the last must occur (the one after the last comma is not tested).
bool SvanExpectMet(std::string_view reply, std::string_view expect);

class TAutoSetSVAN {
 public:
  std::function<void()> OnBecameNonEmpty;  // an insertion made the count 1
  std::function<void()> OnBecameEmpty;     // a removal left none, and every Clear

  // Index below 0 counts as 0, beyond the end as the end.
  void Insert(int index, const TAutoSetSVANItem& item);
  void Add(const TAutoSetSVANItem& item) { Insert(JobCount(), item); }
  // Ignored out of range.
  void Delete(int index);
  void Clear();
  int JobCount() const { return static_cast<int>(items_.size()); }
  // Index below 0 counts as 0, at or beyond the end as the last; nothing from an empty queue.
  std::optional<TAutoSetSVANItem> GetItem(int index) const;
  // Replaces an item when 0 <= index < JobCount.
  void SetItem(int index, const TAutoSetSVANItem& item);

  // One pacing tick: the first job's request when it is due. A job whose
  // time-out is used up is dropped and the next one made due at once.
  std::optional<std::string> Pace(int64_t now);

  struct TMatch {
    bool met = false;
    std::string resend;  // to send at once when not met
  };
  // Tests a reply against the first job. A match removes it and every later
  // identical job and makes the next one due at once. Nothing on an empty queue.
  std::optional<TMatch> Match(std::string_view reply, int64_t now);

 private:
  void MakeFirstDue(int64_t now);

  std::vector<TAutoSetSVANItem> items_;
};

}  // namespace phonix
