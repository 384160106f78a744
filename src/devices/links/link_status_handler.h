#pragma once
// Every status change of an instrument link: the status panels, the loss of
// identification, the error count that stops a run after three bad statuses
// in a row, and a new identification after "Brak komunikacji".

#include <QString>

#include "devices/links/link_events.h"

namespace phonix {

class TComm32PX;
class TDevicePanel;

class TLinkStatusHandler {
 public:
  explicit TLinkStatusHandler(TDevicePanel& panel) : panel_(panel) {}

  void Handle(const TStatus& status);
  // The status of the current meter type's link (null for a link this
  // platform lacks), also run when the meter type changes.
  void HandleMeter(TComm32PX* link, int code, const QString& text);
  void HandleMplx(int code, const QString& text);

 private:
  QString StatusText(TComm32PX* link, const QString& text) const;

  TDevicePanel& panel_;
};

}  // namespace phonix
