// The configuration dialog's folders and switches, the new-object defaults
// page, and when "Konfiguracja" may be opened.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/config_dialog.h"
#include "app/pages/config_page.h"
#include "app/window/category_tree.h"
#include "app/window/command_states.h"
#include "core/workspace.h"
#include "files/defaults_file.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

namespace fs = std::filesystem;

// Reads the whole file without translating line ends, so two results can be compared byte for
// byte. A file that cannot be opened gives an empty string, which is why the caller first checks
// that the saved bytes are not empty.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// --- Configuration dialog ------------------------------------------------------------------

class ConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    base = dir.path().toStdString();
    // The folder "nowy" is left out on purpose: the tests use it as one that does not exist yet.
    for (const char* name : {"usb", "cd", "dane", "kopie"}) fs::create_directory(base + "/" + name);
    settings = TProgramSettings::Defaults(dir.path());
    settings.DataFolder = QString::fromStdString(base + "/dane");
    settings.CopyFolder = QString::fromStdString(base + "/kopie");
    // A fixed root, a removable pen drive and a CD-ROM, as the kernel reports them.
    mounts = TMountTable::Parse(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:17 / " +
            base +
            "/usb rw - vfat /dev/sdb1 rw\n"
            "3 1 11:0 / " +
            base + "/cd ro - iso9660 /dev/sr0 ro\n",
        [](const std::string& device) { return device == "8:17"; });
  }

  // Deleted with its contents when the fixture goes. GoogleTest builds a new fixture for each
  // test, so folders made or removed in one test do not reach another.
  QTemporaryDir dir;
  // Has no slash at its end; the tests add "/name" themselves.
  std::string base;
  TProgramSettings settings;
  TMountTable mounts;
  test::TScriptedConfirmation script;
};

TEST(ConfigDialogRules, LabelsAndNormalisedFolders) {
  // The label is the part that fits into a sentence, as in "Folder kopii zapasowych" in the
  // question about a missing folder.
  EXPECT_EQ(FolderLabel(kFolderCaptions[flData]), "plików pomiarowych");
  EXPECT_EQ(FolderLabel(kFolderCaptions[flCopy]), "kopii zapasowych");
  struct TCase {
    const char* path;
    const char* folder;
  };
  // A normalised folder ends in exactly one slash: surplus ones are cut and a missing one is
  // added. The root stays "/", and an empty path becomes the root as well.
  for (const TCase& c : {TCase{"/home/lab", "/home/lab/"}, TCase{"/home/lab//", "/home/lab/"},
                         TCase{"/", "/"}, TCase{"", "/"}}) {
    EXPECT_EQ(NormalisedFolder(c.path), c.folder) << c.path;
  }
}

TEST_F(ConfigDialogTest, FolderTreeStartsAtTheNearestExistingFolder) {
  EXPECT_EQ(NearestExistingFolder(base + "/dane/"), base + "/dane");
  // Climbs from the missing "nie/ma" until a folder exists, here "dane". The result carries no
  // slash at its end, unlike a normalised folder.
  EXPECT_EQ(NearestExistingFolder(base + "/dane/nie/ma/"), base + "/dane");
}

