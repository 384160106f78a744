// The file commands on a workspace: opening, saving, closing with the save
// questions, deleting cycles, RSS patterns and the start-up parameters.
#include "app/file_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "core/element_kind.h"
#include "core/sound_power.h"
#include "core/statistics.h"
#include "files/defaults_file.h"
#include "files/pattern_file.h"
#include "files/record_file.h"
#include "files/tdata_file.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

namespace fs = std::filesystem;

// Dialogs answered from queues; an unexpected dialog fails the test.
class TScriptedDialogs : public TFileDialogs {
 public:
  std::deque<std::string> saveAs;  // chosen paths; "" = Cancel
  // Each proposal is copied before the answer overwrites its name, so tests can check the title,
  // name and filter the command offered.
  std::vector<TSaveChoice> saveRequests;
  // Positions in the pattern file, as ListPatterns gives them. They go stale when an earlier
  // record changes its length.
  std::deque<std::uint64_t> patterns;
  // One queue serves both name dialogs, in the order in which they are opened.
  std::deque<std::string> names;
  // Stands in for the dialog's own work on the pattern file. Left empty, the rename answers with
  // the name and touches no file.
  std::function<void(const TData&, const std::string&)> renameInFile;

  bool SaveAs(TSaveChoice& choice) override {
    saveRequests.push_back(choice);
    if (saveAs.empty()) {
      ADD_FAILURE() << "unexpected save dialog for " << choice.fileName;
      return false;
    }
    choice.fileName = saveAs.front();  // typed over the proposal, the filter kept
    saveAs.pop_front();
    return !choice.fileName.empty();
  }
  bool ChoosePattern(std::uint64_t& position, bool& readOnly) override {
    // The comma lets one statement record the failure and still return false, so the command under
    // test sees a cancelled dialog and can finish.
    if (patterns.empty()) return ADD_FAILURE() << "unexpected pattern list", false;
    position = patterns.front();
    patterns.pop_front();
    readOnly = false;
    return true;
  }
  bool NewPatternName(std::string& name) override { return TakeName(name); }
  // The name is taken first, as the hook needs it; a missing answer returns before anything is
  // renamed.
  bool RenamePattern(const TData& root, std::string& name) override {
    if (!TakeName(name)) return false;
    if (renameInFile) renameInFile(root, name);
    return true;
  }
  // Answers left over mean that an expected dialog never opened, so each test has to queue exactly
  // as many as it uses.
  ~TScriptedDialogs() override {
    EXPECT_TRUE(saveAs.empty() && patterns.empty() && names.empty()) << "dialog answers left";
  }

 private:
  bool TakeName(std::string& name) {
    if (names.empty()) return ADD_FAILURE() << "unexpected name dialog", false;
    name = names.front();
    names.pop_front();
    return true;
  }
};

// Gives each test its own temporary folder tree and a workspace with scripted dialogs and
// questions. The usual path is Measured for a filled object, SaveNew to put it on disk, then the
// command under test. Answers must be queued before the call that asks for them.
class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest() {
    // mkdtemp writes the real name over the six X's in place, so the template has to be a
    // modifiable string that ends with them.
    std::string pattern = (fs::temp_directory_path() / "phonix-cmd-XXXXXX").string();
    base = ::mkdtemp(pattern.data());
    places.baseFolder = base;
    places.dataFolder = base + "/Dane pomiarowe";
    places.backupFolder = base + "/Kopie zapasowe";
    places.createBackup = false;
    fs::create_directories(places.dataFolder);
    // Built in the body and not as a plain member, because the places must be filled in first.
    commands = std::make_unique<TFileCommands>(workspace, dialogs, places);
  }
  ~FileCommandsTest() override {
    // The commands go before the folder they work in is removed.
    commands.reset();
    fs::remove_all(base);
  }

  // A new object with `cycles` cycles, every series measured.
  TData* Measured(int cycles, double level = 80.0, int channels = 3, int seconds = 2) {
    TDefault defaults;
    defaults.ChannelCount = channels;
    defaults.NeedMeasureTime = seconds;
    defaults.Cycle = cycles;
    workspace.SetDefaults(defaults);
    TData* root = workspace.NewObject();
    for (TData* series : workspace.SeriesOf(root)) {
      const std::vector<TData*> cycleElements = workspace.CyclesOf(series);
      const double base = series->Background() ? level - 20 : level;
      // A series without cycle elements, such as the background or one with a single cycle, holds
      // the levels itself.
      if (cycleElements.empty()) Fill(*series, base);
      for (std::size_t c = 0; c < cycleElements.size(); ++c)
        Fill(*cycleElements[c], base + 2.0 * c);
    }
    return root;
  }
  // Writes every channel for every second of the measuring time, as an element with gaps would not
  // count as complete. Channels differ by 0.5 dB: 80, 80.5, 81.
  static void Fill(TData& element, double level) {
    for (int s = 0; s < element.NeedMeasureTime(); ++s) {
      for (int ch = 0; ch < element.ChannelCount(); ++ch)
        element.PutLevel(ch, -1, level + ch * 0.5, s);
    }
  }
  // Read as raw bytes, so files can be compared exactly. A file that cannot be opened gives an
  // empty vector.
  static std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string Data(const std::string& name) const { return places.dataFolder + "/" + name; }
  // The texts come in the order of the file's records: the object, then each series followed by
  // its cycles.
  std::vector<std::string> Names(TData* root) {
    std::vector<std::string> names;
    for (TData* e : workspace.FileElements(root)) names.push_back(TWorkspace::NodeText(*e));
    return names;
  }
  // Queues the one answer its save needs. The object stays open in the workspace, so opening the
  // same path later asks whether to open it again.
  TData* SaveNew(TData* root, const std::string& name) {
    dialogs.saveAs.push_back(Data(name));
    EXPECT_TRUE(commands->SaveFile(root, false, true));
    return root;
  }

  test::TScriptedConfirmation script;
  std::string base;
  TFilePlaces places;
  TWorkspace workspace;
  TLevelStatistics statistics{workspace};
  // Built from the workspace and the statistics, so it has to be declared after both.
  TSoundPower power{workspace, statistics};
  TScriptedDialogs dialogs;
  std::unique_ptr<TFileCommands> commands;
};

