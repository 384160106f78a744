#pragma once
// Buttons that report when the mouse enters and leaves them (hover effects
// and status hints). A picture button is named by its hint for screen readers.

#include <QPushButton>
#include <QToolButton>

namespace phonix::ui {

// Names a button without a caption after its hint.
void NameAfterHint(QAbstractButton* button);

class TSpecSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TSpecSpeedButton(QWidget* parent = nullptr);

 signals:
  void OnMouseEnter();
  void OnMouseLeave();

 protected:
  bool event(QEvent* event) override;
};

class TSpecBitBtn : public QPushButton {
  Q_OBJECT

 public:
  explicit TSpecBitBtn(const QString& caption = QString(), QWidget* parent = nullptr);

 signals:
  void OnMouseEnter();
  void OnMouseLeave();

 protected:
  bool event(QEvent* event) override;
};

}  // namespace phonix::ui
