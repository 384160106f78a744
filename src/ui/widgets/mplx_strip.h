#pragma once
// The multiplexer channel strip on the screen: one TOneMplxWidget per
// channel of a TMplx, each painting its channel's LED, number, LED toggle and
// use check, and passing clicks and the Space key of its two focus buttons to
// the channel. A channel repaints only itself when its model changes.

#include <QWidget>
#include <vector>

class QPushButton;
class QToolButton;

namespace phonix {
class TMplx;
class TOneMplx;
}  // namespace phonix

namespace phonix::ui {

// Our own drawings under the resource names the strip uses: "MPLXLEDGREENON",
// ..., "MPLXLEDDISABLED", "MPLXCHECKFACES", "MPLXFOCUSFRAMEBTN", "MPLXFOCUSFRAMECHECK".
QPixmap MplxPicture(const QString& name);

class TOneMplxWidget : public QWidget {
  Q_OBJECT
 public:
  TOneMplxWidget(TOneMplx& channel, QWidget* parent);

  TOneMplx& Channel() const { return channel_; }
  QPushButton* LEDFocus() const { return ledFocus_; }
  QPushButton* UseFocus() const { return useFocus_; }
  QToolButton* LEDToggle() const { return toggle_; }
  QRect UseCheckRect() const;
  // Follows the model: texts, hints, sizes and the states of the buttons.
  void Sync();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TOneMplx& channel_;
  QPushButton* ledFocus_;
  QPushButton* useFocus_;
  QToolButton* toggle_;
};

class TMplxWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TMplxWidget(TMplx& strip, QWidget* parent = nullptr);

  TOneMplxWidget* ChannelWidget(int i) const;
  // Takes the widgets' hooks off the model; the owner calls it while the
  // model still lives (the window's models go before its widgets do).
  void Detach();

 private:
  void Rebuild();

  TMplx& strip_;
  std::vector<TOneMplxWidget*> channels_;
};

}  // namespace phonix::ui
