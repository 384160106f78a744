#pragma once
// A confirmation that answers from a queue and records every question.
// An unexpected question (empty queue) fails the running test and answers Cancel.

#include <deque>
#include <string>
#include <vector>

#include "core/confirmation.h"

namespace phonix::test {

class TScriptedConfirmation : public TConfirmation {
 public:
  TScriptedConfirmation();
  ~TScriptedConfirmation() override;

  // Queues the next answer (and the check state handed back with it).
  TScriptedConfirmation& Then(int answer, bool checked = false);

  TConfirmReply Ask(const TConfirmRequest& request) override;

  const std::vector<TConfirmRequest>& Asked() const { return asked_; }
  const TConfirmRequest& Last() const { return asked_.back(); }
  std::size_t Pending() const { return answers_.size(); }
  void Clear() { asked_.clear(); }

 private:
  std::deque<TConfirmReply> answers_;
  std::vector<TConfirmRequest> asked_;
  TConfirmation* previous_;
};

}  // namespace phonix::test
