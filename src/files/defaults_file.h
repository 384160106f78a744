#pragma once
// The new-object defaults file "Domyślny obiekt.dat": one record of settings
// and texts, without the fields of measured data.

#include <string>

#include "core/new_object_defaults.h"
#include "files/backup.h"

namespace phonix {

// Reads the defaults; errors are shown except for the file named
// "Domyślny obiekt.dat", which the program writes anew when it cannot be read.
bool ReadDefaults(const std::string& path, TDefault& defaults);
// Replaces the file (after a backup) with version 4.2 and no level range.
// Like every writer it leaves a file that is not a defaults file alone.
bool WriteDefaults(const std::string& path, const TDefault& defaults, const TBackupPolicy& backup);
// Replaces a defaults file that cannot be read (empty, cut, of another kind or
// a newer version) with one holding `defaults`, after a backup.
bool RestoreDefaults(const std::string& path, const TDefault& defaults,
                     const TBackupPolicy& backup);

}  // namespace phonix
