// The positions page in the main window: the channel grid edited with the
// keys a user presses, the list of positions counted twice, and the buttons.
#include "ui/pages/surface_page.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/window/category_tree.h"
#include "core/tdata.h"
#include "scripted_confirmation.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"
#include "ui/window/object_tree.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace {

using phonix::TData;
using phonix::test::TScriptedConfirmation;
using phonix::ui::TFrSphere;

// Fixture that leaves the page ready for typing: an active window, a linked multiplexer and a new
// object. A failed ASSERT in SetUp keeps GoogleTest from running the test body, so the tests use
// the pointers below without checking them again.
class SpherePage : public phonix::test::TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The stored instrument choices are applied first, once the window is up.
    QCoreApplication::processEvents();
    // The multiplexer answers and every channel measures: the grid can be edited.
    window->Station().panel.Mplx().State().linkOK = true;
    window->Station().strip.SetUsedMask(0xFFFFFFFF);
    // Link and channel mask are set before the object is made and the page shown, so the page
    // already finds an editable grid when it first appears.
    root = window->Workspace().NewObject();
    window->CategoryTree()->Select(phonix::catSphere);
    page = window->findChild<TFrSphere*>();
    ASSERT_TRUE(page && page->isVisible());
    grid = page->Grid();
    list = page->findChild<QLineEdit*>("EDoubleMic");
    apply = page->findChild<QPushButton*>("BtnApply");
  }
  // The open cell editor, or null.
  QLineEdit* Editor() const {
    // The search covers all descendants, since a view parents its cell editor to its viewport. The
    // visibility test skips an editor that is already closed but not yet deleted.
    for (QLineEdit* edit : grid->findChildren<QLineEdit*>())
      if (edit->isVisible()) return edit;
    return nullptr;
  }
  QString Cell(int row, int col) const { return grid->model()->index(row, col).data().toString(); }
  // Types `text` into the channel cell of `row` after `open` (F2 or Enter).
  void TypeChannel(int row, const char* text, Qt::Key open = Qt::Key_F2) {
    // Column 1 holds the channel, column 0 the fixed microphone position. Focus and current cell
    // come first, because the opening key acts on the current cell of the grid.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, 1));
    QTest::keyClick(grid, open);
    QLineEdit* editor = Editor();
    ASSERT_TRUE(editor);
    // With the old number selected, the typed text replaces it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
  }
  void Finish(Qt::Key key) {
    QTest::keyClick(Editor(), key);
    // Enter commits through a queued call of the view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  }

  // Outlives the window: TearDown resets the window before the members of the fixture are
  // destroyed, so the script is still there for a question asked while closing.
  TScriptedConfirmation script;
  // This pointer and the widget pointers after it are borrowed. Nothing here frees them, and they
  // dangle once TearDown has reset the window.
  TData* root = nullptr;
  TFrSphere* page = nullptr;
  QTableView* grid = nullptr;
  QLineEdit* list = nullptr;
  QPushButton* apply = nullptr;
};

TEST_F(SpherePage, ShowsOneRowPerStripChannelWithTheObjectsMap) {
  EXPECT_EQ(grid->model()->rowCount(), window->Station().strip.Count());
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "pozycja mikrofonu");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(),
            QString::fromUtf8("kanał multipleksera"));
  // Rows and channel map count from 0 while the cells show numbers from 1: row 4 shows position 5.
  // Row 18 needs a strip of at least 19 channels.
  for (int row : {0, 4, 18}) {
    EXPECT_EQ(Cell(row, 0), QString::number(row + 1));
    EXPECT_EQ(Cell(row, 1), QString::number(root->GetChannelMap(row) + 1));
  }
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_FALSE(page->Model().HasPendingEdits());
}

