#pragma once
// File-system checks made before the program writes: the target folder (offer
// to create it, refuse CD-ROM drives), an existing file about to be replaced,
// and deleting a file whatever its attributes.
//
// Attributes on this system: read-only = the owner may not write; hidden =
// the name starts with "."; system is never set.

#include <cstdint>
#include <string>

#include "files/mount_table.h"

namespace phonix {

// Any file that is not a folder, hidden ones included.
bool FileExists(const std::string& path);
bool FileSizeOf(const std::string& path, std::uintmax_t& size);
bool DriveExists(const std::string& path, const TMountTable& mounts = TMountTable::System());
// Trailing "/" ignored.
bool FolderExists(const std::string& path);

// Before saving into a folder or taking it as a data or backup folder. A
// missing folder on a writable drive is offered for creation ("Utwórz folder").
bool CheckTargetFolder(const std::string& path, const std::string& label,
                       const TMountTable& mounts = TMountTable::System());

// After the user chose to replace an existing file: refuses a folder of that
// name and asks about a read-only or hidden file. `caption` is the dialog's title.
bool CheckOverwrite(const std::string& path, const std::string& caption);

// Makes the file writable, then deletes it.
bool DeleteFileForced(const std::string& path);

}  // namespace phonix
