/*
 * Drives the main window through its trees, actions, keys and mouse events under Google Test, then
 * checks the workspace, the shown page and the messages that result. The fixture's base class
 * supplies the window, its settings and a test folder. Questions and messages are met by a
 * TScriptedConfirmation: a test queues the answers with Then before it acts, and afterwards reads
 * what was asked. TEditPage takes the place of a category page where unapplied edits matter, and
 * TUrlCatcher takes the place of the desktop where an address is opened. The generated moc source
 * is included at the end because TUrlCatcher, a Q_OBJECT class, is defined here and not in a
 * header.
 */
#include "ui/window/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/window/category_tree.h"
#include "core/element_kind.h"
#include "scripted_confirmation.h"
#include "ui/window/category_view.h"
#include "ui/window/menu_logo.h"
#include "ui/window/object_tree.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace {

using phonix::TData;
using phonix::test::App;
using phonix::test::TScriptedConfirmation;
using phonix::ui::TFormPHNX;

// Decodes a UTF-8 literal explicitly, for captions with Polish letters.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

// A page that only keeps unapplied edits, for the pending-edits rules.
class TEditPage : public phonix::TPage {
 public:
  void LoadFromCurrent() override { ++loads; }
  void Refresh() override {}
  // The test sets the flag and DropEdits clears it, so after an action the flag tells whether the
  // window really gave the edits up.
  bool HasPendingEdits() const override { return pending; }
  void DropEdits() override { pending = false; }
  // False for every element, so the pending flag is the only thing the page tells the window about
  // its state.
  bool Holds(const phonix::TData*) const override { return false; }
  bool pending = false;
  int loads = 0;
};

class MainWindow : public phonix::test::TWindowTest {
 protected:
  // The caption of a category node, used to make a failed key case readable.
  QString Category(int position) { return window->CategoryTree()->Node(position)->text(0); }
  void PressKey(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }
  TData* NewObject() { return window->Workspace().NewObject(); }
  // A new object saved to a data file under the test folder; its root.
  std::string SavedFile(const char* name) {
    TData* root = NewObject();
    const std::string path = folder.filePath(name).toStdString();
    // SaveFile gets no path, so the target has to be set as the data name first. The file stays
    // open after the save; a test that wants to open it again closes it before.
    root->SetDataName(path);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function returning a string.
    EXPECT_TRUE(window->Files().SaveFile(root, false, false));
    return path;
  }
  // Recognises a page by its accessible name, which must equal the caption of its category node. A
  // page without that name counts as not shown.
  bool Shows(int category) {
    auto* client = window->findChild<QStackedWidget*>("PanelClient");
    return client->currentWidget()->accessibleName() ==
           QString::fromUtf8(phonix::kCategoryNodes[category].text.data());
  }
};

TEST_F(MainWindow, StartsOnTheDevicePageWithTheCategoryTreeAndNoFiles) {
  EXPECT_EQ(window->windowTitle(), "Phonix Station");
  EXPECT_TRUE(window->NoFilesLabel()->isVisible());
  EXPECT_EQ(window->NoFilesLabel()->text(), U("brak otwartych plików"));
  QStringList texts;
  // The iterator goes depth first, parent before children, so the list below is the tree read from
  // top to bottom with every group open.
  for (QTreeWidgetItemIterator it(window->CategoryTree()); *it; ++it) {
    texts << (*it)->text(0);
    if ((*it)->childCount() > 0) {
      EXPECT_TRUE((*it)->isExpanded());
    }
  }
  const QStringList expected = {"Dane obiektu",  "Dane stanowiska", "Warunki pomiaru:",  "Obiekt",
                                U("Środowisko"), "Powierzchnia",    "Pomiar / Wyniki",   "Raport",
                                "Ustawienia:",   "Aparatura",       U("Domyślny obiekt")};
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(window->CurrentCategory(), phonix::catDevice);
  EXPECT_TRUE(Shows(phonix::catDevice));
  // The service tools stay hidden outside the service mode.
  EXPECT_FALSE(window->Action("BtnTimeTest")->isVisible());
  auto* bar = window->findChild<QToolBar*>("ToolBar");
  // Asks the action that wraps the label, since a toolbar shows and hides an added widget through
  // its action. It also returns false if the label is not on the bar at all; the check after
  // SetServiceMode rules that out.
  const auto counterShown = [&] {
    for (QAction* action : bar->actions())
      if (bar->widgetForAction(action) == window->findChild<QLabel*>("LabelCount"))
        return action->isVisible();
    return false;
  };
  EXPECT_FALSE(counterShown());
  window->SetServiceMode();
  EXPECT_TRUE(window->Action("BtnTimeTest")->isVisible());
  EXPECT_TRUE(counterShown());
}

