// The workspace: file trees, naming, commands, questions, states and bindings.
#include "core/workspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/element_kind.h"
#include "core/element_state.h"
#include "core/file_tree.h"
#include "core/pending_edits.h"
#include "core/text_case.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

// Every test runs with a script installed, so an unexpected question fails it.
class WorkspaceTest : public ::testing::Test {
 protected:
  // Declared before the workspace, so it is constructed first and destroyed last. Then() queues an
  // answer, Last() gives the latest question shown, and Pending() counts the answers not yet used.
  test::TScriptedConfirmation script;
  TWorkspace ws;

  // Small layouts keep filling an element short.
  void SmallDefaults(int cycles = 1) {
    // Two channels by two samples need four levels, where the usual ten by fifteen would need 150.
    // Set these before NewObject, which copies the defaults into the elements it creates.
    ws.Defaults().ChannelCount = 2;
    ws.Defaults().NeedMeasureTime = 2;
    ws.Defaults().Cycle = cycles;
  }
  static void Fill(TData& element) {
    // Writes one level for each channel and sample at band index -1, which is enough to complete
    // an element with the default A-level layout. An element with octave bands would need more.
    for (int s = 0; s < element.NeedMeasureTime(); ++s) {
      for (int ch = 0; ch < element.ChannelCount(); ++ch) element.PutLevel(ch, -1, 60.0, s);
    }
  }
  std::vector<std::string> NodeTexts() const {
    std::vector<std::string> texts;
    for (const auto& e : ws.OpenElements()) texts.push_back(TWorkspace::NodeText(*e));
    return texts;
  }
};

TEST_F(WorkspaceTest, NewObjectTakesFirstFreeNameIgnoringCase) {
  // The first name has no number, and the next ones count from 1.
  EXPECT_EQ(TWorkspace::NodeText(*ws.NewObject()), "Nowy obiekt");
  EXPECT_EQ(TWorkspace::NodeText(*ws.NewObject()), "Nowy obiekt 1");
  EXPECT_EQ(TWorkspace::NodeText(*ws.NewObject()), "Nowy obiekt 2");

  // A differently cased name still counts as taken; a freed one is reused.
  TWorkspace other;
  // Built by hand instead of through NewObject, so that the upper-case name gets in without
  // passing the naming rule.
  auto loose = std::make_unique<TData>(kindObject);
  loose->SetDataName("NOWY OBIEKT");
  other.AddFile(BuildFileTree(std::move(loose)));
  EXPECT_EQ(TWorkspace::NodeText(*other.NewObject()), "Nowy obiekt 1");
  // Element(0) is the root of the upper-case file, so only that file goes. "Nowy obiekt 1" stays
  // open, yet the plain name is free again and is preferred to "Nowy obiekt 2".
  other.RemoveFile(other.Element(0));
  EXPECT_EQ(TWorkspace::NodeText(*other.NewObject()), "Nowy obiekt");
}

