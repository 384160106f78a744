/*
 * Carries out the file commands on the workspace: opening, saving, closing, and the handling of
 * patterns. Opening reads a whole file into a list of elements before the workspace takes them
 * over; saving gathers the elements' records in memory and then writes them. A pattern lives
 * either in the shared pattern file or in a data file of its own, and two maps keyed by the root
 * element remember which. Open, SaveFile and SaveAsPattern keep these maps current, and the
 * closing commands must drop entries before the elements are destroyed.
 */
#include "app/file_commands.h"

#include <QCollator>
#include <QLocale>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <variant>

#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/file_tree.h"
#include "core/tenths.h"
#include "core/text_case.h"
#include "files/correction_library.h"
#include "files/defaults_file.h"
#include "files/folder_checks.h"
#include "files/pattern_file.h"
#include "files/record_file.h"
#include "files/safe_file.h"
#include "files/tdata_file.h"

namespace phonix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kServiceWord = "kolbat";
constexpr const char* kCaptionProgram = "Phonix Station";
constexpr const char* kCaptionWarning = "UWAGA";
constexpr const char* kDataExtension = ".apm";

// A root named by a file path (not a new object's or a pattern's name).
bool HasFolder(const TData& root) {
  return fs::path(root.DataName()).is_absolute();
}

// Alphabetical as the user reads names: Polish letters in their place, letter
// case ignored; names equal in that order keep a fixed order by their bytes.
bool AlphabeticallyBefore(const std::string& a, const std::string& b) {
  // Built on the first call and kept, so that a sort does not set up a collator for each
  // comparison.
  static const QCollator collator = [] {
    QCollator polish(QLocale(QLocale::Polish, QLocale::Poland));
    polish.setCaseSensitivity(Qt::CaseInsensitive);
    return polish;
  }();
  const int order = collator.compare(QString::fromStdString(a), QString::fromStdString(b));
  // The byte order also lets ProcessParameters remove duplicates: names that tie in the collator
  // but differ in case cannot end up between two identical ones.
  return order != 0 ? order < 0 : a < b;
}

// A file as the disk knows it (device and node); a name of none on disk
// stands for itself, compared exactly (paths are case-sensitive here).
using TFileKey = std::variant<std::pair<dev_t, ino_t>, std::string>;

// Two paths that reach one file through a link get equal keys. A pair never equals a string, so an
// existing file never matches a missing one.
TFileKey FileKeyOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return std::pair{status.st_dev, status.st_ino};
  return path;
}

bool SameFile(const std::string& a, const std::string& b) {
  return FileKeyOf(a) == FileKeyOf(b);
}

std::string FolderOf(const std::string& path) {
  std::error_code error;
  // Made absolute first, because a bare name has no parent: "a.apm" gives the current folder.
  return fs::absolute(path, error).parent_path().string();
}

bool AnyModified(const std::vector<TData*>& elements) {
  return std::any_of(elements.begin(), elements.end(), [](TData* e) { return e->Modified(); });
}

// An environmental correction is in use: a pattern must not carry one.
bool UsesEnvironmentalCorrection(const TData& root) {
  // Level A objects hold the correction in one value, the others in one value per band. Only a
  // value above zero counts, so a correction switched on but left at zero does not keep the object
  // from becoming a pattern.
  if (root.BandType() == btLevelA) return root.HasK2A() && root.GetK2A() > 0;
  if (!root.GetCorrectionUsed(1)) return false;
  for (int band = kBandIndexMin; band <= kBandIndexMax; ++band) {
    if (root.IsCorrectionSet(1, band) && root.GetCorrection(1, band) > 0) return true;
  }
  return false;
}

// "jest" or "są" before a count of files.
std::string CountVerb(int n) {
  const int tens = n % 100;
  const int units = n % 10;
  // 1 gives "jest", 3 gives "są" and 5 "jest"; 13 gives "jest" although it ends in 3, and 23 gives
  // "są" again.
  return units >= 2 && units <= 4 && (tens < 11 || tens > 20) ? "są" : "jest";
}