TEST_F(FileCommandsTest, SavedFileOpensAsTheSameTree) {
  TData* root = Measured(3);
  root->SetStandard(ts60076_2017);
  TDefault defaults = workspace.Defaults();
  // The standard is set in the defaults, because the object is created anew from them; this one
  // gives two background series, "tło#1" and "tło#2". The object made first stays open, hence the
  // proposed name "Nowy obiekt 1".
  defaults.SetStandard(ts60076_2017);
  defaults.Cycle = 3;
  workspace.SetDefaults(defaults);
  root = workspace.NewObject();
  int number = 0;
  // Each of the seven elements gets its own number, so a swapped or lost record would show after
  // reading.
  for (TData* e : workspace.FileElements(root))
    e->SetObjectDescription("opis " + std::to_string(number++));
  SaveNew(root, "transformator");
  EXPECT_EQ(root->DataName(), Data("transformator.apm"));
  EXPECT_EQ(dialogs.saveRequests.back().title, "Zapisz jako");
  EXPECT_EQ(dialogs.saveRequests.back().fileName, "Nowy obiekt 1");
  EXPECT_EQ(dialogs.saveRequests.back().filterIndex, 1);  // a new object is a data file
  for (TData* e : workspace.FileElements(root)) EXPECT_FALSE(e->Modified());

  script.Then(ansNo);
  TData* opened = commands->OpenFile(Data("transformator.apm"));
  ASSERT_EQ(script.Asked().size(), 1u);  // already open
  EXPECT_EQ(script.Last().text, "Plik '" + Data("transformator.apm") +
                                    "'\r\njest już otwarty.\r\nOtworzyć go jako nowy?");
  EXPECT_EQ(opened, nullptr);
  // Clears the recorded question, so that the second opening starts from an empty script.
  script.Clear();
  script.Then(ansYes);
  opened = commands->OpenFile(Data("transformator.apm"));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(workspace.CurrentElement(), opened);
  EXPECT_EQ(Names(opened), (std::vector<std::string>{"transformator", "tło#1", "obiekt+tło",
                                                     "cykl#1", "cykl#2", "cykl#3", "tło#2"}));
  number = 0;
  for (TData* e : workspace.FileElements(opened)) {
    EXPECT_FALSE(e->Modified());
    EXPECT_TRUE(e->LoadedFromFile());
    EXPECT_EQ(e->ObjectDescription(), "opis " + std::to_string(number++));
  }
  EXPECT_EQ(commands->DialogFolder(), places.dataFolder);
}

TEST_F(FileCommandsTest, FailedReadLeavesTheWorkspace) {
  TData* root = Measured(1);
  SaveNew(root, "a.apm");
  const auto size = fs::file_size(Data("a.apm"));
  fs::resize_file(Data("a.apm"), size - 10);  // the last series is cut short
  // The first answer agrees to open the file again; the second closes the read error with "try
  // again" unticked, which ends the attempts.
  script.Then(ansYes).Then(ansYes, false);
  EXPECT_EQ(commands->OpenFile(Data("a.apm")), nullptr);
  EXPECT_EQ(workspace.Roots().size(), 1u);
  EXPECT_EQ(workspace.CurrentElement(), root);
  EXPECT_EQ(script.Last().checkBoxText, "Spróbuj ponownie");
}

// A series record where a cycle belongs (records out of their tree order):
// the file is refused as damaged and nothing of it joins the workspace.
TEST_F(FileCommandsTest, RecordsOutOfTreeOrderAreRefused) {
  TData* root = Measured(2);
  const std::vector<TData*> elements = workspace.FileElements(root);
  ASSERT_EQ(elements.size(), 5u);  // object, "tło", "obiekt+tło", two cycles
  const std::string path = Data("order.apm");
  bool overwrite = true;
  // Elements 2 and 3 are swapped: the first cycle is written before the series it belongs to. Each
  // record is sound by itself, so only the order can be refused.
  for (const std::size_t i : {0u, 1u, 3u, 2u, 4u}) {
    ASSERT_TRUE(WriteRecord(path, RecordFromData(*elements[i]), overwrite, 0, TFileKind::Data));
    // Only the first record starts the file; the others are added to it.
    overwrite = false;
  }
  script.Then(ansYes, false);
  EXPECT_EQ(commands->OpenFile(path), nullptr);
  EXPECT_EQ(workspace.Roots().size(), 1u);
  EXPECT_EQ(workspace.CurrentElement(), root);
  // The path was not open before, so the only question is the report of the damaged file.
  EXPECT_EQ(script.Asked().size(), 1u);
}

