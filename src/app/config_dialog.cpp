/*
 * Edits the folders and switches apart from the program settings and writes them back in one go.
 * Paths carry one trailing "/" while they are edited and checked, and lose it on the way into the
 * settings. TakeFolder replaces one path after its drive and folder checks; Accept checks again,
 * because a folder can vanish between the two.
 */
#include "app/config_dialog.h"

#include <filesystem>

#include "core/confirmation.h"
#include "files/folder_checks.h"

namespace phonix {

namespace fs = std::filesystem;

const char* const kFolderCaptions[2] = {"Folder plików pomiarowych:", "Folder kopii zapasowych:"};

namespace {

constexpr const char* kCaptionWarning = "UWAGA";

// The size test keeps the root: "/data//" gives "/data", but "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// "Folder kopii zapasowych:" gives "kopii zapasowych"; the leading space can go only after the
// word before it.
std::string FolderLabel(const std::string& caption) {
  std::string label = caption;
  if (label.starts_with("Folder")) label.erase(0, 6);
  if (label.ends_with(":")) label.pop_back();
  while (label.starts_with(" ")) label.erase(0, 1);
  return label;
}

// "/data" and "/data//" both give "/data/"; an empty path gives "/", just as the root does.
std::string NormalisedFolder(const std::string& path) {
  std::string folder = path;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/";
}

std::string NearestExistingFolder(const std::string& path) {
  std::error_code error;
  // Made absolute and freed of "." and ".." first, so that each parent step climbs one real level.
  // With only /a on disk, "/a/b/c" ends at "/a"; at the root nothing relative is left and the loop
  // stops.
  fs::path folder = fs::absolute(fs::path(WithoutTrailingSlash(path)), error).lexically_normal();
  while (!fs::is_directory(folder, error) && folder.has_relative_path()) {
    folder = folder.parent_path();
  }
  return folder.string();
}

TConfigDialog::TConfigDialog(const TProgramSettings& settings, TMountTable mounts)
    : createBackup(settings.CreateBackup),
      autoSave(settings.AutoSave),
      restoreOpen(settings.RestoreOpen),
      folders_{NormalisedFolder(settings.DataFolder.toStdString()),
               NormalisedFolder(settings.CopyFolder.toStdString())},
      mounts_(std::move(mounts)) {}

bool TConfigDialog::TakeFolder(TFolderLine line, const std::string& path) {
  const std::string folder = NormalisedFolder(path);
  const TDriveKind drive = mounts_.DriveKind(folder);
  // Refused before the check, which would otherwise offer to create the folder.
  if (drive == TDriveKind::CdRom) {
    ShowMessage("Dysk " + folder + "\r\n" + "jest napędem CDROM.\r\n" +
                    "Nie można dokonywać zapisu danych w tym typie napędu.",
                kCaptionWarning, styleExclamation);
    return false;
  }
  if (!CheckTargetFolder(folder, FolderLabel(kFolderCaptions[line]), mounts_)) return false;
  if (drive == TDriveKind::Removable) {
    ShowMessage("Dysk " + folder + "\r\n" + "jest dyskiem wymiennym.\r\n" +
                    "Nie zaleca się stosowania dysków wymiennych do zapisu danych.",
                kCaptionWarning, styleExclamation);
  }
  // A removable drive gets here too, since its warning only informs; after a refusal the line
  // keeps its former path.
  folders_[line] = folder;
  return true;
}

bool TConfigDialog::Accept(TProgramSettings& settings) const {
  if (!CheckTargetFolder(folders_[flData], FolderLabel(kFolderCaptions[flData]), mounts_)) {
    return false;
  }
  // With backups off the backup folder goes unchecked, yet it is still stored below.
  if (createBackup &&
      !CheckTargetFolder(folders_[flCopy], FolderLabel(kFolderCaptions[flCopy]), mounts_)) {
    return false;
  }
  // Nothing is written before both checks have passed, so a refusal leaves `settings` as it was.
  settings.DataFolder = QString::fromStdString(WithoutTrailingSlash(folders_[flData]));
  settings.CopyFolder = QString::fromStdString(WithoutTrailingSlash(folders_[flCopy]));
  settings.CreateBackup = createBackup;
  settings.AutoSave = autoSave;
  settings.RestoreOpen = restoreOpen;
  return true;
}

}  // namespace phonix
