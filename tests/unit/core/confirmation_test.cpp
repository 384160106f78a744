/*
 * Runs the message and question functions against a scripted implementation that hands out queued
 * answers, then checks the returned results and the captions and buttons that reached it.
 */
#include "core/confirmation.h"

#include <gtest/gtest.h>

#include "scripted_confirmation.h"

namespace phonix {
namespace {

TEST(Confirmation, FormsMapAnswersToResults) {
  test::TScriptedConfirmation script;
  script.Then(ansYes).Then(ansNo).Then(ansCancel).Then(ansYesAll);
  EXPECT_TRUE(ShowMessage("a", "Phonix Station"));
  EXPECT_FALSE(AskYesNo("b", "UWAGA!"));
  EXPECT_EQ(AskYesNoCancel("c", "UWAGA"), ansCancel);
  EXPECT_EQ(AskYesNoCancel("d", "UWAGA", styleQuestion, true), ansYesAll);
  ASSERT_EQ(script.Asked().size(), 4u);
  EXPECT_EQ(script.Asked()[0].buttons, TButtons::Ok);
  EXPECT_EQ(script.Asked()[1].caption, "UWAGA!");
  EXPECT_EQ(script.Asked()[3].buttons, TButtons::ToAll);
}

TEST(Confirmation, CheckStateComesBackOnlyForDecisiveAnswers) {
  struct Case {
    int answer;
    bool expected;
  } cases[] = {{ansYes, true}, {ansNo, true}, {ansYesAll, true}, {ansNoAll, true},
               {ansSkip, false}, {ansCancel, false}};
  // The script ticks the box every time and checked starts as false, so true can only come from
  // the answer. Skip and Cancel discard the tick.
  for (const Case& c : cases) {
    test::TScriptedConfirmation script;
    script.Then(c.answer, true);
    bool checked = false;
    EXPECT_EQ(AskWithCheckBox("t", "c", styleQuestion, TButtons::ToAll, "Spróbuj ponownie", checked),
              c.answer);
    EXPECT_EQ(checked, c.expected) << "answer " << c.answer;
  }
}

TEST(Confirmation, WithoutImplementationEveryQuestionIsCancelled) {
  // The null implementation holds for this scope; even a plain message then returns false.
  TScopedConfirmation none(nullptr);
  EXPECT_FALSE(ShowMessage("x", "y"));
  EXPECT_EQ(AskYesNoCancel("x", "y"), ansCancel);
}

}  // namespace
}  // namespace phonix
