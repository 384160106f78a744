// Changes of an object's structure after readings exist, made through the
// main window as a person makes them: the object tree and every page let go
// of each element before it is freed, and every page can be shown afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <set>
#include <string>

#include "app/window/category_tree.h"
#include "app/window/page.h"
#include "core/tdata.h"
#include "scripted_confirmation.h"
#include "ui/pages/object_settings_page.h"
#include "ui/widgets/int_edit2.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"
#include "ui/window/object_tree.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace {

using phonix::TData;
using phonix::test::FindByName;
using phonix::test::TScriptedConfirmation;

class StructureChange : public phonix::test::TWindowTest {
 protected:
  // A new object of 4 positions x 2 s (A only) whose "obiekt+tło" has `cycles`
  // cycles, every store of it filled.
  TData* MeasuredObject(int cycles, phonix::TStandard standard = phonix::ts3744_2011) {
    phonix::TDefault& d = window->Workspace().Defaults();
    d.SetStandard(standard);
    d.ChannelCount = 4;
    d.NeedMeasureTime = 2;
    d.Cycle = cycles;
    TData* root = window->Workspace().NewObject();
    for (TData* e : window->Workspace().FileElements(root)) {
      const bool store =
          e->Kind() == phonix::kindCycle ||
          (e->Kind() == phonix::kindSeries && window->Workspace().CyclesOf(e).empty());
      if (!store) continue;
      for (int p = 0; p < e->ChannelCount(); ++p)
        for (int s = 0; s < e->NeedMeasureTime(); ++s) e->PutLevel(p, -1, 60 + p, s);
    }
    return root;
  }

  TData* Series(TData* root, int index) { return window->Workspace().SeriesOf(root)[index]; }
  TData* Cycle(TData* root, int index) {
    return window->Workspace().CyclesOf(Series(root, 1))[index];
  }

  // Shows the category and selects the element as clicks would; every page
  // that is shown on the way takes hold of it.
  void Show(TData* element, int category) {
    ASSERT_TRUE(window->ObjectTree()->Select(element));
    window->CategoryTree()->Select(category);
    ASSERT_EQ(window->CurrentCategory(), category);
  }

