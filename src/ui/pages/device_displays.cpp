/*
 * Paints a level readout and a band spectrum on a light green ground. Values enter through Show(),
 * which compares them with the stored ones and, on a difference, stores them and asks Qt for a
 * repaint. paintEvent() then draws from the stored values and the current widget size, so a resize
 * or an uncovered window needs no new call to Show().
 */
#include "ui/pages/device_displays.h"

#include <QPainter>
#include <map>

namespace phonix::ui {
namespace {

const QColor kDisplayBack(204, 255, 204);  // light green

// Our own drawings of the 9 x 9 lamps "PHNXBMPLEDREDSMALL", "...GREEN...", "...YELLOW...".
QPixmap LampPicture(TLamp lamp) {
  // Each lamp value is drawn once and kept until the program ends; later paints copy the stored
  // pixmap.
  static std::map<TLamp, QPixmap> cache;
  auto found = cache.find(lamp);
  if (found != cache.end()) return found->second;
  QPixmap pixmap(9, 9);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Whatever is neither Green nor Yellow comes out red, Off included, so the caller has to rule
  // out Off first, as TLevelDisplay::paintEvent() does.
  const QColor face = lamp == TLamp::Green    ? QColor(0, 190, 0)
                      : lamp == TLamp::Yellow ? QColor(240, 200, 0)
                                              : QColor(220, 0, 0);
  p.setPen(face.darker(150));
  p.setBrush(face);
  // The half-pixel inset keeps the outline inside the bitmap: a pen 1 wide around 0.5 to 8.5
  // covers 0 to 9.
  p.drawEllipse(QRectF(0.5, 0.5, 8, 8));
  p.end();
  return cache.emplace(lamp, pixmap).first->second;
}

}  // namespace

TLevelDisplay::TLevelDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName("DispMeter");
  Speak();
  setToolTip("Wynik pomiaru wartości chwilowej");
  // Qt does not erase the background under this attribute, so paintEvent() must fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TLevelDisplay::sizeHint() const {
  QFont big = font();
  // The factor 2.6 and the bold face must match paintEvent(), or the reserved room no longer fits
  // the text. A 10 pt widget font gives a 26 pt level.
  big.setPointSizeF(font().pointSizeF() * 2.6);
  big.setBold(true);
  const QFontMetrics m(big);
  return {m.horizontalAdvance("L___,_dB") + m.height() * 2,
          m.height() + fontMetrics().height() + 8};
}

void TLevelDisplay::Show(const QString& levelText, bool overload, bool batteryLow, TLamp lamp) {
  if (levelText == levelText_ && overload == overload_ && batteryLow == batteryLow_ &&
      lamp == lamp_)
    return;
  levelText_ = levelText;
  overload_ = overload;
  batteryLow_ = batteryLow;
  lamp_ = lamp;
  Speak();
  update();
}

void TLevelDisplay::Speak() {
  // Padding is trimmed and runs of spaces shrink to one: "  65,3 dB" with overload set is read as
  // "L 65,3 dB, OVER".
  QString spoken = "L " + levelText_.simplified();
  if (overload_) spoken += ", OVER";
  if (batteryLow_) spoken += ", BAT";
  setAccessibleName(spoken);
}

void TLevelDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kDisplayBack);
  p.setPen(QColor(120, 120, 120));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (lamp_ != TLamp::Off) p.drawPixmap(2, 2, LampPicture(lamp_));
  QFont small = font();
  small.setBold(true);
  p.setFont(small);
  p.setPen(Qt::red);
  // Starts at 14 because the lamp, 9 wide and drawn from 2, takes the corner up to 11.
  const QRect top = rect().adjusted(14, 1, -4, 0);
  if (overload_) p.drawText(top, Qt::AlignLeft | Qt::AlignTop, "OVER");
  if (batteryLow_) p.drawText(top, Qt::AlignRight | Qt::AlignTop, "BAT");

  QFont big = font();
  big.setPointSizeF(font().pointSizeF() * 2.6);
  big.setBold(true);
  const QFontMetrics bigMetrics(big);
  const QRect line(6, height() - bigMetrics.height() - 2, width() - 12, bigMetrics.height());
  p.setPen(Qt::black);
  p.setFont(big);
  p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, levelText_);
  p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, "L");
  QFont arial("Arial");
  arial.setPointSizeF(font().pointSizeF());
  p.setFont(arial);
  // Sets "pA" as a subscript just right of the big "L". The box ends one descent above the line's
  // bottom.
  const int pALeft = line.left() + bigMetrics.horizontalAdvance("L") + 1;
  p.drawText(QRect(pALeft, line.top(), width(), line.height() - bigMetrics.descent()),
             Qt::AlignLeft | Qt::AlignBottom, "pA");
}

TAnalyserDisplay::TAnalyserDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName("DispAnalyzer");
  setAccessibleName("Rozkład widmowy wyniku pomiaru");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TAnalyserDisplay::sizeHint() const {
  return {260, 48};
}

void TAnalyserDisplay::Show(TMeterType type, const TPanelDisplay& d) {
  TSpectrumInput in;
  in.type = type;
  // With no levels the input keeps its defaults apart from the type, which is how the display gets
  // cleared.
  if (!d.spectrum.empty()) {
    in.octave = d.spectrumOctave;
    // A bar count of zero or less falls back to the number of levels, so 10 levels with a count of
    // 0 give 10 bars.
    in.barCount = d.spectrumBars > 0 ? d.spectrumBars : static_cast<int>(d.spectrum.size());
    in.levels = d.spectrum;
    in.total = d.spectrumTotal;
    in.top = d.spectrumTop;
    in.span = d.spectrumSpan;
  }
  if (in.type == input_.type && in.octave == input_.octave && in.barCount == input_.barCount &&
      in.levels == input_.levels && in.total == input_.total && in.top == input_.top &&
      in.span == input_.span)
    return;
  input_ = in;
  setToolTip(in.barCount > 0 ? QString("Rozkład widmowy wyniku pomiaru") : QString());
  update();
}

void TAnalyserDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kDisplayBack);
  TSpectrumInput in = input_;
  // The size is filled in on a copy at paint time, so a resize gives a new layout while the
  // comparison in Show() stays about the data.
  in.size = size();
  const TSpectrumBars bars = LayoutSpectrum(in);
  // The total goes first, so a band bar stays visible where the two overlap.
  p.fillRect(bars.total, QColor(150, 200, 255));
  for (const QRect& bar : bars.bands) p.fillRect(bar, QColor(0, 70, 160));
  p.setPen(QColor(120, 120, 120));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace phonix::ui
