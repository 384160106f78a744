#pragma once
// TMemoEdit, a multi-line text field: Tab types a tab as the texts need, and
// Ctrl+Tab (Ctrl+Shift+Tab) moves on to the next (previous) control, as text
// fields do on the desktop, so the keyboard is never caught in a memo.

#include <QPlainTextEdit>

namespace phonix::ui {

class TMemoEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace phonix::ui