TEST_F(FileCommandsTest, SavingFailuresKeepTheObjectModified) {
  TData* root = Measured(1);
  // No file can be created in /proc, even by root, so the write fails on any Linux account. The
  // message shows the name with the extension already added.
  dialogs.saveAs.push_back("/proc/pomiar");
  script.Then(ansYes);
  EXPECT_FALSE(commands->SaveFile(root, false, true));
  EXPECT_EQ(script.Last().text, "Wystąpił błąd podczas zapisu pliku \r\n/proc/pomiar.apm");
  EXPECT_EQ(script.Last().caption, "Błąd");
  EXPECT_TRUE(root->Modified());
  EXPECT_EQ(root->DataName(), "Nowy obiekt");

  // Cancel in the dialog, and "no" to replacing an existing file, save nothing.
  dialogs.saveAs.push_back("");
  EXPECT_FALSE(commands->SaveFile(root, true, true));
  SaveNew(Measured(1), "b.apm");
  // "b" becomes b.apm, which exists. After "no" to replacing it the save dialog comes back, so a
  // second, empty answer is needed to leave it.
  dialogs.saveAs.push_back(Data("b"));
  dialogs.saveAs.push_back("");
  script.Then(ansNo);
  EXPECT_FALSE(commands->SaveFile(root, true, true));
  EXPECT_EQ(script.Last().text,
            "Plik\r\n" + Data("b.apm") + "\r\njuż istnieje.\r\nCzy chcesz go zamienić?");
  EXPECT_TRUE(root->Modified());

  // A read-only file is saved only under another name.
  workspace.SetFileReadOnly(root, true);
  script.Then(ansYes);
  // No dialog answer is queued: the read-only check comes before any question about the name.
  EXPECT_FALSE(commands->SaveFile(root, false, true));
  EXPECT_EQ(script.Last().text,
            "UWAGA\r\nObiekt 'Nowy obiekt' posiada atrybut 'tylko do odczytu'\r\n"
            "i nie może zostać zachowany.\r\nUsuń zabezpieczenie i spróbuj ponownie.");
}

// An object that would not read back (as an older program could leave one in
// memory: ISO 3746 with octave bands) is not saved: the message, and the file
// already on disk stays as it was.
TEST_F(FileCommandsTest, AnObjectThatWouldNotReadBackIsNotSaved) {
  TData* root = SaveNew(Measured(1), "pomiar.apm");
  const std::vector<char> before = ReadBytes(Data("pomiar.apm"));
  TDataSettings settings = root->Settings();
  settings.Standard = ts3746_2011;
  settings.BandType = btOctave;
  settings.BandCount = 3;
  settings.BandMin = -9;
  // The settings are loaded directly as a whole, which lets the object take a combination that the
  // file reader refuses.
  root->LoadSettings(settings);
  // The save above cleared the flag. It is set again so that the last check can show the failed
  // save did not clear it.
  root->SetModified(true);
  script.Then(ansYes);
  EXPECT_FALSE(commands->SaveFile(root, false, true));
  EXPECT_EQ(script.Last().text, "Wystąpił błąd podczas zapisu pliku \r\n" + Data("pomiar.apm"));
  // The bytes on disk are equal to those before, so the refusal comes before the file is opened
  // for writing.
  EXPECT_EQ(ReadBytes(Data("pomiar.apm")), before);
  EXPECT_TRUE(root->Modified());
}

TEST_F(FileCommandsTest, SaveAllCountsReadOnlyFiles) {
  struct TCase {
    int readOnly;
    std::string text;
  };
  // The counts cover the Polish number forms: one is singular, 2 and 22 take "są", while 5 and 12
  // take "jest". 12 ends in 2 but belongs with 5, which a test of the last digit alone would miss.
  const TCase cases[] = {
      {1,
       "Wśród obiektów do zapisu jest 1 z atrybutem 'tylko do odczytu'.\r\n"
       "Nie został on zachowany.\r\nUsuń zabezpieczenie i spróbuj ponownie."},
      {2,
       "Wśród obiektów do zapisu są 2 z atrybutem 'tylko do odczytu'.\r\n"
       "Nie zostały one zachowane.\r\nUsuń zabezpieczenia i spróbuj ponownie."},
      {5,
       "Wśród obiektów do zapisu jest 5 z atrybutem 'tylko do odczytu'.\r\n"
       "Nie zostały one zachowane.\r\nUsuń zabezpieczenia i spróbuj ponownie."},
      {12,
       "Wśród obiektów do zapisu jest 12 z atrybutem 'tylko do odczytu'.\r\n"
       "Nie zostały one zachowane.\r\nUsuń zabezpieczenia i spróbuj ponownie."},
      {22,
       "Wśród obiektów do zapisu są 22 z atrybutem 'tylko do odczytu'.\r\n"
       "Nie zostały one zachowane.\r\nUsuń zabezpieczenia i spróbuj ponownie."},
  };
  for (const TCase& c : cases) {
    workspace.CloseAll();
    for (int i = 0; i < c.readOnly; ++i) workspace.SetFileReadOnly(workspace.NewObject(), true);
    TData* writable =
        SaveNew(workspace.NewObject(), std::string("w").append(std::to_string(c.readOnly)));
    writable->SetObjectDescription("zmiana");
    script.Then(ansYes);
    // The result is false because files were skipped, yet the writable one was saved all the same.
    EXPECT_FALSE(commands->SaveAll());
    EXPECT_EQ(script.Last().text, c.text);
    EXPECT_EQ(script.Last().caption, "UWAGA");
    EXPECT_FALSE(writable->Modified());
  }
}