TEST_F(WorkspaceTest, NewObjectAppliesDefaultsSelectsAndAsksForCategory) {
  int categoryRequests = 0;
  std::vector<TData*> currents;
  ws.OnSelectObjectCategory = [&] { ++categoryRequests; };
  // The callback gets the selected element and the object it belongs to. For a root these are the
  // same element.
  ws.OnCurrentChanged = [&](TData* element, TData* object) {
    EXPECT_EQ(element, object);
    currents.push_back(element);
  };
  ws.Defaults().SetStandard(ts3746_2011);
  ws.Defaults().AreaType = 3;  // a box
  ws.Defaults().Dim_X = 5;
  ws.Defaults().CountedTwice = "2, 4";
  ws.Defaults().ReportHeader = "Nagłówek";

  TData* root = ws.NewObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(categoryRequests, 1);
  // Comparing the whole list also proves that the change is reported just once, not once for each
  // element of the new file.
  EXPECT_EQ(currents, std::vector<TData*>{root});
  EXPECT_EQ(ws.CurrentObject(), root);
  EXPECT_EQ(root->Standard(), ts3746_2011);
  // The background limit comes from the table of the chosen standard, so the new object must agree
  // with StandardDefaults.
  EXPECT_EQ(root->dLbkgMin(), StandardDefaults(ts3746_2011).dLbkgMin);
  EXPECT_EQ(root->AreaType(), 3);
  EXPECT_EQ(root->Dim_X(), 5.0f);
  EXPECT_EQ(root->ChannelCount(), 10);
  EXPECT_EQ(root->NeedMeasureTime(), 15);
  EXPECT_EQ(root->BandType(), btLevelA);
  // The first band of the defaults, for a later change to bands.
  for (const auto& e : ws.OpenElements()) EXPECT_EQ(e->BandMin(), -9);
  EXPECT_EQ(root->CountedTwice(), "2, 4");
  EXPECT_EQ(root->ObjectDescription(), kDefaultObjectDescription);
  EXPECT_EQ(root->PlaceDescription(), kDefaultPlaceDescription);
  EXPECT_EQ(root->ReportHeader(), "Nagłówek");
  // Filling in defaults and descriptions does not count as an edit, so each element of a new file
  // starts unmodified.
  for (const auto& e : ws.OpenElements()) EXPECT_FALSE(e->Modified());
}

TEST_F(WorkspaceTest, PendingEditsRefusalStopsNewObject) {
  // The hook's result decides whether the command goes on. Answering No to the question makes
  // NewObject return null before it adds anything, so the count stays 0.
  ws.PendingEditsHook = [] { return AskDiscardPendingEdits(false); };
  script.Then(ansNo);
  EXPECT_EQ(ws.NewObject(), nullptr);
  EXPECT_EQ(ws.Count(), 0);
  EXPECT_EQ(script.Last().text, PendingEditsQuestion(false));
  EXPECT_EQ(script.Last().caption, "Phonix Station");
}

// One row of the tree table. The names and kinds are listed in the order of the open elements: the
// root, then each series, with its cycles directly behind it.
struct TTreeCase {
  TStandard standard;
  int cycles;
  std::vector<std::string> names;
  std::vector<int> kinds;
};

// Adds a parameter to the fixture, so each row runs as its own test with a new script and
// workspace.
class WorkspaceTreeTest : public WorkspaceTest, public ::testing::WithParamInterface<TTreeCase> {};

TEST_P(WorkspaceTreeTest, FileTreeForStandardAndCycles) {
  const TTreeCase& c = GetParam();
  ws.Defaults().SetStandard(c.standard);
  ws.Defaults().Cycle = c.cycles;
  TData* root = ws.NewObject();
  std::vector<std::string> names;
  std::vector<int> kinds;
  for (const auto& e : ws.OpenElements()) {
    names.push_back(e->DataName());
    kinds.push_back(e->Kind());
    // The flag must match the start of the name: "tło#1" is background, while "obiekt+tło" only
    // contains the word and is not.
    EXPECT_EQ(e->Background(), e->DataName().starts_with("tło")) << e->DataName();
    EXPECT_EQ(e->Standard(), c.standard);
  }
  // The root carries the generated object name, so it is replaced by a fixed word to let the table
  // compare the rest.
  names[0] = "root";
  EXPECT_EQ(names, c.names);
  EXPECT_EQ(kinds, c.kinds);
  // Index 1 is the object series under both layouts, because exactly one background series stands
  // before it. A second background comes after it.
  TData* objectSeries = ws.SeriesOf(root)[1];
  EXPECT_EQ(objectSeries->Cycle(), c.cycles);
  // A single cycle gets no element of its own, so the expected number is 0 for one cycle and 3 for
  // three.
  EXPECT_EQ(static_cast<int>(ws.CyclesOf(objectSeries).size()), c.cycles > 1 ? c.cycles : 0);
  for (TData* cycle : ws.CyclesOf(objectSeries)) {
    // The series keeps the number of cycles, while each cycle element below it counts as one.
    EXPECT_EQ(cycle->Cycle(), 1);
    EXPECT_EQ(ws.ParentOf(cycle), objectSeries);
    EXPECT_EQ(ws.RootOf(cycle), root);
  }
}