// Loads the record numbered `index` into an element prepared as `kind`. Loading may replace the
// kind with the one in the record, and a difference means that the reader and the file disagree
// about the tree.
bool ReadElement(TData& element, const std::string& path, TOpenSource source,
                 std::uint64_t position, int index, int kind) {
  const bool read = source == TOpenSource::Pattern ? LoadFromPattern(element, path, index, position)
                                                   : LoadFromFile(element, path, index);
  if (!read) return false;
  if (element.Kind() != kind) {
    // Records out of their tree order: the file is damaged.
    ShowMessage(ReadErrorMessage(rcReadError, path, TFileKind::Data), kCaptionProgram,
                styleExclamation);
    return false;
  }
  // What was just read equals what is on disk, so closing it unchanged must not ask about saving.
  element.SetModified(false);
  return true;
}

}  // namespace

std::string TFilePlaces::PatternFile() const {
  return (fs::path(baseFolder) / kPatternFileName).string();
}

std::string TFilePlaces::DefaultsFile() const {
  return (fs::path(baseFolder) / kDefaultsFileName).string();
}

std::string TFilePlaces::CorrectionFile() const {
  return (fs::path(baseFolder) / kCorrectionLibraryName).string();
}

TBackupPolicy TFilePlaces::Backup() const {
  return {createBackup, backupFolder, dataFolder};
}

// The hook captures `this`, so the object must stay at its address while the workspace can call
// it. The workspace and the dialogs are held by reference and must outlive this object.
TFileCommands::TFileCommands(TWorkspace& workspace, TFileDialogs& dialogs, TFilePlaces places)
    : workspace_(workspace),
      dialogs_(dialogs),
      places_(std::move(places)),
      dialogFolder_(places_.dataFolder) {
  workspace_.PatternNameUsedHook = [this](const std::string& name) {
    return PatternNameUsed(name);
  };
}

TFileCommands::~TFileCommands() {
  // The workspace lives on and would otherwise call into a destroyed object.
  workspace_.PatternNameUsedHook = nullptr;
}

// The dialogs start in the new data folder again; the folder last used in them is forgotten.
void TFileCommands::SetPlaces(const TFilePlaces& places) {
  places_ = places;
  dialogFolder_ = places_.dataFolder;
}

std::string TFileCommands::Shorten(const std::string& path) const {
  return ShortenPath ? ShortenPath(path) : path;
}

// Lists the pattern file anew on each call, so names saved or renamed a moment ago count. Letter
// case is ignored, unlike in PatternPosition, which needs the exact name.
bool TFileCommands::PatternNameUsed(const std::string& name) const {
  std::vector<TPatternEntry> list;
  TPatternFile(places_.PatternFile(), places_.Backup()).ListPatterns(list);
  return std::any_of(list.begin(), list.end(),
                     [&name](const TPatternEntry& e) { return SameTextIgnoreCase(e.Name, name); });
}

// --- Start-up and parameters ----------------------------------------------------------

void TFileCommands::LoadDefaults() {
  // Read into a local first: the workspace takes the defaults over only after a successful read.
  TDefault defaults;
  if (ReadDefaults(places_.DefaultsFile(), defaults)) {
    workspace_.SetDefaults(defaults);
  } else {
    RestoreDefaults(places_.DefaultsFile(), workspace_.Defaults(), places_.Backup());
  }
}

// Collects the files to open from the parameters and, at start, from the history, then opens them
// in alphabetical order. Parameters that name no regular file are dropped without a message.
void TFileCommands::ProcessParameters(const std::vector<std::string>& parameters, bool atStartUp,
                                      const std::vector<std::string>& history) {
  const auto existing = [](const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& name : names) {
      std::error_code error;
      if (!name.empty() && fs::is_regular_file(name, error)) {
        // The canonical form makes "./a.apm" and the full path of the same file one string, which
        // the removal of duplicates relies on.
        found.push_back(fs::weakly_canonical(fs::absolute(name), error).string());
      }
    }
    return found;
  };
  std::vector<std::string> files = existing(parameters);
  // Looked for in the raw parameters, because `files` holds only names of existing files.
  if (atStartUp && ServiceModeHook &&
      std::any_of(parameters.begin(), parameters.end(),
                  [](const std::string& p) { return SameTextIgnoreCase(p, kServiceWord); })) {
    ServiceModeHook();
  }
  if (atStartUp && places_.restoreOpen) {
    const std::vector<std::string> recent = existing(history);
    // With no file named, the history opens without a question; the user is asked only when it
    // would join files given explicitly.
    if (!recent.empty() && (files.empty() || AskYesNo("Otworzyć ostatnio używane pliki ?",
                                                      kCaptionProgram, styleQuestion))) {
      files.insert(files.begin(), recent.begin(), recent.end());
    }
  }
  // Sorting serves the order of opening and also brings equal names together, which std::unique
  // needs.
  std::sort(files.begin(), files.end(), AlphabeticallyBefore);
  // A file both named and in the history opens once.
  files.erase(std::unique(files.begin(), files.end()), files.end());
  OpenBatch(files);
}