TEST_F(FileCommandsTest, ClosingTheProgramWithTwoModifiedFiles) {
  struct TCase {
    int answer;
    bool closes;
    int questions;
    int saved;
  };
  // The "to all" answers settle both files with one question. Cancel stops at the first one; a
  // plain "no" covers only the first file, so the second asks again and is answered with Cancel.
  for (const TCase& c : {TCase{ansYesAll, true, 1, 2}, TCase{ansNoAll, true, 1, 0},
                         TCase{ansCancel, false, 1, 0}, TCase{ansNo, false, 2, 0}}) {
    SCOPED_TRACE(c.answer);
    workspace.CloseAll();
    script.Clear();
    const std::string old = "stary" + std::to_string(c.answer) + ".apm";
    SaveNew(Measured(1), old);  // unmodified: never asked about
    Measured(1);
    Measured(1, 70.0);
    script.Then(c.answer);
    if (c.answer == ansNo) script.Then(ansCancel);
    const std::string saved = "zapis" + std::to_string(c.answer) + "-";
    for (int i = 0; i < c.saved; ++i) dialogs.saveAs.push_back(Data(saved + std::to_string(i)));
    // A marker value: a cancelled close must leave the list as it was, and a completed one must
    // replace it, not add to it.
    std::vector<std::string> history{"bez zmian"};
    EXPECT_EQ(commands->CloseProgram(history), c.closes);
    ASSERT_EQ(static_cast<int>(script.Asked().size()), c.questions);
    EXPECT_EQ(script.Asked()[0].buttons, TButtons::ToAll);
    EXPECT_EQ(
        script.Asked()[0].text,
        "Obiekt 'Nowy obiekt'\r\nzawiera niezapisane dane pomiarowe.\r\nCzy chcesz go zachować?");
    EXPECT_EQ(workspace.Roots().empty(), c.closes);
    EXPECT_EQ(fs::exists(Data(saved + "1.apm")), c.saved == 2);
    if (c.closes) {
      // Only files on disk enter the history: the old one, plus the two saved on "yes to all".
      // Objects closed unsaved have no path to remember.
      EXPECT_EQ(history.size(), 1u + c.saved);
      EXPECT_EQ(history[0], Data(old));
    } else {
      EXPECT_EQ(history, std::vector<std::string>{"bez zmian"});
      // After Cancel all three objects stay open, also the unmodified one and the one already
      // answered with "no".
      EXPECT_EQ(workspace.Roots().size(), 3u);
    }
  }
}

TEST_F(FileCommandsTest, ClosingOneFileAsksToSave) {
  TData* root = Measured(1);
  // The selection is a series, yet the question and the closing concern the whole object it
  // belongs to.
  workspace.SetCurrentElement(workspace.SeriesOf(root)[0]);
  script.Then(ansYes).Then(ansNo);
  EXPECT_TRUE(commands->CloseSelected(true));
  EXPECT_EQ(script.Asked()[0].text, "Czy na pewno chcesz zamknąć obiekt: \r\n'Nowy obiekt'?");
  EXPECT_EQ(script.Asked()[0].caption, "Zamykanie obiektu");
  EXPECT_EQ(script.Asked()[1].buttons, TButtons::YesNoCancel);
  EXPECT_TRUE(workspace.Roots().empty());

  root = Measured(1);
  // Measuring one series is enough to keep its whole object open. The queued answer only
  // acknowledges the message.
  workspace.SetMeasuredElement(workspace.SeriesOf(root)[1]);
  script.Then(ansYes);
  EXPECT_FALSE(commands->CloseSelected(true));
  EXPECT_EQ(script.Last().text,
            "Trwa pomiar.\r\nAby zamknąć plik 'Nowy obiekt'\r\n"
            "należy najpierw zatrzymać proces pomiaru.");
}