// The rows cross two tree layouts with one and three cycles. With three cycles, ts60076_2017 gives
// seven elements, and the cycles sit between the object series and the closing background.
INSTANTIATE_TEST_SUITE_P(
    Standards, WorkspaceTreeTest,
    ::testing::Values(
        TTreeCase{ts3744_2011, 1, {"root", "tło", "obiekt+tło"}, {0, 1, 1}},
        TTreeCase{ts3746_2011,
                  3,
                  {"root", "tło", "obiekt+tło", "cykl#1", "cykl#2", "cykl#3"},
                  {0, 1, 1, 2, 2, 2}},
        TTreeCase{ts60076_2017, 1, {"root", "tło#1", "obiekt+tło", "tło#2"}, {0, 1, 1, 1}},
        TTreeCase{ts60076_2017,
                  3,
                  {"root", "tło#1", "obiekt+tło", "cykl#1", "cykl#2", "cykl#3", "tło#2"},
                  {0, 1, 1, 2, 2, 2, 1}}));

// Sets the parent field by field and reads the same fields back from the child. The exceptions
// matter most: the child has its own kind and name, its Cycle is 1, and K2A is not passed on. A
// new field that children should inherit belongs in both halves of this test.
TEST(FileTreeTest, ChildCopiesItsParent) {
  TData parent(kindSeries);
  parent.SetLayout(btOctave, 5, 20, 4, 6, -9);
  parent.SetBackground(true);
  parent.SetUseSingleChannel(true);
  parent.SetNumSingleChannel(3);
  parent.SetReference(true);
  parent.SetChannelMap(0, 5);
  parent.SetStandard(ts60076_2017);
  parent.SetAreaType(6);
  parent.SetSphereRadius(7);
  parent.SetDim_Z(3);
  parent.SetDevMax(1.5);
  parent.SetCountedTwice("1, 6");
  parent.SetTemperature(21.5);
  parent.SetPressure(1013.2);
  parent.SetHumidity(40);
  parent.SetCorrection(2, -9, 1.2);
  parent.SetCorrectionUsed(2, true);
  parent.SetK2A(3.0);  // not on the list

  const auto child = NewChildElement(parent, kindCycle, "cykl#1", false);
  EXPECT_EQ(child->Kind(), kindCycle);
  EXPECT_EQ(child->DataName(), "cykl#1");
  EXPECT_EQ(child->BandType(), btOctave);
  EXPECT_EQ(child->BandCount(), 5);
  EXPECT_EQ(child->BandMin(), -9);
  EXPECT_EQ(child->NeedMeasureTime(), 20);
  EXPECT_EQ(child->ChannelCount(), 6);
  EXPECT_EQ(child->Cycle(), 1);
  EXPECT_TRUE(child->Background());  // inherited
  EXPECT_TRUE(child->UseSingleChannel());
  EXPECT_EQ(child->NumSingleChannel(), 3);
  EXPECT_TRUE(child->Reference());
  EXPECT_EQ(child->ChannelMap(), parent.ChannelMap());
  EXPECT_EQ(child->Standard(), ts60076_2017);
  EXPECT_EQ(child->AreaType(), 6);
  EXPECT_EQ(child->SphereRadius(), 7.0f);
  EXPECT_EQ(child->Dim_Z(), 3.0f);
  EXPECT_EQ(child->DevMax(), 1.5);
  EXPECT_EQ(child->CountedTwice(), "1, 6");
  EXPECT_EQ(child->GetTemperature(), 21.5);
  EXPECT_EQ(child->GetPressure(), 1013.2);
  EXPECT_EQ(child->GetHumidity(), 40.0);
  EXPECT_EQ(child->Corrections().Block(), parent.Corrections().Block());
  EXPECT_FALSE(child->HasK2A());
  // Copying the parent's settings must not make the child look edited.
  EXPECT_FALSE(child->Modified());

  // Without the background the single-channel choice stays at its default.
  TData root(kindObject);
  const auto series = NewChildElement(root, kindSeries, "obiekt+tło", false);
  EXPECT_FALSE(series->Background());
  EXPECT_FALSE(series->UseSingleChannel());
}