// A plain folder is taken without a question, a removable drive after a warning, and a CD-ROM not
// at all, whatever the answer. A missing folder depends on the answer to the offer to create it.
TEST_F(ConfigDialogTest, FolderPanelTakesRefusesAndWarns) {
  struct TCase {
    std::string path;
    std::vector<int> answers;
    bool taken;
    std::string message;  // the last one shown
  };
  // The two cases for "nowy" must stay in this order. The refusal leaves the folder missing, so
  // the second case is asked again; once the folder exists there is no such question.
  const std::vector<TCase> cases = {
      {base + "/kopie", {}, true, ""},
      {base + "/usb",
       {ansYes},
       true,
       "Dysk " + base +
           "/usb/\r\njest dyskiem wymiennym.\r\n"
           "Nie zaleca się stosowania dysków wymiennych do zapisu danych."},
      {base + "/cd/",
       {ansYes},
       false,
       "Dysk " + base +
           "/cd/\r\njest napędem CDROM.\r\n"
           "Nie można dokonywać zapisu danych w tym typie napędu."},
      {base + "/nowy",
       {ansNo},
       false,
       "Folder kopii zapasowych\r\n" + base +
           "/nowy/\r\nnie istnieje.\r\nCzy utworzyć ten folder?"},
      {base + "/nowy",
       {ansYes},
       true,
       "Folder kopii zapasowych\r\n" + base +
           "/nowy/\r\nnie istnieje.\r\nCzy utworzyć ten folder?"},
  };
  for (const TCase& c : cases) {
    // A new dialog for each case starts from the unchanged settings, so a folder taken in one case
    // is not the starting point of the next.
    TConfigDialog dialog(settings, mounts);
    script.Clear();
    for (int answer : c.answers) script.Then(answer);
    EXPECT_EQ(dialog.TakeFolder(flCopy, c.path), c.taken) << c.path;
    // A taken folder is held in normalised form; after a refusal the dialog still has the previous
    // one, "kopie/".
    EXPECT_EQ(dialog.Folder(flCopy), c.taken ? NormalisedFolder(c.path) : base + "/kopie/");
    EXPECT_EQ(script.Asked().empty() ? "" : script.Last().text, c.message) << c.path;
    if (!script.Asked().empty()) {
      EXPECT_EQ(script.Last().caption,
                c.answers.empty() || c.message.starts_with("Dysk") ? "UWAGA" : "Utwórz folder");
    }
    // Nothing reaches the program settings before the dialog's "OK".
    EXPECT_EQ(settings.CopyFolder.toStdString(), base + "/kopie");
  }
}

TEST_F(ConfigDialogTest, OkHandsEverythingOverOnlyWhenTheFoldersPass) {
  TConfigDialog dialog(settings, mounts);
  // Removed after the dialog was built, as when a folder disappears while the dialog is open.
  // Accept therefore has to check the folders itself and cannot rely on what held at the start.
  fs::remove(base + "/kopie");
  script.Then(ansYes);  // the removable drive's warning
  ASSERT_TRUE(dialog.TakeFolder(flData, base + "/usb"));
  dialog.autoSave = false;
  dialog.restoreOpen = false;
  // The backup folder vanished and the user declines to make it: nothing changes.
  script.Then(ansNo);
  const TProgramSettings before = settings;
  // Handing over is all or nothing: the data folder and the switches were acceptable, yet the
  // declined backup folder keeps them out of the settings too.
  EXPECT_FALSE(dialog.Accept(settings));
  EXPECT_EQ(script.Last().caption, "Utwórz folder");
  EXPECT_EQ(settings.DataFolder, before.DataFolder);
  EXPECT_TRUE(settings.AutoSave);
  EXPECT_TRUE(settings.RestoreOpen);

  // Without backups the backup folder is not checked.
  dialog.createBackup = false;
  EXPECT_TRUE(dialog.Accept(settings));
  // The settings get their folders without the closing slash that the dialog's Folder shows. The
  // backup path is handed over although that folder is still missing.
  EXPECT_EQ(settings.DataFolder.toStdString(), base + "/usb");
  EXPECT_EQ(settings.CopyFolder.toStdString(), base + "/kopie");
  EXPECT_FALSE(settings.CreateBackup);
  EXPECT_FALSE(settings.AutoSave);
  EXPECT_FALSE(settings.RestoreOpen);
}

TEST(ConfigCommand, DisabledOnlyWhileARunMeasures) {
  TWorkspace workspace;
  // The second argument says whether a run is measuring. The command follows it alone, both in an
  // empty workspace and with an object present.
  EXPECT_TRUE(CommandStates(workspace, false, catConfig).config);
  EXPECT_FALSE(CommandStates(workspace, true, catConfig).config);
  workspace.NewObject();
  EXPECT_TRUE(CommandStates(workspace, false, catObject).config);
  EXPECT_FALSE(CommandStates(workspace, true, catObject).config);
}

// --- New-object defaults page ------------------------------------------------------------