// --- Opening ---------------------------------------------------------------------------

TData* TFileCommands::OpenFile(const std::string& path, bool readOnly) {
  return Open(path, TOpenSource::DataFile, 0, readOnly);
}

// The flag is true from the second file on and is cleared at the end, so that a single file opened
// later does not count as part of a batch. A file that fails to open does not stop the rest.
void TFileCommands::OpenBatch(const std::vector<std::string>& paths, bool readOnly) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    batchPastFirst_ = i > 0;
    OpenFile(paths[i], readOnly);
  }
  batchPastFirst_ = false;
}

TData* TFileCommands::OpenPatternAt(std::uint64_t position, bool readOnly) {
  return Open(places_.PatternFile(), TOpenSource::Pattern, position, readOnly);
}

// Reads the records in tree order: the root, then each series followed at once by its cycles. With
// one background and a series of three cycles, index 0 is the root, 1 the background, 2 the series
// and 3 to 5 its cycles. An empty result means failure, and whatever was read until then is freed.
std::vector<std::unique_ptr<TData>> ReadFileTree(const std::string& path, TOpenSource source,
                                                 std::uint64_t position) {
  std::vector<std::unique_ptr<TData>> elements;
  auto root = std::make_unique<TData>(kindObject);
  root->SetDataName(path);
  root->SetLoadedFromFile(true);
  int index = 0;
  if (!ReadElement(*root, path, source, position, index++, kindObject)) return {};
  // The number of series depends on the standard, which is known only once the root record has
  // been read.
  const bool secondBackground = StandardHasSecondBackground(root->Standard());
  const std::vector<std::pair<std::string, bool>> series =
      secondBackground ? std::vector<std::pair<std::string, bool>>{{BackgroundName(1), true},
                                                                   {SeriesName(false), false},
                                                                   {BackgroundName(2), true}}
                       : std::vector<std::pair<std::string, bool>>{{SeriesName(true), true},
                                                                   {SeriesName(false), false}};
  // The reference outlives the move: only the pointer goes into the vector, while the element
  // stays where it is.
  const TData& rootRef = *root;
  elements.push_back(std::move(root));
  for (const auto& [name, background] : series) {
    std::unique_ptr<TData> one = NewChildElement(rootRef, kindSeries, name, background);
    if (!ReadElement(*one, path, source, position, index++, kindSeries)) return {};
    const TData& seriesRef = *one;
    elements.push_back(std::move(one));
    // The count comes from the series record just read. A series with one cycle holds its data
    // itself and has no cycle records after it.
    for (int c = 0; seriesRef.Cycle() > 1 && c < seriesRef.Cycle(); ++c) {
      std::unique_ptr<TData> cycle = NewChildElement(seriesRef, kindCycle, CycleName(c), false);
      if (!ReadElement(*cycle, path, source, position, index++, kindCycle)) return {};
      elements.push_back(std::move(cycle));
    }
  }
  return elements;
}

TData* TFileCommands::Open(const std::string& path, TOpenSource source, std::uint64_t position,
                           bool readOnly) {
  // Asked before anything is read, since opening moves the selection away from the edited element.
  if (!workspace_.ConfirmPendingEdits()) return nullptr;
  if (source == TOpenSource::DataFile) {
    // Compared by file and not by name, so a link to an open file is noticed too. Patterns skip
    // this, because they share one file.
    const std::vector<TData*> roots = workspace_.Roots();
    const TFileKey key = FileKeyOf(path);
    const bool open = std::any_of(roots.begin(), roots.end(),
                                  [&](TData* root) { return FileKeyOf(DataFileOf(*root)) == key; });
    if (open && !AskYesNo("Plik '" + Shorten(path) + "'\r\n" + "jest już otwarty.\r\n" +
                              "Otworzyć go jako nowy?",
                          kCaptionWarning, styleQuestion)) {
      return nullptr;
    }
  }

  // The file is read whole before it joins the workspace: a failure leaves
  // the workspace and the selection as they were.
  std::vector<std::unique_ptr<TData>> elements = ReadFileTree(path, source, position);
  if (elements.empty()) return nullptr;
  // The workspace owns the elements from here on; `added` is the root among them.
  TData* added = workspace_.AddFile(std::move(elements));
  if (workspace_.Selectable(added)) workspace_.SetCurrentElement(added);
  // Either the attribute stored in the file or the caller's wish is enough, and it then covers the
  // whole file.
  if (added->ReadOnly() || readOnly) workspace_.SetFileReadOnly(added, true);
  if (source == TOpenSource::Pattern) {
    // Lets a later save overwrite the pattern in place instead of appending a second copy.
    patternPositions_[added] = position;
  } else {
    // A pattern in a data file is named by its pattern name: where it lives
    // is kept here, so that saving goes back to it.
    if (added->Reference()) patternDataFiles_[added] = path;
    dialogFolder_ = FolderOf(path);
  }
  return added;
}