TEST_F(MainWindow, DevicePageWritesTheLinkStatusPanels) {
  auto* mplx = window->findChild<QLabel*>("PStatus1");
  auto* meter = window->findChild<QLabel*>("PStatus2");
  // Both pointers are dereferenced below, so a missing label has to end the test here.
  ASSERT_TRUE(mplx && meter);
  // The stored choices (no ports) are applied once the window is up.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !mplx->text().isEmpty(); }));
  EXPECT_EQ(mplx->text(), U(" Nie wybrano portu"));
  EXPECT_EQ(meter->text(), U(" Nie wybrano urządzenia"));
  EXPECT_EQ(mplx->styleSheet(), "color: navy");
}

TEST_F(MainWindow, ServiceCountersCountStatisticsUpdatesAndResetOnClick) {
  // The counter belongs to the service tools, so the service mode comes before the time test that
  // moves it.
  window->SetServiceMode();
  TData* root = NewObject();
  TData* series = window->Workspace().SeriesOf(root)[0];
  window->ObjectTree()->Select(series);
  TScriptedConfirmation answers;
  // The time test ends in a message, so its answer must be queued before the call.
  answers.Then(phonix::ansYes);
  window->TimeTest();  // one reading per band of an A-only layout: one update
  auto* events = window->findChild<QLabel*>("LabelEvents");
  EXPECT_EQ(events->text(), "1");
  // The click goes to the label itself; the count must fall from 1 back to 0 without another
  // measurement.
  QTest::mouseClick(events, Qt::LeftButton);
  EXPECT_EQ(events->text(), "0");
}

TEST_F(MainWindow, CategoryClicksAndKeysFollowTheGroupRules) {
  auto* tree = window->CategoryTree();
  // With no file open only the settings categories show a page.
  tree->Select(phonix::catReport);
  // The category changes even without a file; what differs is the page area, which shows a plain
  // label in place of the report page.
  EXPECT_EQ(window->CurrentCategory(), phonix::catReport);
  EXPECT_TRUE(
      window->findChild<QStackedWidget*>("PanelClient")->currentWidget()->inherits("QLabel"));
  tree->Select(phonix::catConfig);
  EXPECT_TRUE(Shows(phonix::catConfig));

  // From here on a file is open, so the measurement categories have pages to show as well.
  NewObject();
  tree->Select(phonix::catObject);
  tree->Select(phonix::catConditions);  // another group: its first child
  EXPECT_EQ(window->CurrentCategory(), phonix::catMeasSet);
  tree->Select(phonix::catEnvir);
  tree->Select(phonix::catConditions);  // the group of the current leaf: nothing
  EXPECT_EQ(window->CurrentCategory(), phonix::catEnvir);
  // The highlighted node must return to the leaf too, or the tree would mark the group while the
  // page belongs to its child.
  EXPECT_EQ(tree->currentItem(), tree->Node(phonix::catEnvir));

  struct Case {
    int from;
    int to;
  };
  // The first two cases start on the first child of a group, and Key_Up must pass over the group
  // node: from catMeasSet it skips catConditions and lands on catPlace. The last two have no group
  // node in between and move by one.
  for (const Case c :
       {Case{phonix::catDevice, phonix::catReport}, Case{phonix::catMeasSet, phonix::catPlace},
        Case{phonix::catMeasure, phonix::catSphere}, Case{phonix::catPlace, phonix::catObject}}) {
    tree->Select(c.from);
    PressKey(tree, Qt::Key_Up);
    EXPECT_EQ(window->CurrentCategory(), c.to) << Category(c.from).toStdString();
  }
  // The tree never collapses.
  tree->Node(phonix::catSettings)->setExpanded(false);
  EXPECT_TRUE(tree->Node(phonix::catSettings)->isExpanded());
}