class TScriptedHost : public TConfigPageHost, public TConfigPageView, public TFileDialogs {
 public:
  TDefault defaults;
  TFilePlaces places;
  std::deque<std::string> chosen;  // open and save dialogs; "" = Cancel
  // Each request is stored as the page made it, before a file name is filled in, so a test can
  // check the folder and filter that were asked for.
  std::vector<TSaveChoice> requests;
  int shown = 0;

  // Returned by reference: what the page changes is directly visible to the test in this object.
  TDefault& Defaults() override { return defaults; }
  TFilePlaces Places() override { return places; }
  bool ChooseOpenFile(TSaveChoice& choice) override { return Choose(choice); }
  TFileDialogs& Dialogs() override { return *this; }
  void ShowValues() override { ++shown; }
  bool SaveAs(TSaveChoice& choice) override { return Choose(choice); }
  // The pattern dialogs behave as if cancelled and leave their arguments untouched.
  bool ChoosePattern(std::uint64_t&, bool&) override { return false; }
  bool NewPatternName(std::string&) override { return false; }
  bool RenamePattern(const TData&, std::string&) override { return false; }

 private:
  bool Choose(TSaveChoice& choice) {
    requests.push_back(choice);
    // The comma makes this return false after the failure is recorded. A dialog without a queued
    // answer thus fails the test but looks like Cancel to the page, and front() is not called on
    // an empty queue.
    if (chosen.empty()) return ADD_FAILURE() << "unexpected dialog " << choice.title, false;
    choice.fileName = chosen.front();
    chosen.pop_front();
    // An empty queued name stands for Cancel, so the caller gets false.
    return !choice.fileName.empty();
  }
};

class ConfigPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Points the defaults file into the temporary folder, which starts empty; the test of a
    // missing file relies on that.
    host.places.baseFolder = dir.path().toStdString();
    host.places.createBackup = false;
    page.LoadFromCurrent();
  }

  QTemporaryDir dir;
  TScriptedHost host;
  // Declared after the host because members are built in the order of declaration, and the page
  // needs it. The same object is passed twice, once as host and once as view.
  TConfigPage page{host, host};
  test::TScriptedConfirmation script;
};

