#pragma once
// The FTDI USB instruments present: the kernel's FTDI serial driver shows each
// one as a serial device, and sysfs tells its USB vendor, product string,
// serial number, chip release and place on the bus. Each device is keyed by
// its USB location, a number built from the bus and the chain of hub ports,
// so that it stays the same when the instrument is plugged into the same
// socket again. The rules of the device list are plain functions here.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace phonix {

// FTDI chip types, in the order of the device type codes 0..9.
enum TFtdiDeviceType : int {
  FT_DEVICE_232BM,
  FT_DEVICE_232AM,
  FT_DEVICE_100AX,
  FT_DEVICE_UNKNOWN,
  FT_DEVICE_2232C,
  FT_DEVICE_232R,
  FT_DEVICE_2232H,
  FT_DEVICE_4232H,
  FT_DEVICE_232H,
  FT_DEVICE_X_SERIES,
};

// One serial device of an FTDI chip.
struct TUsbNode {
  quint32 location = 0;  // 0: its place on the bus could not be read
  int type = FT_DEVICE_UNKNOWN;
  QString description;  // the USB product string
  QString serial;
  QString device;       // the device node, "/dev/ttyUSB0"
  bool opened = false;  // locked by another live process
  bool operator==(const TUsbNode&) const = default;
};

// The live process (this one included) that holds the serial port library's
// lock of `device`, in any folder the library may keep it; 0 when none does:
// no lock, or one left by a process that is gone.
qint64 SerialLockHolder(const QString& device);

// The root of sysfs: PHONIX_SYSFS_ROOT when set, else "/sys".
QString SysfsRoot();

// The FTDI serial devices under `root`/class/tty, in name order.
std::vector<TUsbNode> ReadUsbNodes(const QString& root);

// The chip type from the device release number (bcdDevice); 3 when unknown.
int FtdiDeviceType(int bcdDevice);

// Bus number in the top byte, the hub ports of `portChain` ("1.4.2") as
// hexadecimal digits below it, the interface number in the lowest digit;
// 0 when the chain cannot be read.
quint32 UsbLocation(int bus, const QString& portChain, int interfaceNumber);

// True when `description` is one of the names in `expected` (separated by
// "|"), also with a trailing " <int>/<int>" removed.
bool UsbNameMatches(const QString& description, const QString& expected);

// "location=description serial", trailing spaces removed.
QString UsbEntryText(const TUsbNode& node);
// The location before the "=" of an entry; 0 when it is not a number.
quint32 UsbEntryLocation(const QString& entry);
// The description after the "=".
QString UsbEntryName(const QString& entry);

// What one enumeration keeps.
struct TUsbScan {
  std::vector<TUsbNode> accepted;
  int busy = 0;           // nodes held by others or not describable
  int proposedDelay = 0;  // ms; 0 when the enumeration proposes none
};

// The list rules: a node without location counts as busy (and proposes
// 3000 ms when held); unless filtering is off, a node whose description does
// not match is skipped, and a held node other than the chosen one is skipped
// and counts as busy. Each location is listed once.
TUsbScan FilterUsbNodes(const std::vector<TUsbNode>& nodes, const QString& expected, bool filtering,
                        quint32 chosenLocation);

// The list of entries: entry 0 "0=" + no-device name, then the accepted
// nodes sorted by their entry text.
QStringList UsbDeviceEntries(const std::vector<TUsbNode>& accepted, int language);

// Index of the entry at `location` in `entries`; 0 when it is gone, -1 when
// the list is empty.
int UsbIndexOfLocation(const QStringList& entries, quint32 location);

// The entry a stored or given choice names: the same entry or the text the
// selector shows for it, else the entry at its location, else (a bare
// description, as older settings hold) the first with that description; 0
// when none.
int UsbIndexOfChoice(const QStringList& entries, const QString& choice);

// Where a device sits, as a person reads it off the bus: "1-2", "3-1.4.2",
// with ":<interface>" for a second interface of one chip.
QString UsbPlaceText(quint32 location);

// What the device selector shows for the entries: the descriptions, and where
// two are alike, each with its place ("QLM-5 (USB 1-2)").
QStringList UsbChoiceTexts(const QStringList& entries);

// Delay in ms before retry number `retry` (1 for the first): retries 1 to 19
// wait `proposedMs`, or twice the enumeration's duration (at most 3000)
// when none was proposed, never less than 1000; later ones 3000 ms up to 30 s
// after the first retry, 10000 ms up to 60 s, 30000 ms after that.
int UsbRetryDelay(int retry, int proposedMs, qint64 enumerationMs, qint64 sinceFirstRetryMs);

// A device taken or released, as told to the other instances: the expected
// names of the announcing link, the old and the new device.
struct TUsbChange {
  QString expected;
  quint32 oldLocation = 0;
  int oldType = 0;
  QString oldDescription;
  quint32 newLocation = 0;
  int newType = 0;
  QString newDescription;
  bool operator==(const TUsbChange&) const = default;
};

// The change as one line of text: a tag, then the fields separated by the
// unit separator, locations and types as 8 hexadecimal digits each.
QString UsbChangeText(const TUsbChange& change);
// Null when `text` is not a change or cannot be parsed.
std::optional<TUsbChange> ParseUsbChange(const QString& text);
// True when `text` carries a change at all (parsed or not).
bool IsUsbChangeText(const QString& text);

// True when the announcing link expects one of our names (always when
// filtering is off): only then does its change concern our list.
bool UsbChangeConcerns(const TUsbChange& change, const QString& expected, bool filtering);

}  // namespace phonix