TEST_F(FileCommandsTest, DeletingOneOfTwoCycles) {
  TData* root = Measured(2);
  TData* series = workspace.SeriesOf(root)[1];
  TData* second = workspace.CyclesOf(series)[1];
  // Filled as 80 + 2 + 0.5 = 82.5, against 80.5 in the first cycle, so the level shows which cycle
  // survived.
  const double secondLevel = second->GetLevel(1, -1, 0);
  workspace.SetCurrentElement(workspace.CyclesOf(series)[0]);
  script.Then(ansYes).Then(ansYes);
  ASSERT_TRUE(commands->CloseSelected(true));
  EXPECT_EQ(script.Asked()[0].text, "Czy na pewno chcesz usunąć cykl: \r\n'cykl#1'?");
  EXPECT_EQ(script.Asked()[0].caption, "Usuwanie cyklu z obiektu");
  EXPECT_EQ(
      script.Asked()[1].text,
      "Za chwilę 'cykl#1' zostanie usunięty.\r\n\r\nW 'cykl#1' zapisane są dane pomiarowe.\r\n"
      "Czy mimo to kontynuować?");
  EXPECT_EQ(Names(root), (std::vector<std::string>{"Nowy obiekt", "tło", "obiekt+tło"}));
  // The series is looked up again, since the element that stood here before the deletion has been
  // replaced.
  TData* now = workspace.SeriesOf(root)[1];
  EXPECT_EQ(now, second);  // the remaining cycle took the series' place
  EXPECT_EQ(now->Kind(), kindSeries);
  EXPECT_EQ(now->Cycle(), 1);
  EXPECT_EQ(root->Cycle(), 1);
  EXPECT_DOUBLE_EQ(now->GetLevel(1, -1, 0), secondLevel);
  EXPECT_TRUE(now->Complete());
  EXPECT_TRUE(root->HasLwA());  // recomputed from the complete series
}

TEST_F(FileCommandsTest, DeletingOneOfThreeCycles) {
  TData* root = Measured(3);
  TData* series = workspace.SeriesOf(root)[1];
  std::vector<TData*> cycles = workspace.CyclesOf(series);
  // Taken before the deletion, because afterwards the cycles have moved to other places.
  const double later[] = {cycles[1]->GetLevel(-1, -1, -1), cycles[2]->GetLevel(-1, -1, -1)};
  workspace.SetCurrentElement(cycles[0]);
  EXPECT_TRUE(commands->CloseSelected(false));  // no questions
  EXPECT_EQ(Names(root),
            (std::vector<std::string>{"Nowy obiekt", "tło", "obiekt+tło", "cykl#1", "cykl#2"}));
  // With two cycles left the series stays the same element and keeps cycles below it, unlike when
  // just one remains.
  EXPECT_EQ(series->Cycle(), 2);
  EXPECT_EQ(root->Cycle(), 2);
  cycles = workspace.CyclesOf(series);
  // Each slot of the series holds the mean of the cycle now in that place.
  for (int slot = 0; slot < 2; ++slot) {
    EXPECT_DOUBLE_EQ(cycles[slot]->GetLevel(-1, -1, -1), later[slot]);
    // Slot 0 held the deleted cycle's mean. It must now hold that of the former second cycle, and
    // slot 1 that of the third.
    EXPECT_DOUBLE_EQ(series->GetLevel(-1, -1, slot), later[slot]) << slot;
  }
  EXPECT_TRUE(series->Complete());
  EXPECT_TRUE(root->HasLwA());
}

TEST_F(FileCommandsTest, DeletingACycleBeforeAnIncompleteOneKeepsTheSeriesIncomplete) {
  TData* root = Measured(3);
  TData* series = workspace.SeriesOf(root)[1];
  TData* second = workspace.CyclesOf(series)[1];
  second->ErasePositions(1, 2);  // the second cycle measured its first position only
  workspace.SetCurrentElement(workspace.CyclesOf(series)[0]);
  // Slot 0 of the series still described the deleted cycle, measured at all three positions. If
  // the flags were not moved along with the levels, positions 1 and 2 would count as measured and
  // the series would look complete.
  EXPECT_TRUE(commands->CloseSelected(false));
  ASSERT_EQ(workspace.CyclesOf(series)[0], second);
  for (int p = 1; p < 3; ++p) {
    EXPECT_FALSE(series->IsMeasured(p, -1, 0)) << p;
    EXPECT_FALSE(series->IsIncluded(p, -1, 0)) << p;
  }
  EXPECT_TRUE(series->IsMeasured(0, -1, 0));
  EXPECT_FALSE(series->Complete());
  EXPECT_FALSE(root->HasLwA());
}