// No save step stands between edit and check: each setter or finished field must already have
// changed the host's defaults.
TEST_F(ConfigPageTest, EveryAcceptedChangeIsStoredAtOnce) {
  struct TCase {
    const char* what;
    std::function<void(TConfigPage&)> edit;
    std::function<bool(const TDefault&)> stored;
  };
  // Each case pairs an edit with a test of the stored result. For DevMax, 1.25 may become 1.2 or
  // 1.3: one decimal place is required, not a direction of rounding.
  const std::vector<TCase> cases = {
      {"contour standard moves the surface",
       [](TConfigPage& p) { p.SetStandard(static_cast<int>(ts60076_2017)); },
       [](const TDefault& d) {
         // Choosing the standard also brings its contour and background limit, so neither is set
         // by the edit.
         return d.Standard == ts60076_2017 && d.AreaType == 6 &&
                d.dLbkgMin == StandardDefaults(ts60076_2017).dLbkgMin;
       }},
      {"a contour refused with another standard",
       [](TConfigPage& p) { EXPECT_FALSE(p.SetAreaType(7)); },
       [](const TDefault& d) { return d.AreaType == 0; }},
      {"radius typed with a comma", [](TConfigPage& p) { p.EndDecimal(dfRadius, "2,50"); },
       [](const TDefault& d) { return d.SphereRadius == 2.5f && d.Dim_X == 4.0f; }},
      {"a zero radius restores the previous one",
       [](TConfigPage& p) { p.EndDecimal(dfRadius, "0"); },
       [](const TDefault& d) { return d.SphereRadius == 4.0f; }},
      {"box sizes",
       [](TConfigPage& p) {
         // The contour has to be chosen first, since dfRadius writes the radius or the box's X
         // size depending on it. Here 6 goes to Dim_X and the radius stays at 4; in the radius
         // case above it is the other way round.
         ASSERT_TRUE(p.SetAreaType(3));
         p.EndDecimal(dfRadius, "6");
         p.EndDecimal(dfDimY, "5.5");
         p.EndDecimal(dfDimZ, "3");
       },
       [](const TDefault& d) {
         return d.AreaType == 3 && d.Dim_X == 6.0f && d.Dim_Y == 5.5f && d.Dim_Z == 3.0f &&
                d.SphereRadius == 4.0f;
       }},
      {"DevMax", [](TConfigPage& p) { p.EndDecimal(dfDevMax, "1.25"); },
       [](const TDefault& d) { return d.DevMax == 1.2 || d.DevMax == 1.3; }},
      {"octaves 125 Hz..8 kHz", [](TConfigPage& p) { p.SetBandChoice(btOctave); },
       [](const TDefault& d) {
         // Band numbers count in thirds of an octave from 1 kHz, so 125 Hz is -9 and octaves lie 3
         // apart: -9, -6 and so on up to 9 makes 7 bands.
         return d.BandType == btOctave && d.BandMin == -9 && d.BandCount == 7;
       }},
      {"one-third octaves narrowed",
       [](TConfigPage& p) {
         p.SetBandChoice(btThirdOctave);
         p.SetBandMin(-5);
         p.SetBandMax(4);
       },
       [](const TDefault& d) {
         // Both ends are included: from -5 to 4 is 4 + 5 + 1 = 10 bands.
         return d.BandType == btThirdOctave && d.BandMin == -5 && d.BandCount == 10;
       }},
      {"ISO 3746 drops the bands",
       [](TConfigPage& p) {
         // Octaves are chosen first so that the standard has bands to remove; only the A level is
         // left after it.
         p.SetBandChoice(btOctave);
         p.SetStandard(static_cast<int>(ts3746_2011));
       },
       [](const TDefault& d) { return d.BandType == btLevelA && d.BandCount == 0; }},
      {"time, positions, cycles",
       [](TConfigPage& p) {
         p.SetTime(45);
         p.SetChannels(12);
         p.SetCycles(3);
       },
       [](const TDefault& d) {
         return d.NeedMeasureTime == 45 && d.ChannelCount == 12 && d.Cycle == 3;
       }},
      {"positions counted twice normalised", [](TConfigPage& p) { p.EndCountedTwice("3;;07,x12"); },
       [](const TDefault& d) { return d.CountedTwice == "3, 7"; }},
      {"fewer positions drop the positions counted twice above them",
       [](TConfigPage& p) {
         // 9 is valid when it is entered. Lowering the positions to 5 then removes it from the
         // list and keeps 2.
         p.EndCountedTwice("2, 9");
         p.SetChannels(5);
       },
       [](const TDefault& d) { return d.CountedTwice == "2" && d.ChannelCount == 5; }},
  };
  for (const TCase& c : cases) {
    // The defaults are replaced behind the page, so it must load them again before the edit;
    // otherwise it would still work from the values of the last case.
    host.defaults = TDefault();
    page.LoadFromCurrent();
    c.edit(page);
    EXPECT_TRUE(c.stored(host.defaults)) << c.what;
  }
}

TEST_F(ConfigPageTest, TheStoredTimeNeverExceedsWhatTheStoreHolds) {
  host.defaults.ChannelCount = 19;
  page.LoadFromCurrent();
  // Whole-number division: 43690 / 20 is 2184, where 20 is the 19 positions plus one. Without
  // bands, 2184 - 3 gives 2181 s, which is 36 min 21 s.
  EXPECT_EQ(page.TimeMax(), 2181);
  EXPECT_EQ(page.MaxTimeLabel(), "Maksymalny czas pomiaru: 36min 21s");
  page.SetTime(2181);
  // One-third octaves 100 Hz..10 kHz on 19 positions lower the limit: the time follows.
  page.SetBandChoice(btThirdOctave);
  // The 21 bands plus one divide the room by 22: 2184 / 22 is 99, less 3 is 96 s. The time of 2181
  // s is lowered at once, both in the defaults and on the page.
  EXPECT_EQ(page.TimeMax(), 43690 / 20 / 22 - 3);
  EXPECT_EQ(host.defaults.NeedMeasureTime, 43690 / 20 / 22 - 3);
  EXPECT_EQ(page.Time(), host.defaults.NeedMeasureTime);

  // A defaults file written elsewhere with a longer time is clamped when opened.
  TDefault wide;
  wide.ChannelCount = 19;
  wide.NeedMeasureTime = 9000;
  wide.Cycle = 99;
  wide.BandType = btThirdOctave;
  wide.BandMin = -16;
  wide.BandCount = 30;
  const std::string path = host.places.baseFolder + "/szeroki.dat";
  // The writer stores these excessive values as they are, so the limits have to be applied by the
  // page on opening.
  ASSERT_TRUE(WriteDefaults(path, wide, host.places.Backup()));
  host.chosen = {path};
  ASSERT_TRUE(page.OpenFromFile());
  // With 30 bands plus one, 2184 / 31 is 70, less 3 is 67. The 99 cycles are cut to the same
  // number as the time.
  EXPECT_EQ(host.defaults.NeedMeasureTime, 43690 / 20 / 31 - 3);
  EXPECT_EQ(host.defaults.Cycle, 43690 / 20 / 31 - 3);
}

