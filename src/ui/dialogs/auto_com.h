#pragma once
// TFormAutoCOM, the port search window "Znajdź port": a dot runs along the
// cable of its picture while every port is tried; "Zatrzymaj" ends the search.

#include <QDialog>
#include <QPoint>

#include "devices/wait/port_search.h"

class QLabel;
class QPushButton;

namespace phonix::ui {

// The dot of the picture at one timer tick (0 = the first tick after showing).
struct TPingDot {
  bool visible = false;
  bool blue = false;  // outwards blue, back red
  QPoint at;          // top-left of the 6 x 6 dot
};

// Two idle ticks, then steps k = 0 .. 2n+1 over and over: n = 8 positions
// towards the multiplexer, 7 towards a meter, out and back.
TPingDot PingDot(int tick, bool mplx);

class TFormAutoCOM : public QDialog, public TPortSearchView {
  Q_OBJECT

 public:
  // anchor: the pressed button the window stands above; kind: TSearchKind.
  TFormAutoCOM(QWidget* anchor, int kind);

  void ShowSearching(const QString& text, TPortSearch& search) override;
  void Animate() override;
  void HideSearching() override;

 protected:
  void reject() override;  // Escape and the window's close box stop as "Zatrzymaj"

 private:
  void Stop();
  void DrawPicture();

  QWidget* anchor_;
  const bool mplx_;
  int tick_ = 0;
  TPortSearch* search_ = nullptr;
  QLabel* picture_;
  QLabel* text_;
  QPushButton* stop_;
};

}  // namespace phonix::ui
