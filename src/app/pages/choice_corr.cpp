/*
 * Runs the choice list over two libraries, RSS patterns and spectral correction tables, with the
 * mode deciding which one is used and which actions are open. Load comes first: it fills entries_
 * and sets the selection and the name, which SetName, Click and Escape then keep in step. Enter
 * and Ok check the name against the list and the open patterns before accepting it. Rename, Remove
 * and Edit find their entry again by name, because a position in entries_ is only as fresh as the
 * last ReadList. Changes to library patterns are carried over to the open ones and reported to the
 * host.
 */
#include "app/pages/choice_corr.h"

#include <algorithm>

#include "app/pages/library_access.h"
#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/tdata.h"
#include "core/tenths.h"
#include "core/text_case.h"
#include "core/workspace.h"
#include "files/file_lock.h"
#include "files/pattern_file.h"

namespace phonix {

namespace {

// Stands between name and key in Entry; SetName strips it from names, so that a name set there
// cannot contain it.
constexpr const char* kSeparator = "\u00A6";
constexpr const char* kTableBase = "Poprawki widmowe";

}  // namespace

// Name "Hala" with key 512 gives "Hala¦512", so entries with equal names still differ in their
// text.
std::string TChoiceEntry::Entry() const {
  return name + kSeparator + std::to_string(key);
}

// `current` may be null; the code that renames the current pattern checks for that before using
// it.
TChoiceCorr::TChoiceCorr(TChoiceCorrHost& host, int mode, const TData* current)
    : host_(host), mode_(mode), current_(current) {}

// Decides between pattern file and correction library wherever the two differ; a new pattern mode
// must be added here or it will work on the correction tables.
bool TChoiceCorr::Patterns() const {
  return mode_ == cmOpenPattern || mode_ == cmSavePattern || mode_ == cmPatterns ||
         mode_ == cmRenamePattern;
}

std::string TChoiceCorr::Caption() const {
  switch (mode_) {
    case cmOpenTable: return "Otwórz poprawki widmowe";
    case cmSaveTable: return "Zachowaj poprawki widmowe";
    case cmOpenPattern: return "Otwórz wzorzec RSS";
    case cmSavePattern: return "Zachowaj wzorzec RSS";
    case cmTables: return "Poprawki widmowe";
    default: return "Wzorce RSS";
  }
}

std::string TChoiceCorr::ListLabel() const {
  if (mode_ == cmSaveTable) return "Lista poprawek:";
  if (mode_ == cmSavePattern || mode_ == cmRenamePattern) return "Lista wzorców:";
  return "Wybierz z listy:";
}

std::string TChoiceCorr::NameLabel() const {
  // Depends on the declared order of the modes: cmTables and those after it rename, those before
  // it ask for a name.
  return mode_ >= cmTables ? "Zmień nazwę:" : "Podaj nazwę:";
}

std::string TChoiceCorr::EmptyText() const {
  return mode_ == cmRenamePattern ? "" : "brak elementów listy wyboru";
}

bool TChoiceCorr::NameEnabled() const {
  return !ManageVisible() || !entries_.empty();
}

// The managing modes fall to the default and keep OK disabled, since their changes go to the file
// at once; Ok likewise returns false for them.
bool TChoiceCorr::OkEnabled() const {
  switch (mode_) {
    case cmOpenTable:
    case cmOpenPattern: return selected_ >= 0;
    case cmSaveTable:
    case cmSavePattern: return !name_.empty();
    case cmRenamePattern: return true;
    default: return false;
  }
}

std::string TChoiceCorr::Kind() const {
  return Patterns() ? "wzorce RSS" : "poprawki widmowe";
}

// --- The list ------------------------------------------------------------------------------

bool TChoiceCorr::ReadList() {
  // Only entries_ is rebuilt here. selected_ may point past the end of the new list, so callers
  // set it again afterwards.
  entries_.clear();
  const TFilePlaces& places = host_.Places();
  if (Patterns()) {
    std::vector<TPatternEntry> list;
    const bool ok = TPatternFile(places.PatternFile(), places.Backup()).ListPatterns(list);
    // Entries are taken over even when the listing reports a failure, so whatever was read is
    // still shown.
    for (const TPatternEntry& e : list) entries_.push_back({e.Name, e.Position, e.Image});
    return ok;
  }
  std::vector<TCorrectionEntry> list;
  const bool ok =
      TCorrectionLibrary(places.CorrectionFile(), places.Backup()).ListCorrectionTables(list);
  // Tables carry no image, hence -1.
  for (const TCorrectionEntry& e : list) entries_.push_back({e.Name, e.Position, -1});
  return ok;
}

// Selects the first entry where the mode highlights one, otherwise none. cmRenamePattern replaces
// that with the entry spelled exactly like the current pattern, or -1 when the library does not
// hold it.
void TChoiceCorr::Load() {
  ReadList();
  selected_ = entries_.empty() || !Highlighted() ? -1 : 0;
  switch (mode_) {
    case cmSaveTable: name_ = ProposedTableName(entries_); break;
    case cmSavePattern: break;  // the caller's proposal, or nothing
    case cmRenamePattern:
      if (current_) name_ = current_->PatternName();
      selected_ = IndexOf(name_, false);
      break;
    default: name_ = selected_ >= 0 ? entries_[selected_].name : ""; break;
  }
}

int TChoiceCorr::IndexOf(const std::string& name, bool ignoreCase) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (ignoreCase ? SameTextIgnoreCase(entries_[i].name, name) : entries_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The exact spelling wins over a match that differs only in case: with "abc" and "ABC" listed,
// "ABC" selects the second, while "Abc" selects the first.
void TChoiceCorr::SelectByName(const std::string& name) {
  selected_ = IndexOf(name, false);
  if (selected_ < 0) selected_ = IndexOf(name, true);
}

std::string TChoiceCorr::ProposedTableName(const std::vector<TChoiceEntry>& entries) {
  const auto used = [&entries](const std::string& name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&name](const TChoiceEntry& e) { return SameTextIgnoreCase(e.name, name); });
  };
  std::string name = kTableBase;
  // With "Poprawki widmowe" and "Poprawki widmowe 1" taken, the loop stops at "Poprawki widmowe
  // 2". The test ignores case as EnterTest does, so the proposal is not refused as a duplicate of
  // a listed table.
  for (int n = 1; used(name); ++n) name = std::string(kTableBase) + " " + std::to_string(n);
  return name;
}