TEST_F(ConfigPageTest, TextsGoToTheirDefaults) {
  // Indexed by the category constants. They leave out 2, so the empty string there only fills the
  // gap.
  const char* texts[] = {"opis obiektu", "opis stanowiska", "", "nagłówek"};
  for (int category : {ccObjectText, ccPlaceText, ccReportHeader}) {
    // The category decides which default an edited text goes to, so it is set before the text. The
    // caption checked at the end belongs to the last category chosen.
    page.SetCategory(category);
    page.TextEdited(texts[category]);
    EXPECT_EQ(page.Text(), texts[category]);
  }
  EXPECT_EQ(host.defaults.ObjectDescription, "opis obiektu");
  EXPECT_EQ(host.defaults.PlaceDescription, "opis stanowiska");
  EXPECT_EQ(host.defaults.ReportHeader, "nagłówek");
  EXPECT_EQ(page.TextCaption(), "Nagłówek raportu:");
}

TEST_F(ConfigPageTest, DefaultFileOpenedSavedAndMissing) {
  const std::string path = host.places.DefaultsFile();
  script.Then(ansYes);
  EXPECT_FALSE(page.OpenDefault());
  EXPECT_EQ(script.Last().text, "Nie odnaleziono pliku\r\n" + path);
  EXPECT_EQ(script.Last().caption, "BŁĄD");

  page.SetStandard(static_cast<int>(ts3744_1995));
  page.SetChannels(7);
  ASSERT_TRUE(page.SaveAsDefault());
  // Clears the values in memory, so that the standard and the 7 positions found afterwards can
  // only come from the file.
  host.defaults = TDefault();
  ASSERT_TRUE(page.OpenDefault());
  EXPECT_EQ(host.defaults.Standard, ts3744_1995);
  EXPECT_EQ(host.defaults.ChannelCount, 7);
  EXPECT_EQ(page.Channels(), 7);
}

TEST_F(ConfigPageTest, SavingToAFileAsksBeforeReplacingIt) {
  const std::string path = host.places.baseFolder + "/hala.dat";
  // The name is given without an extension, yet the file is read back as "hala.dat": saving adds
  // it.
  host.chosen = {host.places.baseFolder + "/hala"};
  ASSERT_TRUE(page.SaveToFile());
  EXPECT_EQ(host.requests.back().folder, host.places.baseFolder);
  EXPECT_EQ(host.requests.back().filter, kSettingsFilter);
  const std::string saved = Bytes(path);
  ASSERT_FALSE(saved.empty());

  // "No" to replacing it, then Cancel: the file keeps its bytes.
  page.SetChannels(3);
  // Declining the replacement leads back to the file dialog instead of ending the save, so a
  // second answer is queued. The changed number of positions would show in the bytes if the file
  // were written after all.
  host.chosen = {path, ""};
  script.Then(ansNo);
  EXPECT_FALSE(page.SaveToFile());
  EXPECT_EQ(script.Last().text, "Plik\r\n" + path + "\r\njuż istnieje.\r\nCzy chcesz go zamienić?");
  EXPECT_EQ(Bytes(path), saved);
  // The dialogs then start where the last file was chosen.
  EXPECT_EQ(host.requests.back().folder, host.places.baseFolder);
}

}  // namespace
}  // namespace phonix
