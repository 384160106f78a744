// The environment page in the real window and the library dialog, driven by
// keys and clicks as a user does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/window/category_tree.h"
#include "core/tenths.h"
#include "core/workspace.h"
#include "files/correction_library.h"
#include "scripted_confirmation.h"
#include "ui/dialogs/choice_corr_form.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"
#include "window_fixture.h"

namespace {

using phonix::TData;
using phonix::test::FindByName;

// Works the environment page through its real widgets and then checks both the text shown and the
// values kept in the measurement object. The fixture opens the main window, makes an object with
// the wanted band type and selects the category, which brings up the page. Typed values pass
// through a cell editor or a field, which rounds or refuses them, and reach the object only with
// "Zastosuj". Questions are answered from a script whose answers are queued before the click that
// asks them. The correction library is tested on files in a temporary folder.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

class EnvirPageWidget : public phonix::test::TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    window->resize(1200, 800);
    // Focus moves only in the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // The defaults are set before NewObject, because the new object is made from them. The page is
  // looked up last, since it exists only after its category has been shown. Returns null if there
  // is no such page.
  QWidget* Open(int bandType) {
    phonix::TDefault& d = window->Workspace().Defaults();
    d.BandType = bandType;
    d.BandMin = -9;
    d.BandCount = bandType == phonix::btLevelA ? 0 : 19;
    root = window->Workspace().NewObject();
    window->CategoryTree()->Select(phonix::catEnvir);
    return window->findChild<QWidget*>("TFrEnvir");
  }
  static QAbstractButton* Button(QWidget* page, const char* text) {
    return FindByName<QAbstractButton>(page, U(text));
  }

  phonix::test::TScriptedConfirmation script;
  TData* root = nullptr;
};

TEST_F(EnvirPageWidget, TypedCellIsAppliedToTheObject) {
  QWidget* page = Open(phonix::btThirdOctave);
  ASSERT_TRUE(page && page->isVisible());
  auto* grid = page->findChild<QTableWidget*>("SGCorr");
  ASSERT_NE(grid, nullptr);
  grid->setFocus();
  // Row 16 is band 0 and column 3 is correction 2, since column 0 holds no correction: the value
  // typed here is read back below as GetCorrection(2, 0).
  grid->setCurrentCell(16, 3);  // 1 kHz, "mikrofon"
  // The first key goes to the table, which opens the editor with it; the rest has to be typed into
  // the editor itself.
  QTest::keyClicks(grid, "-");
  auto* editor = grid->findChild<QLineEdit*>("CellEditor");
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "1.25");
  QTest::keyClick(editor, Qt::Key_Return);
  // The delegate commits on its next turn of the event loop.
  while (grid->item(16, 3)->text().isEmpty()) QCoreApplication::processEvents();
  // The typed -1.25 is kept with one decimal place, and the dot is shown as a comma. The object
  // later gets the rounded -1.2, not what was typed.
  EXPECT_EQ(grid->item(16, 3)->text(), U("-1,2 dB"));
  QAbstractButton* apply = Button(page, "Zastosuj");
  ASSERT_TRUE(apply->isEnabled());
  QTest::mouseClick(apply, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(root->GetCorrection(2, 0), -1.2);
  // Nobody ticked the box: entering a value was enough to put the correction to use.
  EXPECT_TRUE(root->GetCorrectionUsed(2));
  // With nothing left to apply the button goes off again.
  EXPECT_FALSE(apply->isEnabled());

  // Delete empties the cell, and with it the column's box.
  grid->setFocus();
  grid->setCurrentCell(16, 3);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(grid->item(16, 3)->text(), QString());
  EXPECT_FALSE(page->findChild<QAbstractButton*>("ChB3")->isChecked());
}

