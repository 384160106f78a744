#pragma once
// The logic of the configuration dialog (TFormConfig): the data and backup
// folders and the three behaviour switches, edited on copies and handed to
// the program settings only by a successful "OK".

#include <string>

#include "app/program_settings.h"
#include "files/mount_table.h"

namespace phonix {

enum TFolderLine { flData, flCopy };
// "Folder plików pomiarowych:", "Folder kopii zapasowych:".
extern const char* const kFolderCaptions[2];

// What a folder check calls the folder: its caption without the word
// "Folder" and the final ":".
std::string FolderLabel(const std::string& caption);
// The folder as the dialog shows and checks it: one trailing "/".
std::string NormalisedFolder(const std::string& path);
// Where the folder tree starts: the folder, or its nearest existing parent.
std::string NearestExistingFolder(const std::string& path);

class TConfigDialog {
 public:
  TConfigDialog(const TProgramSettings& settings, TMountTable mounts);

  // With a trailing "/".
  const std::string& Folder(TFolderLine line) const { return folders_[line]; }
  bool createBackup;  // "Sporządzaj kopie zapasowe"
  bool autoSave;      // "Zapisuj automatycznie podczas pomiarów"
  bool restoreOpen;   // "Otwieraj automatycznie ostatnio używane"

  // "OK" of the folder panel: the path of its edit line is normalised and
  // checked; a CD-ROM drive is refused and a removable one warned about.
  // False keeps the folder panel open.
  bool TakeFolder(TFolderLine line, const std::string& path);
  // "OK" of the dialog: the data folder, and the backup folder when backups
  // are made, must pass the folder check; then everything goes to `settings`.
  bool Accept(TProgramSettings& settings) const;

 private:
  std::string folders_[2];
  TMountTable mounts_;
};

}  // namespace phonix
