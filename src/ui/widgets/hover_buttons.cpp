/*
 * Turns enter, leave and tool tip events of two button kinds into signals and accessible names.
 * The overrides only listen: every event still goes on to the Qt base class.
 */
#include "ui/widgets/hover_buttons.h"

#include <QEvent>

namespace phonix::ui {

void NameAfterHint(QAbstractButton* button) {
  if (button->text().isEmpty()) button->setAccessibleName(button->toolTip());
}

TSpecSpeedButton::TSpecSpeedButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
}

bool TSpecSpeedButton::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter: emit OnMouseEnter(); break;
    case QEvent::Leave: emit OnMouseLeave(); break;
    // Qt sends this event when the tool tip is set, so the name follows later changes of the hint.
    case QEvent::ToolTipChange: NameAfterHint(this); break;
    default: break;
  }
  return QToolButton::event(event);
}

TSpecBitBtn::TSpecBitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

bool TSpecBitBtn::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter: emit OnMouseEnter(); break;
    case QEvent::Leave: emit OnMouseLeave(); break;
    case QEvent::ToolTipChange: NameAfterHint(this); break;
    default: break;
  }
  return QPushButton::event(event);
}

}  // namespace phonix::ui
