// The object page in the main window: the description and the nominal sound
// power of an RSS pattern typed into the grid.
#include "ui/pages/object_data_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/window/category_tree.h"
#include "core/bands.h"
#include "core/tdata.h"
#include "core/workspace.h"
#include "scripted_confirmation.h"
#include "ui/window/main_window.h"
#include "ui/window/object_tree.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace {

using phonix::test::App;
using phonix::test::FindByName;
using phonix::ui::TFormPHNX;
using phonix::ui::TFrObject;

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
  memo->setPlainText("Wzorzec\nB&K 4204");
  EXPECT_EQ(root->ObjectDescription(), "Wzorzec\r\nB&K 4204");

  auto* grid = FindByName<QTableWidget>(page, "Moc akustyczna:");
  ASSERT_NE(grid, nullptr);
  QTableWidgetItem* total = grid->item(phonix::TObjectPage::kTotalRow, 2);
  ASSERT_TRUE(total->flags() & Qt::ItemIsEditable);
  total->setText("93,44");
  EXPECT_EQ(total->text(), "93,4 dB");
  EXPECT_TRUE(page->Model().HasPendingEdits());
  QTest::mouseClick(FindByName<QPushButton>(page, "Zastosuj"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(root->GetRssLwA(), 93.4);
  EXPECT_FALSE(page->Model().HasPendingEdits());
}

// An A-only object of two positions measured in two cycles of one second,
// background 40 dB, object 80 dB in the first cycle and 82 dB in the second.
phonix::TData* MeasuredInCycles(phonix::TWorkspace& ws, phonix::TStandard standard) {
  phonix::TDefault& d = ws.Defaults();
  d.SetStandard(standard);
  d.BandType = phonix::btLevelA;
  d.ChannelCount = 2;
  d.NeedMeasureTime = 1;
  d.Cycle = 2;
  d.AreaType = 0;
  d.SphereRadius = 1;
  phonix::TData* root = ws.NewObject();
  phonix::TData* background = ws.SeriesOf(root)[0];
  for (int p = 0; p < 2; ++p) background->PutLevel(p, -1, 40, 0);
  const std::vector<phonix::TData*> cycles = ws.CyclesOf(ws.SeriesOf(root)[1]);
  for (std::size_t c = 0; c < cycles.size(); ++c)
    for (int p = 0; p < 2; ++p) cycles[c]->PutLevel(p, -1, 80 + 2.0 * static_cast<double>(c), 0);
  return root;
}

QString LabelText(QWidget* page, const char* name) {
  auto* label = page->findChild<QLabel*>(name);
  return label && label->isVisibleTo(page) ? label->text() : QString();
}

// C1, C2 beside the results and U beside the total; the results stay as they are.
TEST_F(ObjectPage, MeteoCorrectionsAndUncertaintyBesideTheResults) {
  phonix::TData* root = MeasuredInCycles(window->Workspace(), phonix::ts3744_2011);
  ASSERT_TRUE(root->HasLwA());
  // 10·lg((10^8 + 10^8,2)/2) = 81,1 dB over 2π·1² m² (8,0 dB): LwA = 89,1 dB.
  ASSERT_DOUBLE_EQ(root->GetLwA(), 89.1);
  ASSERT_TRUE(window->ObjectTree()->Select(root));
  ASSERT_TRUE(window->ShowCategory(phonix::catObject));
  auto* page = window->findChild<TFrObject*>();
  auto* grid = FindByName<QTableWidget>(page, "Moc akustyczna:");
  ASSERT_NE(grid, nullptr);
  constexpr int kMeteoColumn = 4;
  const int total = phonix::TObjectPage::kTotalRow;

  // Without the conditions the page says why; the column stays hidden.
  EXPECT_EQ(LabelText(page, "LabelMeteo"),
            QString::fromUtf8("C1, C2: nie wyznaczono: brak temperatury / ciśnienia"));
  EXPECT_TRUE(grid->isColumnHidden(kMeteoColumn));
  // Cycles of 80 and 82 dB: σomc = √(1,1² + 0,9²) = 1,4 dB, U = 2·√(1,5² + 1,4²) = 4,1 dB.
  EXPECT_EQ(LabelText(page, "LabelUncertainty"),
            QString::fromUtf8("LwA = 89,1 dB, U = 4,1 dB (k = 2)  (σR0 = 1,5 dB, σomc = 1,4 dB)"));

  // 23 °C and 1013,3 hPa: C1 = -0,126, C2 = 0,003 dB.
  root->SetTemperature(23);
  root->SetPressure(1013.3);
  // The lab's σR0 read when the page is shown again.
  settings.SigmaR0.iso3744_2011 = 2.0;
  ASSERT_TRUE(window->ShowCategory(phonix::catEnvir));
  ASSERT_TRUE(window->ShowCategory(phonix::catObject));
  EXPECT_EQ(LabelText(page, "LabelMeteo"),
            QString::fromUtf8("C1 = -0,1 dB, C2 = 0,0 dB, LwA + C1 + C2 = 89,0 dB"));
  EXPECT_FALSE(grid->isColumnHidden(kMeteoColumn));
  EXPECT_EQ(grid->item(total, kMeteoColumn)->text(), QString::fromUtf8("89,0 dB"));
  EXPECT_EQ(grid->item(total, 1)->text(), QString::fromUtf8("89,1 dB"));
  // 2·√(2,0² + 1,4²) = 4,88.
  EXPECT_EQ(LabelText(page, "LabelUncertainty"),
            QString::fromUtf8("LwA = 89,1 dB, U = 4,9 dB (k = 2)  (σR0 = 2,0 dB, σomc = 1,4 dB)"));
}

// What a person looks for first: the measured bands from the top of the grid,
// and the total "zakres A" in view below them without scrolling, for an
// object and for the RSS columns of a pattern.
TEST_F(ObjectPage, GridOpensAtTheMeasuredBandsWithTheTotalBelowThem) {
  struct TCase {
    bool pattern;
    int bandType;
    int bandMin;
    int bandCount;
  };
  for (const TCase& c : {TCase{false, phonix::btOctave, -9, 6},           // 125 Hz .. 4 kHz
                         TCase{true, phonix::btThirdOctave, -10, 18}}) {  // 100 Hz .. 5 kHz
    phonix::TDefault& d = window->Workspace().Defaults();
    d.BandType = c.bandType;
    d.BandMin = c.bandMin;
    d.BandCount = c.bandCount;
    phonix::TData* root =
        c.pattern ? window->Workspace().NewPattern() : window->Workspace().NewObject();
    ASSERT_EQ(root->BandMin(), c.bandMin);
    ASSERT_TRUE(window->ObjectTree()->Select(root));
    ASSERT_TRUE(window->ShowCategory(phonix::catObject));
    QTest::qWait(20);
    auto* page = window->findChild<TFrObject*>();
    auto* grid = FindByName<QTableWidget>(page, "Moc akustyczna:");
    auto* total = FindByName<QTableView>(page, "Moc akustyczna: zakres A");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(grid->item(grid->rowAt(0), 0)->text(),
              QString::fromStdString(phonix::GridBandLabel(c.bandMin)))
        << c.pattern;
    const QModelIndex cell = total->model()->index(phonix::TObjectPage::kTotalRow, 0);
    EXPECT_EQ(cell.data().toString(), "zakres A");
    EXPECT_TRUE(total->viewport()->rect().contains(total->visualRect(cell))) << c.pattern;
    EXPECT_GE(total->mapTo(page, QPoint(0, 0)).y(),
              grid->mapTo(page, QPoint(0, grid->height())).y());
    // The total's cells line up with the columns above them; a pattern shows its RSS columns.
    for (int col = 0; col < grid->columnCount(); ++col) {
      EXPECT_EQ(total->isColumnHidden(col), grid->isColumnHidden(col)) << col;
      EXPECT_EQ(total->columnViewportPosition(col), grid->columnViewportPosition(col)) << col;
    }
    EXPECT_EQ(grid->isColumnHidden(2), !c.pattern);
  }
}

}  // namespace