// Each channel belongs to one position, so a typed channel is swapped with the row that had it,
// and a refused entry puts the old number back.
TEST_F(SpherePage, ChannelEditsKeepThePermutation) {
  struct TCase {
    const char* name;
    int row;
    const char* typed;
    Qt::Key open, finish;
    const char* rowAfter;    // the edited row
    int otherRow;            // a row that swapped, or -1
    const char* otherAfter;  // its text
    const char* message;     // the warning shown, or ""
  };
  // Each case starts from the object's own map, where row n shows n + 1. Typing 5 in row 1
  // therefore gives row 4, which had 5, the 2 of row 1. After Escape row 2 still shows 3 and row 6
  // still 7.
  const std::vector<TCase> cases = {
      {"Enter commits and swaps", 1, "5", Qt::Key_F2, Qt::Key_Return, "5", 4, "2", ""},
      {"Escape restores", 2, "7", Qt::Key_Return, Qt::Key_Escape, "3", 6, "7", ""},
      {"beyond the strip", 3, "25", Qt::Key_F2, Qt::Key_Return, "4", -1, "",
       "Kanał 25 multipleksera nie jest dostępny."},
      {"zero restores silently", 3, "0", Qt::Key_F2, Qt::Key_Return, "4", -1, "", ""},
      {"text restores silently", 3, "ab", Qt::Key_F2, Qt::Key_Return, "4", -1, "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the swap left by the case before; otherwise the expected numbers would depend on the
    // order of the table.
    page->Model().DropEdits();
    script.Clear();
    // The answer has to wait in the script beforehand, because the warning comes up while the
    // finishing key is being handled.
    if (*c.message) script.Then(phonix::ansYes);
    TypeChannel(c.row, c.typed, c.open);
    Finish(c.finish);
    EXPECT_EQ(Cell(c.row, 1), c.rowAfter);
    if (c.otherRow >= 0) {
      EXPECT_EQ(Cell(c.otherRow, 1), c.otherAfter);
    }
    if (*c.message) {
      ASSERT_EQ(script.Asked().size(), 1u);
      EXPECT_EQ(script.Last().text, c.message);
      EXPECT_EQ(script.Last().caption, QString::fromUtf8("BŁĄD").toStdString());
    } else {
      EXPECT_TRUE(script.Asked().empty());
    }
    // Only the completed swap leaves something to apply. The Escape case names another row too, to
    // show it untouched, so it is excluded here.
    EXPECT_EQ(page->Model().HasPendingEdits(), c.otherRow >= 0 && c.finish != Qt::Key_Escape);
    EXPECT_EQ(apply->isEnabled(), page->Model().HasPendingEdits());
  }
}

TEST_F(SpherePage, LeavingTheCellCommitsAndApplyReachesEverySeries) {
  TypeChannel(1, "5");
  list->setFocus();  // the grid loses the focus
  EXPECT_EQ(Cell(1, 1), "5");
  EXPECT_EQ(Cell(4, 1), "2");
  EXPECT_EQ(root->GetChannelMap(1), 1);  // not before "Zastosuj"

  // Empty entries, the leading zero and the letter disappear, and the separators become a comma
  // and a space. This happens when the list loses the focus, hence the move to the grid.
  QTest::keyClicks(list, "3;;07,x12");
  grid->setFocus();
  EXPECT_EQ(list->text(), "3, 7, 12");

  // 12 lies above the object's 10 positions.
  script.Then(phonix::ansYes);
  QTest::mouseClick(apply, Qt::LeftButton);
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().text,
            QString::fromUtf8("Pozycja mikrofonu 12\r\njest większa od zadeklarowanej wartości "
                              "maksymalnej\r\ni zostanie usunięta.")
                .toStdString());
  // "Zastosuj" writes to the object and to both its series. Channel 5 at position 2 is stored
  // counting from 0, as 4 at index 1, and its swapped partner as 1 at index 4.
  for (TData* element :
       {root, window->Workspace().SeriesOf(root)[0], window->Workspace().SeriesOf(root)[1]}) {
    EXPECT_EQ(element->GetChannelMap(1), 4);
    EXPECT_EQ(element->GetChannelMap(4), 1);
    EXPECT_EQ(element->CountedTwice(), "3, 7");
  }
  EXPECT_EQ(list->text(), "3, 7");
  EXPECT_FALSE(page->Model().HasPendingEdits());
  EXPECT_FALSE(apply->isEnabled());
}

