// The object page in the main window: the description and the nominal sound
// power of an RSS pattern typed into the grid.
#include "ui/pages/object_page.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/window/category_tree.h"
#include "core/tdata.h"
#include "scripted_confirmation.h"
#include "ui/window/main_window.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace {

using phonix::test::App;
using phonix::test::FindByName;
using phonix::ui::TFormPHNX;
using phonix::ui::TFrObject;

// Drives the page through its real widgets and compares what the grid shows, what the page holds
// as pending and what the pattern itself stores. The pattern is created before the category is
// shown, and the page is then looked up in the window.
class ObjectPage : public phonix::test::TWindowTest {
 protected:
  phonix::test::TScriptedConfirmation script;
};

TEST_F(ObjectPage, DescriptionAndNominalPowerOfAPattern) {
  phonix::TData* root = window->Workspace().NewPattern();
  ASSERT_TRUE(window->ShowCategory(phonix::catObject));
  auto* page = window->findChild<TFrObject*>();
  ASSERT_NE(page, nullptr);
  EXPECT_NE(FindByName(page, QString::fromUtf8("opis źródła dźwięku odniesienia:")), nullptr);

  auto* memo = FindByName<QPlainTextEdit>(page, "Opis obiektu");
  ASSERT_NE(memo, nullptr);
  // The editor's single line feed is stored as CR LF, so the expected description differs from the
  // text set here.
  memo->setPlainText("Wzorzec\nB&K 4204");
  EXPECT_EQ(root->ObjectDescription(), "Wzorzec\r\nB&K 4204");

  auto* grid = FindByName<QTableWidget>(page, "Moc akustyczna:");
  ASSERT_NE(grid, nullptr);
  QTableWidgetItem* total = grid->item(phonix::TObjectPage::kTotalRow, 2);
  ASSERT_TRUE(total->flags() & Qt::ItemIsEditable);
  // Setting the item's text stands in for typing. The page rewrites the cell at once: 93,44 is cut
  // to one decimal and gets its unit, 93,4 dB. The value stays pending until "Zastosuj" is
  // clicked, and the pattern then receives the rounded 93.4, not 93.44.
  total->setText("93,44");
  EXPECT_EQ(total->text(), "93,4 dB");
  EXPECT_TRUE(page->HasPendingEdits());
  QTest::mouseClick(FindByName<QPushButton>(page, "Zastosuj"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(root->GetRssLwA(), 93.4);
  EXPECT_FALSE(page->HasPendingEdits());
}

}  // namespace