TEST_F(MainWindow, CommandCaptionsFollowTheSelection) {
  TData* root = NewObject();
  auto& w = window->Workspace();
  ASSERT_TRUE(root);
  EXPECT_TRUE(window->ObjectTree()->isVisible());
  EXPECT_FALSE(window->NoFilesLabel()->isVisible());
  EXPECT_EQ(window->Action("BtnCloseFile")->iconText(), "Zamknij");
  EXPECT_FALSE(window->Action("BtnEraseData")->isEnabled());
  EXPECT_TRUE(window->Action("ActRename")->isEnabled());

  // A root with three cycles: its series and one cycle.
  ASSERT_TRUE(root->SetLayout(root->BandType(), root->BandCount(), root->NeedMeasureTime(), 3,
                              root->ChannelCount(), root->BandMin()));
  // Closes the first object, so the one created below with other defaults is the only file open.
  window->Files().CloseSelected(false);
  // Read, changed and put back before NewObject, because a new root takes its cycle count from the
  // defaults in force when it is created.
  phonix::TDefault defaults = w.Defaults();
  defaults.Cycle = 3;
  w.SetDefaults(defaults);
  root = NewObject();
  const std::vector<TData*> series = w.SeriesOf(root);
  // Fatal, as series[1] and cycles[0] are used below and would read past the end of a shorter
  // list.
  ASSERT_EQ(series.size(), 2u);
  const std::vector<TData*> cycles = w.CyclesOf(series[1]);
  ASSERT_EQ(cycles.size(), 3u);

  window->ObjectTree()->Select(series[1]);
  EXPECT_FALSE(window->Action("BtnCloseFile")->isEnabled());
  EXPECT_EQ(window->Action("BtnCloseFile")->iconText(), U("Usuń"));
  EXPECT_FALSE(window->Action("BtnEraseData")->isEnabled());  // a series with cycles

  window->ObjectTree()->Select(cycles[0]);
  // The caption names the selected element, so it has to be rebuilt on each change of selection;
  // the tooltip checked below must follow it.
  EXPECT_EQ(window->Action("BtnCloseFile")->iconText(), U("Usuń 'cykl#1'"));
  EXPECT_EQ(window->Action("BtnEraseData")->iconText(), U("Wyczyść dane w 'cykl#1'"));
  EXPECT_EQ(window->Action("BtnCloseFile")->toolTip(), U("Usuń 'cykl#1'"));

  window->ObjectTree()->Select(root);
  // The workspace is switched directly and not through the button, so the test asks for the
  // refresh of the commands itself.
  w.ToggleReadOnly();
  window->UpdateCommands();
  EXPECT_FALSE(window->Action("BtnSave")->isEnabled());
  EXPECT_TRUE(window->Action("BtnReadOnly")->isChecked());
  EXPECT_FALSE(window->Action("ActSaveAsPattern")->isEnabled());
  EXPECT_FALSE(window->Action("ActRename")->isEnabled());

  // The new pattern becomes the selection, and the commands follow it: saving is possible again
  // although the root made read-only above is still open.
  TData* pattern = w.NewPattern();
  ASSERT_TRUE(pattern);
  EXPECT_TRUE(window->Action("ActRenamePattern")->isEnabled());
  EXPECT_FALSE(window->Action("ActSaveAsPattern")->isEnabled());
  EXPECT_TRUE(window->Action("BtnSave")->isEnabled());
  // The switch menu lists every root when it opens.
  QMenu* switchMenu = nullptr;
  // The menu is looked up by the caption of its action, as the window is not asked for it by name.
  for (QMenu* menu : window->findChildren<QMenu*>())
    if (menu->menuAction()->iconText() == U("Przełącz na obiekt")) switchMenu = menu;
  ASSERT_TRUE(switchMenu);
  // Emitting the signal by hand lets the menu fill itself without a popup on the screen.
  emit switchMenu->aboutToShow();
  EXPECT_EQ(switchMenu->actions().size(), static_cast<qsizetype>(w.Roots().size()));
}

