#include "app/window/pending_edits_guard.h"

namespace phonix {

bool TPendingEditsGuard::Confirm(const std::optional<TEditContext>& context, bool pending,
                                 bool batchPastFirst, const std::function<bool()>& ask) {
  if (!context) {
    remembered_.reset();
    return true;
  }
  if (!pending) return true;
  if (remembered_ && remembered_->context == *context && (remembered_->answer || batchPastFirst))
    return remembered_->answer;
  const bool answer = ask();
  remembered_ = TRemembered{*context, answer};
  return answer;
}

}  // namespace phonix
