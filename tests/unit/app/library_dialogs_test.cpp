// The library dialog in its seven modes and the table editor, with scripted
// answers, on a library and a pattern file of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "app/pages/choice_corr.h"
#include "app/pages/corr_edit.h"
#include "app/pages/library_access.h"
#include "files/file_lock.h"
#include "library_fixture.h"

namespace phonix::test {
namespace {

// The fixture is itself the host that the dialogs are built on, so a request to edit a table or a
// notice of changed patterns comes back here and is recorded for the test to check. Answers are
// queued with script.Then before the call that asks, and outcomes are read both from the dialog
// and from the files through TableNames and PatternNames.
class LibraryDialogsTest : public LibraryFixture, public TChoiceCorrHost {
 protected:
  TWorkspace& Workspace() override { return ws; }
  const TFilePlaces& Places() override { return places; }
  // Opens no editor; it keeps the table's name and only its first value, which is why the tables
  // compared through `edited` differ in that value.
  void EditTable(const std::string& name, const TCorrectionValues& values) override {
    edited.emplace_back(name, values[0]);
  }
  void PatternsChanged() override { ++patternsChanged; }

  // Load reads the list once, so the dialog shows the file as it was at this moment. Tests about
  // stale lists depend on making their dialogs before the file changes. `current` is passed only
  // for renaming the pattern of an open object.
  TChoiceCorr Dialog(int mode, const TData* current = nullptr) {
    TChoiceCorr dialog(*this, mode, current);
    dialog.Load();
    return dialog;
  }
  static std::vector<std::string> Names(const TChoiceCorr& dialog) {
    std::vector<std::string> names;
    for (const auto& e : dialog.Entries()) names.push_back(e.name);
    return names;
  }

