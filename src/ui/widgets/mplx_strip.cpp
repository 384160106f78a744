/*
 * Draws the channels of a strip and hands mouse and keyboard input to their models. A click goes
 * to the TOneMplx, whose OnInvalidate hook leads back to Sync; that copies the model's state into
 * the child buttons and asks for a repaint. The strip's OnLayout hook rebuilds all channel
 * widgets. The hooks hold plain pointers to the widgets, so they must come off any model that
 * outlives them.
 */
#include "ui/widgets/mplx_strip.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <map>

#include "measure/mplx.h"
#include "measure/one_mplx.h"

namespace phonix::ui {
namespace {

constexpr int kLEDSize = 16;
constexpr int kCheckSize = 14;
constexpr int kNumberTop = 17;
constexpr int kToggleTop = 35;
constexpr int kFocusBand = 19;  // rows of a focus frame
// With 19 rows the frame spans rows 33 to 51, around the toggle on rows 35 to 50.
constexpr int kLEDFocusTop = 33;

QColor LEDColorOf(const QString& name) {
  if (name.contains("BLUE")) return QColor(40, 90, 230);
  if (name.contains("RED")) return QColor(230, 30, 30);
  if (name.contains("YELLOW")) return QColor(240, 210, 20);
  // Any name without the three colours ends here, "MPLXLEDGREENON" among them.
  return QColor(20, 200, 40);
}

QPixmap DrawLED(const QString& name) {
  QPixmap pixmap(kLEDSize, kLEDSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QColor face = name == "MPLXLEDDISABLED" ? QColor(190, 190, 190) : LEDColorOf(name);
  // The end of the name sets the brightness: OFF divides it by 2.6, ON gets the stronger highlight
  // below, and "MPLXLEDDISABLED" matches neither.
  if (name.endsWith("OFF")) face = face.darker(260);
  QRadialGradient shine(QPointF(6, 6), 9);
  shine.setColorAt(0, name.endsWith("ON") ? face.lighter(170) : face.lighter(120));
  shine.setColorAt(1, face);
  p.setPen(QPen(QColor(80, 80, 80), 1));
  p.setBrush(shine);
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  return pixmap;
}

// A grid of 14 x 14 cells: column 0 unchecked, 1 checked; row 0 enabled, 1 disabled.
QPixmap DrawCheckFaces() {
  QPixmap pixmap(2 * kCheckSize, 2 * kCheckSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      const QRect cell(column * kCheckSize, row * kCheckSize, kCheckSize, kCheckSize);
      p.setPen(QColor(row ? 160 : 60, row ? 160 : 60, row ? 160 : 60));
      p.setBrush(row ? QColor(236, 236, 236) : Qt::white);
      // A 1-wide pen makes drawRect cover one pixel more than the given size: 12 x 12 fills pixels
      // 0 to 12 and leaves row and column 13 of the cell free for the light edge that paintEvent
      // draws.
      p.drawRect(cell.adjusted(0, 0, -2, -2));
      if (column == 1) {
        p.setPen(QPen(row ? QColor(150, 150, 150) : Qt::black, 2));
        p.drawLine(cell.left() + 3, cell.top() + 6, cell.left() + 5, cell.top() + 9);
        p.drawLine(cell.left() + 5, cell.top() + 9, cell.left() + 10, cell.top() + 3);
      }
    }
  }
  return pixmap;
}

QPixmap DrawFocusFrame() {
  QPixmap pixmap(TOneMplx::kWidth, kFocusBand);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  // One less in each direction keeps the right and bottom lines inside the pixmap.
  p.drawRect(0, 0, TOneMplx::kWidth - 1, kFocusBand - 1);
  return pixmap;
}

// A focus button of no size: it only carries the keyboard focus.
QPushButton* FocusButton(QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setGeometry(0, 0, 0, 0);
  // Tab reaches the button, and Space then raises clicked, which the channel widget passes to its
  // model.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The lamp as a person reads it.
QString LampText(const TOneMplx& channel) {
  // The order decides: a channel that is not enabled reads as unavailable even when used, and
  // LEDON counts only for an enabled, used channel.
  const char* state = !channel.Enabled() ? "niedostępny"
                      : !channel.Used()  ? "nieużywany"
                      : channel.LEDON()  ? "włączony"
                                         : "wyłączony";
  return "Kanał " + QString::number(channel.Number()) + ": " + QString::fromUtf8(state);
}

}  // namespace

QPixmap MplxPicture(const QString& name) {
  // Each name is drawn once and kept until the program ends. Returning by value is cheap, since
  // QPixmap copies share their data.
  static std::map<QString, QPixmap> cache;
  auto found = cache.find(name);
  if (found != cache.end()) return found->second;
  QPixmap pixmap = name == "MPLXCHECKFACES"                                       ? DrawCheckFaces()
                   : name == "MPLXFOCUSFRAMEBTN" || name == "MPLXFOCUSFRAMECHECK" ? DrawFocusFrame()
                                                                                  : DrawLED(name);
  cache.emplace(name, pixmap);
  return pixmap;
}

TOneMplxWidget::TOneMplxWidget(TOneMplx& channel, QWidget* parent)
    : QWidget(parent),
      channel_(channel),
      ledFocus_(FocusButton(this)),
      useFocus_(FocusButton(this)),
      toggle_(new QToolButton(this)) {
  toggle_->setCheckable(true);
  toggle_->setGeometry(2, kToggleTop, kLEDSize, kLEDSize);
  toggle_->setFocusPolicy(Qt::NoFocus);
  // Pressing the toggle moves the focus to its focus button first.
  connect(toggle_, &QToolButton::pressed, this, [this] { ledFocus_->setFocus(); });
  connect(toggle_, &QToolButton::clicked, this, [this] {
    channel_.ClickLEDToggle();
    // A checkable button flips itself when clicked; this puts it back in line with the model if
    // the model did not follow. setChecked raises no clicked, so nothing loops.
    toggle_->setChecked(channel_.LEDON());
  });
  connect(ledFocus_, &QPushButton::clicked, this, [this] { channel_.ClickLEDToggle(); });
  connect(useFocus_, &QPushButton::clicked, this, [this] { channel_.ClickUseCheck(); });
  for (QPushButton* focus : {ledFocus_, useFocus_}) focus->installEventFilter(this);
  // The click handlers do not call Sync; they rely on this hook to show what the model made of the
  // click.
  channel_.OnInvalidate = [this] { Sync(); };
  Sync();
}

QRect TOneMplxWidget::UseCheckRect() const {
  // Painting, clicks and tool tips all use this rectangle, so they agree on where the box is.
  return QRect((TOneMplx::kWidth - kCheckSize) / 2, channel_.CheckTop(), kCheckSize, kCheckSize);
}

void TOneMplxWidget::Sync() {
  const QString n = QString::number(channel_.Number());
  setFixedSize(TOneMplx::kWidth, channel_.Height());
  setAccessibleName("Kanał " + n);
  toggle_->setVisible(channel_.LEDManual());
  toggle_->setEnabled(channel_.LEDToggleEnabled());
  toggle_->setChecked(channel_.LEDON());
  toggle_->setToolTip(Q(channel_.ToggleHint()));
  toggle_->setAccessibleName(Q(channel_.ToggleHint()));
  ledFocus_->setEnabled(channel_.LEDFocusEnabled());
  // The keyboard's way to the lamp reads as the lamp; the toggle under it says what it does.
  ledFocus_->setAccessibleName(LampText(channel_));
  useFocus_->setEnabled(channel_.Enabled());
  useFocus_->setAccessibleName(Q(channel_.UseHint()));
  update();
}

void TOneMplxWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap((width() - kLEDSize) / 2, 0,
               MplxPicture(QString::fromStdString(channel_.LEDPicture())));
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  // The number is greyed when either the widget or its channel is disabled.
  p.setPen(isEnabled() && channel_.Enabled()
               ? palette().color(QPalette::WindowText)
               : palette().color(QPalette::Disabled, QPalette::WindowText));
  p.drawText(QRect(0, kNumberTop - 2, width(), 16), Qt::AlignHCenter | Qt::AlignTop,
             QString::number(channel_.Number()));
  const QRect check = UseCheckRect();
  // Column and row pick one 14 x 14 cell: column 1, row 0 copies the square at (14, 0), the
  // enabled checked face.
  p.drawPixmap(check.topLeft(), MplxPicture("MPLXCHECKFACES"),
               QRect(channel_.CheckFaceColumn() * kCheckSize, channel_.CheckFaceRow() * kCheckSize,
                     kCheckSize, kCheckSize));
  p.setPen(QColor(224, 224, 224));
  // right() is left + width - 1, so a box at 10 has this line at 23, the column the face leaves
  // free.
  p.drawLine(check.right(), check.top(), check.right(), check.bottom());
  p.drawLine(check.left(), check.bottom(), check.right(), check.bottom());
  // LEDManual also decides whether the toggle is visible, so no frame appears around a hidden
  // toggle.
  if (channel_.LEDManual() && ledFocus_->hasFocus())
    p.drawPixmap(0, kLEDFocusTop, MplxPicture("MPLXFOCUSFRAMEBTN"));
  if (useFocus_->hasFocus())
    p.drawPixmap(0, channel_.CheckFocusTop(), MplxPicture("MPLXFOCUSFRAMECHECK"));
}

void TOneMplxWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && UseCheckRect().contains(event->position().toPoint())) {
    // The box reacts to the press itself, without waiting for the release.
    channel_.ClickUseCheck();
    useFocus_->setFocus();
    return;
  }
  QWidget::mousePressEvent(event);
}

