#pragma once
// The mounted file systems, standing in for drives: a path whose file system
// cannot be found is on a missing drive, a read-only file system or an
// optical disc's (iso9660, udf) counts as a CD-ROM drive, and one on a block
// device that the kernel marks removable as a removable drive.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace phonix {

enum class TDriveKind { Missing, Fixed, Removable, CdRom };

struct TMount {
  std::string point;  // absolute mount point
  std::string fsType;
  bool readOnly = false;
  bool removable = false;
};

// Whether the block device "major:minor" is removable.
using TRemovableQuery = std::function<bool(const std::string& device)>;

class TMountTable {
 public:
  // Parses the text of /proc/self/mountinfo; without a query no drive is removable.
  static TMountTable Parse(std::string_view mountInfo, const TRemovableQuery& removable = {});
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