TEST_F(MainWindow, ObjectTreeKeepsOnlyTheSelectedFileExpanded) {
  TData* first = NewObject();
  TData* second = NewObject();
  auto* tree = window->ObjectTree();
  // A new object is selected at once, so creating the second file has already folded the first.
  EXPECT_TRUE(tree->ItemOf(second)->isExpanded());
  EXPECT_FALSE(tree->ItemOf(first)->isExpanded());
  tree->Select(first);
  EXPECT_TRUE(tree->ItemOf(first)->isExpanded());
  EXPECT_FALSE(tree->ItemOf(second)->isExpanded());
  tree->ItemOf(first)->setExpanded(false);  // refused
  EXPECT_TRUE(tree->ItemOf(first)->isExpanded());
}

// Each change refreshes only the nodes of its own file: after every step,
// every node of every open file must show its element as it now is.
TEST_F(MainWindow, ObjectTreeNodesFollowEveryChangeOfTheirFile) {
  auto& w = window->Workspace();
  auto* tree = window->ObjectTree();
  // Walks all nodes of all files and checks that each has an element, shows the text the workspace
  // gives for it, and can be edited only if it is the current element and may be renamed. The
  // fatal assertion leaves just this lambda; the test itself goes on with the next step.
  const auto nodesShowTheirElements = [&](const char* step) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      const TData* element = tree->ElementOf(*it);
      ASSERT_TRUE(element) << step;
      const std::string name = (*it)->text(0).toStdString();
      EXPECT_EQ((*it)->text(0), QString::fromStdString(w.NodeText(*element))) << step;
      const bool editable = element == w.CurrentElement() && w.CanRenameElement();
      EXPECT_EQ(((*it)->flags() & Qt::ItemIsEditable) != 0, editable) << step << " " << name;
    }
  };
  SavedFile("zapisany.apm");
  TData* other = NewObject();
  nodesShowTheirElements("opened");

  tree->StartRename();
  // Setting the text of the node stands for finishing the edit in the tree; the window takes the
  // change as the new name.
  tree->ItemOf(other)->setText(0, "Hala B");
  EXPECT_EQ(other->DataName(), "Hala B");
  nodesShowTheirElements("renamed in the tree");
  TScriptedConfirmation answers;
  // The refusal shows a message. Pending must then be 0, which proves that the message really
  // came.
  answers.Then(phonix::ansYes);
  tree->StartRename();
  tree->ItemOf(other)->setText(0, "Hala|B");  // refused: the old name comes back
  EXPECT_EQ(answers.Pending(), 0u);
  EXPECT_EQ(tree->ItemOf(other)->text(0), "Hala B");
  nodesShowTheirElements("a refused name");

  w.ToggleReadOnly();
  nodesShowTheirElements("made read-only");
  // Undone at once, so the later steps again work on a file that can be changed and saved.
  w.ToggleReadOnly();
  tree->Select(w.Roots().front());
  nodesShowTheirElements("the other file selected");

  other->SetDataName(folder.filePath("inny.apm").toStdString());
  ASSERT_TRUE(window->Files().SaveFile(other, false, false));
  nodesShowTheirElements("the second file saved");
  // A saved file is shown by its bare name: the path ending in inny.apm becomes "inny", without
  // folder and extension.
  EXPECT_EQ(tree->ItemOf(other)->text(0), "inny");

  ASSERT_TRUE(w.NewPattern());
  nodesShowTheirElements("a new pattern");
  w.RemoveFile(w.Roots().front());
  nodesShowTheirElements("a file closed");
}