// --- Saving ------------------------------------------------------------------------------

void TFileCommands::ShowReadOnly(const TData& root) const {
  ShowMessage("UWAGA\r\nObiekt '" + TWorkspace::NodeText(root) + "' posiada atrybut " +
                  "'tylko do odczytu'\r\n" + "i nie może zostać zachowany.\r\n" +
                  "Usuń zabezpieczenie i spróbuj ponownie.",
              kCaptionProgram, styleExclamation);
}

// Repeats the question until a name is free or may be replaced. `mayReplace` is consulted only
// after the user has agreed, and its refusal leads back to the dialog as well. `path` counts only
// when the result is true, because a refused name can be left in it.
bool ChooseSaveTarget(const std::function<bool(TSaveChoice&)>& ask, TSaveChoice& choice,
                      const std::function<std::string(const TSaveChoice&)>& fileOf,
                      std::string& path,
                      const std::function<bool(const std::string&)>& mayReplace) {
  for (;;) {
    if (!ask(choice)) return false;
    path = fileOf(choice);
    std::error_code error;
    if (!fs::exists(path, error) ||
        (AskYesNo("Plik\r\n" + path + "\r\n" + "już istnieje.\r\nCzy chcesz go zamienić?",
                  choice.title, styleExclamation) &&
         (!mayReplace || mayReplace(path)))) {
      return true;
    }
    choice.fileName = path;  // asked again, as a dialog does after "no"
  }
}

bool ChooseSavePath(TFileDialogs& dialogs, TSaveChoice& choice, const std::string& extension,
                    std::string& path) {
  return ChooseSaveTarget(
      [&dialogs](TSaveChoice& c) { return dialogs.SaveAs(c); }, choice,
      [&extension](const TSaveChoice& c) {
        // Under the first filter "hala" becomes "hala.apm" when that is the extension, while
        // "hala.txt" stays as typed; under the other filter nothing is added. This happens before
        // the test for an existing file, so the question concerns the name really written.
        return c.filterIndex == 1 && fs::path(c.fileName).extension().empty()
                   ? c.fileName + extension
                   : c.fileName;
      },
      path, [&choice](const std::string& p) { return CheckOverwrite(p, choice.title); });
}

bool TFileCommands::ChooseTarget(TData& root, std::string& path) {
  TSaveChoice choice;
  choice.folder = dialogFolder_;
  const std::string dataFile = DataFileOf(root);
  choice.fileName =
      dataFile.empty() ? TWorkspace::NodeText(root) : fs::path(dataFile).filename().string();
  // A file never saved becomes a data file; one saved under another
  // extension keeps "*.*".
  choice.filterIndex = root.Reference() || dataFile.empty() ||
                               fs::path(choice.fileName).extension() == kDataExtension
                           ? 1
                           : 2;
  if (!ChooseSavePath(dialogs_, choice, kDataExtension, path)) return false;
  // Remembered only after a completed choice; a cancelled dialog leaves the folder as it was.
  dialogFolder_ = FolderOf(path);
  return true;
}

// Empty means that no data file belongs to the object: it is new, or it is a pattern kept in the
// pattern file. SaveFile takes its decisions from this.
std::string TFileCommands::DataFileOf(const TData& root) const {
  if (!root.Reference()) return HasFolder(root) ? root.DataName() : std::string();
  const auto found = patternDataFiles_.find(&root);
  return found == patternDataFiles_.end() ? std::string() : found->second;
}

