// The measurement settings page in the main window, driven through its
// controls as a user would.
#include "ui/pages/object_settings_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/window/category_tree.h"
#include "core/tdata.h"
#include "scripted_confirmation.h"
#include "ui/widgets/int_edit2.h"
#include "ui/window/main_window.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace {

using phonix::test::App;
using phonix::test::FindByName;
using phonix::test::TScriptedConfirmation;
using phonix::ui::TFormPHNX;
using phonix::ui::TFrMeasSet;

// Each test starts from a new object, whose creation already brings this page up. Values set in
// the controls wait in the page's model until "Zastosuj" writes them to the elements and clears
// the pending state. Applying can raise a question, so its answer must be queued in the script
// before the click.
class MeasSetPage : public phonix::test::TWindowTest {
 protected:
  // The base set-up comes first because it provides the window. The page pointer may be null here,
  // so each test asserts it before use.
  void SetUp() override {
    TWindowTest::SetUp();
    root = window->Workspace().NewObject();
    page = window->findChild<TFrMeasSet*>();
  }

  TScriptedConfirmation script;
  phonix::TData* root = nullptr;
  TFrMeasSet* page = nullptr;
};

TEST_F(MeasSetPage, NewObjectShowsItsSettingsAndTakesNewPositions) {
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(window->CurrentCategory(), phonix::catMeasSet);
  EXPECT_TRUE(page->isVisible());
  auto* positions = FindByName<phonix::ui::TIntEdit2>(page, "Ilość pozycji:");
  auto* apply = FindByName<QPushButton>(page, "Zastosuj");
  ASSERT_NE(positions, nullptr);
  ASSERT_NE(apply, nullptr);
  EXPECT_FALSE(apply->isEnabled());

  // Selecting everything makes the typed 12 replace the old number instead of being added to it;
  // Return then commits the entry, which enables "Zastosuj".
  positions->Edit()->setFocus();
  positions->Edit()->selectAll();
  QTest::keyClicks(positions->Edit(), "12");
  QTest::keyClick(positions->Edit(), Qt::Key_Return);
  EXPECT_TRUE(apply->isEnabled());
  EXPECT_TRUE(page->Model().HasPendingEdits());
  // The question is expected only when fewer than 12 channels are enabled in the strip, so the
  // answer is queued under the same condition.
  if (window->Station().strip.EnabledCount() < 12) script.Then(phonix::ansYes);
  QTest::mouseClick(apply, Qt::LeftButton);
  EXPECT_EQ(root->ChannelCount(), 12);
  // The new count must reach every element of the file, not just its root.
  for (phonix::TData* e : window->Workspace().FileElements(root)) EXPECT_EQ(e->ChannelCount(), 12);
  EXPECT_FALSE(page->Model().HasPendingEdits());
}

TEST_F(MeasSetPage, AnAOnlyStandardDisablesTheBandChoice) {
  ASSERT_NE(page, nullptr);
  // A combo box is named by its current text.
  auto* standard = page->findChild<QComboBox*>("CBStandard");
  ASSERT_NE(standard, nullptr);
  auto* octaves = FindByName<QRadioButton>(page, "pasma oktawowe");
  ASSERT_NE(octaves, nullptr);
  EXPECT_TRUE(octaves->isEnabled());
  // Octaves are chosen first so that the change of standard has a choice to undo: the button must
  // end up both disabled and unchecked, with the whole audible range selected in its place.
  octaves->click();
  // Qt emits activated only for a user's choice, not for an index set in code, so the test emits
  // it with the standard's number as the index.
  emit standard->activated(static_cast<int>(phonix::ts3746_2011));
  EXPECT_FALSE(octaves->isEnabled());
  EXPECT_FALSE(octaves->isChecked());
  EXPECT_TRUE(
      FindByName<QRadioButton>(page, QString::fromUtf8("cały zakres słyszalny"))->isChecked());
}

TEST_F(MeasSetPage, ASecondBackgroundAndCyclesGoIntoTheTreeWithoutFurtherQuestions) {
  ASSERT_NE(page, nullptr);
  auto* standard = page->findChild<QComboBox*>("CBStandard");
  auto* cycles = FindByName<phonix::ui::TIntEdit2>(page, QString::fromUtf8("Ilość cykli:"));
  ASSERT_NE(cycles, nullptr);
  emit standard->activated(static_cast<int>(phonix::ts60076_2017));
  cycles->SetValue(3);
  if (window->Station().strip.EnabledCount() < root->ChannelCount()) script.Then(phonix::ansYes);
  QTest::mouseClick(FindByName<QPushButton>(page, "Zastosuj"), Qt::LeftButton);
  const std::vector<phonix::TData*> series = window->Workspace().SeriesOf(root);
  // The standard adds a second background after the two usual series, giving three; the cycles go
  // under the object series at index 1.
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(series[2]->DataName(), "tło#2");
  EXPECT_EQ(window->Workspace().CyclesOf(series[1]).size(), 3u);
  EXPECT_EQ(window->Workspace().CurrentElement(), root);
  EXPECT_FALSE(page->Model().HasPendingEdits());
}

}  // namespace