TEST_F(MainWindow, PendingEditsAskOnceAndNoKeepsPageAndSelection) {
  TEditPage page;
  window->SetPage(phonix::catEnvir, new QWidget, &page);
  TData* first = NewObject();
  TData* second = NewObject();
  window->CategoryTree()->Select(phonix::catEnvir);
  ASSERT_EQ(window->CurrentCategory(), phonix::catEnvir);

  page.pending = true;
  TScriptedConfirmation answers;
  // One "no" for each of the two attempts below: first another object, then another category.
  answers.Then(phonix::ansNo).Then(phonix::ansNo);
  // Select returns false when the user keeps the edits, and the current element must not have
  // moved.
  EXPECT_FALSE(window->ObjectTree()->Select(first));
  EXPECT_EQ(window->Workspace().CurrentElement(), second);
  window->CategoryTree()->Select(phonix::catReport);
  EXPECT_EQ(window->CurrentCategory(), phonix::catEnvir);
  // Exactly one question for each attempt; a window that asked twice for one move would give a
  // higher count.
  ASSERT_EQ(answers.Asked().size(), 2u);
  EXPECT_NE(answers.Last().text.find("W bieżącej kategorii prezentacji dokonano nowych wpisów."),
            std::string::npos);

  answers.Then(phonix::ansYes);
  window->CategoryTree()->Select(phonix::catReport);
  EXPECT_EQ(window->CurrentCategory(), phonix::catReport);
  EXPECT_FALSE(page.pending);  // dropped
}

// "Wyniki": "Tabela" and "Wykres" as the measurement page has rows and chart
// content; an export shows that page first.
TEST_F(MainWindow, ResultsExportsFollowTheMeasurementPage) {
  QMenu* results = nullptr;
  for (QMenu* m : window->findChildren<QMenu*>())
    if (m->menuAction()->iconText() == "Wyniki") results = m;
  ASSERT_TRUE(results);
  // Finds a submenu by its caption, or returns null if the menu has none of that name.
  const auto submenu = [results](const char* title) -> QMenu* {
    for (QAction* a : results->actions())
      if (a->menu() && a->iconText() == title) return a->menu();
    return nullptr;
  };
  // The enabled states are worked out when the menu is about to show, so each change of the data
  // needs a new call before they are checked.
  const auto open = [results] {
    emit results->aboutToShow();
    results->hide();
  };
  TData* series = window->Workspace().SeriesOf(NewObject())[0];
  ASSERT_TRUE(window->ObjectTree()->Select(series));
  // Starts away from the measurement page, so the switch made by the export can be seen at the
  // end.
  window->CategoryTree()->Select(phonix::catEnvir);
  open();
  EXPECT_FALSE(submenu("Tabela")->isEnabled());  // nothing measured
  EXPECT_FALSE(submenu("Wykres")->isEnabled());

  // One reading, excluded: a table row, but nothing for the chart.
  series->PutLevel(0, -1, 70, 0);
  series->SetIncluded(0, -1, false, 0);
  open();
  EXPECT_TRUE(submenu("Tabela")->isEnabled());
  EXPECT_FALSE(submenu("Wykres")->isEnabled());
  // The same reading, counted again, is enough to give the chart content.
  series->SetIncluded(0, -1, true, 0);
  open();
  EXPECT_TRUE(submenu("Wykres")->isEnabled());

  // Emptied first, so text left from elsewhere cannot pass for the exported table.
  QApplication::clipboard()->clear();
  window->Action("ActTableCopy")->trigger();
  EXPECT_EQ(window->CurrentCategory(), phonix::catMeasure);
  // The level put in as 70 appears with one decimal and a decimal comma.
  EXPECT_TRUE(QApplication::clipboard()->text().contains("70,0"))
      << QApplication::clipboard()->text().toStdString();
}

// Read-only takes the page's edits away: asked first, "no" keeps both as they are.
TEST_F(MainWindow, ReadOnlyAsksAboutUnappliedEditsFirst) {
  TEditPage page;
  window->SetPage(phonix::catEnvir, new QWidget, &page);
  TData* root = NewObject();
  window->CategoryTree()->Select(phonix::catEnvir);
  QAction* readOnly = window->Action("BtnReadOnly");
  // "No" comes first because it leaves the file writable for the second pass. After it the file is
  // not read-only, the button is not checked and the edits are pending; after "yes" all three are
  // the other way round.
  for (const int answer : {phonix::ansNo, phonix::ansYes}) {
    page.pending = true;
    // A new object in each pass, so the number of questions starts from zero.
    TScriptedConfirmation answers;
    answers.Then(answer);
    readOnly->trigger();
    ASSERT_EQ(answers.Asked().size(), 1u);
    const bool dropped = answer == phonix::ansYes;
    EXPECT_EQ(root->ReadOnly(), dropped);
    // A checkable action flips its own mark when triggered, so after a "no" the window has to set
    // the mark back.
    EXPECT_EQ(readOnly->isChecked(), dropped);
    EXPECT_EQ(page.pending, !dropped);
  }
}

