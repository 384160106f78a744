// The site and report pages: what they show, what a change of a memo sets,
// and how the report leaves the program (save and copy).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/pages/place_page.h"
#include "app/pages/report_page.h"
#include "core/tenths.h"
#include "report_fixture.h"

namespace phonix::test {
namespace {

namespace fs = std::filesystem;

// The fixture is itself the host and view of both pages, so what a page sends out lands in members
// the tests read afterwards: modifiedCalls, offered, clipboard and shown.
class TextPagesTest : public ReportFixture,
                      public TReportPageHost,
                      public TPlacePageView,
                      public TReportPageView {
 protected:
  TWorkspace& Workspace() override { return ws; }
  void ObjectModified(TData* object) override { modifiedCalls.push_back(object); }
  const TReportSettings& ReportSettings() override { return settings; }
  // Records the proposal before changing it, so offered holds what the page suggested. Paths are
  // taken from chosen in order; once that list is empty the dialog counts as cancelled, which also
  // ends a save that keeps asking again.
  bool ChooseReportFile(TSaveChoice& choice) override {
    offered.push_back(choice);
    if (chosen.empty()) return false;
    choice.fileName = chosen.front();
    chosen.erase(chosen.begin());
    return true;
  }
  void CopyText(const std::string& text) override { clipboard = text; }
  void ShowPlace() override { ++shown; }
  void ShowReport() override { ++shown; }
  bool Shown() const override { return true; }

  // A measured A-only object, saved, with its texts.
  TData* Measured() {
    TData* root = NewObject({.positions = 2});
    FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
    FillSeries(*Series(root, 1), [](int, int, int, int) { return 70.0; });
    root->SetReportHeader("Laboratorium");
    root->SetReportAutoText("stary tekst");
    root->SetReportUserText("uwagi");
    root->SetPlaceDescription("hala");
    // Clears the flag on every element of the object, so that a Modified() seen later comes from
    // the edit under test and not from this preparation.
    for (TData* e : ws.FileElements(root)) e->SetModified(false);
    ws.SetCurrentElement(root);
    return root;
  }

  // Binary mode keeps each CR LF as it was written, so a comparison of the content covers the line
  // ends too.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The process id keeps test programs running side by side out of each other's folder. The folder
  // is created on each call, so TearDown may call this even after a test that wrote nothing.
  fs::path Folder() {
    const fs::path folder =
        fs::temp_directory_path() / ("phonix_report_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
  }
  void TearDown() override { fs::remove_all(Folder()); }

  std::vector<TData*> modifiedCalls;
  std::vector<TSaveChoice> offered;
  std::vector<std::string> chosen;
  std::string clipboard;
  int shown = 0;
};

TEST_F(TextPagesTest, PlaceIsEditedOnlyOnTheObjectItself) {
  TData* root = Measured();
  TPlacePage page(*this, *this);
  page.LoadFromCurrent();
  EXPECT_EQ(page.Text(), "hala");
  EXPECT_FALSE(page.ReadOnly());
  page.Edited("hala\r\nnr 2");
  EXPECT_EQ(root->PlaceDescription(), "hala\r\nnr 2");
  EXPECT_TRUE(root->Modified());
  EXPECT_EQ(modifiedCalls, std::vector<TData*>{root});

  // A series selected: the object's text, read-only.
  ws.SetCurrentElement(Series(root, 1));
  page.LoadFromCurrent();
  EXPECT_EQ(page.Text(), "hala\r\nnr 2");
  EXPECT_TRUE(page.ReadOnly());
  // An edit that reaches a read-only page has to be dropped: the object keeps the text of the
  // first edit.
  page.Edited("inna");
  EXPECT_EQ(root->PlaceDescription(), "hala\r\nnr 2");

  // The second cause of read-only: the object is selected again, but its own flag forbids editing.
  ws.SetCurrentElement(root);
  root->SetReadOnly(true);
  page.LoadFromCurrent();
  EXPECT_TRUE(page.ReadOnly());
}

// The three texts differ in what an edit sets. A header edit only stores the text, while an edit
// of the user or automatic text also marks the object as modified and tells the host.
TEST_F(TextPagesTest, HeaderIsStoredWithoutSettingModified) {
  TData* root = Measured();
  TReportPage page(*this, *this);
  page.LoadFromCurrent();
  EXPECT_EQ(page.Header(), "Laboratorium");
  EXPECT_EQ(page.AutoText(), "stary tekst");
  EXPECT_EQ(page.UserText(), "uwagi");
  page.HeaderEdited("Laboratorium Akustyki");
  EXPECT_EQ(root->ReportHeader(), "Laboratorium Akustyki");
  EXPECT_FALSE(root->Modified());
  EXPECT_TRUE(modifiedCalls.empty());

  page.UserTextEdited("uwagi\r\nbrak");
  EXPECT_TRUE(root->Modified());
  EXPECT_EQ(root->ReportUserText(), "uwagi\r\nbrak");
  // Cleared so that the next check proves the automatic text sets the flag by itself.
  // modifiedCalls is not cleared, hence the two entries at the end.
  root->SetModified(false);
  page.AutoTextEdited("nowy");
  EXPECT_TRUE(root->Modified());
  EXPECT_EQ(modifiedCalls, (std::vector<TData*>{root, root}));
}

TEST_F(TextPagesTest, ReadOnlyOrWithoutResultsNoReport) {
  TData* root = Measured();
  TReportPage page(*this, *this);
  page.LoadFromCurrent();
  EXPECT_TRUE(page.ReportEnabled());
  ws.SetCurrentElement(Series(root, 0));  // the object's report, whatever is selected
  page.LoadFromCurrent();
  EXPECT_EQ(page.Object(), root);
  EXPECT_TRUE(page.ReportEnabled());
  root->SetReadOnly(true);
  page.Refresh();
  EXPECT_TRUE(page.ReadOnly());
  EXPECT_FALSE(page.ReportEnabled());
  page.UserTextEdited("x");
  EXPECT_EQ(root->ReportUserText(), "uwagi");
  // Writing is allowed again before LwA is unset, so that the missing result is the condition
  // being tested.
  root->SetReadOnly(false);
  root->SetLwA(kUnsetValue);
  EXPECT_FALSE(page.ReportEnabled());
}

TEST_F(TextPagesTest, GenerateAsksThenReplacesTheAutomaticText) {
  TData* root = Measured();
  TReportPage page(*this, *this);
  page.LoadFromCurrent();
  script.Then(ansNo);
  page.GenerateReport();
  EXPECT_EQ(root->ReportAutoText(), "stary tekst");
  script.Then(ansYes);
  // Loading and the refused run may already have counted, so the counter restarts to show that the
  // accepted run updates the view.
  shown = 0;
  page.GenerateReport();
  EXPECT_EQ(script.Last().caption, "Sporządź raport");
  // A search from position 0 can match only at the start, so this checks the first line's
  // beginning and leaves the rest of the report open.
  EXPECT_EQ(root->ReportAutoText().rfind("RAPORT Z POMIARU MOCY AKUSTYCZNEJ \t", 0), 0u);
  EXPECT_GT(shown, 0);
  // One entry after two runs: the run answered with No must not report a change.
  EXPECT_EQ(modifiedCalls, std::vector<TData*>{root});
}

TEST_F(TextPagesTest, CopyPutsTheWholeReportOnTheClipboard) {
  Measured();
  TReportPage page(*this, *this);
  page.LoadFromCurrent();
  // The header is followed by an empty line, then come the automatic and the user text. The copy
  // has no line end after the last text, whereas the saved file has one.
  page.CopyReport();
  EXPECT_EQ(clipboard, "Laboratorium\r\n\r\nstary tekst\r\nuwagi");
}

TEST_F(TextPagesTest, SaveFixesTheExtensionBeforeTheOverwriteQuestion) {
  const TData* root = Measured();
  TReportPage page(*this, *this);
  page.LoadFromCurrent();
  const fs::path existing = Folder() / "raport.txt";
  std::ofstream(existing) << "poprzedni";

  // "raport" names the existing "raport.txt": asked about that file; "No" offers the dialog again.
  chosen = {(Folder() / "raport").string(), (Folder() / "raport").string()};
  // No rejects overwriting and brings the dialog back, where the same name is chosen again; Yes
  // then lets the file be replaced. That makes two questions and two dialogs for one successful
  // save.
  script.Then(ansNo).Then(ansYes);
  EXPECT_TRUE(page.SaveReport());
  ASSERT_EQ(script.Asked().size(), 2u);
  EXPECT_NE(script.Asked()[0].text.find(existing.string()), std::string::npos);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].fileName, root->GetDisplayName() + " Raport");
  EXPECT_EQ(offered[0].filter, "Pliki tekstowe (*.txt)|*.txt");
  EXPECT_EQ(Read(existing), "Laboratorium\r\n\r\nstary tekst\r\nuwagi\r\n");
  // The next dialog starts in the folder of the last report.
  chosen.clear();
  // With no path left the dialog is cancelled, so nothing is saved, but the proposal was recorded
  // and shows the remembered folder.
  EXPECT_FALSE(page.SaveReport());
  EXPECT_EQ(offered.back().folder, Folder().string());
}

TEST_F(TextPagesTest, FailedSaveIsReportedAndLeavesNoFile) {
  Measured();
  TReportPage page(*this, *this);
  page.LoadFromCurrent();
  // The folder "brak" is never created, so the file cannot be opened. The target does not exist
  // either, so there is no overwrite question and the single message asked is the error.
  const fs::path target = Folder() / "brak" / "raport.txt";
  chosen = {target.string()};
  script.Then(ansYes);
  EXPECT_FALSE(page.SaveReport());
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().caption, "Błąd");
  EXPECT_EQ(script.Last().text, "Wystąpił błąd podczas zapisu pliku \r\n" + target.string());
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace phonix::test