  // One pair per EditTable call: the table's name and its value at index 0.
  std::vector<std::pair<std::string, double>> edited;
  int patternsChanged = 0;
};

// Only the mode decides these texts and buttons, so the dialogs are built without Load. The two
// managing modes, cmTables and cmPatterns, swap the OK button for the managing ones, and cmTables
// alone adds the table buttons.
TEST_F(LibraryDialogsTest, ModesShowTheirCaptionsAndLabels) {
  struct Case {
    int mode;
    std::string caption, listLabel, nameLabel;
    bool ok, manage, tableButtons;
  };
  const Case cases[] = {
      {cmOpenTable, "Otwórz poprawki widmowe", "Wybierz z listy:", "Podaj nazwę:", true, false,
       false},
      {cmSaveTable, "Zachowaj poprawki widmowe", "Lista poprawek:", "Podaj nazwę:", true, false,
       false},
      {cmOpenPattern, "Otwórz wzorzec RSS", "Wybierz z listy:", "Podaj nazwę:", true, false, false},
      {cmSavePattern, "Zachowaj wzorzec RSS", "Lista wzorców:", "Podaj nazwę:", true, false, false},
      {cmTables, "Poprawki widmowe", "Wybierz z listy:", "Zmień nazwę:", false, true, true},
      {cmPatterns, "Wzorce RSS", "Wybierz z listy:", "Zmień nazwę:", false, true, false},
      {cmRenamePattern, "Wzorce RSS", "Lista wzorców:", "Zmień nazwę:", true, false, false},
  };
  for (const Case& c : cases) {
    TChoiceCorr dialog(*this, c.mode);
    EXPECT_EQ(dialog.Caption(), c.caption);
    EXPECT_EQ(dialog.ListLabel(), c.listLabel);
    EXPECT_EQ(dialog.NameLabel(), c.nameLabel);
    EXPECT_EQ(dialog.OkVisible(), c.ok) << c.mode;
    EXPECT_EQ(dialog.ManageVisible(), c.manage) << c.mode;
    EXPECT_EQ(dialog.TableButtonsVisible(), c.tableButtons) << c.mode;
    // Renaming is the one mode with no text for an empty list.
    EXPECT_EQ(dialog.EmptyText(), c.mode == cmRenamePattern ? "" : "brak elementów listy wyboru");
  }
}

// The first free number is proposed: with the plain name and "1" taken, it is "2". A proposed name
// matches no entry, so nothing is selected.
TEST_F(LibraryDialogsTest, SavingProposesAFreeNameAndNeverOverwrites) {
  AddTable("Poprawki widmowe", 1);
  AddTable("Poprawki widmowe 1", 1);
  TChoiceCorr dialog = Dialog(cmSaveTable);
  EXPECT_EQ(dialog.Name(), "Poprawki widmowe 2");
  EXPECT_EQ(dialog.Selected(), -1);
  // An entry's text is its name, the broken bar U+00A6 and its key. As the bar separates the two,
  // SetName drops it from typed names, which turns "Nowa¦ tabela" into "Nowa tabela" below.
  EXPECT_EQ(dialog.Entries()[1].Entry(),
            "Poprawki widmowe 1\u00A6" + std::to_string(dialog.Entries()[1].key));
  // Differs from the stored name only in case and still counts as taken. Answering Yes to the
  // message does not allow overwriting: Ok stays false.
  dialog.SetName("poprawki WIDMOWE 1");
  script.Then(ansYes);
  EXPECT_FALSE(dialog.Ok());
  EXPECT_EQ(script.Last().caption, "BŁĄD");
  EXPECT_EQ(script.Last().text,
            "Poprawki widmowe: 'poprawki WIDMOWE 1' już istnieją.\r\nPodaj inną nazwę.");
  dialog.SetName("Nowa\u00A6 tabela");
  EXPECT_EQ(dialog.Name(), "Nowa tabela");
  EXPECT_TRUE(dialog.Ok());
  dialog.SetName("");
  EXPECT_FALSE(dialog.OkEnabled());
}

// CP1250 has the Polish letters but no Japanese ones, so "Źródło" alone passes while the same word
// followed by 日本 is refused.
TEST_F(LibraryDialogsTest, NamesWithoutACp1250FormAreRefused) {
  TChoiceCorr dialog = Dialog(cmSavePattern);
  dialog.SetName("Źródło 日本");
  script.Then(ansYes);
  EXPECT_FALSE(dialog.Ok());
  EXPECT_EQ(script.Last().text,
            "Nazwa 'Źródło 日本' zawiera znaki, których nie można zapisać w pliku.\r\n"
            "Podaj inną nazwę.");
  dialog.SetName("Źródło wzorcowe");
  EXPECT_TRUE(dialog.Ok());
}

// The name field and the selection drive each other. A typed name selects its entry whatever its
// case, and after Ok the field holds the stored spelling.
TEST_F(LibraryDialogsTest, ChoosingFollowsTheNameField) {
  AddTable("Mikrofon", 1);
  AddTable("Osłona", 2);
  TChoiceCorr dialog = Dialog(cmOpenTable);
  EXPECT_EQ(dialog.Name(), "Mikrofon");
  dialog.SetName("osłona");
  EXPECT_EQ(dialog.Selected(), 1);
  EXPECT_TRUE(dialog.Ok());
  EXPECT_EQ(dialog.Name(), "Osłona");
  // The beginning of a name is not a match: the selection is cleared and OK is disabled until a
  // whole name is typed or an entry is clicked.
  dialog.SetName("Osł");
  EXPECT_EQ(dialog.Selected(), -1);
  EXPECT_FALSE(dialog.OkEnabled());
  dialog.Click(1);
  EXPECT_EQ(dialog.Name(), "Osłona");
  EXPECT_TRUE(dialog.Ok());
  EXPECT_EQ(dialog.ChosenKey(), dialog.Entries()[1].key);
}

// For tables the entry's own name counts as a duplicate and is refused with a message; for
// patterns Enter accepts it silently, so only the tables' question is on record at the end.
TEST_F(LibraryDialogsTest, EnterOnAnUnchangedNameDiffersBetweenTablesAndPatterns) {
  AddTable("Mikrofon", 1);
  AddPattern("Hala", {});
  TChoiceCorr tables = Dialog(cmTables);
  script.Then(ansYes);
  EXPECT_FALSE(tables.Enter());
  EXPECT_EQ(script.Last().text, "Poprawki widmowe: 'Mikrofon' już istnieją.\r\nPodaj inną nazwę.");
  TChoiceCorr patterns = Dialog(cmPatterns);
  EXPECT_TRUE(patterns.Enter());
  EXPECT_EQ(script.Asked().size(), 1u);
}

// One Enter has to update three places: the entry in the pattern file, the name of the object open
// in the workspace, and the dialog's own list.
TEST_F(LibraryDialogsTest, RenamingAPatternRenamesItsOpenObject) {
  AddPattern("Hala", {});
  TData* open = AddPattern("Wiertarka", {}, {}, true);
  TChoiceCorr dialog = Dialog(cmPatterns);
  dialog.Click(1);
  dialog.SetName("Wiertarka udarowa");
  EXPECT_TRUE(dialog.Enter());
  EXPECT_EQ(PatternNames(), (std::vector<std::string>{"Hala", "Wiertarka udarowa"}));
  EXPECT_EQ(open->DataName(), "Wiertarka udarowa");
  EXPECT_EQ(dialog.Selected(), 1);
  EXPECT_EQ(patternsChanged, 1);
  // Escape puts back the name of the selected entry. Getting the new name here shows that the list
  // was refreshed after the renaming.
  dialog.Escape();
  EXPECT_EQ(dialog.Name(), "Wiertarka udarowa");
}

// Two windows on one pattern file: the second acts on a list the first made stale.
TEST_F(LibraryDialogsTest, StaleListsActOnTheEntryOfTheirName) {
  // All three dialogs load the same three names before anything changes, so the second and third
  // keep "Pierwszy" in their lists after the first has deleted it.
  for (const char* name : {"Pierwszy", "Drugi", "Trzeci"}) AddPattern(name, {});
  TChoiceCorr first = Dialog(cmPatterns);
  TChoiceCorr second = Dialog(cmPatterns);
  TChoiceCorr third = Dialog(cmPatterns);
  script.Then(ansYes);
  first.Delete();  // "Pierwszy"
  EXPECT_EQ(Names(first), (std::vector<std::string>{"Drugi", "Trzeci"}));

  // The stale list has "Trzeci" at index 2, while the file now has it at index 1, after "Drugi".
  // The entry must be found by name.
  second.Click(2);  // "Trzeci", at a position that moved
  second.SetName("Trzeci po zmianie");
  EXPECT_TRUE(second.Enter());
  EXPECT_EQ(PatternNames(), (std::vector<std::string>{"Drugi", "Trzeci po zmianie"}));

  // Index 0 in the file is now "Drugi", so deleting by position would remove the wrong pattern.
  // The first answer confirms the deletion, the second closes the failure message.
  third.Click(0);  // "Pierwszy", gone already
  script.Then(ansYes).Then(ansYes);
  third.Delete();
  EXPECT_EQ(script.Last().text, "Wystąpił błąd podczas zapisu pliku:\r\n" + places.PatternFile());
  EXPECT_EQ(PatternNames(), (std::vector<std::string>{"Drugi", "Trzeci po zmianie"}));
  // The failed deletion also reloads the list, so the dialog no longer offers the missing entry.
  EXPECT_EQ(Names(third), PatternNames());
}

// Deleting removes the pattern from the file but leaves the open object in the workspace. Its
// elements become modified and no longer loaded from a file, so the data can still be saved as a
// new pattern.
TEST_F(LibraryDialogsTest, DeletingAnOpenPatternKeepsItForSavingAsNew) {
  TData* open = AddPattern("Hala", {}, {}, true);
  TChoiceCorr dialog = Dialog(cmPatterns);
  script.Then(ansYes);
  dialog.Delete();
  EXPECT_EQ(script.Last().text,
            "UWAGA\r\nZa chwilę wzorzec RSS: 'Hala'\r\nzostanie bezpowrotnie usunięty.\r\n\r\n"
            "Czy na pewno chcesz kontynuować?");
  EXPECT_EQ(script.Last().defaultButton, 1);
  EXPECT_TRUE(dialog.Entries().empty());
  // With the last entry gone there is nothing to rename or delete, so the name field and the
  // managing buttons are disabled.
  EXPECT_FALSE(dialog.NameEnabled());
  EXPECT_FALSE(dialog.ManageEnabled());
  for (TData* e : ws.FileElements(open)) {
    EXPECT_FALSE(e->LoadedFromFile());
    EXPECT_TRUE(e->Modified());
  }
  EXPECT_TRUE(ws.Contains(open));
}

// Both questions need a Yes. The first call gets Yes and No and must leave the two tables as they
// were.
TEST_F(LibraryDialogsTest, ClearingAsksTwiceAndEmptiesTheLibrary) {
  AddTable("A", 1);
  AddTable("B", 1);
  TChoiceCorr dialog = Dialog(cmTables);
  script.Then(ansYes).Then(ansNo);
  dialog.ClearAll();
  EXPECT_EQ(TableNames().size(), 2u);
  script.Then(ansYes).Then(ansYes);
  dialog.ClearAll();
  // Index 2 is the first question of the second ClearAll, because the first call used up questions
  // 0 and 1.
  EXPECT_EQ(script.Asked()[2].text,
            "Wszystkie poprawki widmowe zostaną usunięte!\r\n\r\nCzy na pewno chcesz kontynuować?");
  EXPECT_TRUE(TableNames().empty());
  EXPECT_TRUE(dialog.Entries().empty());
}

// New writes a table under the first free name without asking and selects it; Edit then hands the
// selected table's name and values to the host.
TEST_F(LibraryDialogsTest, NewTableAndEditing) {
  AddTable("Poprawki widmowe", 1);
  TChoiceCorr dialog = Dialog(cmTables);
  dialog.New();
  EXPECT_EQ(dialog.Name(), "Poprawki widmowe 1");
  EXPECT_EQ(dialog.Selected(), 1);
  dialog.Click(0);
  dialog.Edit();
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0].first, "Poprawki widmowe");
  EXPECT_DOUBLE_EQ(edited[0].second, 1);
}

