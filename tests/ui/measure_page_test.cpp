// The measurement page in the window: the table and chart of the selected
// element, including and typing readings from the table, the exports, and a
// whole run against the simulator whose readings arrive in the table.
#include "ui/pages/measure_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "app/window/category_tree.h"
#include "core/number_format.h"
#include "core/workspace.h"
#include "devices/wait/event_wait.h"
#include "sim_process.h"
#include "ui/pages/measure_chart.h"
#include "ui/pages/measure_table.h"
#include "ui/window/object_tree.h"
#include "window_fixture.h"

namespace phonix::ui {
namespace {

using test::FindByName;
constexpr int kPatienceMs = 20000;  // generous: CI runs on two loaded cores

class MeasurePage : public test::TWindowTest {
 protected:
  // A new A-only object of `positions` positions and `seconds` seconds; its
  // series `series` (0 "tło", 1 "obiekt+tło") is selected on the page.
  TData* NewObject(int positions, int seconds, int series = 1) {
    TWorkspace& w = window->Workspace();
    TDefault defaults = w.Defaults();
    defaults.ChannelCount = positions;
    defaults.NeedMeasureTime = seconds;
    defaults.SphereRadius = 2;
    defaults.BandType = btLevelA;
    defaults.BandCount = 0;
    w.SetDefaults(defaults);
    TData* object = w.NewObject();
    return Select(w.SeriesOf(object)[series]);
  }
  TData* Select(TData* element) {
    window->ObjectTree()->Select(element);
    window->ShowCategory(catMeasure);
    return element;
  }
  TFrMeasure* Page() const { return window->findChild<TFrMeasure*>(); }
  QString CellText(int row, int col) const {
    const QAbstractItemModel* model = Page()->Table()->model();
    return model->data(model->index(row, col)).toString();
  }
  // Types a reading into a cell through the table's editor.
  void Type(int row, int col, const QString& text) {
    TMeasureTableView* table = Page()->Table();
    table->setCurrentIndex(table->model()->index(row, col));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* edit = nullptr;
    for (auto* open : table->findChildren<QLineEdit*>("EditCell"))
      if (open->isVisible()) edit = open;
    ASSERT_NE(edit, nullptr) << row << "," << col;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter commits and closes the editor through the event queue.
    QCoreApplication::processEvents();
  }
};

TEST_F(MeasurePage, TypedReadingsIncludingAndExports) {
  TData* series = NewObject(3, 2);
  ASSERT_NE(Page(), nullptr);
  ASSERT_EQ(Page()->Grid().Element(), series);
  Type(0, 0, "71.5");
  Type(0, 1, "72,5");
  EXPECT_EQ(CellText(0, 0), "71,5");
  EXPECT_EQ(CellText(0, 1), "72,5");
  EXPECT_DOUBLE_EQ(series->GetLevel(0, -1, 0), 71.5);
  EXPECT_EQ(CellText(0, 2), QString::fromStdString(FormatFixed(series->GetLevel(0, -1, -1), 1)));
  EXPECT_FALSE(CellText(0, 3).isEmpty());  // sigma of two readings

  // A click on the check picture excludes the reading: the mean follows.
  TMeasureTableView* table = Page()->Table();
  const QRect cell = table->visualRect(table->model()->index(0, 1));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    TMeasureCellDelegate::CheckRect(cell).center());
  EXPECT_FALSE(series->IsIncluded(0, -1, 1));
  EXPECT_EQ(CellText(0, 2), "71,5");
  EXPECT_EQ(CellText(0, 3), "");

  // Erased by typing 0: the reading is no longer measured.
  Type(0, 1, "0");
  EXPECT_FALSE(series->IsMeasured(0, -1, 1));
  EXPECT_EQ(CellText(0, 1), "");

  // The menu's table copy, and swapping in step with BtnCoord.
  window->Action("ActTableCopy")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Page()->Grid().TableText(false));
  QAction* swap = window->Action("ActSwapCoordinates");
  swap->setChecked(true);
  auto* coord = Page()->findChild<QToolButton*>("BtnCoord");
  ASSERT_NE(coord, nullptr);
  EXPECT_TRUE(coord->isChecked());
  window->Action("ActTableCopy")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Page()->Grid().TableText(true));
  coord->setChecked(false);
  EXPECT_FALSE(swap->isChecked());

  window->Action("ActChartCopy")->trigger();
  const QImage picture = QGuiApplication::clipboard()->image();
  EXPECT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixelColor(picture.width() - 2, picture.height() - 2), kChartBackground);
}

TEST_F(MeasurePage, ForgetsTheElementOfAClosedFile) {
  TData* series = NewObject(2, 2);
  series->PutLevel(0, -1, 70, 0);
  window->ShowCategory(catDevice);
  window->Workspace().RemoveFile(series);
  Page()->ShowRunning(false);
  EXPECT_EQ(Page()->Grid().Element(), nullptr);
  EXPECT_FALSE(Page()->Exportable(false));
}

