#include "ui/dialogs/confirm_layout.h"

#include <algorithm>

namespace phonix::ui {

TConfirmLayout LayOutConfirm(TButtons buttons, const TConfirmMetrics& m) {
  TConfirmLayout l;
  const int margin = m.icon.left();
  const int labelTop = m.labelPos.y();
  const bool okOnly = buttons == TButtons::Ok;
  const bool toAll = buttons == TButtons::ToAll;
  const bool twoButtons = buttons == TButtons::YesNo;
  l.noVisible = !okOnly;
  l.cancelVisible = buttons == TButtons::YesNoCancel || toAll;
  l.skipVisible = toAll;
  l.toAllVisible = toAll;

  l.icon = m.icon;
  l.label = QRect(m.labelPos, m.label);
  // A line wider than the screen wraps, so the dialog stays on the screen.
  const int maxLabelWidth = m.maxClientWidth - m.labelPos.x() - margin;
  if (m.maxClientWidth > 0 && m.label.width() > maxLabelWidth)
    l.label.setSize(QSize(maxLabelWidth, m.labelHeightForWidth(maxLabelWidth)));
  const int gap = margin;
  const int col0 = margin;
  const int col1 = col0 + m.button.width() + gap;
  const int col2 = col1 + m.button.width() + gap;

  // Which button ends the first row; the Cancel of the three-button question
  // stands where Skip would.
  const int rowEnd = (okOnly ? col0 : twoButtons ? col1 : col2) + m.button.width();
  const int labelEnd = l.label.right() + 1;
  int offset = 0;
  if (labelEnd < rowEnd) {
    l.client.setWidth(rowEnd + margin);
  } else {
    l.client.setWidth(labelEnd + margin);
    // The width the text adds: half of it to the left of a two-button row
    // (centred), a third of it for three buttons.
    const int extra = l.client.width() - (rowEnd + margin);
    offset = twoButtons ? extra / 2 : extra / 3;
  }

  // A text lower than the icon is centred on it.
  if (l.label.height() < m.icon.height())
    l.label.moveTop(m.icon.top() + (m.icon.height() - l.label.height()) / 2);
  const int row1 =
      std::max(l.label.bottom() + 1 + labelTop * 3 / 2, 2 * m.icon.top() + m.icon.height());
  const int row2 = row1 + m.button.height() + margin / 2;

  l.yes = QRect(QPoint(col0 + offset, row1), m.button);
  l.no = QRect(QPoint(col1 + offset, row1), m.button);
  l.skip = QRect(QPoint(col2 + offset, row1), m.button);
  l.yesAll = QRect(QPoint(col0 + offset, row2), m.button);
  l.noAll = QRect(QPoint(col1 + offset, row2), m.button);
  l.cancel = toAll ? QRect(QPoint(col2 + offset, row2), m.button) : l.skip;
  if (okOnly) l.yes.moveLeft((l.client.width() - m.button.width()) / 2);

  int bottom = (toAll ? row2 : row1) + m.button.height();
  if (!m.checkBox.isEmpty()) {
    // Below the last button row, so that it never covers the "to all" row.
    l.checkBox = QRect(QPoint(margin, bottom + labelTop / 2), m.checkBox);
    l.client.setWidth(std::max(l.client.width(), 2 * margin + m.checkBox.width()));
    bottom = l.checkBox.bottom() + 1;
  }
  l.client.setHeight(bottom + labelTop / 2);
  return l;
}

}  // namespace phonix::ui
