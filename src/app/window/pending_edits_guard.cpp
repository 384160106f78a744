/*
 * Decides when leaving a page must ask about unapplied edits, and which pages lose them. Confirm
 * keeps one answer together with its context, while PendingEditPages keeps no state and learns
 * about edits through a callback.
 */
#include "app/window/pending_edits_guard.h"

#include "app/window/category_tree.h"
#include "core/element_kind.h"
#include "core/tdata.h"

namespace phonix {

bool TPendingEditsGuard::Confirm(const std::optional<TEditContext>& context, bool pending,
                                 bool batchPastFirst, const std::function<bool()>& ask) {
  if (!context) {
    remembered_.reset();
    return true;
  }
  if (!pending) return true;
  // A remembered "no" is reused only past a batch's first file; otherwise the same context asks
  // again.
  if (remembered_ && remembered_->context == *context && (remembered_->answer || batchPastFirst))
    return remembered_->answer;
  const bool answer = ask();
  remembered_ = TRemembered{*context, answer};
  return answer;
}

std::vector<int> PendingEditPages(int category, const TData* current,
                                  const std::function<bool(int category)>& pending) {
  const bool rootPattern = current && current->Kind() == kindObject && current->Reference();
  const bool asks =
      (category == catObject && rootPattern) || CategoryGroup(category) == catConditions;
  // The page being left must itself have edits; edits waiting on other pages alone ask nothing.
  if (!asks || !pending(category)) return {};
  std::vector<int> pages;
  for (int page : {catObject, catMeasSet, catEnvir, catSphere})
    if (pending(page)) pages.push_back(page);
  return pages;
}

}  // namespace phonix
