// Saving the measurement table and chart: the extension put right before the
// overwrite question, the kind chosen by filter or by extension, failures.
#include "app/pages/measure_export.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <fstream>

#include "core/confirmation.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

namespace fs = std::filesystem;

// Drives TMeasureExport::Save and ExportFileName without a real dialog or a user. The class below
// stands in for the file dialogs: a test queues answers, Save calls SaveAs, and the fake records
// the proposal before it overwrites it with the queued path and filter. The confirmation script
// supplies the replies to message boxes in a similar way, so both must be filled before Save runs.
// The files go to a temporary folder and Content reads them back, so a test can compare what was
// asked with what reached the disk.
class TSaveAnswers : public TFileDialogs {
 public:
  struct TAnswer {
    std::string path;  // "" = Cancel
    int filterIndex = 1;
  };
  std::deque<TAnswer> answers;
  std::vector<TSaveChoice> asked;

  bool SaveAs(TSaveChoice& choice) override {
    asked.push_back(choice);
    // The comma operator records the failure and still returns false, so an unplanned dialog acts
    // as Cancel instead of reading an empty queue.
    if (answers.empty()) return ADD_FAILURE() << "unexpected save dialog", false;
    choice.fileName = answers.front().path;
    choice.filterIndex = answers.front().filterIndex;
    answers.pop_front();
    return !choice.fileName.empty();
  }
  bool ChoosePattern(std::uint64_t&, bool&) override { return false; }
  bool NewPatternName(std::string&) override { return false; }
  bool RenamePattern(const TData&, std::string&) override { return false; }
};

std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MeasureExport, FileNames) {
  struct Case {
    const char* chosen;
    bool chart;
    int kind;
    const char* name;
    int kindOut;
  } cases[] = {
      {"/d/tabela", false, 0, "/d/tabela.txt", 0},
      {"/d/tabela", false, 1, "/d/tabela.csv", 1},
      {"/d/tabela.CSV", false, 0, "/d/tabela.CSV", 1},  // the typed extension decides
      {"/d/tabela.", false, 0, "/d/tabela.txt", 0},
      {"/d/wykres", true, 0, "/d/wykres.bmp", 0},
      {"/d/wykres.png", true, 0, "/d/wykres.png", 1},
      {"/d/wykres.txt", true, 1, "/d/wykres.txt.png", 1},
  };
  for (const Case& c : cases) {
    // The kind goes in as the filter's choice and comes back corrected, hence a fresh copy per
    // case: "tabela.CSV" turns 0 into 1, while ".txt" is no chart kind and stays part of the name.
    int kind = c.kind;
    EXPECT_EQ(ExportFileName(c.chosen, ExportKinds(c.chart), kind), c.name) << c.chosen;
    EXPECT_EQ(kind, c.kindOut) << c.chosen;
  }
}

TEST(MeasureExport, AsksBeforeReplacingAndWritesTheKindChosen) {
  QTemporaryDir dir;
  const fs::path existing = fs::path(dir.path().toStdString()) / "tabela.csv";
  std::ofstream(existing) << "old";
  TSaveAnswers dialogs;
  TMeasureExport saver(dialogs);
  test::TScriptedConfirmation script;
  // The name without extension with the CSV filter: the question names the
  // file with its extension; "no" asks again, a new name is written.
  dialogs.answers = {{(fs::path(dir.path().toStdString()) / "tabela").string(), 2},
                     {(fs::path(dir.path().toStdString()) / "inna").string(), 2}};
  // One reply is enough: "tabela" with filter 2 becomes the existing tabela.csv and raises the
  // question, while inna.csv does not exist yet. Filters count from 1 and kinds from 0, so filter
  // 2 gives kind 1.
  script.Then(ansNo);
  int written = -1;
  ASSERT_TRUE(saver.Save(false, "obiekt", [&](int kind) {
    written = kind;
    return TBytes{'a', ';', 'b'};
  }));
  EXPECT_NE(script.Last().text.find(existing.string()), std::string::npos);
  EXPECT_EQ(Content(existing), "old");
  EXPECT_EQ(written, 1);
  EXPECT_EQ(Content(fs::path(dir.path().toStdString()) / "inna.csv"), "a;b");
  EXPECT_EQ(dialogs.asked.front().fileName, "obiekt");
  EXPECT_EQ(dialogs.asked.front().filter, "Pliki tekstowe (*.txt)|*.txt|Pliki CSV (*.csv)|*.csv");
  // The next save proposes the kind and the folder chosen last.
  dialogs.answers = {{""}};
  // The empty path cancels, yet the proposal was recorded first, so asked.back() still shows it.
  EXPECT_FALSE(saver.Save(false, "obiekt", [](int) { return TBytes{'x'}; }));
  EXPECT_EQ(dialogs.asked.back().filterIndex, 2);
  EXPECT_EQ(dialogs.asked.back().folder, dir.path().toStdString());
}

TEST(MeasureExport, AFailedWriteIsReported) {
  QTemporaryDir dir;
  TSaveAnswers dialogs;
  TMeasureExport saver(dialogs);
  test::TScriptedConfirmation script;
  // The folder "brak" is not created, which makes the write fail.
  const std::string target = (fs::path(dir.path().toStdString()) / "brak" / "wykres").string();
  dialogs.answers = {{target, 1}};
  script.Then(ansYes);
  EXPECT_FALSE(saver.Save(true, "x", [](int) { return TBytes{'B', 'M'}; }));
  EXPECT_EQ(script.Last().caption, "Błąd");
  EXPECT_NE(script.Last().text.find(target + ".bmp"), std::string::npos);
}

}  // namespace
}  // namespace phonix
