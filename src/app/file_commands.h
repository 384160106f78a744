#pragma once
// The file commands of the workspace: opening data files and RSS patterns,
// saving one or all files, saving an object as a pattern, closing a file or
// deleting a cycle with the questions that protect unsaved data, the program's
// close sequence, and the new-object defaults at start-up.
//
// The dialogs are reached through TFileDialogs, which the window implements
// and tests script; every message and question goes through the confirmation.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "files/backup.h"

namespace phonix {

// Where the program's files are and whether backups are made (from the
// program settings).
struct TFilePlaces {
  std::string baseFolder;  // holds the pattern file and the defaults file
  std::string dataFolder;
  std::string backupFolder;
  bool createBackup = true;
  bool restoreOpen = true;

  std::string PatternFile() const;
  std::string DefaultsFile() const;
  std::string CorrectionFile() const;
  TBackupPolicy Backup() const;
};

// The save dialog's request and answer.
inline constexpr const char* kFileFilter =
    "Pliki pomiarowe (*.apm)|*.apm|Wszystkie pliki (*.*)|*.*";

struct TSaveChoice {
  std::string title = "Zapisz jako";
  std::string folder;    // where the dialog starts
  std::string fileName;  // proposed name in, chosen full path out
  int filterIndex = 1;   // 1 "Pliki pomiarowe (*.apm)", 2 "Wszystkie pliki (*.*)"
  std::string filter = kFileFilter;
};

class TFileDialogs {
 public:
  virtual ~TFileDialogs() = default;
  // The save dialog without its own overwrite question (the commands ask);
  // false when cancelled.
  virtual bool SaveAs(TSaveChoice& choice) = 0;
  // The pattern list: the byte position of the chosen pattern and the state
  // of its "Tylko do odczytu" box.
  virtual bool ChoosePattern(std::uint64_t& position, bool& readOnly) = 0;
  // The name of a new pattern; `name` holds the proposal.
  virtual bool NewPatternName(std::string& name) = 0;
  // Renames the pattern `root` (in the pattern file too when it came from it).
  virtual bool RenamePattern(const TData& root, std::string& name) = 0;
};

// The save dialog (`ask`) until a path is chosen that may be written: `fileOf`
// gives the path a choice writes (its extension settled first, so the question
// names that file), and an existing file is replaced only after the question
// and, when given, `mayReplace`. False when cancelled.
bool ChooseSaveTarget(const std::function<bool(TSaveChoice&)>& ask, TSaveChoice& choice,
                      const std::function<std::string(const TSaveChoice&)>& fileOf,
                      std::string& path,
                      const std::function<bool(const std::string&)>& mayReplace = {});

// ChooseSaveTarget for the program's own files: `extension` is added to a name
// without one when the first filter is chosen, and an existing file passes the
// overwrite check.
bool ChooseSavePath(TFileDialogs& dialogs, TSaveChoice& choice, const std::string& extension,
                    std::string& path);

// Remembered "to all" answer of one close sequence.
enum class TToAll { None, YesToAll, NoToAll };

enum class TOpenSource { DataFile, Pattern };

// The elements of a data file, or of the pattern at byte `position` of the
// pattern file `path`, read in tree order as OpenFile reads them: the root,
// each series and, when its Cycle > 1, its cycles. Reader errors are shown;
// empty when the file is refused.
std::vector<std::unique_ptr<TData>> ReadFileTree(const std::string& path, TOpenSource source,
                                                 std::uint64_t position);

class TFileCommands {
 public:
  TFileCommands(TWorkspace& workspace, TFileDialogs& dialogs, TFilePlaces places);
  ~TFileCommands();
  TFileCommands(const TFileCommands&) = delete;
  TFileCommands& operator=(const TFileCommands&) = delete;

  // A service-mode word among the start-up parameters.
  std::function<void()> ServiceModeHook;
  // Stops a running measurement when the program closes during it.
  std::function<void()> StopMeasurementHook;
  // The report text of a complete object, after it became a pattern.
  TNotifyEvent RefreshReportHook;
  // Shortens a path shown in a question (to about half the screen width).
  std::function<std::string(const std::string&)> ShortenPath;

  const TFilePlaces& Places() const { return places_; }
  void SetPlaces(const TFilePlaces& places);
  // Where the open and save dialogs start.
  const std::string& DialogFolder() const { return dialogFolder_; }

  // Start-up: the defaults file, written from the built-in values when it
  // cannot be read.
  void LoadDefaults();
  // The files named on the command line or handed over by a second start,
  // with the recently used ones (`history`) at start-up.
  void ProcessParameters(const std::vector<std::string>& parameters, bool atStartUp,
                         const std::vector<std::string>& history);
  // Opens a data file, or the pattern at byte `position` of the pattern file;
  // the root, or null. `readOnly`: the open dialog's box.
  TData* OpenFile(const std::string& path, bool readOnly = false);
  // Opens the files in the order given as one batch: past its first file the
  // answer about unapplied edits is not asked again while nothing changed.
  void OpenBatch(const std::vector<std::string>& paths, bool readOnly = false);
  // Inside OpenBatch, past its first file.
  bool BatchPastFirst() const { return batchPastFirst_; }
  TData* OpenPatternAt(std::uint64_t position, bool readOnly = false);
  bool SaveFile(TData* element, bool saveAs, bool report);
  bool SaveAll();
  bool AskSaveBeforeClose(TData* element, TToAll& answers, bool several);
  bool CloseSelected(bool ask);
  bool SaveAsPattern();
  bool OpenPattern();
  bool RenamePattern();
  // The program's close sequence: false keeps the program open. Otherwise
  // every file is closed and `history` holds the open data files when the
  // recently used files are to be reopened (else it is left alone).
  bool CloseProgram(std::vector<std::string>& history);

 private:
  TData* Open(const std::string& path, TOpenSource source, std::uint64_t position, bool readOnly);
  bool ChooseTarget(TData& root, std::string& path);
  bool WriteFile(const std::vector<TData*>& elements, const std::string& path, bool asPattern);
  // The data file the root is saved in: its path, or for a pattern the data
  // file it was opened from or saved as; empty when none.
  std::string DataFileOf(const TData& root) const;
  std::uint64_t* PatternPosition(TData* root);
  bool DeleteCycle(TData* cycle, bool ask);
  void ShowReadOnly(const TData& root) const;
  std::string Shorten(const std::string& path) const;
  bool PatternNameUsed(const std::string& name) const;

  TWorkspace& workspace_;
  TFileDialogs& dialogs_;
  TFilePlaces places_;
  std::string dialogFolder_;
  bool batchPastFirst_ = false;
  // Where the open patterns came from in the pattern file.
  std::map<const TData*, std::uint64_t> patternPositions_;
  // Where the open patterns kept in data files live.
  std::map<const TData*, std::string> patternDataFiles_;
};

}  // namespace phonix
