#pragma once
// The mounted file systems, standing in for drives: a path whose file system
// cannot be found is on a missing drive, and a read-only file system or an
// optical disc's (iso9660, udf) counts as a CD-ROM drive.

#include <string>
#include <string_view>
#include <vector>

namespace phonix {

enum class TDriveKind { Missing, Fixed, CdRom };

struct TMount {
  std::string point;  // absolute mount point
  std::string fsType;
  bool readOnly = false;
};

class TMountTable {
 public:
  // Parses the text of /proc/self/mountinfo.
  static TMountTable Parse(std::string_view mountInfo);
  // The table of the running system, read afresh.
  static TMountTable System();

  // The mount holding `path` (the longest mount point it lies under); nullptr when none.
  const TMount* Find(const std::string& path) const;
  TDriveKind DriveKind(const std::string& path) const;

  const std::vector<TMount>& Mounts() const { return mounts_; }

 private:
  std::vector<TMount> mounts_;
};

}  // namespace phonix
