#pragma once
// The start dialog answered from options instead of a window, for runs
// without a screen: the choice a user would click, given in advance.

#include <string>

#include "measure/start_dialog.h"

namespace phonix {

enum class TStartPositions {
  All,   // start the element (all positions)
  One,   // repeat one position
  From,  // repeat from a position on
};

struct TStartOptions {
  TStartPositions Positions = TStartPositions::All;
  int Position = 0;  // 0-based, for One and From
};

class TOptionStartDialog : public TStartDialogView {
 public:
  explicit TOptionStartDialog(TStartOptions options) : options_(options) {}

  // Picks the choice of the options; false (as Cancel) when the dialog does
  // not offer it. Offered() then tells what was offered.
  bool Execute(TStartDialogModel& model) override;

  // The visible choices of the last dialog, one per line.
  const std::string& Offered() const { return offered_; }

 private:
  TStartOptions options_;
  std::string offered_;
};

}  // namespace phonix