// Dropped files open as a batch: a "no" to the first keeps the edits and is
// not asked again for the others.
// So do the files named on the command line and those a second start hands over.
TEST_F(MainWindow, PendingEditsAskOnceForABatchOfFiles) {
  const std::string a = SavedFile("a.apm");
  const std::string b = SavedFile("b.apm");
  TEditPage page;
  window->SetPage(phonix::catEnvir, new QWidget, &page);
  window->CategoryTree()->Select(phonix::catEnvir);
  // Both saved files are still open; the count is compared after each way to show that the refused
  // batch added nothing.
  const std::size_t roots = window->Workspace().Roots().size();
  const QStringList files{QString::fromStdString(a), QString::fromStdString(b)};
  // The three ways in share one set of expectations, so a new way needs only another row.
  const std::vector<std::pair<const char*, std::function<void()>>> ways{
      {"dropped", [&] { window->ObjectTree()->OnFilesDropped(files); }},
      {"handed over", [&] { window->ProcessHandOff(files); }},
      {"named at start", [&] { window->StartUp(files, {}); }},
  };
  for (const auto& [way, open] : ways) {
    // Adds the name of the way to any failure message, since the checks below are the same for all
    // three.
    SCOPED_TRACE(way);
    page.pending = true;
    TScriptedConfirmation answers;
    // A single answer for two files: asking again for the second file would raise the count to 2.
    answers.Then(phonix::ansNo);
    open();
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(window->Workspace().Roots().size(), roots);
    EXPECT_TRUE(page.pending);
  }
}

TEST_F(MainWindow, OpensFilesDroppedAndHandedOverAndReportsADamagedOne) {
  const std::string good = SavedFile("a.apm");
  // The good file was left open by SavedFile. It is closed here, so the single root expected below
  // must come from opening it again.
  window->Files().CloseSelected(false);
  const QString damaged = folder.filePath("b.apm");
  {
    // The inner block closes the file, and so writes its content out, before the window reads it.
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a data file");
  }
  TScriptedConfirmation answers;
  answers.Then(phonix::ansYes);
  // As the tree hands over what the desktop dropped: sorted, the damaged one reported.
  window->ObjectTree()->OnFilesDropped({damaged, QString::fromStdString(good)});
  EXPECT_EQ(window->Workspace().Roots().size(), 1u);
  ASSERT_EQ(answers.Asked().size(), 1u);  // the damaged file was reported
  EXPECT_NE(answers.Last().text.find("b.apm"), std::string::npos) << answers.Last().text;

  window->Files().CloseSelected(false);
  // The same file by the other way in, starting again from an empty workspace.
  window->ProcessHandOff({QString::fromStdString(good)});
  ASSERT_EQ(window->Workspace().Roots().size(), 1u);
  EXPECT_EQ(window->Workspace().Roots().front()->DataName(), good);
}

TEST_F(MainWindow, CloseAsksAboutEveryUnsavedFile) {
  struct Case {
    std::vector<int> answers;
    bool closes;
  };
  // A cancel stops the closing at once and leaves both files open. One "no to all" covers both
  // modified files, so a single queued answer is enough for the window to close.
  for (const Case& c : {Case{{phonix::ansCancel}, false}, Case{{phonix::ansNoAll}, true}}) {
    // A window of its own, since this test closes it and needs one for each case.
    auto fresh = std::make_unique<TFormPHNX>(settings, folder.path());
    TData* a = fresh->Workspace().NewObject();
    TData* b = fresh->Workspace().NewObject();
    // Marked as modified by hand, so the closing has unsaved changes to ask about.
    a->SetModified(true);
    b->SetModified(true);
    TScriptedConfirmation answers;
    for (int answer : c.answers) answers.Then(answer);
    EXPECT_EQ(fresh->close(), c.closes);
    EXPECT_EQ(fresh->Workspace().Roots().empty(), c.closes);
    EXPECT_EQ(answers.Pending(), 0u);
    // After the cancelled case both files are still open, so the workspace is emptied before the
    // window goes.
    fresh->Workspace().CloseAll();
  }
}

