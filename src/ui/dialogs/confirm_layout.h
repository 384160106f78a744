#pragma once
// Where the confirmation dialog puts its icon, text, buttons and check box:
// pure arithmetic over the measured sizes, so it is checked without a screen.

#include <QRect>
#include <QSize>
#include <functional>

#include "core/confirmation.h"

namespace phonix::ui {

// The fixed geometry of the dialog and what the widget measured in its fonts.
struct TConfirmMetrics {
  QRect icon{13, 13, 32, 32};
  QPoint labelPos{52, 13};
  QSize label;             // widest line x all lines, unwrapped
  int maxClientWidth = 0;  // the screen's width; 0: no limit
  // Height of the text wrapped to a width; needed with maxClientWidth.
  std::function<int(int width)> labelHeightForWidth;
  QSize button{101, 22};  // every button has this size
  QSize checkBox;         // empty: no check box
};

struct TConfirmLayout {
  QRect icon, label;
  QRect yes, no, skip, yesAll, noAll, cancel, checkBox;
  bool noVisible = false, skipVisible = false, toAllVisible = false, cancelVisible = false;
  QSize client;
};

TConfirmLayout LayOutConfirm(TButtons buttons, const TConfirmMetrics& metrics);

}  // namespace phonix::ui