// Every "użyj tej poprawki" box stands whole over its own column, also where
// the five columns share little room.
TEST_F(EnvirPageWidget, BoxesStandWholeOverTheirColumns) {
  QWidget* page = Open(phonix::btThirdOctave);
  auto* grid = page->findChild<QTableWidget*>("SGCorr");
  // The table as wide as in the default window, and wider.
  for (const int tableWidth : {614, 900}) {
    SCOPED_TRACE(tableWidth);
    grid->setFixedWidth(tableWidth);
    // The layout and the boxes follow the new width only when the pending events have been
    // handled.
    QCoreApplication::processEvents();
    // Starts at 1, as column 0 has no box; the number in a box's name is that of its column.
    for (int column = 1; column < grid->columnCount(); ++column) {
      auto* box = page->findChild<QAbstractButton*>(QStringLiteral("ChB%1").arg(column));
      ASSERT_TRUE(box->isVisible()) << column;
      // A box narrower than its size hint would have its text cut off.
      EXPECT_LE(box->sizeHint().width(), box->width()) << column;
      // The column's edge is known in the table's viewport and the box's place in the page, so
      // both are mapped to the page before they are compared.
      const int left =
          grid->viewport()->mapTo(page, QPoint(grid->columnViewportPosition(column), 0)).x();
      const int centre = box->mapTo(page, box->rect().center()).x();
      EXPECT_GT(centre, left) << column;
      EXPECT_LT(centre, left + grid->columnWidth(column)) << column;
    }
  }
}

// The page is made when its category first shows: its correction columns
// fill the table as wide as it shows.
TEST_F(EnvirPageWidget, CorrectionColumnsFillTheTableWhenFirstShown) {
  QWidget* page = Open(phonix::btThirdOctave);
  QCoreApplication::processEvents();
  auto* grid = page->findChild<QTableWidget*>("SGCorr");
  const int last = grid->columnCount() - 1;
  // The right edge of the last column must meet the edge of the viewport: a smaller sum would
  // leave a gap, a larger one would need scrolling.
  EXPECT_EQ(grid->columnViewportPosition(last) + grid->columnWidth(last),
            grid->viewport()->width());
}

