/*
 * Computes where a dialog opens and moves it there. PlaceOnOwner collects the owner's frame and
 * work area, PlaceDialog does the pure arithmetic, and an event filter repeats the whole at each
 * show.
 */
#include "ui/dialogs/dialog_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace phonix::ui {

// With a work area 1024 wide from 0, a dialog 300 wide centred to left 900 is pulled back to 1024
// - 300 = 724.
QPoint PlaceDialog(QSize dialog, const std::optional<QRect>& owner, const QRect& workArea) {
  const QRect around = owner ? *owner : workArea;
  QRect r(QPoint(), dialog);
  r.moveCenter(around.center());
  // Right and bottom first, so that a dialog larger than the work area keeps
  // its top-left corner visible.
  r.moveLeft(std::max(workArea.left(), std::min(r.left(), workArea.right() + 1 - r.width())));
  r.moveTop(std::max(workArea.top(), std::min(r.top(), workArea.bottom() + 1 - r.height())));
  return r.topLeft();
}

QRect WorkAreaOf(const QWidget* owner) {
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void PlaceOnOwner(QWidget* dialog, const QWidget* owner) {
  const QRect workArea = WorkAreaOf(owner);
  std::optional<QRect> around;
  // A hidden or minimised owner still decides the screen, but the dialog is centred on the work
  // area.
  if (owner && owner->isVisible() && !owner->isMinimized()) around = owner->frameGeometry();
  dialog->move(PlaceDialog(dialog->frameGeometry().size(), around, workArea));
}

namespace {

class TPlaceOnShow : public QObject {
 public:
  // The dialog owns the filter; the guarded pointer turns null if the owner dies first.
  TPlaceOnShow(QWidget* dialog, const QWidget* owner) : QObject(dialog), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) PlaceOnOwner(static_cast<QWidget*>(watched), owner_);
    // The event goes on to the dialog.
    return false;
  }

 private:
  QPointer<const QWidget> owner_;
};

}  // namespace

void PlaceOnOwnerWhenShown(QWidget* dialog, const QWidget* owner) {
  dialog->installEventFilter(new TPlaceOnShow(dialog, owner));
}

}  // namespace phonix::ui