// Needs the exact spelling, which Ok sets in the open modes; 0 means that the name is not in the
// list.
std::uint64_t TChoiceCorr::ChosenKey() const {
  const int index = IndexOf(name_, false);
  return index < 0 ? 0 : entries_[index].key;
}

// --- Input ---------------------------------------------------------------------------------

void TChoiceCorr::SetName(const std::string& text) {
  name_ = text;
  // Erases by the separator's length in bytes, as it can take more than one; cutting a single byte
  // would leave a broken character in the name.
  for (std::size_t at = name_.find(kSeparator); at != std::string::npos;
       at = name_.find(kSeparator)) {
    name_.erase(at, std::string(kSeparator).size());
  }
  // In the open modes the text only searches the list; elsewhere it is a new name and the
  // selection must stay on the entry being renamed.
  if (mode_ == cmOpenTable || mode_ == cmOpenPattern) SelectByName(name_);
}

void TChoiceCorr::Click(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  if (mode_ == cmRenamePattern) {  // the current pattern stays chosen
    Escape();
    return;
  }
  if (Highlighted()) selected_ = index;
  name_ = entries_[index].name;
}

// Drops typed text: back to the current pattern's name when renaming it, otherwise to the selected
// entry's name. With nothing selected the text stays.
void TChoiceCorr::Escape() {
  if (mode_ == cmRenamePattern) {
    name_ = current_ ? current_->PatternName() : "";
  } else if (selected_ >= 0) {
    name_ = entries_[selected_].name;
  }
}

// Looks at reference roots only and ignores case; callers that need the exact name compare again.
std::vector<TData*> TChoiceCorr::OpenPatternsNamed(const std::string& name) const {
  std::vector<TData*> found;
  for (TData* root : host_.Workspace().Roots()) {
    if (root->Reference() && SameTextIgnoreCase(root->PatternName(), name)) found.push_back(root);
  }
  return found;
}

bool TChoiceCorr::EnterTest() {
  // An emptied field means the old name when renaming the current pattern; in the other modes an
  // empty name is refused.
  if (mode_ == cmRenamePattern && name_.empty() && current_) name_ = current_->PatternName();
  if (name_.empty() || !CheckLibraryName(name_)) return false;
  const int clash = IndexOf(name_, true);
  // In cmPatterns the selected entry does not clash with itself, so "abc" can be changed to "ABC".
  if (clash >= 0 && !(mode_ == cmPatterns && clash == selected_)) {
    const std::string what = Patterns() ? "Wzorzec RSS: '" + name_ + "' już istnieje."
                                        : "Poprawki widmowe: '" + name_ + "' już istnieją.";
    ShowMessage(what + "\r\nPodaj inną nazwę.", "BŁĄD", styleExclamation);
    return false;
  }
  // An open pattern need not be in the library, so the list check above cannot catch every name in
  // use.
  if (mode_ == cmRenamePattern) {
    for (const TData* root : OpenPatternsNamed(name_)) {
      if (root == current_) continue;
      ShowMessage("Wzorzec RSS: '" + name_ + "' jest już otwarty.\r\nPodaj inną nazwę.", "BŁĄD",
                  styleExclamation);
      return false;
    }
  }
  if ((mode_ == cmTables || mode_ == cmPatterns) && selected_ >= 0 &&
      entries_[selected_].name != name_) {
    // Both names are copied, because a failed Rename rebuilds entries_ and resets name_.
    const std::string oldName = entries_[selected_].name;
    const std::string newName = name_;
    if (!Rename(oldName, newName)) return false;
    ReadList();
    SelectByName(newName);
    if (mode_ == cmPatterns) {
      // Open patterns follow the renamed entry, or their names would no longer lead to it in the
      // file.
      for (TData* root : host_.Workspace().Roots()) {
        if (root->Reference() && root->PatternName() == oldName) root->SetDataName(newName);
      }
      host_.PatternsChanged();
    }
  }
  return true;
}