// What the user typed, the name expected afterwards, and whether a message must appear. A blank
// name brings back the old one silently, while forbidden characters also bring a message.
struct TRenameCase {
  std::string typed;
  std::string expected;
  bool message;
};

TEST_F(WorkspaceTest, RenameRules) {
  const std::vector<TRenameCase> cases = {
      {"Sprężarka A", "Sprężarka A", false},
      {"Wentylator¦2", "Wentylator2", false},
      {"   ", "Nowy obiekt", false},
      {"¦", "Nowy obiekt", false},
      {"a/b", "Nowy obiekt", true},
      {"x?", "Nowy obiekt", true},
      {std::string("tab\there"), "Nowy obiekt", true},
      {"\x1A"
       "ok",
       "\x1A"
       "ok",
       false},  // code 26 is allowed
  };
  for (const TRenameCase& c : cases) {
    // A new workspace for each row gives the root "Nowy obiekt" again, so one row's rename cannot
    // affect the next.
    TWorkspace w;
    TData* root = w.NewObject();
    // An answer is queued only for rows that must show a message. The check that none is pending
    // then proves that the message came up, and an unexpected message in another row would find no
    // answer.
    if (c.message) script.Then(ansYes);
    // The result is true only if the name really changed. The broken bar is removed before the
    // blank check: "Wentylator¦2" becomes "Wentylator2", but "¦" alone leaves nothing and counts
    // as blank.
    EXPECT_EQ(w.RenameElement(c.typed), c.expected != "Nowy obiekt") << c.typed;
    EXPECT_EQ(root->DataName(), c.expected) << c.typed;
    EXPECT_EQ(script.Pending(), 0u);
    if (c.message) {
      // The message quotes the text exactly as typed, then the name that was restored.
      EXPECT_EQ(script.Last().text, "Nowa nazwa obiektu:\r\n" + c.typed +
                                        "\r\nzawierała niewłaściwe znaki i została przywrócona "
                                        "poprzednia:\r\nNowy obiekt");
      EXPECT_EQ(script.Last().caption, "Błąd");
      EXPECT_EQ(script.Last().style, styleInformation);
    }
  }
}

TEST_F(WorkspaceTest, RenameOnlyForAPlainEditableRoot) {
  TData* root = ws.NewObject();
  // Each obstacle is set alone and undone before the next: a series as the current element, a root
  // loaded from a file, and a read-only file. The last rename succeeds, which shows that nothing
  // else was blocking the earlier ones.
  ws.SetCurrentElement(ws.SeriesOf(root)[0]);
  EXPECT_FALSE(ws.RenameElement("X"));
  ws.SetCurrentElement(root);
  root->SetLoadedFromFile(true);
  EXPECT_FALSE(ws.RenameElement("X"));
  root->SetLoadedFromFile(false);
  ws.ToggleReadOnly();
  EXPECT_FALSE(ws.RenameElement("X"));
  ws.ToggleReadOnly();
  EXPECT_TRUE(ws.RenameElement("X"));
  EXPECT_EQ(root->DataName(), "X");
}