bool TOneMplxWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    QString hint;
    // The lamp's zone reaches less than 8 from the middle: in a width of 20, x from 3 to 17
    // counts, on rows 0 to 15. The number's zone is rows 17 to 34, tested after the use check.
    if (at.y() < kLEDSize && std::abs(at.x() - width() / 2) < kLEDSize / 2)
      hint = Q(channel_.LEDHint());
    else if (UseCheckRect().contains(at))
      hint = Q(channel_.UseHint());
    else if (at.y() >= kNumberTop && at.y() < kToggleTop)
      hint = Q(channel_.NumberHint());
    // Where there is no hint, a tip still open from another zone is closed.
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint, this);
    return true;
  }
  return QWidget::event(event);
}

bool TOneMplxWidget::eventFilter(QObject* watched, QEvent* event) {
  // This widget paints the focus frames, not the buttons, so it must repaint when either gains or
  // loses the focus.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  return QWidget::eventFilter(watched, event);
}

TMplxWidget::TMplxWidget(TMplx& strip, QWidget* parent) : QWidget(parent), strip_(strip) {
  setAccessibleName("Kanały multipleksera");
  strip_.OnLayout = [this] { Rebuild(); };
  Rebuild();
}

void TMplxWidget::Detach() {
  strip_.OnLayout = nullptr;
  for (int i = 0; i < strip_.Count(); ++i) strip_.Channels(i)->OnInvalidate = nullptr;
}

TOneMplxWidget* TMplxWidget::ChannelWidget(int i) const {
  // An index outside the current channels gives nullptr.
  return i >= 0 && i < static_cast<int>(channels_.size()) ? channels_[static_cast<std::size_t>(i)]
                                                          : nullptr;
}

void TMplxWidget::Rebuild() {
  // Channels may already be freed: the old widgets do not touch them.
  for (TOneMplxWidget* channel : channels_) delete channel;
  channels_.clear();
  for (int i = 0; i < strip_.Count(); ++i) {
    auto* channel = new TOneMplxWidget(*strip_.Channels(i), this);
    channel->move(TMplx::ChannelLeft(i), 0);
    // A child created under an already visible parent stays hidden until shown, as happens on a
    // later rebuild.
    channel->show();
    channels_.push_back(channel);
  }
  setFixedSize(strip_.Width(), strip_.Height());
}

}  // namespace phonix::ui
