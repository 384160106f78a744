#pragma once
// An edit box between two arrow buttons, as the integer field and the band
// selector share it: the arrows repeat while held (400 ms, then every 100 ms);
// Enter, Escape and leaving the field commit the text, Escape after restoring
// the last committed one.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace phonix::ui {

class TArrowEdit : public QWidget {
  Q_OBJECT

 public:
  QLineEdit* Edit() const { return edit_; }
  // The name screen readers give the field; the arrows are named after it.
  void SetAccessibleCaption(const QString& caption);

 protected:
  struct TArrows {
    Qt::ArrowType less, more;
    const char* lessName;
    const char* moreName;
  };
  TArrowEdit(const TArrows& arrows, const QString& caption, QWidget* parent);

  // What typing keeps of the text.
  virtual QString Filter(const QString& typed) const = 0;
  // Commits a text that differs from the shown one.
  virtual void CommitText(const QString& text) = 0;
  virtual void StepBy(int direction) = 0;
  virtual void Typed(const QString&) {}
  virtual void EnterPressed() {}
  // The Up and Down keys commit and then step.
  void SetUpDownKeys(bool on) { upDownKeys_ = on; }

  // Shows a committed text.
  void ShowText(const QString& text);
  QToolButton* LessButton() const { return less_; }
  QToolButton* MoreButton() const { return more_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Commit();
  void OnTextEdited(const QString& text);

  TArrows arrows_;
  QLineEdit* edit_;
  QToolButton* less_;
  QToolButton* more_;
  QString shown_;
  bool upDownKeys_ = false;
};

}  // namespace phonix::ui