TEST_F(EnvirPageWidget, K2AFieldRefusesAHugeValueAndKeepsARoundedOne) {
  QWidget* page = Open(phonix::btLevelA);
  auto* k2a = FindByName<QLineEdit>(page, "K2A");
  ASSERT_NE(k2a, nullptr);
  k2a->setFocus();
  QTest::keyClicks(k2a, "-2,34");
  // Return accepts the text, and -2,34 becomes -2,3.
  QTest::keyClick(k2a, Qt::Key_Return);  // on to the temperature
  EXPECT_EQ(k2a->text(), U("-2,3"));
  k2a->setFocus();
  k2a->selectAll();
  // Replaces the selected text with a number that is too large. Leaving the field with Up must
  // bring back the last accepted -2,3, which is also what the object receives.
  QTest::keyClicks(k2a, "99999");
  QTest::keyClick(k2a, Qt::Key_Up);
  EXPECT_EQ(k2a->text(), U("-2,3"));
  QTest::mouseClick(Button(page, "Zastosuj"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(root->GetK2A(), -2.3);
}

TEST_F(EnvirPageWidget, LibraryDialogListsNumbersAndEmptiesOnDelete) {
  phonix::TFilePlaces places;
  places.baseFolder = folder.path().toStdString();
  places.createBackup = false;
  phonix::TCorrectionValues values;
  values.fill(1);
  phonix::TCorrectionLibrary library(places.CorrectionFile(), {});
  // Written to disk before the dialog is made, so that Reload has one table to list.
  ASSERT_TRUE(library.WriteCorrectionTable("Mikrofon", values, 0));
  phonix::ui::TQtFileDialogs dialogs(window.get(), window->Workspace(), places);
  phonix::ui::TFormChoiceCorr form(dialogs, phonix::cmTables, nullptr, window.get());
  form.Reload();
  form.show();
  EXPECT_EQ(form.windowTitle(), U("Poprawki widmowe"));
  auto* list = form.findChild<QListWidget*>("ListCorr");
  ASSERT_EQ(list->count(), 1);
  // The number in front is added by the list; the name field shows the bare name.
  EXPECT_EQ(list->item(0)->text(), U("1.  Mikrofon"));
  EXPECT_EQ(form.findChild<QLineEdit*>("EName")->text(), U("Mikrofon"));
  // Deleting asks first; the queued yes lets the click go through to the end.
  script.Then(phonix::ansYes);
  QTest::mouseClick(FindByName<QAbstractButton>(&form, U("Usuń")), Qt::LeftButton);
  EXPECT_FALSE(list->isVisible());
  bool shown = false;
  // The notice is found by its text among all labels, and only a visible one counts: it takes the
  // place of the list, which is now hidden.
  for (QLabel* label : form.findChildren<QLabel*>())
    shown = shown || (label->isVisible() && label->text() == U("brak elementów listy wyboru"));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(form.findChild<QLineEdit*>("EName")->isEnabled());
}

TEST_F(EnvirPageWidget, TableEditorTakesTypedValuesAndAsksBeforeLosingThem) {
  phonix::TFilePlaces places;
  places.baseFolder = folder.path().toStdString();
  places.createBackup = false;
  phonix::TCorrectionValues values;
  // All values start unset, so a cell that refuses its input can be told by being empty.
  values.fill(phonix::kUnsetValue);
  phonix::TCorrEdit edit(places, "Mikrofon", values);
  phonix::ui::TFormCorrEdit form(edit, window.get());
  form.show();
  auto* grid = form.findChild<QTableWidget*>("SGCorr");
  grid->setCurrentCell(16, 1);
  QTest::keyClick(grid, Qt::Key_Return);
  auto* editor = grid->findChild<QLineEdit*>("EditValue");
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "x1.2.5");
  // The letter is dropped, the first dot becomes a comma and the second is left out, so "x1.2.5"
  // reads 1,25. Rounding comes later, when the cell takes the value.
  EXPECT_EQ(editor->text(), U("1,25"));
  QTest::keyClick(editor, Qt::Key_Down);  // commits and moves on
  EXPECT_EQ(grid->item(16, 1)->text(), U("1,2"));
  // Down has opened an editor in the next row, so the pointer is fetched again instead of using
  // that of the row just left.
  editor = grid->findChild<QLineEdit*>("EditValue");
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "3000,1");
  QTest::keyClick(editor, Qt::Key_Return);
  // 3000,1 is refused, and row 17 stays empty rather than taking a limited value.
  EXPECT_EQ(grid->item(17, 1)->text(), QString());
  EXPECT_TRUE(FindByName<QAbstractButton>(&form, U("Zachowaj"))->isEnabled());

  // Closing with unsaved values asks a question; the answer no must keep the form open.
  script.Then(phonix::ansNo);
  form.reject();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(script.Last().caption, U("Edytuj poprawki widmowe").toStdString());
}

TEST_F(EnvirPageWidget, ExploreEntriesOpenTheLibraries) {
  const std::pair<const char*, const char*> entries[] = {
      {"ActExplorePatterns", "Wzorce RSS"}, {"ActExploreCorrections", "Poprawki widmowe"}};
  for (const auto& [action, title] : entries) {
    QString shown;
    // Queued before trigger(), which does not return while the dialog is open: the lambda runs in
    // the dialog's own event loop, notes the title and closes it. If no dialog opens, the title
    // stays empty and the comparison fails.
    QTimer::singleShot(0, [&shown] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      shown = dialog->windowTitle();
      dialog->close();
    });
    QAction* explore = window->findChild<QAction*>(action);
    ASSERT_TRUE(explore && explore->isEnabled());
    explore->trigger();
    EXPECT_EQ(shown, U(title));
  }
}

}  // namespace
