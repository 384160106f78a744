#pragma once
// The program's one channel for messages and questions. The logic asks through
// Confirm(); the window installs the real dialog, tests install a scripted one.

#include <memory>
#include <string>

namespace phonix {

// Answer codes of the confirmation dialog.
enum TAnswer : int {
  ansYes = 1,  // also OK in the OK-only form
  ansNo = 2,
  ansSkip = 3,
  ansYesAll = 4,
  ansNoAll = 5,
  ansCancel = 6,  // also Esc or the window closed without a button
};

// Icon and sound bits, as in the styles of a system message box.
enum TConfirmStyle : int {
  styleNone = 0x00,
  styleStop = 0x10,
  styleQuestion = 0x20,
  styleExclamation = 0x30,
  styleInformation = 0x40,
};

// Button sets of one showing.
enum class TButtons {
  Ok,           // message box
  YesNo,        // question
  YesNoCancel,  // multi-answer question
  ToAll,        // Yes, No, Skip / Yes to all, No to all, Cancel
};

struct TConfirmRequest {
  std::string text;  // lines joined by "\r\n"
  std::string caption;
  int style = styleExclamation;
  TButtons buttons = TButtons::Ok;
  int defaultButton = 0;     // YesNo only: 0 Yes, 1 No
  std::string checkBoxText;  // empty: no check box
  bool checked = false;      // state shown when the dialog opens
};

struct TConfirmReply {
  int answer = ansCancel;
  bool checked = false;  // meaningful only when a check box was shown
};

class TConfirmation {
 public:
  virtual ~TConfirmation() = default;
  virtual TConfirmReply Ask(const TConfirmRequest& request) = 0;
};

// Installs the implementation used by Confirm(); returns the previous one.
// The caller keeps ownership. nullptr makes every question answer Cancel.
TConfirmation* SetConfirmation(TConfirmation* confirmation);
TConfirmation* CurrentConfirmation();

// Asks through the installed implementation.
TConfirmReply Confirm(const TConfirmRequest& request);

// The common forms.
bool ShowMessage(const std::string& text, const std::string& caption,
                 int style = styleExclamation);
bool AskYesNo(const std::string& text, const std::string& caption,
              int style = styleQuestion, int defaultButton = 0);
int AskYesNoCancel(const std::string& text, const std::string& caption,
                   int style = styleQuestion, bool toAll = false);

// Question with a check box; the check state is handed back only for the
// answers Yes, No, Yes to all and No to all. Returns the answer code.
int AskWithCheckBox(const std::string& text, const std::string& caption, int style,
                    TButtons buttons, const std::string& checkBoxText, bool& checked);

// Keeps a confirmation installed for the life of a scope.
class TScopedConfirmation {
 public:
  explicit TScopedConfirmation(TConfirmation* confirmation)
      : previous_(SetConfirmation(confirmation)) {}
  ~TScopedConfirmation() { SetConfirmation(previous_); }
  TScopedConfirmation(const TScopedConfirmation&) = delete;
  TScopedConfirmation& operator=(const TScopedConfirmation&) = delete;

 private:
  TConfirmation* previous_;
};

}  // namespace phonix