// Gives the pattern's current place, or null when it must be written as a new one. The pointer
// leads into patternPositions_ and is valid only until that entry is erased.
std::uint64_t* TFileCommands::PatternPosition(TData* root) {
  // Only a pattern read from the pattern file (or saved into it) has a place there.
  auto recorded = patternPositions_.find(root);
  if (!root->LoadedFromFile() || recorded == patternPositions_.end()) return nullptr;
  std::vector<TPatternEntry> list;
  TPatternFile(places_.PatternFile(), places_.Backup()).ListPatterns(list);
  // Another pattern renamed or removed since may have moved it: the name decides.
  const std::string& name = root->PatternName();
  // Position and name must both match, since another pattern may now start at the old position. If
  // a pattern recorded at 900 has moved to 600, this test fails, the search by name finds 600, and
  // the record is corrected.
  const auto at = [&](std::uint64_t position) {
    return std::find_if(list.begin(), list.end(), [&](const TPatternEntry& e) {
      return e.Position == position && e.Name == name;
    });
  };
  if (at(recorded->second) != list.end()) return &recorded->second;
  const auto byName = std::find_if(list.begin(), list.end(),
                                   [&name](const TPatternEntry& e) { return e.Name == name; });
  if (byName == list.end()) return nullptr;
  recorded->second = byName->Position;
  return &recorded->second;
}

bool TFileCommands::WriteFile(const std::vector<TData*>& elements, const std::string& path,
                              bool asPattern) {
  TBytes records;
  // All records are gathered before the disk is touched, in the order of the workspace, which must
  // be the order ReadFileTree expects.
  for (const TData* element : elements) AppendRecord(*element, records);
  if (!asPattern) return WriteRecords(path, TFileKind::Data, records, true, 0);

  TData* root = elements.front();
  TPatternFile patterns(path, places_.Backup());
  if (std::uint64_t* position = PatternPosition(root)) {
    return patterns.WritePattern(records, *position);
  }
  // Measured before writing, because the old end of the file is where the new pattern will start.
  // Without a file yet, it starts right after the header.
  std::uintmax_t size = 0;
  const std::uint64_t appendedAt =
      FileSizeOf(path, size) ? size : FileHeader(TFileKind::Pattern).size();
  if (!patterns.WritePattern(records, 0)) return false;
  // Recorded only after success, so the next save replaces this pattern instead of adding another.
  patternPositions_[root] = appendedAt;
  return true;
}

// Saves the whole file that `element` belongs to. The target follows from where the object lives:
// its data file, the pattern file, or a place asked for in the dialog. The flags and maps change
// only after a successful write, so a failed save leaves the object marked as modified.
bool TFileCommands::SaveFile(TData* element, bool saveAs, bool report) {
  TData* root = workspace_.RootOf(element);
  if (!root) return false;
  // "Save as" stays open to read-only objects, since it asks for a target instead of going
  // straight to the protected one.
  if (root->ReadOnly() && !saveAs) {
    if (report) ShowReadOnly(*root);
    return false;
  }
  // A pattern without a data file needs no dialog: its target is the pattern file.
  const bool dialog = saveAs || (!root->Reference() && !HasFolder(*root));
  // A pattern goes to the pattern file unless it lives in a data file (saved
  // there with the dialog, or opened from one): its name never makes a path.
  const bool asPattern = root->Reference() && !dialog && DataFileOf(*root).empty();
  std::string path = asPattern ? places_.PatternFile() : DataFileOf(*root);
  if (dialog && !ChooseTarget(*root, path)) return false;
  if (!asPattern && !CheckTargetFolder(FolderOf(path), "")) return false;
  // Only a direct save backs up here; a name chosen in the dialog has already gone through
  // CheckOverwrite.
  if (!asPattern && !dialog) MakeBackup(path, places_.Backup());  // patterns back up on writing

  const std::vector<TData*> elements = workspace_.FileElements(root);
  if (!WriteFile(elements, path, asPattern)) {
    ShowSaveError(path);
    return false;
  }
  if (root->Reference() && !asPattern) {
    patternDataFiles_[root] = path;
    // With the position gone and the path known, the next plain save goes to the data file and not
    // to the pattern file.
    patternPositions_.erase(root);
  } else if (!asPattern) {
    root->SetDataName(path);
  }
  for (TData* e : elements) {
    // PatternPosition trusts a recorded place only for a loaded root, so a pattern just appended
    // needs this flag for its next save.
    e->SetLoadedFromFile(true);
    e->SetModified(false);
  }
  if (workspace_.OnTreeChanged) workspace_.OnTreeChanged(root);
  return true;
}

