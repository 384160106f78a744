#pragma once
// Where a small dialog opens: centred on its owner (or on the work area when
// there is none or it is minimised), then moved inside the work area.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace phonix::ui {

// The work area of the owner's screen, or of the primary screen without one.
QRect WorkAreaOf(const QWidget* owner);

QPoint PlaceDialog(QSize dialog, const std::optional<QRect>& owner, const QRect& workArea);

// Moves `dialog` to its place for `owner` (may be null) on the owner's screen.
void PlaceOnOwner(QWidget* dialog, const QWidget* owner);

// The same each time the dialog is shown, when its window frame is known.
void PlaceOnOwnerWhenShown(QWidget* dialog, const QWidget* owner);

}  // namespace phonix::ui
