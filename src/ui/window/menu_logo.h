#pragma once
// The maker's logo at the right end of the menu bar: a loudspeaker sending
// out three waves beside the maker's name, drawn here. Under the mouse it
// shows a hand and, as its hint, the maker's web address; a click on it
// opens that address in the system's browser.

#include <QUrl>
#include <QWidget>

namespace phonix::ui {

class TMenuLogo : public QWidget {
  Q_OBJECT
 public:
  TMenuLogo(const QUrl& address, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QFont NameFont() const;

  QUrl address_;
  bool pressed_ = false;
};

}  // namespace phonix::ui