bool TFileCommands::SaveAll() {
  int readOnly = 0;
  bool saved = true;
  for (TData* root : workspace_.Roots()) {
    if (root->ReadOnly()) {
      ++readOnly;
      continue;
    }
    // SaveFile stands first so that it runs even after a failure; the other way round, the first
    // failure would skip the remaining files.
    saved = SaveFile(root, false, false) && saved;
  }
  if (readOnly > 0) {
    const bool one = readOnly == 1;
    ShowMessage("Wśród obiektów do zapisu " + CountVerb(readOnly) + " " + std::to_string(readOnly) +
                    " " + "z atrybutem 'tylko do odczytu'.\r\n" +
                    (one ? "Nie został on zachowany." : "Nie zostały one zachowane.") +
                    (one ? "\r\nUsuń zabezpieczenie " : "\r\nUsuń zabezpieczenia ") +
                    "i spróbuj ponownie.",
                kCaptionWarning, styleExclamation);
  }
  // Files skipped as read-only count as not saved, even when the others succeeded.
  return saved && readOnly == 0;
}

// --- Closing -----------------------------------------------------------------------------

bool TFileCommands::AskSaveBeforeClose(TData* element, TToAll& answers, bool several) {
  TData* root = workspace_.RootOf(element);
  if (!root) return true;
  const std::vector<TData*> elements = workspace_.FileElements(root);
  if (!AnyModified(elements)) return true;

  // 0 stands for no answer yet; an earlier "to all" fills it in and the question is skipped.
  int answer = answers == TToAll::YesToAll ? ansYes : (answers == TToAll::NoToAll ? ansNo : 0);
  if (answer == 0) {
    const bool hasData =
        std::any_of(elements.begin(), elements.end(), [](TData* e) { return e->HasData(); });
    std::string state = "został zmieniony.";
    if (hasData) {
      state = "zawiera niezapisane dane pomiarowe.";
    } else if (root->Reference() && !root->LoadedFromFile()) {
      state = "został usunięty z pliku wzorców RSS.";
    }
    answer = AskYesNoCancel("Obiekt '" + TWorkspace::NodeText(*root) + "'\r\n" + state + "\r\n" +
                                "Czy chcesz go zachować?",
                            kCaptionWarning, styleQuestion, several);
    if (answer == ansYesAll) answers = TToAll::YesToAll;
    if (answer == ansNoAll) answers = TToAll::NoToAll;
  }
  switch (answer) {
    case ansYes:
    case ansYesAll:
      // The user wants the changes kept but they cannot be written here, so closing stops instead
      // of losing them. This holds for an earlier "yes to all" as well.
      if (root->ReadOnly()) {
        ShowReadOnly(*root);
        return false;
      }
      return SaveFile(root, false, true);
    case ansNo:
    case ansNoAll: return true;
    default:  // Cancel, and likewise Skip
      return false;
  }
}

// Closes the whole file, or only deletes the cycle when one is selected. The measurement test
// comes first and applies even with `ask` false, because the measurement still uses these
// elements.
bool TFileCommands::CloseSelected(bool ask) {
  TData* element = workspace_.CurrentElement();
  TData* root = workspace_.RootOf(element);
  if (!root) return false;
  const bool cycle = element->Kind() == kindCycle;
  const std::string name = TWorkspace::NodeText(cycle ? *element : *root);
  if (workspace_.IsBeingMeasured(root)) {
    ShowMessage("Trwa pomiar.\r\nAby " + std::string(cycle ? "usunąć" : "zamknąć") + " plik '" +
                    name + "'" + "\r\n" + "należy najpierw zatrzymać proces pomiaru.",
                kCaptionWarning, styleExclamation);
    return false;
  }
  if (ask &&
      !AskYesNo("Czy na pewno chcesz " + std::string(cycle ? "usunąć cykl" : "zamknąć obiekt") +
                    ": \r\n'" + name + "'?",
                cycle ? "Usuwanie cyklu z obiektu" : "Zamykanie obiektu", styleQuestion)) {
    return false;
  }
  if (!workspace_.ConfirmPendingEdits()) return false;
  if (cycle) return DeleteCycle(element, ask);

  TToAll answers = TToAll::None;
  if (!AskSaveBeforeClose(root, answers, false)) return false;
  // The maps are keyed by address. An entry left behind could later match a new root placed at the
  // same address and send its save to the wrong place.
  patternPositions_.erase(root);
  patternDataFiles_.erase(root);
  workspace_.RemoveFile(root);
  return true;
}