// In the open modes the name must match an existing entry, so the duplicate test would refuse
// every valid choice.
bool TChoiceCorr::Enter() {
  if (mode_ == cmOpenTable || mode_ == cmOpenPattern) return true;
  return EnterTest();
}

// Renames the entry of that name as the file holds it now.
bool TChoiceCorr::Rename(const std::string& oldName, const std::string& newName) {
  const TFilePlaces& places = host_.Places();
  bool ok = false;
  std::string path;
  if (Patterns()) {
    TPatternFile file(places.PatternFile(), places.Backup());
    path = file.Path();
    ok = WithPattern(file, oldName,
                     [&](std::uint64_t at) { return file.SetPatternNameAt(newName, at); });
  } else {
    TCorrectionLibrary library(places.CorrectionFile(), places.Backup());
    path = library.Path();
    ok = WithCorrectionTable(library, oldName, [&](std::uint64_t at) {
      return library.SetCorrectionNameAt(newName, at);
    });
  }
  // After a failure the list is read again and the old name put back, so the field does not show a
  // name the file never received.
  if (!ok) {
    ShowWriteError(path);
    ReadList();
    SelectByName(oldName);
    name_ = oldName;
  }
  return ok;
}

bool TChoiceCorr::Ok() {
  switch (mode_) {
    case cmOpenPattern:
      // The test for an already open pattern applies only while openTest_ is set, and comes before
      // the code shared with cmOpenTable.
      if (openTest_ && !OpenPatternsNamed(name_).empty()) {
        ShowMessage("Wzorzec '" + name_ + "' jest już otwarty.", "BŁĄD", styleExclamation);
        return false;
      }
      [[fallthrough]];
    case cmOpenTable:
      // The entry's own spelling: the caller finds it by that name.
      if (selected_ >= 0) name_ = entries_[selected_].name;
      return selected_ >= 0;
    case cmSaveTable:
    case cmSavePattern:
      // EnterTest is called for its message: in the save modes a name already listed makes it
      // return false.
      if (IndexOf(name_, true) >= 0) return EnterTest();  // refused: never overwritten
      return !name_.empty() && CheckLibraryName(name_);
    case cmRenamePattern: {
      if (!current_) return false;
      const bool inFile = current_->LoadedFromFile();
      // An unchanged name needs no write when the pattern came from the file. One that did not
      // still goes through EnterTest, so a name already in the library is refused.
      if (inFile && name_ == current_->PatternName()) return true;
      if (!EnterTest()) return false;
      // Only the library entry is renamed here; name_ holds the new name, and the open pattern
      // itself is left as it is.
      if (inFile && name_ != current_->PatternName()) return Rename(current_->PatternName(), name_);
      return true;
    }
    default: return false;
  }
}

// --- Managing ------------------------------------------------------------------------------

bool TChoiceCorr::Remove(const std::string& name) {
  const TFilePlaces& places = host_.Places();
  if (Patterns()) {
    TPatternFile file(places.PatternFile(), places.Backup());
    if (WithPattern(file, name, [&](std::uint64_t at) { return file.RemovePatternAt(at); }))
      return true;
    ShowWriteError(file.Path());
    return false;
  }
  TCorrectionLibrary library(places.CorrectionFile(), places.Backup());
  if (WithCorrectionTable(library, name,
                          [&](std::uint64_t at) { return library.RemoveCorrectionAt(at); }))
    return true;
  ShowWriteError(library.Path());
  return false;
}

// Applies to every element under the root, since the library no longer holds a copy: the open data
// counts as unsaved from here on.
void TChoiceCorr::MarkNotLoaded(TData* root) {
  for (TData* e : host_.Workspace().FileElements(root)) {
    e->SetLoadedFromFile(false);
    e->SetModified(true);
  }
}

