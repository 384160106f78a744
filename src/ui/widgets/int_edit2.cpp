/*
 * Ties an integer model to the base class's edit and arrows. Setters, committed texts and steps go
 * to model_, and Refresh then shows the model's text and raises OnChange if the value changed.
 * Read-only state, length limit and width are kept in the widget itself.
 */
#include "ui/widgets/int_edit2.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace phonix::ui {

TIntEdit2::TIntEdit2(QWidget* parent, const QString& caption)
    : TArrowEdit({Qt::DownArrow, Qt::UpArrow, "Zmniejsz", "Zwiększ"},
                 caption.isEmpty() ? QString::fromUtf8("Wartość") : caption, parent) {
  SetUpDownKeys(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  Edit()->setAlignment(Qt::AlignRight);
  Refresh(false);
  resize(sizeHint());
}

void TIntEdit2::Refresh(bool changed) {
  ShowText(QString::fromStdString(model_.Text()));
  // The signal comes after the text, so a slot finds the field up to date.
  if (changed) emit OnChange();
}

void TIntEdit2::SetValue(int value) {
  Refresh(model_.SetValue(value));
}
void TIntEdit2::SetMinVal(int value) {
  Refresh(model_.SetMinVal(value));
}
void TIntEdit2::SetMinShowVal(int value) {
  model_.SetMinShowVal(value);
  Refresh(false);
}
void TIntEdit2::SetMaxVal(int value) {
  Refresh(model_.SetMaxVal(value));
}
void TIntEdit2::SetValInterval(int value) {
  // The range is tested before the cast, as 65536 would become 0 in 16 bits. A value outside 1 to
  // 65535 does not reach the model and raises no OnChange.
  Refresh(value > 0 && value <= 0xFFFF && model_.SetValInterval(static_cast<std::uint16_t>(value)));
}
void TIntEdit2::SetCheckRaster(bool on) {
  Refresh(model_.SetCheckRaster(on));
}

void TIntEdit2::SetMaxLength(int length) {
  maxLength_ = length;
  // Zero or less lifts the limit: 32767 is QLineEdit's default.
  Edit()->setMaxLength(length > 0 ? length : 32767);
}

void TIntEdit2::SetShowValue(bool on) {
  model_.SetShowValue(on);
  // Either reason locks the edit. readOnly_ is left alone, so showing the value again brings back
  // the caller's choice.
  Edit()->setReadOnly(readOnly_ || !on);
  LessButton()->setEnabled(on);
  MoreButton()->setEnabled(on);
  Refresh(false);
}

void TIntEdit2::SetReadOnly(bool on) {
  readOnly_ = on;
  Edit()->setReadOnly(on || !model_.ShowValue());
}

void TIntEdit2::SetWidthDigitNumber(int digits) {
  widthDigitNumber_ = digits;
  UpdateWidth();
}

void TIntEdit2::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) UpdateWidth();
  TArrowEdit::changeEvent(event);
}

void TIntEdit2::UpdateWidth() {
  // Other counts are remembered but leave the width as it was.
  if (widthDigitNumber_ < 1 || widthDigitNumber_ > 10) return;
  // Room for that many "0" in the field's font and its frame, and both arrows.
  QStyleOptionFrame option;
  option.initFrom(Edit());
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, Edit());
  const int digits = Edit()->fontMetrics().horizontalAdvance(QString(widthDigitNumber_, '0'));
  const QSize field = style()->sizeFromContents(
      QStyle::CT_LineEdit, &option, QSize(digits + 6, Edit()->fontMetrics().height()), Edit());
  width_ = field.width() + LessButton()->width() + MoreButton()->width();
  // sizeHint returns width_, so a surrounding layout has to ask for it again.
  updateGeometry();
  resize(width_, height());
}

QSize TIntEdit2::sizeHint() const {
  return {width_, TArrowEdit::sizeHint().height()};
}

QString TIntEdit2::Filter(const QString& typed) const {
  return QString::fromStdString(FilterIntTyping(typed.toStdString()));
}

void TIntEdit2::CommitText(const QString& text) {
  Refresh(model_.Commit(text.toStdString()));
}

void TIntEdit2::StepBy(int direction) {
  // SetReadOnly does not disable the arrows, so clicks and the Up and Down keys are turned away
  // here.
  if (readOnly_ || !model_.ShowValue()) return;
  Refresh(model_.Step(direction));
}

}  // namespace phonix::ui
