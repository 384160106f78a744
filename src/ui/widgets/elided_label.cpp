/*
 * Draws a label's text cut to the room it has and keeps the tool tip in step. Painting and the
 * tool tip both use ShownText, so they agree on whether the text is cut.
 */
#include "ui/widgets/elided_label.h"

#include <algorithm>
#include <QPainter>
#include <QStyle>

namespace phonix::ui {

QString TElidedLabel::ShownText() const {
  // A contents width of 100 with margin 2 and indent 5 leaves 86.
  const int room = contentsRect().width() - 2 * margin() - 2 * indent();
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(room, 0));
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                        ShownText(), foregroundRole());
}

void TElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  FollowWidth();
}

void TElidedLabel::SetWholeText(const QString& text) {
  setText(text);
  // Without this the tool tip would keep the old text until the next resize.
  FollowWidth();
}

// The tool tip carries the whole text only while the field cuts it.
void TElidedLabel::FollowWidth() {
  const QString whole = text().trimmed();
  setToolTip(ShownText() == text() ? QString() : whole);
}

}  // namespace phonix::ui
