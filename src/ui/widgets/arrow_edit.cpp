/*
 * Handles typing, committing and stepping for the fields derived from this base. Typed text passes
 * through Filter at once, but reaches CommitText only on Enter, loss of focus, an arrow click or
 * an enabled Up or Down key. shown_ holds the last text given to ShowText, and comparing the edit
 * with it tells whether anything waits to be committed.
 */
#include "ui/widgets/arrow_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace phonix::ui {

namespace {

QToolButton* MakeArrow(Qt::ArrowType type, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(type);
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(400);
  button->setAutoRepeatInterval(100);
  // The arrows never take the focus, so clicking one causes no FocusOut in the edit; the click
  // handlers therefore commit for themselves.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

TArrowEdit::TArrowEdit(const TArrows& arrows, const QString& caption, QWidget* parent)
    : QWidget(parent), arrows_(arrows) {
  edit_ = new QLineEdit(this);
  less_ = MakeArrow(arrows.less, this);
  more_ = MakeArrow(arrows.more, this);
  SetAccessibleCaption(caption);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(less_);
  layout->addWidget(edit_, 1);
  layout->addWidget(more_);
  // A hint height of 24 gives arrows of 18 x 24; the integer division rounds down.
  const int h = edit_->sizeHint().height();
  less_->setFixedSize(h * 3 / 4, h);
  more_->setFixedSize(h * 3 / 4, h);
  setFocusProxy(edit_);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textEdited, this, &TArrowEdit::OnTextEdited);
  // A text typed but not yet committed counts before the step.
  connect(less_, &QToolButton::clicked, this, [this] {
    Commit();
    StepBy(-1);
  });
  connect(more_, &QToolButton::clicked, this, [this] {
    Commit();
    StepBy(1);
  });
}

void TArrowEdit::SetAccessibleCaption(const QString& caption) {
  setAccessibleName(caption);
  edit_->setAccessibleName(caption);
  // A page holds several of these fields: each arrow says whose it is.
  QString field = caption;
  // "Pasmo:" with the arrow name "Zmniejsz" is read as "Zmniejsz (Pasmo)".
  if (field.endsWith(':')) field.chop(1);
  less_->setAccessibleName(QString::fromUtf8(arrows_.lessName) + " (" + field + ")");
  more_->setAccessibleName(QString::fromUtf8(arrows_.moreName) + " (" + field + ")");
}

void TArrowEdit::ShowText(const QString& text) {
  shown_ = text;
  // setText does not raise textEdited, so a shown text does not run through OnTextEdited.
  edit_->setText(text);
}

void TArrowEdit::Commit() {
  if (edit_->text() != shown_) CommitText(edit_->text());
  // A text that did not parse goes back to the last committed one.
  if (edit_->text() != shown_) edit_->setText(shown_);
}

void TArrowEdit::OnTextEdited(const QString& text) {
  const QString kept = Filter(text);
  if (kept != text) {
    // Filtering only the part left of the caret counts what survives there: if letters are
    // dropped, "1a2" with the caret after "a" becomes "12" with the caret at 1. It is read before
    // setText, which moves the caret to the end.
    const int caret = Filter(text.left(edit_->cursorPosition())).size();
    edit_->setText(kept);
    edit_->setCursorPosition(caret);
  }
  Typed(kept);
}

bool TArrowEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut) {
    Commit();
  } else if (event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Commit();
        EnterPressed();
        edit_->selectAll();
        // Returning true keeps Enter from a surrounding dialog, whose default button would react
        // to it.
        return true;
      case Qt::Key_Escape:
        edit_->setText(shown_);
        Commit();
        edit_->selectAll();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
        // With these keys switched off, the event goes on to the edit.
        if (!upDownKeys_) break;
        Commit();
        StepBy(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up ? 1 : -1);
        edit_->selectAll();
        return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace phonix::ui
