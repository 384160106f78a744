/*
 * Looks at paths before a write and, where a decision is needed, shows a message or asks the user.
 * CheckTargetFolder consults the mount table first and the disk second; CheckOverwrite goes by the
 * mode bits and the name of what stands at the path. The std::filesystem queries take an
 * error_code, so a file-system error does not throw. Nothing is remembered between calls: an
 * answer describes only the moment it was given.
 */
#include "files/folder_checks.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/confirmation.h"

namespace phonix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaptionError = "BŁĄD";

// The last character is kept, so "/" stays the root, while "/data//" becomes "/data".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Labelled(const std::string& word, const std::string& label) {
  return label.empty() ? word : word + " " + label;
}

}  // namespace

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error) && !fs::is_directory(path, error);
}

bool FileSizeOf(const std::string& path, std::uintmax_t& size) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  // On failure this stores file_size's error value, so size may be used only after a true result.
  size = fs::file_size(path, error);
  return !error;
}

bool DriveExists(const std::string& path, const TMountTable& mounts) {
  return mounts.DriveKind(path) != TDriveKind::Missing;
}

bool FolderExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(WithoutTrailingSlash(path), error);
}

bool CheckTargetFolder(const std::string& path, const std::string& label,
                       const TMountTable& mounts) {
  const TDriveKind drive = mounts.DriveKind(path);
  if (drive == TDriveKind::Missing) {
    ShowMessage(Labelled("Napęd folderu", label) + "\r\n" + path + "\r\nnie istnieje.",
                kCaptionError, styleExclamation);
    return false;
  }
  const bool exists = FolderExists(path);
  const bool cdRom = drive == TDriveKind::CdRom;
  if (exists && !cdRom) return true;
  std::string text;
  if (!exists) text = Labelled("Folder", label) + "\r\n" + path + "\r\nnie istnieje.\r\n";
  if (cdRom) {
    // A missing folder on such a drive gets both sentences, an existing one only the refusal to
    // write.
    text += exists ? "Nie można dokonywać zapisu w napędzie CDROM."
                   : "Nie można utworzyć folderu w napędzie CDROM.";
    ShowMessage(text, kCaptionError, styleExclamation);
    return false;
  }
  if (!AskYesNo(text + "Czy utworzyć ten folder?", "Utwórz folder", styleQuestion)) return false;
  std::error_code error;
  fs::create_directories(WithoutTrailingSlash(path), error);
  // The disk is asked again because create_directories also returns false for a folder that
  // already exists, for example one made by another program while the question was open.
  return FolderExists(path);
}

// A failed stat, as for a missing file, lets the write go ahead.
bool CheckOverwrite(const std::string& path, const std::string& caption) {
  struct stat info {};
  // A link is judged by the file it names, which is what gets replaced.
  if (::stat(path.c_str(), &info) != 0) return true;
  if (S_ISDIR(info.st_mode)) {
    ShowMessage("Plik\r\n" + path + "\r\n" + "nie może zostać utworzony,\r\n" +
                    "ponieważ już istnieje folder o tej nazwie.",
                caption, styleExclamation);
    return false;
  }
  std::string words;
  const auto add = [&words](const char* word) { words += (words.empty() ? "" : ", ") + std::string(word); };
  if ((info.st_mode & S_IWUSR) == 0) add("'tylko do odczytu'");
  if (fs::path(path).filename().string().starts_with('.')) add("'ukryty'");
  if (words.empty()) return true;
  return AskYesNo("Plik\r\n" + path + "\r\n" + "posiada atrybut " + words + "\r" +
                      "Zapisać mimo to?",
                  caption, styleExclamation);
}

bool DeleteFileForced(const std::string& path) {
  std::error_code error;
  // Only the outcome of remove counts: it resets the error, so a refused permission change does
  // not by itself stop the deletion. A missing file gives false.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow,
                  error);
  return fs::remove(path, error) && !error;
}

}  // namespace phonix