TEST_F(WorkspaceTest, ToggleReadOnlyCoversTheWholeFileOnly) {
  ws.Defaults().Cycle = 2;
  TData* first = ws.NewObject();
  TData* second = ws.NewObject();
  int refreshes = 0;
  ws.OnCurrentRefresh = [&] { ++refreshes; };
  // The toggle starts from a cycle, the deepest level, to show that it climbs to the root and
  // covers the whole file.
  ws.SetCurrentElement(ws.CyclesOf(ws.SeriesOf(first)[1])[1]);
  ws.ToggleReadOnly();
  for (TData* e : ws.FileElements(first)) EXPECT_TRUE(e->ReadOnly()) << e->DataName();
  for (TData* e : ws.FileElements(second)) EXPECT_FALSE(e->ReadOnly()) << e->DataName();
  // Root, background series, object series and two cycles make five.
  EXPECT_EQ(ws.FileElements(first).size(), 5u);
  ws.ToggleReadOnly();
  for (TData* e : ws.FileElements(first)) EXPECT_FALSE(e->ReadOnly()) << e->DataName();
  // Any element can stand for its file here; a series is enough to reach the root and its other
  // children.
  ws.SetFileReadOnly(ws.SeriesOf(second)[0], true);
  for (TData* e : ws.FileElements(second)) EXPECT_TRUE(e->ReadOnly()) << e->DataName();
  // Two toggles and one direct call give three refreshes. The direct call refreshes too, although
  // it changed a file that does not hold the current element.
  EXPECT_EQ(refreshes, 3);
}

TEST_F(WorkspaceTest, NewPatternNamesAgainstNodesAndPatternFile) {
  std::vector<std::string> checked;
  // Plays a pattern file that already holds "wzorzec", and records which names are asked about.
  // The plain name is therefore taken from the start, and the first pattern becomes "WZORZEC 1".
  ws.PatternNameUsedHook = [&](const std::string& name) {
    checked.push_back(name);
    return SameTextIgnoreCase(name, "wzorzec");
  };
  TData* first = ws.NewPattern();
  EXPECT_EQ(TWorkspace::NodeText(*first), "WZORZEC 1");
  EXPECT_EQ(first->PatternName(), "WZORZEC 1");
  for (TData* e : ws.FileElements(first)) EXPECT_TRUE(e->Reference());
  // "WZORZEC 1" is now an open node; the hook is asked about free names only.
  checked.clear();
  EXPECT_EQ(TWorkspace::NodeText(*ws.NewPattern()), "WZORZEC 2");
  // "WZORZEC" is asked about again because no open node has that name. "WZORZEC 1" is ruled out by
  // the open node without a call, and "WZORZEC 2" passes both checks.
  EXPECT_EQ(checked, (std::vector<std::string>{"WZORZEC", "WZORZEC 2"}));
  EXPECT_EQ(ElementStatus(*first).kindLetter, " W");
}

// Starts each test with a small file of two cycles and logs the hooks that erasing runs, so tests
// can check both the calls and their order.
class WorkspaceEraseTest : public WorkspaceTest {
 protected:
  std::vector<std::string> hooks;
  TData* root = nullptr;
  TData* series = nullptr;

  // The defaults come first because NewObject reads them. The hooks are set after the file exists,
  // so the log holds only what the test itself causes.
  void SetUp() override {
    SmallDefaults(2);
    root = ws.NewObject();
    series = ws.SeriesOf(root)[1];
    ws.GatherCycleHook = [&](TData* e) { hooks.push_back("gather " + e->DataName()); };
    ws.ClearResultsHook = [&](TData* e) { hooks.push_back("results " + ws.NodeText(*e)); };
  }
};

TEST_F(WorkspaceEraseTest, CompleteCycleAsksThenClearsAndRegathers) {
  TData* cycle = ws.CyclesOf(series)[0];
  // Completing this one cycle is what makes EraseData ask; incomplete data goes without a
  // question.
  Fill(*cycle);
  // Gives the root data of its own, to show later that erasing a cycle also clears the object's
  // results.
  root->PutLevel(0, -1, 70.0, 0);
  ASSERT_TRUE(cycle->Complete());
  ws.SetCurrentElement(cycle);
  const std::string question =
      "Za chwilę dane w 'cykl#1' zostaną wyczyszczone.\r\n\r\nKontynuować?";

  script.Then(ansNo);
  EXPECT_FALSE(ws.EraseData());
  EXPECT_EQ(script.Last().text, question);
  EXPECT_EQ(script.Last().buttons, TButtons::YesNo);
  // Refusing leaves the data as it was.
  EXPECT_TRUE(cycle->HasData());

  script.Then(ansYes);
  EXPECT_TRUE(ws.EraseData());
  EXPECT_FALSE(cycle->HasData());
  EXPECT_FALSE(root->HasData());
  // The cycle is gathered again first, and the results are cleared afterwards, for the root and
  // not for the cycle.
  EXPECT_EQ(hooks, (std::vector<std::string>{"gather cykl#1", "results Nowy obiekt"}));
}

