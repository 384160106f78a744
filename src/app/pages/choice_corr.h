#pragma once
// The logic of the library dialog (TFormChoiceCorr): one list of correction
// tables or RSS patterns in seven modes, to choose an entry to open, a name to
// save under, a new name for the current pattern, or to manage the library
// (rename, "Usuń", "Wyczyść", and for tables "Nowa" and "Edytuj").
//
// Every action on an entry finds it again by name in the file first, with the
// file's writer lock already held, so neither a list read before another
// window changed the file nor a change by another program while this one
// waits for the lock makes it act on the wrong entry.

#include <cstdint>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "files/correction_library.h"

namespace phonix {

class TData;
class TWorkspace;

enum TChoiceMode : int {
  cmOpenTable = 0,
  cmSaveTable = 1,
  cmOpenPattern = 2,
  cmSavePattern = 3,
  cmTables = 4,
  cmPatterns = 5,
  cmRenamePattern = 6,
};

class TChoiceCorrHost {
 public:
  virtual ~TChoiceCorrHost() = default;
  virtual TWorkspace& Workspace() = 0;
  virtual const TFilePlaces& Places() = 0;
  // "Edytuj": the table editor for one table, shown modally.
  virtual void EditTable(const std::string& name, const TCorrectionValues& values) = 0;
  // Open patterns were renamed or became not loaded from the pattern file:
  // their tree entries and the status line follow.
  virtual void PatternsChanged() = 0;
};

struct TChoiceEntry {
  std::string name;
  std::uint64_t key = 0;
  int image = -1;  // patterns: the state image (8, 5 or 4)

  // name + "¦" + key
  std::string Entry() const;
};

class TChoiceCorr {
 public:
  // `current`: the pattern renamed in cmRenamePattern.
  TChoiceCorr(TChoiceCorrHost& host, int mode, const TData* current = nullptr);

  // The caller's proposal (modes 3 and 6), before Load.
  void Propose(const std::string& name) { name_ = name; }
  // Mode 2: whether an open pattern is refused.
  void SetOpenTest(bool on) { openTest_ = on; }
  // Reads the list and fills the name field.
  void Load();

  int Mode() const { return mode_; }
  bool Patterns() const;
  std::string Caption() const;
  std::string ListLabel() const;
  std::string NameLabel() const;
  // Shown in place of an empty list.
  std::string EmptyText() const;
  const std::vector<TChoiceEntry>& Entries() const { return entries_; }
  int Selected() const { return selected_; }
  bool Highlighted() const { return mode_ != cmSaveTable && mode_ != cmSavePattern; }
  const std::string& Name() const { return name_; }
  bool NameEnabled() const;

  bool OkVisible() const { return mode_ != cmTables && mode_ != cmPatterns; }
  bool OkEnabled() const;
  bool ManageVisible() const { return mode_ == cmTables || mode_ == cmPatterns; }
  bool ManageEnabled() const { return ManageVisible() && !entries_.empty(); }
  bool TableButtonsVisible() const { return mode_ == cmTables; }
  bool EditEnabled() const { return mode_ == cmTables && selected_ >= 0; }

  // --- Input -------------------------------------------------------------------------------
  // The name field changed ("¦" is taken out).
  void SetName(const std::string& text);
  void Click(int index);
  // Enter in the name field: false when the name was refused.
  bool Enter();
  void Escape();
  // "OK": true when the dialog closes with OK.
  bool Ok();
  void Delete();    // "Usuń"
  void ClearAll();  // "Wyczyść"
  void New();       // "Nowa"
  void Edit();      // "Edytuj"

  // After OK: the chosen entry's key (0 when none), and the name.
  std::uint64_t ChosenKey() const;

  // "Poprawki widmowe", or "Poprawki widmowe n" with the first free n.
  static std::string ProposedTableName(const std::vector<TChoiceEntry>& entries);

 private:
  bool ReadList();
  void SelectByName(const std::string& name);
  int IndexOf(const std::string& name, bool ignoreCase) const;
  bool EnterTest();
  bool Rename(const std::string& oldName, const std::string& newName);
  bool Remove(const std::string& name);
  std::string Kind() const;
  std::vector<TData*> OpenPatternsNamed(const std::string& name) const;
  void MarkNotLoaded(TData* root);

  TChoiceCorrHost& host_;
  int mode_;
  const TData* current_;
  bool openTest_ = true;
  std::vector<TChoiceEntry> entries_;
  int selected_ = -1;
  std::string name_;
};

}  // namespace phonix
