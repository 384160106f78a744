#pragma once
// TFormChoiceCorr, the library dialog over TChoiceCorr, and TFormCorrEdit,
// the table editor over TCorrEdit.

#include <QDialog>
#include <string>
#include <vector>

#include "app/pages/choice_corr.h"
#include "app/pages/corr_edit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace phonix::ui {

class TFormChoiceCorr : public QDialog {
  Q_OBJECT
 public:
  TFormChoiceCorr(TChoiceCorrHost& host, int mode, const TData* current, QWidget* parent);

  TChoiceCorr& Choice() { return choice_; }
  // Before ChooseEntry; the "Tylko do odczytu" box is shown only in mode 2.
  void ShowReadOnlyBox(bool shown) { readOnlyShown_ = shown; }
  bool ReadOnlyChecked() const;
  // Shown modally; true on OK.
  bool ChooseEntry();
  // Reads the list and shows it (ChooseEntry does it itself).
  void Reload();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  void Build();

  TChoiceCorr choice_;
  bool readOnlyShown_ = true;
  std::vector<std::string> shownEntries_;  // the list as drawn, rebuilt only when it changes
  bool showing_ = false;
  QLabel* LabelList = nullptr;
  QListWidget* ListCorr = nullptr;
  QLabel* LabelEmpty = nullptr;
  QLabel* LabelName = nullptr;
  QLineEdit* EName = nullptr;
  QCheckBox* ChBReadOnly = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnNew = nullptr;
  QPushButton* BtnEdit = nullptr;
  QPushButton* BtnDelete = nullptr;
  QPushButton* BtnClear = nullptr;
  QPushButton* BtnClose = nullptr;
};

class TFormCorrEdit : public QDialog {
  Q_OBJECT
 public:
  TFormCorrEdit(TCorrEdit& edit, QWidget* parent);

 public slots:
  // "Zamknij", Esc and the window closing ask before edits are lost.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  void OpenEditor(int row);
  // Commits the open editor (a refused value changes nothing) and closes it.
  void CommitEditor();
  void CloseEditor();

  TCorrEdit& edit_;
  QTableWidget* SGCorr = nullptr;
  QLineEdit* editor_ = nullptr;
  int editorRow_ = -1;
  QPushButton* BtnClear = nullptr;
  QPushButton* BtnRestore = nullptr;
  QPushButton* BtnSave = nullptr;
};

}  // namespace phonix::ui
