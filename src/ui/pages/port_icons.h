#pragma once
// Our own drawings of the port pictures: "PHNXBMPCOM" (a serial connector)
// and "PHNXBMPUSB" (the USB trident), in the page's size and as 16 x 16 glyphs.

#include <QPixmap>

namespace phonix::ui {

enum class TPortKind { Serial, Usb };

QPixmap PortPicture(TPortKind kind, int size = 24);

}  // namespace phonix::ui
