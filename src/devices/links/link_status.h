#pragma once
// Status codes of the instrument links, their texts in both languages and the
// name of the "no port" choice.

#include <QString>

namespace phonix {

enum TLinkStatusCode : int {
  lsConnected = 0,
  lsDisconnected = 1,
  lsNoResponse = 2,
  lsFrameError = 3,
  lsLineError = 4,
  lsDataError = 5,
  lsAccessDenied = 6,
  lsBusy = 7,
  lsPortNotFound = 8,
  lsPortError = 9,
};

// Text of a status code in language 0 (Polish) or 1 (English); empty for an
// unknown code.
QString LinkStatusText(int code, int language);
// The same for a USB link, whose code 9 names the USB port.
QString UsbLinkStatusText(int code, int language);

// The message for a port the system refuses to open for this user: serial
// devices belong to a group (on Debian "dialout") the user must be a member of.
QString AccessDeniedText(const QString& port, const QString& group, int language);

// "żaden" or "none".
QString NoPortName(int language);

// True for an empty name or either no-port name in any letter case.
bool IsNoPort(const QString& name);

}  // namespace phonix
