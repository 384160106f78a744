/*
 * Routes messages and questions to one installed TConfirmation, held in a global pointer that does
 * not own it. The helper forms build a request, pass it to Confirm and reduce the reply to a bool
 * or an answer code. With nothing installed the reply is Cancel, so the bool forms return false.
 */
#include "core/confirmation.h"

namespace phonix {

namespace {
TConfirmation* gConfirmation = nullptr;
}

// Handing back the previous pointer lets a caller restore it later, as TScopedConfirmation does.
TConfirmation* SetConfirmation(TConfirmation* confirmation) {
  TConfirmation* previous = gConfirmation;
  gConfirmation = confirmation;
  return previous;
}

TConfirmation* CurrentConfirmation() { return gConfirmation; }

TConfirmReply Confirm(const TConfirmRequest& request) {
  if (!gConfirmation) return TConfirmReply{ansCancel, request.checked};
  return gConfirmation->Ask(request);
}

bool ShowMessage(const std::string& text, const std::string& caption, int style) {
  return Confirm({text, caption, style, TButtons::Ok}).answer == ansYes;
}

bool AskYesNo(const std::string& text, const std::string& caption, int style,
              int defaultButton) {
  TConfirmRequest request{text, caption, style, TButtons::YesNo};
  // Brought into 0..1, the two buttons of this form: -3 selects Yes and 7 selects No.
  request.defaultButton = defaultButton < 0 ? 0 : (defaultButton > 1 ? 1 : defaultButton);
  return Confirm(request).answer == ansYes;
}

int AskYesNoCancel(const std::string& text, const std::string& caption, int style,
                   bool toAll) {
  return Confirm({text, caption, style, toAll ? TButtons::ToAll : TButtons::YesNoCancel})
      .answer;
}

int AskWithCheckBox(const std::string& text, const std::string& caption, int style,
                    TButtons buttons, const std::string& checkBoxText, bool& checked) {
  TConfirmRequest request{text, caption, style, buttons};
  request.checkBoxText = checkBoxText;
  // The caller's value is the opening state, and it also stays in place after Skip or Cancel.
  request.checked = checked;
  const TConfirmReply reply = Confirm(request);
  switch (reply.answer) {
    case ansYes:
    case ansNo:
    case ansYesAll:
    case ansNoAll:
      checked = reply.checked;
      break;
    default:
      break;
  }
  return reply.answer;
}

}  // namespace phonix
