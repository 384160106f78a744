#pragma once
// Which element a measurement start measures: the obvious choice without a
// dialog (at most a yes/no question), else the start dialog; then the
// questions about data that would be lost or continued.

#include "measure/start_dialog.h"
#include "measure/start_request.h"

namespace phonix {

class TData;
class TWorkspace;

class TStartChoice {
 public:
  TStartChoice(TWorkspace& workspace, TStartDialogView& dialog)
      : workspace_(workspace), dialog_(dialog) {}

  // The request for the selected element; not accepted when nothing starts.
  // An element other than the selected one becomes the current element.
  TStartRequest RequestStart(TData* selected);

 private:
  // The choice without a dialog; false when the dialog must decide. A choice
  // may still start nothing (request not accepted).
  bool DirectChoice(TData* selected, TStartRequest& request);
  bool ObjectChoice(TData* object, TStartRequest& request);
  bool ConfirmData(const TData& element);

  TWorkspace& workspace_;
  TStartDialogView& dialog_;
};

}  // namespace phonix
