/*
 * Turns the kernel's mount list into a table and tells from it what kind of drive a path is on.
 * System reads the text and passes it to Parse with a sysfs look-up for removable disks; DriveKind
 * classifies the mount that Find picks. Parse keeps the order of the lines, and Find relies on it.
 * A table is a snapshot, so later mounts do not show in it.
 */
#include "files/mount_table.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace phonix {

namespace {

// Mount points carry space, tab, newline and backslash as octal escapes.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "/mnt/my\040disk" becomes "/mnt/my disk"; a backslash without three octal digits after it is
    // copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string_view digits = text.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        out += static_cast<char>(std::stoi(std::string(digits), nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Whole items are compared, so "ro" is not found in "errors=remount-ro".
bool HasOption(const std::string& options, std::string_view option) {
  std::istringstream list(options);
  std::string item;
  while (std::getline(list, item, ',')) {
    if (item == option) return true;
  }
  return false;
}

bool Under(const std::string& path, const std::string& point) {
  // The root needs its own test: the one below would look for a second slash at index 1 and reject
  // "/home".
  if (point == "/") return !path.empty() && path.front() == '/';
  // The character after the prefix must be a slash: "/mnt/usb" holds "/mnt/usb/a" but not
  // "/mnt/usb2".
  return path.compare(0, point.size(), point) == 0 &&
         (path.size() == point.size() || path[point.size()] == '/');
}

// The kernel marks the whole disk; a partition's own folder lies inside the disk's.
bool SysfsRemovable(const std::string& device) {
  const std::filesystem::path block = std::filesystem::path("/sys/dev/block") / device;
  for (const auto& file : {block / "removable", block / ".." / "removable"}) {
    std::ifstream in(file);
    char flag = 0;
    if (in >> flag) return flag == '1';
  }
  return false;
}

}  // namespace

TMountTable TMountTable::Parse(std::string_view mountInfo, const TRemovableQuery& removable) {
  TMountTable table;
  std::istringstream lines{std::string(mountInfo)};
  std::string line;
  while (std::getline(lines, line)) {
    // id parent major:minor root point options [optional...] - type source superoptions
    std::istringstream fields(line);
    std::string id, parent, device, root, point, options, field;
    if (!(fields >> id >> parent >> device >> root >> point >> options)) continue;
    // The optional fields vary in number. A line without "-" runs out here, and the failed read of
    // the type below drops it.
    while (fields >> field && field != "-") {
    }
    TMount mount;
    mount.point = Unescape(point);
    if (!(fields >> mount.fsType)) continue;
    std::string source, superOptions;
    fields >> source >> superOptions;
    mount.readOnly = HasOption(options, "ro") || HasOption(superOptions, "ro");
    mount.removable = removable && removable(device);
    table.mounts_.push_back(std::move(mount));
  }
  return table;
}

TMountTable TMountTable::System() {
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), SysfsRemovable);
}

const TMount* TMountTable::Find(const std::string& path) const {
  if (path.empty()) return nullptr;
  std::error_code error;
  // Relative paths start at the current folder and ".." is removed by text alone; symbolic links
  // are not followed.
  const std::string absolute =
      std::filesystem::absolute(std::filesystem::path(path), error).lexically_normal().string();
  if (error) return nullptr;
  const TMount* best = nullptr;
  // Later lines mount over earlier ones at the same point.
  for (const TMount& mount : mounts_) {
    if (Under(absolute, mount.point) && (!best || mount.point.size() >= best->point.size())) {
      best = &mount;
    }
  }
  return best;
}

TDriveKind TMountTable::DriveKind(const std::string& path) const {
  const TMount* mount = Find(path);
  if (!mount) return TDriveKind::Missing;
  // Tested before the removable flag, so a stick mounted read-only also counts as CdRom.
  if (mount->readOnly || mount->fsType == "iso9660" || mount->fsType == "udf") {
    return TDriveKind::CdRom;
  }
  return mount->removable ? TDriveKind::Removable : TDriveKind::Fixed;
}

}  // namespace phonix