bool TFileCommands::DeleteCycle(TData* cycle, bool ask) {
  TData* series = workspace_.ParentOf(cycle);
  TData* root = workspace_.RootOf(cycle);
  if (!series || root->ReadOnly()) return false;
  // Copied, because the cycle is destroyed before the function ends.
  const std::string name = cycle->DataName();
  if (ask && cycle->HasData() &&
      !AskYesNo("Za chwilę '" + name + "' zostanie usunięty.\r\n\r\n" + "W '" + name +
                    "' zapisane są dane pomiarowe.\r\n" + "Czy mimo to kontynuować?",
                kCaptionWarning, styleExclamation)) {
    return false;
  }
  root->ArmDataLossQuestion(false);
  series->ArmDataLossQuestion(false);
  std::vector<TData*> cycles = workspace_.CyclesOf(series);
  const auto deleted = std::find(cycles.begin(), cycles.end(), cycle);
  TData* kept = series;
  // A series never keeps a single cycle: it then holds the data itself, as ReadFileTree expects.
  // The index and the name are taken before the series is destroyed, and the surviving cycle is
  // put in its place under both.
  if (cycles.size() == 2) {
    // The other cycle becomes the series itself.
    TData* other = cycles[deleted == cycles.begin() ? 1 : 0];
    const int at = workspace_.IndexOf(series);
    const std::string seriesName = series->DataName();
    workspace_.TakeElement(cycle);
    std::unique_ptr<TData> moved = workspace_.TakeElement(other);
    // `series` is destroyed here and from now on serves only for the comparison with `kept`.
    workspace_.TakeElement(series);
    moved->LoadKind(kindSeries);
    moved->SetDataName(seriesName);
    moved->SetModified(true);
    kept = workspace_.InsertElement(at, std::move(moved));
    root->SetCycle(1);
  } else {
    // Later cycles move up a name; the last slot of the series goes.
    for (auto it = cycles.end() - 1; it > deleted; --it)
      (*it)->SetDataName((*(it - 1))->DataName());
    // Taken out only after the renaming, which reads the deleted cycle's name last. The loop runs
    // from the back so that each name is read before it is overwritten: of four cycles with the
    // second deleted, the fourth takes the third's name, then the third takes the second's.
    workspace_.TakeElement(cycle);
    // The pointer is already dangling, but it is only removed, never followed. The new size then
    // goes to the series and the root alike, so that both agree.
    cycles.erase(deleted);
    series->SetCycle(static_cast<int>(cycles.size()));
    root->SetCycle(static_cast<int>(cycles.size()));
  }
  root->ClearMeasurements();
  if (kept == series) {
    // Every cycle gathers into its own slot again (those after the deleted
    // one would otherwise leave their means one slot off), which also
    // recomputes the results of a complete series.
    for (TData* one : workspace_.CyclesOf(series)) {
      if (workspace_.GatherCycleHook) workspace_.GatherCycleHook(one);
    }
  } else if (kept->Complete() && workspace_.ResultsHook) {
    workspace_.ResultsHook(kept);
  }
  // The selected element may be the one just destroyed, so the selection moves to the surviving
  // series.
  workspace_.SetCurrentElement(kept);
  if (workspace_.OnTreeChanged) workspace_.OnTreeChanged(root);
  return true;
}