TEST_F(LibraryDialogsTest, RenamingTheCurrentPattern) {
  AddPattern("Hala", {});
  TData* current = AddPattern("Wiertarka", {}, {}, true);
  // This name is in no file, only on an open object, so the refusal below can come only from
  // checking the workspace as well as the pattern list.
  TData* other = NewObject({}, true);
  other->SetDataName("Sprężarka");  // open, not saved yet
  TChoiceCorr dialog = Dialog(cmRenamePattern, current);
  EXPECT_EQ(dialog.Selected(), 1);
  EXPECT_TRUE(dialog.Ok());  // unchanged: closes at once
  dialog.SetName("sprężarka");
  script.Then(ansYes);
  EXPECT_FALSE(dialog.Ok());
  EXPECT_EQ(script.Last().text, "Wzorzec RSS: 'sprężarka' jest już otwarty.\r\nPodaj inną nazwę.");
  dialog.SetName("");
  // In this mode the list cannot change the choice: a click on "Hala" leaves the current pattern
  // selected and puts its name back into the emptied field.
  dialog.Click(0);
  EXPECT_EQ(dialog.Name(), "Wiertarka");
  EXPECT_EQ(dialog.Selected(), 1);
  dialog.SetName("Wiertarka 2");
  EXPECT_TRUE(dialog.Ok());
  EXPECT_EQ(PatternNames(), (std::vector<std::string>{"Hala", "Wiertarka 2"}));
}

