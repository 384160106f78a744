#pragma once
// The program's one message and question box: OK, Yes/No, Yes/No/Cancel and
// the "to all" answers of a run over several files, with an optional check box.

#include <QDialog>

#include "core/confirmation.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace phonix::ui {

// One showing of the dialog; the answer is its result code (TAnswer).
class TConfirmDialog : public QDialog {
  Q_OBJECT

 public:
  TConfirmDialog(QWidget* owner, const TConfirmRequest& request);

  bool Checked() const;

 protected:
  void reject() override;

 private:
  QPushButton* AddButton(const char* caption, int answer);

  QLabel* ImageIcon;
  QLabel* LabelTxt;
  QCheckBox* CheckBox;
  QPushButton *BtnYes, *BtnNo, *BtnSkip, *BtnYesAll, *BtnNoAll, *BtnCancel;
};

// TConfirmation through the dialog above, owned by the given window.
class TConfirmForm : public TConfirmation {
 public:
  explicit TConfirmForm(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  TConfirmReply Ask(const TConfirmRequest& request) override;

 private:
  QWidget* owner_;
};

}  // namespace phonix::ui