TEST_F(MainWindow, CloseInsideAWaitCompletesAfterTheWaitUnwound) {
  // The program's own loop, and a wait inside it that lets messages run.
  QEventLoop program;
  bool visibleInsideWait = false;
  // A zero timer fires once the program loop runs, so the wait starts nested inside that loop; the
  // second timer then runs inside the wait.
  QTimer::singleShot(0, [&] {
    QEventLoop wait;
    QTimer::singleShot(0, [&] {
      window->close();
      // Read right after close(), while the wait is still on the stack: the window must still be
      // there, because the code that is waiting may go on using it.
      visibleInsideWait = window->isVisible();
      wait.quit();
    });
    wait.exec();
  });
  // The deferred close comes on its own; the program's loop ends when it did.
  QTimer poll;
  // Looks every 10 ms whether the window has gone and ends the program loop when it has.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!window->isVisible()) program.quit();
  });
  poll.start(10);
  // An upper limit of 30 seconds: if the deferred close never comes, the loop ends and the last
  // check fails instead of the test hanging.
  QTimer::singleShot(30000, &program, &QEventLoop::quit);
  program.exec();
  EXPECT_TRUE(visibleInsideWait);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, TimeTestLeavesTheFileUntouched) {
  const std::string path = SavedFile("t.apm");
  std::ifstream before(path, std::ios::binary);
  // The whole file as saved, kept for a byte by byte comparison at the end.
  const std::string bytes((std::istreambuf_iterator<char>(before)), {});
  TData* series = window->Workspace().SeriesOf(window->Workspace().Roots().front())[0];
  window->ObjectTree()->Select(series);
  // Checked before the time test, so a modified mark found afterwards can only come from it.
  ASSERT_FALSE(series->Modified());

  TScriptedConfirmation answers;
  answers.Then(phonix::ansYes);
  window->TimeTest();
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_NE(answers.Last().text.find("s/komórkę"), std::string::npos);
  EXPECT_FALSE(series->Modified());
  EXPECT_FALSE(series->HasData());
  // Saving everything gives a change left behind by the time test its chance to reach the disk,
  // where the comparison would find it.
  window->Files().SaveAll();
  std::ifstream after(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);

  // With the file read-only the time test must stop at a message; Last returns that newest text,
  // not the result of the first run.
  window->Workspace().ToggleReadOnly();
  answers.Then(phonix::ansYes);
  window->TimeTest();
  EXPECT_EQ(answers.Last().text, "Dane tylko do odczytu");
}

TEST_F(MainWindow, DefaultSizesRestoreAMaximisedWindow) {
  // Taken before maximising, so it is the size the window has to come back to.
  const QSize design = window->size();
  window->showMaximized();
  window->DefaultSizes();
  EXPECT_FALSE(window->isMaximized());
  EXPECT_EQ(window->size(), design);
}

TEST_F(MainWindow, ControlsCarryAccessibleNames) {
  for (const char* name : {"BtnNew", "BtnOpen", "BtnSave", "BtnSaveAll", "BtnEraseData",
                           "BtnCloseFile", "BtnReadOnly", "BtnConfig", "BtnHelp"}) {
    QAction* action = window->Action(name);
    ASSERT_TRUE(action) << name;
    // The toolbar makes the button for an action itself, so the button is reached through the bar.
    QWidget* button = window->findChild<QToolBar*>("ToolBar")->widgetForAction(action);
    ASSERT_TRUE(button) << name;
    // Either one is enough: the control fails only if both the button's accessible name and the
    // action's text are empty.
    EXPECT_FALSE(button->accessibleName().isEmpty() && action->text().isEmpty()) << name;
  }
  EXPECT_EQ(window->CategoryTree()->accessibleName(), "Kategoria");
  EXPECT_EQ(window->ObjectTree()->accessibleName(), "Obiekty pomiarowe");
}

// Catches the addresses the window hands to the desktop instead of starting a browser.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public:
  // The handler is registered for the whole process and for one scheme. Qt calls the slot by its
  // name, so the string must match the method below.
  explicit TUrlCatcher(const QString& scheme = "file") : scheme_(scheme) {
    QDesktopServices::setUrlHandler(scheme_, this, "Open");
  }
  // The registration holds a pointer to this object, so it has to end before the object does.
  ~TUrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }
  QList<QUrl> opened;

 private:
  QString scheme_;

 public slots:
  void Open(const QUrl& url) { opened << url; }
};

