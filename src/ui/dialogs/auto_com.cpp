/*
 * Shows the progress of a port search and lets the user stop it. ShowSearching stores the search,
 * resets the tick count and places the window; Animate then advances the count by one and redraws;
 * HideSearching forgets the search and hides the window. The dot's place follows from the tick
 * count alone, through PingDot and DotAt, and DrawPicture paints it over a freshly drawn picture.
 * The window does not close itself: the button, Escape and the close box merely pass the stop
 * request to the search.
 */
#include "ui/dialogs/auto_com.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/dialogs/dialog_placement.h"

namespace phonix::ui {
namespace {

constexpr int kIdleTicks = 2;
constexpr int kDotSize = 6;
constexpr int kDotStep = 12;
constexpr int kFirstX = 17;
constexpr int kMeterLineY = 71;
constexpr int kMplxLineY = 52;
constexpr int kMplxTurnX = 83;
constexpr int kMplxUpY[] = {46, 34};
constexpr QSize kPictureSize(112, 90);

int Positions(bool mplx) {
  return mplx ? 8 : 7;
}

// Gives the top-left corner of the dot. Towards the meter the positions run from x = 17 to 17 + 12
// * 6 = 89. Towards the multiplexer, positions 0 to 5 are level, and 6 and 7 climb the cable at x
// = 83, y = 46 and 34.
QPoint DotAt(int position, bool mplx) {
  const int n = Positions(mplx);
  if (mplx && position >= n - 2) return {kMplxTurnX, kMplxUpY[position - (n - 2)]};
  return {kFirstX + kDotStep * position, mplx ? kMplxLineY : kMeterLineY};
}

// Our own drawing of "PHNXPINGCOM": the computer at the left and the cable to
// the instrument, a meter to the right or the multiplexer above.
QPixmap PingPicture(bool mplx) {
  QPixmap pixmap(kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a dot is added because DotAt gives corners: the cable must run through the dot's centre,
  // here y = 55 or 74.
  const int lineY = (mplx ? kMplxLineY : kMeterLineY) + kDotSize / 2;
  // The computer.
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(200, 205, 215));
  p.drawRect(1, lineY - 20, 13, 16);
  p.setBrush(QColor(40, 70, 120));
  p.drawRect(3, lineY - 18, 9, 9);
  p.setBrush(QColor(200, 205, 215));
  p.drawRect(0, lineY - 2, 15, 5);
  // The cable.
  p.setPen(QPen(QColor(150, 150, 150), 2));
  const int lastX = DotAt(Positions(mplx) - 1, mplx).x() + kDotSize / 2;
  if (mplx) {
    const int turnX = kMplxTurnX + kDotSize / 2;
    p.drawLine(15, lineY, turnX, lineY);
    p.drawLine(turnX, lineY, turnX, kMplxUpY[1]);
    // The multiplexer: a flat box with its channel sockets.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(180, 190, 200));
    p.drawRect(turnX - 22, 8, 44, 24);
    p.setBrush(QColor(60, 60, 60));
    for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(turnX - 16 + 8 * i, 16), 2, 2);
    p.setBrush(QColor(0, 160, 0));
    p.drawEllipse(QPointF(turnX + 14, 26), 2, 2);
  } else {
    p.drawLine(15, lineY, lastX + 8, lineY);
    // The meter: an upright body with its display and microphone.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(70, 75, 85));
    p.drawRoundedRect(QRectF(lastX + 8, lineY - 40, 14, 46), 3, 3);
    p.setBrush(QColor(190, 220, 190));
    p.drawRect(lastX + 10, lineY - 34, 10, 8);
    p.setBrush(QColor(160, 160, 160));
    p.drawEllipse(QPointF(lastX + 15, lineY - 46), 4, 4);
  }
  return pixmap;
}

}  // namespace

TPingDot PingDot(int tick, bool mplx) {
  TPingDot dot;
  if (tick < kIdleTicks) return dot;
  const int n = Positions(mplx);
  // One round has 2n + 2 steps. With n = 8, k = 0 to 7 goes out, 8 is blank, 9 to 16 returns from
  // position 7 to 0, and 17 is blank. Tick 11 gives k = 9, so a red dot at position 7.
  const int k = (tick - kIdleTicks) % (2 * n + 2);
  if (k == n || k == 2 * n + 1) return dot;
  const int position = k < n ? k : 2 * n - k;
  dot.visible = true;
  dot.blue = k < n;
  dot.at = DotAt(position, mplx);
  return dot;
}

TFormAutoCOM::TFormAutoCOM(QWidget* anchor, int kind)
    : QDialog(anchor ? anchor->window() : nullptr), anchor_(anchor), mplx_(kind == skMplx) {
  setObjectName("TFormAutoCOM");
  setWindowTitle("Znajdź port");
  setWindowModality(Qt::ApplicationModal);
  picture_ = new QLabel;
  picture_->setObjectName("PingPicture");
  picture_->setFixedSize(kPictureSize);
  text_ = new QLabel;
  text_->setObjectName("LabelSearch");
  stop_ = new QPushButton("Zatrzymaj");
  stop_->setObjectName("BtnStop");
  stop_->setAccessibleName("Zatrzymaj");
  connect(stop_, &QPushButton::clicked, this, &TFormAutoCOM::Stop);
  auto* row = new QHBoxLayout;
  row->addWidget(picture_);
  row->addWidget(text_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(stop_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The tick count is still 0, so this first picture has no dot.
  DrawPicture();
}

void TFormAutoCOM::ShowSearching(const QString& text, TPortSearch& search) {
  // Kept as a plain pointer, so the search must outlive the time until HideSearching clears it.
  search_ = &search;
  tick_ = 0;
  text_->setText(text);
  DrawPicture();
  // The new text may change the size, which the placing below relies on.
  adjustSize();
  // Centred above the pressed button, inside the work area.
  const QScreen* screen = anchor_ ? anchor_->screen() : QGuiApplication::primaryScreen();
  const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  std::optional<QRect> around;
  if (anchor_ && anchor_->isVisible()) {
    // Placed so that its bottom edge lies directly above the button; PlaceDialog receives this as
    // the wish, together with the work area.
    QRect above(QPoint(), frameGeometry().size());
    const QRect button(anchor_->mapToGlobal(QPoint()), anchor_->size());
    above.moveCenter(button.center());
    above.moveBottom(button.top() - 1);
    around = above;
  }
  move(PlaceDialog(frameGeometry().size(), around, workArea));
  show();
  stop_->setFocus();
}

void TFormAutoCOM::Animate() {
  ++tick_;
  DrawPicture();
}

// Clearing the pointer makes a later Stop do nothing.
void TFormAutoCOM::HideSearching() {
  search_ = nullptr;
  hide();
}

// QDialog::reject is deliberately not called: the window stays up until HideSearching.
void TFormAutoCOM::reject() {
  Stop();
}

void TFormAutoCOM::Stop() {
  if (search_) search_->Stop();
}

void TFormAutoCOM::DrawPicture() {
  // Starting from a new picture removes the dot of the previous tick.
  QPixmap pixmap = PingPicture(mplx_);
  const TPingDot dot = PingDot(tick_, mplx_);
  if (dot.visible) {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dot.blue ? QColor(0, 60, 230) : QColor(220, 0, 0));
    p.drawEllipse(QRect(dot.at, QSize(kDotSize, kDotSize)));
  }
  picture_->setPixmap(pixmap);
}

}  // namespace phonix::ui
