#pragma once
// The question asked before unapplied edits of the current page are dropped.

#include <string>

namespace phonix {

// closing: the program is about to end.
std::string PendingEditsQuestion(bool closing);

// Asks it; true (Yes) means: go on and drop the edits.
bool AskDiscardPendingEdits(bool closing);

}  // namespace phonix