void TChoiceCorr::Delete() {
  if (!ManageVisible() || selected_ < 0) return;
  const std::string name = entries_[selected_].name;
  const std::string text =
      "UWAGA\r\nZa chwilę " + std::string(Patterns() ? "wzorzec RSS: " : "poprawki widmowe: ") +
      "'" + name + "'\r\n" +
      (Patterns() ? "zostanie bezpowrotnie usunięty." : "zostaną bezpowrotnie usunięte.") +
      "\r\n\r\n" + "Czy na pewno chcesz kontynuować?";
  if (!AskYesNo(text, "Phonix Station", styleExclamation, 1)) return;
  // The index is kept so the selection stays in place. Deleting index 2 of three entries leaves
  // two, and min(2, 1) selects the new last one; deleting index 0 selects the entry that moved up.
  const int at = selected_;
  if (!Remove(name)) {
    ReadList();
    SelectByName(name);
    return;
  }
  if (Patterns()) {
    for (TData* root : OpenPatternsNamed(name)) {
      // OpenPatternsNamed ignores case, but the removed entry had one spelling; a pattern spelled
      // differently keeps its state.
      if (root->PatternName() == name) MarkNotLoaded(root);
    }
    host_.PatternsChanged();
  }
  ReadList();
  selected_ = entries_.empty() ? -1 : std::min(at, static_cast<int>(entries_.size()) - 1);
  name_ = selected_ >= 0 ? entries_[selected_].name : "";
}

void TChoiceCorr::ClearAll() {
  if (!ManageEnabled()) return;
  // The second question is asked only after a yes to the first, and both must be confirmed before
  // the file is deleted.
  if (!AskYesNo(
          "Wszystkie " + Kind() + " zostaną usunięte!\r\n\r\n" + "Czy na pewno chcesz kontynuować?",
          "UWAGA", styleExclamation, 1) ||
      !AskYesNo("UWAGA\r\nZa chwilę wszystkie " + Kind() +
                    " zostaną bezpowrotnie stracone!\r\n\r\n" + "Czy na pewno chcesz je usunąć?",
                "Phonix Station", styleQuestion, 1)) {
    return;
  }
  const TFilePlaces& places = host_.Places();
  TPatternFile patterns(places.PatternFile(), places.Backup());
  TCorrectionLibrary library(places.CorrectionFile(), places.Backup());
  const bool ok = Patterns() ? patterns.Delete() : library.Delete();
  if (!ok) {
    ShowWriteError(Patterns() ? patterns.Path() : library.Path());
    ReadList();
    return;
  }
  entries_.clear();
  selected_ = -1;
  name_.clear();
  if (Patterns()) {
    // The whole library is gone, so every open reference root is marked, whatever its name.
    for (TData* root : host_.Workspace().Roots()) {
      if (root->Reference()) MarkNotLoaded(root);
    }
    host_.PatternsChanged();
  }
}

void TChoiceCorr::New() {
  if (mode_ != cmTables) return;
  const TFilePlaces& places = host_.Places();
  TCorrectionLibrary library(places.CorrectionFile(), places.Backup());
  std::string name;
  {
    // The free name is taken from the file as it stands when the table goes in.
    TFileLock lock(library.Path());
    if (!lock.Acquire()) return;
    ReadList();
    name = ProposedTableName(entries_);
    TCorrectionValues values;
    // A new table starts with every value unset, to be filled in through Edit.
    values.fill(kUnsetValue);
    if (!library.WriteCorrectionTable(name, values, 0)) ShowWriteError(library.Path());
  }
  // Read again to learn the new table's position. If the write failed, the name is not found and
  // both selection and name end up empty.
  ReadList();
  SelectByName(name);
  name_ = selected_ >= 0 ? entries_[selected_].name : "";
}

void TChoiceCorr::Edit() {
  if (!EditEnabled()) return;
  const std::string name = entries_[selected_].name;
  const TFilePlaces& places = host_.Places();
  const TCorrectionLibrary library(places.CorrectionFile(), places.Backup());
  TCorrectionValues values{};
  bool found = false;
  bool read = false;
  {
    // Found and read in one version of the file: values read at a position
    // another program moved would be saved back under this name.
    TFileLock lock(library.Path());
    if (!lock.Acquire()) return;
    const std::optional<std::uint64_t> at = FindCorrectionTable(library, name);
    found = at.has_value();
    read = found && library.ReadCorrectionTable(*at, values);
  }
  if (read) {
    // Called after the block above has released the lock, so the file is not held while the table
    // is edited.
    host_.EditTable(name, values);
  } else if (!found) {
    ShowMessage("Poprawki widmowe: '" + name + "' nie istnieją w bibliotece.", "BŁĄD",
                styleExclamation);
    // The table has gone since the list was read, so the list is refreshed and its first entry, if
    // there is one, selected.
    ReadList();
    selected_ = entries_.empty() ? -1 : 0;
    name_ = selected_ >= 0 ? entries_[selected_].name : "";
  }
}

}  // namespace phonix