  // The measurement settings page: a value typed into a field, then "Zastosuj".
  void ApplySetting(const char* field, const char* value) {
    auto* page = window->findChild<phonix::ui::TFrMeasSet*>();
    auto* edit = FindByName<phonix::ui::TIntEdit2>(page, QString::fromUtf8(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->Edit()->setFocus();
    edit->Edit()->selectAll();
    QTest::keyClicks(edit->Edit(), value);
    QTest::keyClick(edit->Edit(), Qt::Key_Return);
    QTest::mouseClick(FindByName<QPushButton>(page, "Zastosuj"), Qt::LeftButton);
  }

  // Every node of the tree stands for an element of the workspace, one each,
  // and no page keeps an element that left.
  void ExpectEverythingLive(const std::set<const TData*>& gone) {
    const phonix::TWorkspace& w = window->Workspace();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(window->ObjectTree()); *it; ++it, ++nodes) {
      const TData* element = window->ObjectTree()->ElementOf(*it);
      EXPECT_TRUE(w.Contains(element)) << "node " << (*it)->text(0).toStdString();
    }
    EXPECT_EQ(nodes, w.Count());
    for (int c = 0; c < phonix::kCategoryCount; ++c) {
      const phonix::TPage* page = window->Page(c);
      if (!page) continue;
      for (const TData* element : gone) EXPECT_FALSE(page->Holds(element)) << "category " << c;
    }
  }

  // Every category is shown once, with whatever is selected now.
  void VisitEveryPage() {
    for (int c = 0; c < phonix::kCategoryCount; ++c) window->CategoryTree()->Select(c);
    QCoreApplication::processEvents();
  }

  // The elements of the file as they stand, to tell afterwards which went.
  std::set<const TData*> FileNow(TData* root) {
    const std::vector<TData*> file = window->Workspace().FileElements(root);
    return {file.begin(), file.end()};
  }
  std::set<const TData*> Gone(const std::set<const TData*>& before) {
    std::set<const TData*> gone;
    for (const TData* e : before)
      if (!window->Workspace().Contains(e)) gone.insert(e);
    return gone;
  }

  // The measurement page and the positions page show the last cycle; then the
  // settings page shows the object, as a person looks before restructuring.
  void LookAtLastCycleThenAtTheObject(TData* root, int cycles) {
    if (cycles > 1) {
      Show(Cycle(root, cycles - 1), phonix::catMeasure);
      Show(Cycle(root, cycles - 1), phonix::catSphere);
    }
    Show(root, phonix::catMeasSet);
  }

  TScriptedConfirmation script;
};

TEST_F(StructureChange, CyclesUpAndDownWithReadingsReachTreeAndPages) {
  struct Case {
    int from;
    const char* to;
    std::size_t cyclesAfter;
  };
  for (const Case& c : {Case{3, "1", 0}, Case{3, "2", 2}, Case{1, "3", 3}, Case{2, "1", 0}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + c.to);
    TData* root = MeasuredObject(c.from);
    LookAtLastCycleThenAtTheObject(root, c.from);
    const std::set<const TData*> before = FileNow(root);
    // Lowering the cycles loses the readings of those that go: asked once.
    if (std::stoi(c.to) < c.from) script.Then(phonix::ansYes);
    ApplySetting("Ilość cykli:", c.to);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(window->Workspace().CyclesOf(Series(root, 1)).size(), c.cyclesAfter);
    ExpectEverythingLive(Gone(before));
    VisitEveryPage();
    ExpectEverythingLive(Gone(before));
    script.Then(phonix::ansYes).Then(phonix::ansNo);  // close it, not saved
    window->Action("BtnCloseFile")->trigger();
    script.Clear();
  }
}

TEST_F(StructureChange, DeletingACycleReachesTreeAndPages) {
  for (const int index : {0, 2}) {  // of three: a middle gap, the last
    SCOPED_TRACE(index);
    TData* root = MeasuredObject(3);
    Show(Cycle(root, index), phonix::catMeasure);
    const std::set<const TData*> before = FileNow(root);
    script.Then(phonix::ansYes).Then(phonix::ansYes);  // delete it, readings and all
    window->Action("BtnCloseFile")->trigger();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(window->Workspace().CyclesOf(Series(root, 1)).size(), 2u);
    ExpectEverythingLive(Gone(before));
    VisitEveryPage();
    ASSERT_TRUE(window->ObjectTree()->Select(root));
    script.Then(phonix::ansYes).Then(phonix::ansNo);  // close it, not saved
    window->Action("BtnCloseFile")->trigger();
    script.Clear();
  }

  // Of two cycles the other one becomes the series itself.
  TData* root = MeasuredObject(2);
  Show(Cycle(root, 1), phonix::catSphere);
  const std::set<const TData*> before = FileNow(root);
  script.Then(phonix::ansYes).Then(phonix::ansYes);
  window->Action("BtnCloseFile")->trigger();
  EXPECT_TRUE(window->Workspace().CyclesOf(Series(root, 1)).empty());
  ExpectEverythingLive(Gone(before));
  VisitEveryPage();
}

TEST_F(StructureChange, PositionsAndStandardThatRebuildSeriesReachTreeAndPages) {
  TData* root = MeasuredObject(2);
  LookAtLastCycleThenAtTheObject(root, 2);
  script.Then(phonix::ansYes);  // the readings of every store go
  ApplySetting("Ilość pozycji:", "3");
  for (TData* e : window->Workspace().FileElements(root)) EXPECT_FALSE(e->HasData());
  ExpectEverythingLive({});
  VisitEveryPage();

  // Leaving PN-EN 60076-10:2017 drops the second background and its readings.
  TData* transformer = MeasuredObject(2, phonix::ts60076_2017);
  ASSERT_EQ(window->Workspace().SeriesOf(transformer).size(), 3u);
  Show(Series(transformer, 2), phonix::catMeasure);
  Show(transformer, phonix::catMeasSet);
  const std::set<const TData*> before = FileNow(transformer);
  auto* standard =
      window->findChild<phonix::ui::TFrMeasSet*>()->findChild<QComboBox*>("CBStandard");
  emit standard->activated(static_cast<int>(phonix::ts3744_2011));
  script.Then(phonix::ansYes);
  QTest::mouseClick(
      FindByName<QPushButton>(window->findChild<phonix::ui::TFrMeasSet*>(), "Zastosuj"),
      Qt::LeftButton);
  EXPECT_EQ(window->Workspace().SeriesOf(transformer).size(), 2u);
  EXPECT_EQ(Gone(before).size(), 1u);
  ExpectEverythingLive(Gone(before));
  VisitEveryPage();
}

TEST_F(StructureChange, ClosingAFileAndNewObjectsReachTreeAndPages) {
  TData* first = MeasuredObject(2);
  TData* second = MeasuredObject(3);
  for (const int category : {phonix::catMeasure, phonix::catSphere, phonix::catEnvir,
                             phonix::catPlace, phonix::catReport, phonix::catObject})
    Show(Cycle(second, 2), category);
  std::set<const TData*> before = FileNow(second);
  ASSERT_TRUE(window->ObjectTree()->Select(second));
  script.Then(phonix::ansYes).Then(phonix::ansNo);  // close it, not saved
  window->Action("BtnCloseFile")->trigger();
  EXPECT_FALSE(window->Workspace().Contains(second));
  ExpectEverythingLive(Gone(before));
  VisitEveryPage();

  window->Action("BtnNew")->trigger();
  ExpectEverythingLive(Gone(before));
  VisitEveryPage();

  // The last files go: no page keeps anything.
  before = FileNow(first);
  for (const TData* e : FileNow(window->Workspace().Roots().back())) before.insert(e);
  while (!window->Workspace().Roots().empty()) {
    TData* root = window->Workspace().Roots().front();
    ASSERT_TRUE(window->ObjectTree()->Select(root));
    script.Then(phonix::ansYes);
    if (root->Modified()) script.Then(phonix::ansNo);
    window->Action("BtnCloseFile")->trigger();
  }
  ExpectEverythingLive(before);
  VisitEveryPage();
}

}  // namespace
