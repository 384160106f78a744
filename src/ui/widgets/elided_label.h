#pragma once
// A one-line status field: a text longer than the field ends in "…" and is
// shown whole in the field's tool tip. text() stays the whole text, so a
// screen reader and a test read all of it.

#include <QLabel>

namespace phonix::ui {

class TElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;

  void SetWholeText(const QString& text);
  // The text as it is drawn: whole when it fits, elided at the right otherwise.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FollowWidth();
};

}  // namespace phonix::ui
