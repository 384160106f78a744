#pragma once
// The serial ports present on the machine: the system's ports plus the device
// paths named in PHONIX_SERIAL_PORTS (separated by ':'), so that the
// simulator's pseudo-terminals can be chosen like real ports.

#include <QString>
#include <QStringList>

namespace phonix {

// Sorts names so that their numbers compare by value (ttyS3 before ttyS10):
// zeros are inserted after the non-digit start of each name until all names
// are equally long.
QStringList SortPortNames(QStringList names);

// Reads the present ports, sorted. A name met twice is listed once and
// remembered for the whole process as a duplicate; duplicates that left the
// system may be warned about again when they return.
QStringList ScanSerialPorts();

// True exactly once per process for a port remembered as a duplicate.
bool TakeDuplicateWarning(const QString& port);

// Device path of a listed port ("ttyS0" -> "/dev/ttyS0").
QString PortLocation(const QString& port);

}  // namespace phonix
