/*
 * Shows a small window while a long computation blocks the event loop, and keeps it up long enough
 * to be read. ShowWait and HideWait count nesting in depth_, so the outermost pair does the work.
 * That pair also takes and gives back the mouse and the wait cursor.
 */
#include "ui/dialogs/form_wait.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <thread>

#include "ui/dialogs/dialog_placement.h"

namespace phonix::ui {

namespace {

// Blanks inside a line never break it.
QString Unbreakable(const QString& line) {
  return QString(line).replace(' ', QChar(0xA0));
}

}  // namespace

std::chrono::milliseconds TSteadyWaitClock::Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void TSteadyWaitClock::Pause(std::chrono::milliseconds step) {
  std::this_thread::sleep_for(step);
}

TWaitClock& SteadyWaitClock() {
  static TSteadyWaitClock clock;
  return clock;
}

TFormWait::TFormWait(QWidget* owner) : TFormWait(owner, SteadyWaitClock()) {}

TFormWait::TFormWait(QWidget* owner, TWaitClock& clock)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      clock_(clock),
      owner_(owner),
      shownAt_(clock.Now()) {
  // It never takes the focus from the main window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* inner = new QFrame(this);
  inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label_ = new QLabel(inner);
  label_->setAlignment(Qt::AlignCenter);
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(16, 12, 16, 12);
  innerLayout->addWidget(label_);
  auto* outerLayout = new QVBoxLayout(this);
  outerLayout->setContentsMargins(4, 4, 4, 4);
  outerLayout->addWidget(inner);
}

// Destroyed while still showing, the window gives back the mouse and the cursor, which would
// otherwise stay changed for the whole application.
TFormWait::~TFormWait() {
  if (depth_ == 0) return;
  releaseMouse();
  QApplication::restoreOverrideCursor();
}

void TFormWait::ShowWait(const std::string& text) {
  // A nested call just counts; the first text stays.
  if (depth_++ > 0) return;
  label_->setText(Unbreakable(QString::fromUtf8("Proszę czekać,")) + "\n" +
                  Unbreakable(QString::fromStdString(text)));
  label_->setAccessibleName(label_->text());
  adjustSize();
  show();
  // After show(), when the frame size that the placement uses is known.
  PlaceOnOwner(this, owner_);
  raise();
  // Paints at once, as no event loop runs during the computation.
  repaint();
  // Clicks meanwhile go nowhere.
  grabMouse();
  shownAt_ = clock_.Now();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFormWait::HideWait() {
  // A surplus call is ignored. After 120 ms of work the loop below pauses three times, at 120, 170
  // and 220, and ends at 270.
  if (depth_ == 0 || --depth_ > 0) return;
  while (clock_.Now() - shownAt_ < kMinShown) clock_.Pause(kPauseStep);
  releaseMouse();
  hide();
  QApplication::restoreOverrideCursor();
}

}  // namespace phonix::ui