TEST_F(FileCommandsTest, PatternSavedAndReopened) {
  TData* root = SaveNew(Measured(1), "źródło.apm");
  script.Then(ansYes);  // delete the data file
  dialogs.names.push_back("Źródło wzorcowe");
  // The pattern's name comes from the name dialog, and the root becomes a pattern itself instead
  // of being copied to one.
  ASSERT_TRUE(commands->SaveAsPattern());
  EXPECT_EQ(script.Last().text,
            "Obiekt 'Źródło wzorcowe' został zachowany w pliku wzorców.\r\n"
            "Czy usunąć z dysku plik:\r\n" +
                Data("źródło.apm"));
  EXPECT_FALSE(fs::exists(Data("źródło.apm")));
  EXPECT_TRUE(root->Reference());
  EXPECT_EQ(root->PatternName(), "Źródło wzorcowe");

  std::vector<TPatternEntry> list;
  ASSERT_TRUE(TPatternFile(places.PatternFile(), {}).ListPatterns(list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Name, "Źródło wzorcowe");
  EXPECT_EQ(list[0].Image, 8);

  // A name taken by the pattern file is not offered for a new pattern.
  EXPECT_EQ(workspace.NodeText(*workspace.NewPattern()), "WZORZEC");
  // The name differs from the saved one in letter case only, also in its Polish letters, and still
  // counts as used.
  EXPECT_TRUE(workspace.PatternNameUsedHook("źródło WZORCOWE"));

  workspace.CloseAll();
  // The position comes from the list read above; nothing has been written to the pattern file
  // since, so it is still valid.
  dialogs.patterns.push_back(list[0].Position);
  ASSERT_TRUE(commands->OpenPattern());
  TData* opened = workspace.CurrentObject();
  EXPECT_EQ(opened->DataName(), "Źródło wzorcowe");
  EXPECT_TRUE(opened->Reference());
  EXPECT_TRUE(opened->ReadOnly());  // a complete root
  EXPECT_EQ(Names(opened), (std::vector<std::string>{"Źródło wzorcowe", "tło", "obiekt+tło"}));
}

TEST_F(FileCommandsTest, PatternWithEnvironmentalCorrectionIsRefused) {
  TData* root = Measured(1);
  root->SetK2A(0.5);
  // The refusal comes before the name dialog: no name is queued, and asking for one would fail the
  // test.
  script.Then(ansYes);
  EXPECT_FALSE(commands->SaveAsPattern());
  EXPECT_EQ(script.Last().text,
            "Nie można zapisać obiektu 'Nowy obiekt' jako wzorzec,\r\n"
            "ponieważ użyto poprawki środowiskowej.");
  EXPECT_FALSE(root->Reference());
}

TEST_F(FileCommandsTest, RenamedPatternShiftsTheOthersAndTheyStillSaveInPlace) {
  for (const char* name : {"A", "B"}) {
    // The new pattern becomes the current object, which is what SaveAsPattern works on.
    workspace.NewPattern();
    dialogs.names.push_back(name);
    ASSERT_TRUE(commands->SaveAsPattern());
  }
  TData* a = workspace.Roots()[0];
  TData* b = workspace.Roots()[1];
  TPatternFile patterns(places.PatternFile(), {});
  std::vector<TPatternEntry> before;
  // The positions before the rename: the first entry is needed to rename it, the second to show
  // that it moved.
  ASSERT_TRUE(patterns.ListPatterns(before));

  // The rename dialog renames the entry in the file, as the library dialog does.
  dialogs.renameInFile = [&](const TData&, const std::string& name) {
    ASSERT_TRUE(patterns.SetPatternNameAt(name, before[0].Position));
  };
  dialogs.names.push_back("A – źródło wzorcowe o dłuższej nazwie");
  workspace.SetCurrentElement(a);
  ASSERT_TRUE(commands->RenamePattern());
  EXPECT_EQ(a->DataName(), "A – źródło wzorcowe o dłuższej nazwie");

  b->SetObjectDescription("nowy opis");
  // The pattern b was saved at its old position. The save has to find where its record is now;
  // writing at the old place would damage the file.
  ASSERT_TRUE(commands->SaveFile(b, false, true));
  std::vector<TPatternEntry> after;
  ASSERT_TRUE(patterns.ListPatterns(after));
  ASSERT_EQ(after.size(), 2u);
  // The longer name makes the first record longer, so the second starts further on.
  EXPECT_GT(after[1].Position, before[1].Position);
  EXPECT_EQ(after[1].Name, "B");
  TData reread(kindObject);
  TDataRecord record;
  ASSERT_EQ(TryReadRecord(places.PatternFile(), 0, TFileKind::Pattern, after[1].Position, record),
            rcOk);
  EXPECT_EQ(record.Texts.ObjectDescription, "nowy opis");
}

// A pattern's name is kept whole and never names a place: a "/" in it is no
// folder, and a leading "/" writes nothing there.
TEST_F(FileCommandsTest, PatternNamesAreNamesNotPaths) {
  const std::string victim = Data("ofiara.apm");
  SaveNew(Measured(1), "ofiara.apm");
  workspace.CloseAll();
  const std::vector<char> victimBefore = ReadBytes(victim);
  // A slash inside a name, the full path of an existing data file, and a path below the root
  // folder. Used as a path, the second would overwrite the file and the third would write outside
  // the test's folder.
  const std::vector<std::string> names = {"Pompa 1/2", victim, "/" + std::string("Wzorce/2")};
  for (const std::string& name : names) {
    Measured(1);
    dialogs.names.push_back(name);
    ASSERT_TRUE(commands->SaveAsPattern()) << name;
    EXPECT_EQ(workspace.CurrentObject()->PatternName(), name);
    EXPECT_EQ(TWorkspace::NodeText(*workspace.CurrentObject()), name);
  }
  EXPECT_EQ(ReadBytes(victim), victimBefore);
  EXPECT_FALSE(fs::exists("/Wzorce"));

  // Opened and saved again, each replaces itself in the pattern file.
  workspace.CloseAll();
  std::vector<TPatternEntry> list;
  ASSERT_TRUE(TPatternFile(places.PatternFile(), {}).ListPatterns(list));
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(TPatternFile(places.PatternFile(), {}).ListPatterns(list));  // later ones move
    dialogs.patterns.push_back(list.at(i).Position);
    ASSERT_TRUE(commands->OpenPattern());
    TData* opened = workspace.CurrentObject();
    // Patterns open read-only, and SaveFile refuses such files, so the flag is lifted first.
    workspace.SetFileReadOnly(opened, false);
    opened->SetObjectDescription("zmieniony");
    ASSERT_TRUE(commands->SaveFile(opened, false, true));
    workspace.CloseAll();
  }
  ASSERT_TRUE(TPatternFile(places.PatternFile(), {}).ListPatterns(list));
  std::vector<std::string> listed;
  for (const TPatternEntry& entry : list) listed.push_back(entry.Name);
  // Equal lists mean that each save replaced its own entry: none was doubled, lost, renamed or
  // moved to another place in the order.
  EXPECT_EQ(listed, names);
  EXPECT_EQ(ReadBytes(victim), victimBefore);
}