TEST_F(MeasurePage, ShowTypesOfBandData) {
  TWorkspace& w = window->Workspace();
  TDefault defaults = w.Defaults();
  defaults.BandType = btOctave;
  defaults.BandMin = -9;
  defaults.BandCount = 4;
  w.SetDefaults(defaults);
  TData* series = Select(w.SeriesOf(w.NewObject())[1]);
  for (int b = 0; b < 4; ++b) series->PutLevel(0, b, 60 + b, 0);
  auto* types = Page()->findChild<QComboBox*>("CBShowType");
  ASSERT_EQ(types->count(), 5);
  types->setCurrentIndex(stBands);
  emit types->activated(stBands);
  EXPECT_EQ(Page()->Table()->model()->columnCount(), 5);
  EXPECT_EQ(CellText(0, 3), "63,0");
  EXPECT_FALSE(FindByName(Page(), "Pasmo:"));
  types->setCurrentIndex(stBandTime);
  emit types->activated(stBandTime);
  EXPECT_NE(Page()->findChild<QWidget*>("Band"), nullptr);
  EXPECT_TRUE(Page()->findChild<QWidget*>("Band")->isVisibleTo(Page()));

  // An A-only element falls back to the first show type.
  NewObject(2, 2);
  EXPECT_EQ(types->count(), 2);
  EXPECT_EQ(types->currentIndex(), stTime);
}

// A whole run from the window against the simulator: the background typed in
// by hand, the object series measured; every reading lands in its cell and
// the sound power is that of the simulated source.
class MeasureRun : public MeasurePage {
 protected:
  // The simulator's terminals are listed before the window lists its ports.
  void SetUp() override {
    test::App();
    ASSERT_TRUE(sim.Ready());
    qputenv("PHONIX_SERIAL_PORTS", sim.Ports().toLocal8Bit());
    MeasurePage::SetUp();
    window->Station().sequencer.SetTimeScale(20);
  }
  void TearDown() override {
    MeasurePage::TearDown();
    qunsetenv("PHONIX_SERIAL_PORTS");
  }

  test::TSimProcess sim{{"--meter", "qlm9", "--channels", "4", "--positions", "4", "--lwa", "92",
                         "--radius", "2", "--fluctuation", "0.5", "--time-scale", "20", "--seed",
                         "3"}};
};

TEST_F(MeasureRun, AgainstTheSimulator) {
  TData* background = NewObject(4, 3, 0);
  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 3; ++s) Type(p, s, "30");
  }
  ASSERT_TRUE(background->Complete());

  // The instruments as the device page chooses them, once the window has
  // applied its stored choices.
  QCoreApplication::processEvents();
  TMeasureStation& station = window->Station();
  station.panel.SelectMplxPort(sim.mplx);
  station.panel.SelectMeterType(mtQlm9);
  station.panel.SelectMeterPort(sim.meter);
  station.strip.SetUsedMask(0xF);  // the channels switched on in the strip
  ASSERT_TRUE(EventWait(kPatienceMs,
                        [&] {
                          return station.panel.Meter().State().identified &&
                                 station.panel.Mplx().State().infoReceived;
                        }))
      << station.panel.Display().mplxStatus.toStdString() << " / "
      << station.panel.Display().meterStatus.toStdString();

  TData* series = Select(window->Workspace().SeriesOf(window->Workspace().RootOf(background))[1]);
  auto* start = FindByName<QPushButton>(Page(), "START");
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(EventWait(kPatienceMs, [&] { return start->isEnabled(); }))
      << station.sequencer.RefusalText();
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(station.sequencer.MeasurementRunning());
  EXPECT_TRUE(FindByName<QPushButton>(Page(), "STOP")->isEnabled());

  // Readings arrive in their cells while the run goes on, the cursor with them.
  ASSERT_TRUE(EventWait(kPatienceMs, [&] { return series->MeasuredCount() >= 5; }));
  if (station.sequencer.MeasurementRunning()) {
    EXPECT_FALSE(CellText(0, 0).isEmpty());
    EXPECT_FALSE(CellText(1, 0).isEmpty());
    EXPECT_TRUE(Page()->Grid().Row() >= 1);
  }
  ASSERT_TRUE(EventWait(kPatienceMs, [&] { return !station.sequencer.MeasurementRunning(); }));
  EXPECT_TRUE(station.sequencer.RunCompleted());
  EXPECT_TRUE(start->isEnabled());
  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 3; ++s) {
      ASSERT_TRUE(series->IsMeasured(p, -1, s)) << p << "," << s;
      EXPECT_EQ(CellText(p, s).toStdString(), FormatFixed(series->GetLevel(p, -1, s), 1));
    }
  }
  const TData* root = window->Workspace().RootOf(series);
  ASSERT_TRUE(root->HasLwA());
  EXPECT_NEAR(root->GetLwA(), 92, 0.5);

  // A loud reading typed in raises the position mean and the sound power;
  // excluded, it leaves them as the other readings give them.
  const double lwa = root->GetLwA();
  const double mean = series->GetLevel(0, -1, -1);
  Type(0, 0, "99");
  EXPECT_GT(series->GetLevel(0, -1, -1), mean + 5);
  ASSERT_TRUE(root->HasLwA());
  EXPECT_GT(root->GetLwA(), lwa + 1);
  ASSERT_TRUE(Page()->Grid().Toggle(0, 0));
  EXPECT_NEAR(series->GetLevel(0, -1, -1), mean, 0.3);
  ASSERT_TRUE(root->HasLwA());
  EXPECT_NEAR(root->GetLwA(), lwa, 0.3);
}

}  // namespace
}  // namespace phonix::ui