TEST_F(LibraryDialogsTest, OpeningAnOpenPatternIsRefused) {
  AddPattern("Hala", {}, {}, true);
  TChoiceCorr dialog = Dialog(cmOpenPattern);
  script.Then(ansYes);
  EXPECT_FALSE(dialog.Ok());
  EXPECT_EQ(script.Last().text, "Wzorzec 'Hala' jest już otwarty.");
  // With the check for open patterns switched off, the same choice is accepted.
  dialog.SetOpenTest(false);
  EXPECT_TRUE(dialog.Ok());
}

TEST_F(LibraryDialogsTest, TableEditorValues) {
  TCorrectionValues values;
  values.fill(kUnsetValue);
  values[0] = 2;
  // The editor works on the values it is given; Commit changes them in memory, and this test never
  // saves.
  TCorrEdit editor(places, "Mikrofon", values);
  struct Case {
    std::string typed;
    bool accepted;
    std::string shown;
  };
  // The cases run in order on one row, so a refused value shows the text of the case before:
  // "3000,1" is above the limit and leaves "1,2". The limit 3000 itself is accepted, "1,2,3x" is
  // read as 1,23 and shown with one decimal, and an empty text clears the row.
  const Case cases[] = {
      {"1.25", true, "1,2"},   {"3000,1", false, "1,2"}, {"-5000", true, "-5000,0"},
      {"1,2,3x", true, "1,2"}, {"", true, ""},           {"3000", true, "3000,0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(editor.Commit(5, c.typed), c.accepted) << c.typed;
    EXPECT_EQ(editor.ValueText(5), c.shown) << c.typed;
  }
  // The first point becomes the decimal comma, the second is dropped, and so are the letter and
  // the minus that is not in front.
  EXPECT_EQ(TCorrEdit::CleanTyping("-1.2.3a-"), "-1,23");
  EXPECT_TRUE(editor.SaveEnabled());
  EXPECT_TRUE(editor.RestoreEnabled());
}

// Follows one editor through its states: unchanged it closes without a question, Restore returns
// to the values it was opened with, and a later change makes closing ask, where No keeps it open.
TEST_F(LibraryDialogsTest, TableEditorClearRestoreSaveAndClose) {
  AddTable("Inna", 0);
  AddTable("Mikrofon", 2);
  TCorrectionValues values;
  values.fill(2);
  TCorrEdit editor(places, "Mikrofon", values);
  EXPECT_TRUE(editor.CanClose());
  script.Then(ansYes);
  editor.Clear();
  EXPECT_EQ(script.Last().text,
            "Czy na pewno wyczyścić wszystkie wartości poprawek widmowych\r\n'Mikrofon'?");
  EXPECT_EQ(editor.ValueText(0), "");
  script.Then(ansYes);
  editor.Restore();
  EXPECT_EQ(editor.ValueText(0), "2,0");
  EXPECT_FALSE(editor.RestoreEnabled());
  ASSERT_TRUE(editor.Commit(0, "-0,7"));
  script.Then(ansNo);
  EXPECT_FALSE(editor.CanClose());
  EXPECT_EQ(script.Last().defaultButton, 1);

  // The other table went meanwhile: the editor's table is found by its name.
  ASSERT_TRUE(Library().RemoveCorrectionAt(*FindCorrectionTable(Library(), "Inna")));
  ASSERT_TRUE(editor.Save());
  EXPECT_FALSE(editor.SaveEnabled());
  // Read back from the file, not from the editor: row 0 has the new value and row 1 still the old
  // one, so the whole table was written in the right place.
  TCorrectionValues reread{};
  ASSERT_TRUE(Library().ReadCorrectionTable(*FindCorrectionTable(Library(), "Mikrofon"), reread));
  EXPECT_DOUBLE_EQ(reread[0], -0.7);
  EXPECT_DOUBLE_EQ(reread[1], 2);

  // Gone altogether: the failed write is reported.
  ASSERT_TRUE(Library().Delete());
  ASSERT_TRUE(editor.Commit(0, "1"));
  script.Then(ansYes);
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(script.Last().text,
            "Wystąpił błąd podczas zapisu pliku:\r\n" + places.CorrectionFile());
}

// Another program writes the library while an operation here runs: it holds
// the writer lock as the operation starts and, while the operation waits for
// the lock, puts its own version of the file in place (made by `change` on a
// copy) and lets go. The operation must act on the file as it is then.
void WhileAnotherWrites(const std::string& path,
                        const std::function<void(const std::string&)>& change,
                        const std::function<void()>& operation) {
  // The copy is in a folder beneath the original's, so the rename below can replace the file in
  // one step without copying between volumes.
  const std::filesystem::path copy =
      std::filesystem::path(path).parent_path() / "inny" / std::filesystem::path(path).filename();
  std::filesystem::create_directories(copy.parent_path());
  // Without a file at `path` nothing is copied, and `change` has to create the file itself, as the
  // "Nowa" case does.
  if (std::filesystem::exists(path)) std::filesystem::copy_file(path, copy);
  change(copy.string());
  // Tells this thread that the other one has tried to take the lock. Without it the operation
  // could get the lock first and never meet the change.
  std::promise<bool> locked;
  std::thread other([&] {
    // Declared first, so it lives until the end of the thread function: the file is replaced while
    // the lock is still held.
    TFileLock lock(path);
    locked.set_value(lock.Acquire());
    // Time for the operation to reach the lock; what it does meanwhile decides.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::filesystem::rename(copy, path);
  });
  EXPECT_TRUE(locked.get_future().get());
  operation();
  // The thread uses `copy`, `path` and `locked` by reference, so it must end before they do;
  // destroying a thread that was not joined would also end the program.
  other.join();
}

// Each stage loads a dialog or editor, lets the other writer shift the entries, and checks that
// the operation looked up its entry or free name only after getting the lock.
TEST_F(LibraryDialogsTest, AnotherWritersChangeWhileWaitingForTheLockIsSeen) {
  // Equally long entries: a stale position lands on the next entry whole.
  const auto removeFirstTable = [](const std::string& path) {
    TCorrectionLibrary library(path, {});
    std::vector<TCorrectionEntry> list;
    ASSERT_TRUE(library.ListCorrectionTables(list));
    ASSERT_TRUE(library.RemoveCorrectionAt(list.front().Position));
  };
  // Gives -1 for a missing or unreadable table, a value that no table here has. ASSERT macros
  // cannot be used, since they need a function returning void.
  const auto tableValue = [this](const std::string& name) {
    TCorrectionValues values{};
    const std::optional<std::uint64_t> at = FindCorrectionTable(Library(), name);
    return at && Library().ReadCorrectionTable(*at, values) ? values[0] : -1.0;
  };

  // "Zmień nazwę" of the second table.
  for (const char* name : {"A", "B", "C"}) AddTable(name, 1);
  TChoiceCorr tables = Dialog(cmTables);
  // Selects "B". Once "A" is gone, "C" stands where "B" was, so a stale position would give "B",
  // "X" instead of "X", "C".
  tables.Click(1);
  tables.SetName("X");
  WhileAnotherWrites(places.CorrectionFile(), removeFirstTable,
                     [&] { EXPECT_TRUE(tables.Enter()); });
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"X", "C"}));

  // "Zachowaj" of the table editor and "Edytuj".
  ASSERT_TRUE(Library().Delete());
  // Different values show which table was written: saving at the old position of "B" would put 5
  // into "C" and leave "B" at 2.
  AddTable("A", 1);
  AddTable("B", 2);
  AddTable("C", 3);
  TCorrectionValues values;
  values.fill(2);
  TCorrEdit editor(places, "B", values);
  ASSERT_TRUE(editor.Commit(0, "5"));
  WhileAnotherWrites(places.CorrectionFile(), removeFirstTable,
                     [&] { EXPECT_TRUE(editor.Save()); });
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"B", "C"}));
  EXPECT_DOUBLE_EQ(tableValue("B"), 5);
  EXPECT_DOUBLE_EQ(tableValue("C"), 3);
  AddTable("D", 4);
  TChoiceCorr editing = Dialog(cmTables);
  // The list is now "B", "C", "D". With "B" removed, the old position of "C" holds "D", and Edit
  // would pass on 4 instead of 3.
  editing.Click(1);  // "C"
  WhileAnotherWrites(places.CorrectionFile(), removeFirstTable, [&] { editing.Edit(); });
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], std::make_pair(std::string("C"), 3.0));

  // "Nowa" while the other program adds the name it would propose.
  ASSERT_TRUE(Library().Delete());
  // The library is empty when this dialog loads, so a name chosen before the wait would be the
  // plain one, which the other writer has taken by then.
  TChoiceCorr fresh = Dialog(cmTables);
  WhileAnotherWrites(
      places.CorrectionFile(),
      [](const std::string& path) {
        TCorrectionValues unset;
        unset.fill(kUnsetValue);
        ASSERT_TRUE(
            TCorrectionLibrary(path, {}).WriteCorrectionTable("Poprawki widmowe", unset, 0));
      },
      [&] { fresh.New(); });
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"Poprawki widmowe", "Poprawki widmowe 1"}));

  // "Usuń" of the second pattern.
  for (const char* name : {"Aa", "Bb", "Cc"}) AddPattern(name, {});
  TChoiceCorr patterns = Dialog(cmPatterns);
  // Selects "Bb". After "Aa" is removed, a stale position would delete "Cc" and leave "Bb".
  patterns.Click(1);
  script.Then(ansYes);
  WhileAnotherWrites(
      places.PatternFile(),
      [](const std::string& path) {
        TPatternFile file(path, {});
        std::vector<TPatternEntry> list;
        ASSERT_TRUE(file.ListPatterns(list));
        ASSERT_TRUE(file.RemovePatternAt(list.front().Position));
      },
      [&] { patterns.Delete(); });
  EXPECT_EQ(PatternNames(), std::vector<std::string>{"Cc"});
  EXPECT_EQ(Names(patterns), PatternNames());
  EXPECT_EQ(script.Asked().size(), 1u);  // no failure reported
}

}  // namespace
}  // namespace phonix::test
