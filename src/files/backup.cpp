/*
 * Copies a file to the backup folder before it is changed, under a name that differs from the
 * file's own where the two could meet. Each failed step that is checked ends the backup quietly,
 * and the copy goes through TSafeFile, committed only after all bytes were copied.
 */
#include "files/backup.h"


#include <filesystem>
#include <fstream>

#include "files/safe_file.h"

namespace phonix {

namespace fs = std::filesystem;

namespace {

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // This fails when a folder does not exist, so the paths are then compared as text, without a
  // trailing separator: "/data/" equals "/data".
  if (fs::equivalent(a, b, error)) return true;
  const auto normal = [](const fs::path& p) {
    fs::path n = fs::absolute(p).lexically_normal();
    return n.has_filename() ? n : n.parent_path();
  };
  return normal(a) == normal(b);
}

}  // namespace

std::string BackupPathOf(const std::string& path, const TBackupPolicy& policy) {
  const fs::path file(path);
  fs::path backup = fs::path(policy.backupFolder) / file.filename();
  if (SameFolder(policy.backupFolder, policy.dataFolder) ||
      SameFolder(file.parent_path(), policy.backupFolder)) {
    std::string extension = file.extension().string();
    // The leading dot goes first: "run.apm" becomes "run.~apm", and "run" without an extension
    // becomes "run.~".
    extension.erase(0, extension.find_first_not_of('.'));
    backup.replace_extension(".~" + extension);
  }
  return backup.string();
}

void MakeBackup(const std::string& path, const TBackupPolicy& policy) {
  std::error_code error;
  if (!policy.enabled || policy.backupFolder.empty()) return;
  fs::create_directories(policy.backupFolder, error);
  if (!fs::is_regular_file(path, error)) return;
  const std::string backup = BackupPathOf(path, policy);
  std::ifstream in(path, std::ios::binary);
  const std::uintmax_t size = fs::file_size(path, error);
  if (!in || error) return;
  TSafeFile copy(backup);
  if (!copy.Open() || !copy.Copy(in, size) || !copy.Commit()) return;
  // The copy carries the file's own attributes, as a copied file does.
  fs::permissions(backup, fs::status(path, error).permissions(), error);
}

}  // namespace phonix