TEST_F(WorkspaceEraseTest, IncompleteSeriesClearsWithoutQuestion) {
  TData* background = ws.SeriesOf(root)[0];
  // One level out of four leaves the series incomplete. No answer is queued, so a question here
  // would fail the test.
  background->PutLevel(0, -1, 50.0, 0);
  ws.SetCurrentElement(background);
  EXPECT_TRUE(ws.EraseData());
  EXPECT_FALSE(background->HasData());
  // A series that is not a cycle has nothing to gather, so only the results hook runs.
  EXPECT_EQ(hooks, std::vector<std::string>{"results Nowy obiekt"});
  EXPECT_FALSE(ws.EraseData());  // nothing left to clear
}

TEST_F(WorkspaceEraseTest, RefusedWhileTheBranchIsMeasured) {
  TData* cycle = ws.CyclesOf(series)[1];
  cycle->PutLevel(0, -1, 50.0, 0);
  ws.SetCurrentElement(cycle);
  const std::string message =
      "Trwa pomiar.\r\nAby wyczyścić dane pliku 'cykl#2'\r\n"
      "należy najpierw zatrzymać proces pomiaru.";
  // Measuring the cycle itself or the series above it blocks the erase in the same way.
  for (TData* measured : {cycle, series}) {
    ws.SetMeasuredElement(measured);
    // This only closes the notice. It is not consent, and the data must still be there afterwards.
    script.Then(ansYes);
    EXPECT_FALSE(ws.EraseData());
    EXPECT_EQ(script.Last().text, message);
    EXPECT_EQ(script.Last().caption, "UWAGA");
    EXPECT_TRUE(cycle->HasData());
  }
  // Another series of the file may be measured meanwhile.
  ws.SetMeasuredElement(ws.SeriesOf(root)[0]);
  EXPECT_TRUE(ws.EraseData());
  // One gather and one results call, both from the erase that went through; the two refused
  // attempts ran no hook.
  EXPECT_TRUE(hooks.size() == 2);
}