// A pattern kept in a data file is saved back into that file: the pattern
// file, which holds another pattern of the same name, stays as it was.
TEST_F(FileCommandsTest, PatternFromADataFileIsSavedBackThere) {
  dialogs.names.push_back("Źródło");
  Measured(1);
  ASSERT_TRUE(commands->SaveAsPattern());
  TData* root = Measured(1);
  dialogs.names.push_back("Źródło kopia");
  ASSERT_TRUE(commands->SaveAsPattern());
  const std::vector<char> patternsBefore = ReadBytes(places.PatternFile());
  // Now two patterns have the same name, one in each kind of file, so the name alone cannot tell
  // where this one is to be saved.
  root->SetDataName("Źródło");  // as a file from elsewhere may be named
  dialogs.saveAs.push_back(Data("wzorzec.apm"));
  // The second argument asks for a file name even though the pattern already has a place of its
  // own.
  ASSERT_TRUE(commands->SaveFile(root, true, true));
  // Saving to a data file does not put the path in place of the pattern's name, unlike with an
  // ordinary object.
  EXPECT_EQ(root->DataName(), "Źródło");
  workspace.CloseAll();

  TData* opened = commands->OpenFile(Data("wzorzec.apm"));
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->DataName(), "Źródło");
  workspace.SetFileReadOnly(opened, false);
  opened->SetObjectDescription("po zmianie");
  ASSERT_TRUE(commands->SaveFile(opened, false, true));  // no dialog
  // Unchanged bytes show that the save went to the data file and not to the pattern of the same
  // name.
  EXPECT_EQ(ReadBytes(places.PatternFile()), patternsBefore);
  TDataRecord record;
  ASSERT_EQ(TryReadRecord(Data("wzorzec.apm"), 0, TFileKind::Data, 0, record), rcOk);
  EXPECT_EQ(record.Texts.ObjectDescription, "po zmianie");
  EXPECT_EQ(record.PatternName, "Źródło");

  // The same data file opened again is the same file.
  script.Then(ansNo);
  // The file is recognised by the path it was opened from, since the object's name is "Źródło" and
  // not that path.
  EXPECT_EQ(commands->OpenFile(Data("wzorzec.apm")), nullptr);
  EXPECT_EQ(script.Last().text.rfind("Plik '" + Data("wzorzec.apm") + "'\r\njest już otwarty.", 0),
            0u);
}

TEST_F(FileCommandsTest, ParametersOpenInAlphabeticalOrder) {
  SaveNew(Measured(1), "b.apm");
  SaveNew(Measured(1), "a.apm");
  SaveNew(Measured(1), "c.apm");
  workspace.CloseAll();
  bool service = false;
  commands->ServiceModeHook = [&service] { service = true; };
  script.Then(ansYes);
  // The service word is picked out whatever its letter case, and the missing files are passed over
  // without a message. The named files open sorted, a before b, and the history's c after them.
  // The flag true marks the program's own start, when the history is offered.
  commands->ProcessParameters({Data("b.apm"), "KolBat", Data("brak.apm"), Data("a.apm")}, true,
                              {Data("c.apm"), Data("zniknął.apm")});
  EXPECT_EQ(script.Last().text, "Otworzyć ostatnio używane pliki ?");
  EXPECT_TRUE(service);
  std::vector<std::string> opened;
  for (TData* root : workspace.Roots()) opened.push_back(TWorkspace::NodeText(*root));
  EXPECT_EQ(opened, (std::vector<std::string>{"a", "b", "c"}));

  // Handed over later: no history, no service mode.
  workspace.CloseAll();
  service = false;
  // With the flag false the history is not even asked about: no answer is queued, and only the
  // named file opens.
  commands->ProcessParameters({Data("c.apm"), "kolbat"}, false, {Data("a.apm")});
  EXPECT_FALSE(service);
  EXPECT_EQ(workspace.Roots().size(), 1u);
}

TEST_F(FileCommandsTest, FileOpenedTwiceIsInTheHistoryOnce) {
  SaveNew(Measured(1), "a.apm");
  script.Then(ansYes);  // already open: open it as new
  ASSERT_NE(commands->OpenFile(Data("a.apm")), nullptr);
  std::vector<std::string> history;
  ASSERT_TRUE(commands->CloseProgram(history));
  // Two open objects came from the same path, and it is listed once.
  EXPECT_EQ(history, std::vector<std::string>{Data("a.apm")});

  // The next start opens it once, also when it is named again.
  script.Clear();
  script.Then(ansYes);
  // The file is both named and in the history. Opening it a second time would bring the "already
  // open" question, so a single question and a single root show that it was taken once.
  commands->ProcessParameters({Data("a.apm")}, true, history);
  EXPECT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().text, "Otworzyć ostatnio używane pliki ?");
  EXPECT_EQ(workspace.Roots().size(), 1u);
}