TEST_F(SpherePage, ListEscapeRestoresAndRefreshDropsEdits) {
  list->setFocus();
  QTest::keyClicks(list, "4");
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_EQ(list->text(), "");
  // Escape has emptied the list but left the focus in it, so these keys start a new entry. Enter
  // turns 04 into 4 and selects it, and the edit stays pending until "Odśwież" or apply.
  QTest::keyClicks(list, "04");
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(list->text(), "4");
  EXPECT_EQ(list->selectedText(), "4");
  EXPECT_TRUE(page->Model().HasPendingEdits());
  QTest::mouseClick(page->findChild<QPushButton*>("BtnRefresh"), Qt::LeftButton);
  EXPECT_EQ(list->text(), "");
  EXPECT_FALSE(page->Model().HasPendingEdits());
}

TEST_F(SpherePage, DefaultsWithNineteenPositionsCountTheTenthTwice) {
  // Only the number of positions changes, to 19; the other arguments hand back the object's
  // present values.
  root->SetLayout(root->BandType(), root->BandCount(), root->NeedMeasureTime(), root->Cycle(), 19,
                  root->BandMin());
  root->SetChannelMap(0, 1);
  root->SetChannelMap(1, 0);
  // The object was changed directly, behind the page, so the page has to read it again. The
  // swapped first two channels make sure that the default map differs from the one loaded.
  page->Model().LoadFromCurrent();
  QTest::mouseClick(page->findChild<QPushButton*>("BtnDefault"), Qt::LeftButton);
  for (int row = 0; row < grid->model()->rowCount(); ++row)
    EXPECT_EQ(Cell(row, 1), QString::number(row + 1));
  EXPECT_EQ(list->text(), "10");
  EXPECT_TRUE(apply->isEnabled());
}

TEST_F(SpherePage, ASeriesOrAMissingMultiplexerLeavesTheGridReadOnly) {
  // Tries F2 on the first channel cell and reports whether an editor opened. Escape closes that
  // editor again, so one attempt does not influence the next.
  const auto editable = [this] {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = Editor();
    if (editor) QTest::keyClick(editor, Qt::Key_Escape);
    return editor != nullptr;
  };
  grid->setFocus();
  EXPECT_EQ(grid->toolTip(), QString::fromUtf8("Wciśnij F2 lub ENTER aby edytować"));
  EXPECT_TRUE(editable());

  window->Station().panel.Mplx().State().linkOK = false;
  // Changing the link state directly does not go through the page; the refresh makes it look at
  // the multiplexer again.
  page->Model().Refresh();
  EXPECT_FALSE(editable());
  EXPECT_TRUE(list->isEnabled());  // the list does not need the multiplexer
  EXPECT_NE(grid->palette().color(QPalette::Base), list->palette().color(QPalette::Base));

  // The link is restored first, so that the selected series alone accounts for the read-only grid
  // that follows.
  window->Station().panel.Mplx().State().linkOK = true;
  window->ObjectTree()->Select(window->Workspace().SeriesOf(root)[1]);
  EXPECT_FALSE(editable());
  EXPECT_FALSE(list->isEnabled());
  EXPECT_FALSE(page->findChild<QPushButton*>("BtnDefault")->isEnabled());
}

TEST_F(SpherePage, UnappliedEditsAreAskedForBeforeTheSelectionMoves) {
  TypeChannel(1, "5");
  Finish(Qt::Key_Return);
  ASSERT_TRUE(page->Model().HasPendingEdits());
  // "No" keeps both selection and edit: Select reports false and the cell still shows 5. "Yes"
  // lets the selection move and discards the edit, so the object's map keeps 1 at index 1.
  script.Then(phonix::ansNo);
  EXPECT_FALSE(window->ObjectTree()->Select(window->Workspace().SeriesOf(root)[0]));
  EXPECT_EQ(Cell(1, 1), "5");
  script.Then(phonix::ansYes);
  EXPECT_TRUE(window->ObjectTree()->Select(window->Workspace().SeriesOf(root)[0]));
  EXPECT_EQ(Cell(1, 1), "2");
  EXPECT_EQ(root->GetChannelMap(1), 1);
}

}  // namespace
