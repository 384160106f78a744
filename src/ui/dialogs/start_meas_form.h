#pragma once
// TFormStartMeas, "Uruchom POMIAR": the start dialog's window over
// TStartDialogModel. The model decides the choices, the preselection and
// what each choice sets; the form shows them and hands the clicks back.

#include <QDialog>
#include <array>

#include "measure/start_dialog.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;

namespace phonix::ui {

class TIntEdit2;

class TFormStartMeas : public QDialog {
  Q_OBJECT

 public:
  TFormStartMeas(TStartDialogModel& model, QWidget* owner = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Choose(int index);
  // Shows what the model holds now.
  void ShowModel();

  TStartDialogModel& model_;
  QLabel* ImageIcon = nullptr;
  QLabel* LabelQuestion = nullptr;
  std::array<QRadioButton*, TStartDialogModel::kChoiceCount> choices_{};  // RB1..RB3
  QGridLayout* choiceGrid_ = nullptr;
  TIntEdit2* IntEditChannel = nullptr;
  QCheckBox* ChBAutoRepeat = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnCancel = nullptr;
};

// The start dialog as the sequencer asks it: one modal form per start,
// owned by the given window.
class TStartMeasDialog : public TStartDialogView {
 public:
  explicit TStartMeasDialog(QWidget* owner) : owner_(owner) {}
  bool Execute(TStartDialogModel& model) override;

 private:
  QWidget* owner_;
};

}  // namespace phonix::ui