TEST_F(FileCommandsTest, NamesDifferingInLetterCaseAreDifferentFiles) {
  SaveNew(Measured(1), "pompa.apm");
  // This needs a file system that tells letter case apart; elsewhere the second save would ask
  // about replacing the first file.
  SaveNew(Measured(1), "Pompa.apm");
  workspace.CloseAll();
  ASSERT_NE(commands->OpenFile(Data("pompa.apm")), nullptr);
  ASSERT_NE(commands->OpenFile(Data("Pompa.apm")), nullptr);
  EXPECT_TRUE(script.Asked().empty());
  script.Then(ansNo);
  EXPECT_EQ(commands->OpenFile(Data("Pompa.apm")), nullptr);
  EXPECT_EQ(script.Last().text,
            "Plik '" + Data("Pompa.apm") + "'\r\njest już otwarty.\r\nOtworzyć go jako nowy?");
}

TEST_F(FileCommandsTest, ParametersSortWithPolishLettersInPlace) {
  // Sorted by bytes, the Polish letters would all come after "z", since in UTF-8 they start with a
  // byte above the ASCII range. Expected is the alphabet's order: "ą" after "A", "Ć" between "b"
  // and "d", "ź" before "ż".
  const std::vector<std::string> names = {"d", "Ć", "b", "ą", "A", "ź", "z", "ż"};
  std::vector<std::string> parameters;
  for (const std::string& name : names) {
    SaveNew(Measured(1), name + ".apm");
    parameters.push_back(Data(name + ".apm"));
  }
  workspace.CloseAll();
  commands->ProcessParameters(parameters, false, {});
  std::vector<std::string> opened;
  for (TData* root : workspace.Roots()) opened.push_back(TWorkspace::NodeText(*root));
  EXPECT_EQ(opened, (std::vector<std::string>{"A", "ą", "b", "Ć", "d", "z", "ź", "ż"}));
}

TEST_F(FileCommandsTest, DefaultsFileAtStartUp) {
  commands->LoadDefaults();  // missing: written from the built-in values
  ASSERT_TRUE(fs::exists(places.DefaultsFile()));
  TDefault changed = workspace.Defaults();
  changed.ChannelCount = 14;
  ASSERT_TRUE(WriteDefaults(places.DefaultsFile(), changed, {}));
  // The second load finds the file and has to take the 14 channels from it, not write it anew.
  commands->LoadDefaults();
  EXPECT_EQ(workspace.Defaults().ChannelCount, 14);
}

// A defaults file that cannot be read is replaced by the built-in defaults
// without a word; the damaged one goes to the backups.
TEST_F(FileCommandsTest, DamagedDefaultsFileIsWrittenAnew) {
  commands->LoadDefaults();
  const std::vector<char> good = ReadBytes(places.DefaultsFile());
  // The escape \x8C is a single byte and ends there, because the L after it is no hexadecimal
  // digit. The length of this text is the base for the offsets below.
  const std::string marker = "Phonix Station DOMY\x8CLNY OBIEKT ";
  std::vector<char> wrongVersion = good;
  // "ver. " takes five characters, so offset 5 behind the marker is the main version digit.
  wrongVersion[marker.size() + 5] = '5';  // "ver. 5.2 "
  std::vector<char> otherKind = good;
  // "Phonix Station " is 15 characters long, so this replaces the first letter of the words that
  // tell the kind of file.
  otherKind[15] = 'X';
  TDefault octaves;
  octaves.BandType = btOctave;
  octaves.BandCount = 3;
  // The file is first written with valid octave defaults. Then only the standard is changed, so
  // the bytes are well formed and it is the combination that makes the record unacceptable.
  ASSERT_TRUE(WriteDefaults(places.DefaultsFile(), octaves, {}));
  std::vector<char> a3746 = ReadBytes(places.DefaultsFile());
  a3746[marker.size() + 9 + 4 + 3] = 2;  // the standard code of a record of version 4.2
  // From nothing at all to a single wrong value: an empty file, the first half of a good one,
  // another kind, another version and the forbidden combination.
  const std::vector<std::vector<char>> damaged = {
      {},
      std::vector<char>(good.begin(), good.begin() + good.size() / 2),
      otherKind,
      wrongVersion,
      a3746};
  places.createBackup = true;
  // The changed places are handed over again, so that the commands make backups from here on.
  commands->SetPlaces(places);
  for (const std::vector<char>& bytes : damaged) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before LoadDefaults reads them.
    std::ofstream(places.DefaultsFile(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    TDefault changed;
    changed.ChannelCount = 7;
    // The 7 channels are set in the workspace before the load and expected in the file after it:
    // the new file is written from the defaults the workspace holds at that moment.
    workspace.SetDefaults(changed);
    commands->LoadDefaults();
    EXPECT_TRUE(script.Asked().empty());
    // The backup must hold exactly the damaged bytes, so it is made before the new file is
    // written. Each round replaces the backup of the one before.
    EXPECT_EQ(ReadBytes(places.backupFolder + "/" + kDefaultsFileName), bytes) << bytes.size();
    TDefault read;
    EXPECT_TRUE(ReadDefaults(places.DefaultsFile(), read)) << bytes.size();
    EXPECT_EQ(read.ChannelCount, 7);
  }
}

}  // namespace
}  // namespace phonix