// Asks every question before anything is closed, and false at any of them keeps the program open.
// A measurement stopped or a file saved along the way stays so even when a later question is
// cancelled.
bool TFileCommands::CloseProgram(std::vector<std::string>& history) {
  if (!workspace_.ConfirmPendingEdits()) return false;
  if (workspace_.MeasuredElement()) {
    if (!AskYesNo("TRWA POMIAR.\r\nCzy na pewno chcesz zamknąć program?", kCaptionWarning,
                  styleQuestion)) {
      return false;
    }
    if (StopMeasurementHook) StopMeasurementHook();
  }
  // Collected beforehand, because the number of modified files decides whether the "to all"
  // answers are offered.
  std::vector<TData*> modified;
  for (TData* root : workspace_.Roots()) {
    if (AnyModified(workspace_.FileElements(root))) modified.push_back(root);
  }
  TToAll answers = TToAll::None;
  for (TData* root : modified) {
    if (!AskSaveBeforeClose(root, answers, modified.size() > 1)) return false;
  }
  if (places_.restoreOpen) {
    // Rebuilt only once closing is certain, and only with the setting on; otherwise the caller's
    // history stays as it was.
    history.clear();
    for (TData* root : workspace_.Roots()) {
      const std::string& name = root->DataName();
      // A file opened a second time as new has two roots but is listed once. Patterns and objects
      // never saved are left out below.
      const bool listed = std::any_of(history.begin(), history.end(),
                                      [&name](const std::string& h) { return SameFile(h, name); });
      if (!root->Reference() && HasFolder(*root) && FileExists(name) && !listed) {
        history.push_back(name);
      }
    }
  }
  // Emptied together with the workspace, since their keys point to its elements.
  patternPositions_.clear();
  patternDataFiles_.clear();
  workspace_.CloseAll();
  return true;
}

// --- RSS patterns ------------------------------------------------------------------------

bool TFileCommands::SaveAsPattern() {
  TData* root = workspace_.CurrentObject();
  if (!root) return false;
  const std::string name = TWorkspace::NodeText(*root);
  // Tested before the name is asked for, so that a refused object stays unchanged.
  if (UsesEnvironmentalCorrection(*root)) {
    ShowMessage("Nie można zapisać obiektu '" + name + "' jako wzorzec,\r\n" +
                    "ponieważ użyto poprawki środowiskowej.",
                "Błąd", styleExclamation);
    return false;
  }
  if (root->ReadOnly()) {
    ShowReadOnly(*root);
    return false;
  }
  std::string patternName = root->Reference() ? root->PatternName() : name;
  if (!dialogs_.NewPatternName(patternName)) return false;

  // Asked for now, because DataFileOf answers differently once the root is marked as a pattern. It
  // stays empty for an object that was never on disk.
  const std::string dataFile = root->LoadedFromFile() ? DataFileOf(*root) : std::string();
  for (TData* e : workspace_.FileElements(root)) {
    e->SetReference(true);
    // Makes PatternPosition find no old place, so the object is appended as a new pattern even if
    // it came from the pattern file.
    e->SetLoadedFromFile(false);
    e->SetK2A(kUnsetValue);
    for (int band = kBandIndexMin; band <= kBandIndexMax; ++band)
      e->SetCorrection(1, band, kUnsetValue);
    e->SetCorrectionUsed(1, false);
  }
  root->SetDataName(patternName);
  // With both entries gone DataFileOf gives nothing, and SaveFile chooses the pattern file without
  // opening a dialog.
  patternPositions_.erase(root);
  patternDataFiles_.erase(root);
  if (root->Complete() && RefreshReportHook) RefreshReportHook(root);
  if (workspace_.OnTreeChanged) workspace_.OnTreeChanged(root);
  if (!SaveFile(root, false, true)) return false;

  // Reached only after the pattern is saved, so the measured data is never deleted without a
  // stored successor. The backup is made before the question, whatever the answer.
  if (!dataFile.empty()) {
    MakeBackup(dataFile, places_.Backup());
    if (AskYesNo("Obiekt '" + patternName + "' został zachowany w pliku wzorców.\r\n" +
                     "Czy usunąć z dysku plik:" + "\r\n" + dataFile,
                 kCaptionWarning, styleQuestion)) {
      DeleteFileForced(dataFile);
    }
  }
  return true;
}

bool TFileCommands::OpenPattern() {
  std::uint64_t position = 0;
  bool readOnly = false;
  if (!dialogs_.ChoosePattern(position, readOnly)) return false;
  // False covers a cancelled dialog and a failed read alike.
  return OpenPatternAt(position, readOnly) != nullptr;
}

bool TFileCommands::RenamePattern() {
  TData* root = workspace_.CurrentObject();
  if (!root || !root->Reference()) return false;
  std::string name = root->PatternName();
  if (!dialogs_.RenamePattern(*root, name)) return false;
  // Changes only the object in the workspace. PatternPosition searches by this name at the next
  // save, so a name that differs from the one in the pattern file makes the save append a new
  // pattern.
  root->SetDataName(name);
  if (workspace_.OnTreeChanged) workspace_.OnTreeChanged(root);
  return true;
}

}  // namespace phonix
