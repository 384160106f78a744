/*
 * Takes the place of the program's confirmation while it lives and hands back replies in the order
 * they were queued.
 */
#include "scripted_confirmation.h"

#include <gtest/gtest.h>

namespace phonix::test {

TScriptedConfirmation::TScriptedConfirmation() : previous_(SetConfirmation(this)) {}

TScriptedConfirmation::~TScriptedConfirmation() {
  SetConfirmation(previous_);
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answer(s) never asked for";
}

TScriptedConfirmation& TScriptedConfirmation::Then(int answer, bool checked) {
  answers_.push_back({answer, checked});
  return *this;
}

TConfirmReply TScriptedConfirmation::Ask(const TConfirmRequest& request) {
  asked_.push_back(request);
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected question [" << request.caption << "]: " << request.text;
    // The failure does not end the test, so the caller still gets a reply, with the check state it
    // asked with.
    return {ansCancel, request.checked};
  }
  TConfirmReply reply = answers_.front();
  answers_.pop_front();
  return reply;
}

}  // namespace phonix::test
