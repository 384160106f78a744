#pragma once
// The images of both trees: 0..3 for the categories (leaf, current leaf,
// group, group of the current leaf), 4..9 for the element states 0..5.

#include <QIcon>
#include <QPixmap>

namespace phonix::ui {

inline constexpr int kNodeImageCount = 10;

QIcon NodeImage(int index);

// The status strip's picture: a data file, or the lock of a read-only one.
QPixmap DataStatusImage(bool readOnly);

}  // namespace phonix::ui