TEST_F(MainWindow, F1OpensTheHelpIndexBesideTheProgram) {
  const QDir programFolder(QCoreApplication::applicationDirPath());
  const QString help = programFolder.filePath("help/index.html");
  // The test creates and deletes this file, so it stops here if a help page already exists beside
  // the program.
  ASSERT_FALSE(QFileInfo::exists(help));
  TUrlCatcher catcher;
  window->activateWindow();
  // Qt matches window shortcuts against the active window, so the key is sent only after the
  // activation is complete.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  // Without the help the message names the file looked for.
  TScriptedConfirmation answers;
  answers.Then(phonix::ansYes);
  QTest::keyClick(window.get(), Qt::Key_F1);
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_EQ(answers.Last().text, "Nie można otworzyć pliku pomocy:\r\n" + help.toStdString());

  ASSERT_TRUE(programFolder.mkpath("help"));
  QFile page(help);
  // An empty file is enough, as only the address handed to the desktop is checked.
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();
  QTest::keyClick(window.get(), Qt::Key_F1);
  // Removed before the assertions: a fatal one would leave the page behind, and the next run would
  // stop at the check at the top.
  page.remove();
  programFolder.rmdir("help");

  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened.front().toLocalFile(), help);
  // Still the one message from the first key press, so the second press opened the help without a
  // complaint.
  EXPECT_EQ(answers.Asked().size(), 1u);
}

// The maker's logo sits at the right end of the menu bar, drawn whole at
// every scale; under the mouse it shows the hand and the web address, and a
// press and release on it opens the address.
TEST_F(MainWindow, LogoOnTheMenuBarHintsAndOpensTheMakersAddress) {
  QMenuBar* bar = window->menuBar();
  // Null if the corner holds another kind of widget or none; the check below then ends the test
  // before the pointer is used.
  auto* logo = qobject_cast<phonix::ui::TMenuLogo*>(bar->cornerWidget(Qt::TopRightCorner));
  ASSERT_NE(logo, nullptr);
  // Positions and sizes are settled only once the window is on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_TRUE(logo->isVisible());
  EXPECT_GE(logo->geometry().right(), bar->width() - 10);
  // The left edge must not lie before the end of the last menu title, so the logo and the menus do
  // not overlap.
  EXPECT_GE(logo->geometry().left(), bar->actionGeometry(bar->actions().last()).right());
  EXPECT_NEAR(logo->geometry().center().y(), bar->rect().center().y(), 1);
  EXPECT_GE(logo->width(), logo->sizeHint().width());
  EXPECT_GE(logo->height(), logo->sizeHint().height());
  EXPECT_EQ(logo->cursor().shape(), Qt::PointingHandCursor);
  // Our own drawing: the picture holds more than the menu bar's colour.
  const QImage picture = logo->grab().toImage();
  // Collects the distinct colours of the picture. A logo that drew nothing over a flat background
  // would give one colour, which fails the limit of more than 3.
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 3);

  auto* status = window->findChild<QLabel*>("PStatus0");
  // Built by hand so the real mouse pointer need not move. The same point is given three times: in
  // the logo, in the window and on the screen.
  QEnterEvent enter(QPointF(2, 2), logo->mapTo(window.get(), QPointF(2, 2)),
                    logo->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(logo, &enter);
  EXPECT_EQ(status->text(), " https://www.velaris.pl");

  // Registered for the web scheme before the first press, so a click cannot start a browser.
  TUrlCatcher catcher("https");
  // Pressed on the logo and released off it: nothing opens.
  QTest::mousePress(logo, Qt::LeftButton, {}, logo->rect().center());
  // The point (-5, -5) lies above and to the left of the logo's own area, so the release does not
  // complete a click.
  QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_TRUE(catcher.opened.isEmpty());
  QTest::mouseClick(logo, Qt::LeftButton, {}, logo->rect().center());
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened.front(), QUrl("https://www.velaris.pl"));
}

}  // namespace

#include "main_window_test.moc"