TEST_F(WorkspaceTest, ReadingsAndResultsRunHooksAndRefreshStates) {
  SmallDefaults();
  TData* root = ws.NewObject();
  TData* series = ws.SeriesOf(root)[1];
  std::vector<std::string> log;
  // Set after NewObject, so building the file leaves no trace in the log.
  ws.StatisticsHook = [&](TData* e, int ch, int band, int sample) {
    log.push_back("stat " + e->DataName() + " " + std::to_string(ch) + "," + std::to_string(band) +
                  "," + std::to_string(sample));
  };
  ws.ResultsHook = [&](TData* e) { log.push_back("results " + e->DataName()); };
  ws.OnNodeStateChanged = [&](TData* e) { log.push_back("state " + ws.NodeText(*e)); };

  // A level with a real channel and sample runs the statistics hook with that position. The states
  // are refreshed after it, first for the series and then for its root.
  series->PutLevel(1, -1, 60.0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"stat obiekt+tło 1,-1,0", "state obiekt+tło",
                                           "state Nowy obiekt"}));
  // One level of the four needed counts as modified but not yet complete.
  EXPECT_EQ(ws.NodeStateOf(series), nsModified);

  Fill(*series);
  // Fill runs the statistics hook for each level it writes, so the log is emptied before the step
  // under test.
  log.clear();
  // Channel and sample are both -1 here, which leads to the results hook instead of the statistics
  // hook. The state refreshes follow as before.
  series->PutLevel(-1, -1, 60.0, -1);
  EXPECT_EQ(log, (std::vector<std::string>{"results obiekt+tło", "state obiekt+tło",
                                           "state Nowy obiekt"}));

  // A taken element is no longer bound.
  auto taken = ws.TakeElement(series);
  log.clear();
  taken->PutLevel(0, -1, 61.0, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(WorkspaceTest, MeasuredElementMarksItsAncestors) {
  ws.Defaults().Cycle = 2;
  TData* root = ws.NewObject();
  TData* series = ws.SeriesOf(root)[1];
  TData* cycle = ws.CyclesOf(series)[0];
  std::vector<TData*> refreshed;
  ws.OnNodeStateChanged = [&](TData* e) { refreshed.push_back(e); };
  ws.SetMeasuredElement(cycle);
  // Refreshes run from the measured element up to its root, and elements outside that path get no
  // event.
  EXPECT_EQ(refreshed, (std::vector<TData*>{cycle, series, root}));
  EXPECT_EQ(ws.NodeStateOf(root), nsMeasured);
  // The mark goes upwards only: the other cycle and the background series stay plain.
  EXPECT_EQ(ws.NodeStateOf(ws.CyclesOf(series)[1]), nsPlain);
  EXPECT_EQ(ws.NodeStateOf(ws.SeriesOf(root)[0]), nsPlain);
  // A null element ends the measurement, and the ancestors lose their mark.
  ws.SetMeasuredElement(nullptr);
  EXPECT_EQ(ws.NodeStateOf(root), nsPlain);
}

TEST(ElementStateTest, StatusTextsAndNodeStates) {
  struct TCase {
    bool loaded, modified, data, complete, measured;
    const char* text;
    TNodeState state;
  };
  const TCase cases[] = {
      {false, false, false, false, false, "Nowy obiekt", nsPlain},
      {false, true, false, false, false, "Brak pomiarów", nsModified},
      {true, false, false, false, false, "Brak pomiarów", nsLoaded},
      {true, false, true, false, false, "Pomiary w toku", nsLoaded},
      {true, false, true, true, false, "Kompletny", nsLoadedComplete},
      {true, true, true, true, false, "Kompletny", nsModifiedComplete},
      {false, true, true, false, false, "Pomiary w toku", nsModified},
      {true, true, true, true, true, "Kompletny", nsMeasured},
  };
  for (const TCase& c : cases) {
    TData e(kindSeries);
    // Sets the data and complete flags directly, so a row needs no real levels.
    e.LoadState(c.data, c.complete);
    e.SetLoadedFromFile(c.loaded);
    e.SetModified(c.modified);
    // The text depends on completeness first, then on data. Without data, an element that is
    // neither loaded nor modified reads as new, and otherwise as having no measurements.
    EXPECT_EQ(ElementStatus(e).text, c.text);
    // Measured outranks the other states, and modified outranks loaded: a loaded, modified and
    // complete element gives nsModifiedComplete.
    EXPECT_EQ(NodeState(e, c.measured), c.state) << c.text;
  }

  TData e(kindObject);
  EXPECT_EQ(ElementStatus(e).kindLetter, " B");
  EXPECT_EQ(ElementStatus(e).kindHint, "Status pliku danych: obiekt badany");
  const std::pair<int, std::pair<const char*, const char*>> bands[] = {
      {btLevelA, {" A", "Zakres widmowy danych: A"}},
      {btOctave, {" O", "Zakres widmowy danych: oktawowy"}},
      {btThirdOctave, {" T", "Zakres widmowy danych: 1/3 oktawowy"}},
  };
  for (const auto& [type, texts] : bands) {
    e.SetBandType(type);
    EXPECT_EQ(ElementStatus(e).bandLetter, texts.first);
    EXPECT_EQ(ElementStatus(e).bandHint, texts.second);
  }
  // The reference flag changes the hint although the element is still of kind kindObject.
  e.SetReference(true);
  EXPECT_EQ(ElementStatus(e).kindHint, "Status pliku danych: WZORZEC");
}

TEST_F(WorkspaceTest, FilesComeAndGoWithEvents) {
  std::vector<std::string> log;
  ws.OnElementAdded = [&](TData* e, int i) {
    log.push_back("+" + std::to_string(i) + e->DataName());
  };
  ws.OnElementRemoved = [&](TData* e, int i) {
    log.push_back("-" + std::to_string(i) + e->DataName());
  };
  // A null element means that nothing is selected any more.
  ws.OnCurrentChanged = [&](TData* e, TData*) { log.push_back(e ? "current" : "no current"); };
  TData* first = ws.NewObject();
  TData* second = ws.NewObject();
  EXPECT_EQ(ws.Roots(), (std::vector<TData*>{first, second}));
  // The range is half open. The first file fills 0 to 2, so the second starts at 3 and ends before
  // 6, and any of its elements can be used to ask.
  EXPECT_EQ(ws.FileRange(ws.SeriesOf(second)[0]), (std::pair<int, int>{3, 6}));
  log.clear();
  ws.SetCurrentElement(ws.SeriesOf(second)[1]);
  ws.RemoveFile(second);
  // The selection is cleared before anything is removed, so no listener is left with a deleted
  // element as current. Removal then runs from the last child back to the root, which keeps each
  // reported index valid for the elements still in the list.
  EXPECT_EQ(log, (std::vector<std::string>{"current", "no current", "-5obiekt+tło", "-4tło",
                                           "-3Nowy obiekt 1"}));
  EXPECT_EQ(ws.Count(), 3);

  std::vector<std::unique_ptr<TData>> broken;
  // A tree that begins with a series and has no root object is refused with an exception.
  broken.push_back(std::make_unique<TData>(kindSeries));
  EXPECT_THROW(ws.AddFile(std::move(broken)), std::invalid_argument);
  ws.CloseAll();
  EXPECT_EQ(ws.Count(), 0);
}

TEST(PendingEditsTest, QuestionVariants) {
  // Both variants end with the same advice and question, so it is written once. The argument
  // chooses the opening: false for a change of view or object, true for leaving the program.
  const std::string tail =
      "Aby je zachować wybierz NIE, a następnie kliknij klawisz\r\n"
      "<Zastosuj> w aktywnym oknie prezentacji.\r\n\r\n"
      "Czy chcesz kontynuować i utracić wprowadzone zmiany?";
  EXPECT_EQ(PendingEditsQuestion(false),
            "UWAGA\r\nWybrano nowy obiekt, zmianę kategorii prezentacji lub\r\n"
            "uruchomiono operację, w wyniku której zmiana ta nastąpi.\r\n"
            "W bieżącej kategorii prezentacji dokonano nowych wpisów.\r\n" +
                tail);
  EXPECT_EQ(PendingEditsQuestion(true),
            "UWAGA\r\nW bieżącej kategorii prezentacji dokonano nowych wpisów.\r\n"
            "Czy chcesz zakończyć program i utracić wprowadzone zmiany?\r\n" +
                tail);
}

TEST(TextCaseTest, PolishLettersFoldToo) {
  // These letters take two bytes each in UTF-8, so folding single ASCII bytes would not make them
  // equal.
  EXPECT_TRUE(SameTextIgnoreCase("ŁÓDŹ Żółć ĄĘŚŃĆ", "łódź żÓŁĆ ąęśńć"));
  EXPECT_TRUE(SameTextIgnoreCase("Nowy Obiekt", "nowy obiekt"));
  EXPECT_FALSE(SameTextIgnoreCase("Nowy obiekt", "Nowy obiekt 1"));
  // Only case is ignored; a letter with a diacritic stays different from its plain form.
  EXPECT_FALSE(SameTextIgnoreCase("zolc", "żółć"));
  EXPECT_FALSE(SameTextIgnoreCase("a\xC5", "a"));  // a cut sequence stays itself
  // The cut byte at the end does not stop the letter before it from folding.
  EXPECT_TRUE(SameTextIgnoreCase("a\xC5", "A\xC5"));
}

}  // namespace
}  // namespace phonix
