// The object tree's pop-up menu: when it opens, when its start and stop are
// enabled, and a whole start from it through the start dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/window/category_tree.h"
#include "core/tdata.h"
#include "devices/wait/event_wait.h"
#include "scripted_confirmation.h"
#include "sim_process.h"
#include "ui/dialogs/start_meas_form.h"
#include "ui/pages/surface_page.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"
#include "ui/window/object_tree.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace {

using phonix::TData;
using phonix::ui::TFormStartMeas;

class ObjectMenu : public phonix::test::TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    root = window->Workspace().NewObject();
    for (QMenu* m : window->findChildren<QMenu*>())
      if (m->actions().contains(window->Action("PopupStart"))) menu = m;
    ASSERT_TRUE(menu);
  }
  // A right click on the element's node; true when the menu opened.
  bool RightClick(TData* element) {
    phonix::ui::TObjectTree* tree = window->ObjectTree();
    const QRect rect = tree->visualItemRect(tree->ItemOf(element));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, rect.center());
    const bool shown = menu->isVisible();
    menu->hide();
    return shown;
  }
  // A start is possible: the simulated source of the service mode.
  void Startable() {
    // The stored instrument choices are applied first, once the window is up.
    QCoreApplication::processEvents();
    window->SetServiceMode();
    phonix::TDevicePanel& panel = window->Station().panel;
    panel.Mplx().State().linkOK = panel.Meter().State().linkOK = true;
    window->Station().strip.SetUsedMask(0xFFFFFFFF);
    window->Action("BtnRandom")->setChecked(true);
  }
  // Acts on the next start dialog once it shows.
  void AnswerStartDialog(std::function<void(TFormStartMeas*)> act) {
    answer_.disconnect();
    answer_.setInterval(10);
    QObject::connect(&answer_, &QTimer::timeout, [this, act] {
      auto* form = qobject_cast<TFormStartMeas*>(QApplication::activeModalWidget());
      if (!form) return;
      answer_.stop();
      act(form);
    });
    answer_.start();
  }
  bool StartEnabled() const { return window->Action("PopupStart")->isEnabled(); }
  bool StopEnabled() const { return window->Action("PopupStop")->isEnabled(); }

  TData* root = nullptr;
  QMenu* menu = nullptr;
  QTimer answer_;
};

TEST_F(ObjectMenu, StartFollowsTheStartConditionsAndStopTheRun) {
  EXPECT_TRUE(RightClick(root));
  EXPECT_FALSE(StartEnabled());  // no instruments
  EXPECT_FALSE(StopEnabled());
  EXPECT_NE(window->Station().sequencer.RefusalText().find("Multipleksera"), std::string::npos);

  Startable();
  TData* series = window->Workspace().SeriesOf(root)[1];
  EXPECT_TRUE(RightClick(series));
  EXPECT_EQ(window->Workspace().CurrentElement(), series);  // the click selects
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(StopEnabled());

  // A read-only element gets no menu.
  window->Workspace().ToggleReadOnly();
  EXPECT_FALSE(RightClick(series));
}

TEST_F(ObjectMenu, StartAsksTheDialogAndMeasuresTheChosenSeries) {
  Startable();
  const std::vector<TData*> series = window->Workspace().SeriesOf(root);
  // Neither series is obvious for a new object: the dialog offers both.
  QStringList offered;
  AnswerStartDialog([&](TFormStartMeas* form) {
    for (auto* rb : form->findChildren<QRadioButton*>())
      if (rb->isVisible()) offered << rb->text();
    QTest::mouseClick(form->findChild<QRadioButton*>("RB2"), Qt::LeftButton);
    QTest::mouseClick(form->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(RightClick(root));
  window->Action("PopupStart")->trigger();
  EXPECT_EQ(offered, QStringList({QString::fromUtf8("Uruchomić pomiar elementu 'tło'"),
                                  QString::fromUtf8("Uruchomić pomiar elementu 'obiekt+tło'")}));
  EXPECT_FALSE(window->Station().sequencer.MeasurementRunning());
  EXPECT_TRUE(series[1]->Complete());
  EXPECT_FALSE(series[0]->HasData());
  EXPECT_EQ(window->Workspace().CurrentElement(), series[1]);
}

TEST_F(ObjectMenu, StartKeepsUnappliedEditsWhenTheUserSaysNo) {
  Startable();
  window->CategoryTree()->Select(phonix::catSphere);
  auto* page = window->findChild<phonix::ui::TFrSphere*>();
  ASSERT_TRUE(page);
  // The defaults page has a field of the same name.
  auto* list = page->findChild<QLineEdit*>("EDoubleMic");
  ASSERT_TRUE(list);
  list->setText("3");
  emit list->editingFinished();
  ASSERT_TRUE(page->Model().HasPendingEdits());
  ASSERT_TRUE(RightClick(root));
  ASSERT_TRUE(page->Model().HasPendingEdits());
  ASSERT_TRUE(window->ObjectTree()->currentItem());
  ASSERT_EQ(window->CurrentCategory(), phonix::catSphere);
  phonix::test::TScriptedConfirmation script;
  script.Then(phonix::ansNo);
  bool dialogShown = false;
  AnswerStartDialog([&](TFormStartMeas* form) {
    dialogShown = true;
    form->reject();
  });
  window->Action("PopupStart")->trigger();
  EXPECT_EQ(script.Asked().size(), 1u);
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(list->text(), "3");
}

// With the simulator: while a run goes on, only the measured element gets
// the menu, and then with its stop enabled and its start disabled.
TEST_F(ObjectMenu, DuringARunOnlyTheMeasuredElementOffersTheStop) {
  constexpr int kPatienceMs = 120000;  // generous: CI runs on two loaded cores
  const std::string saved = folder.filePath("zapisany.apm").toStdString();
  root->SetDataName(saved);
  ASSERT_TRUE(window->Files().SaveFile(root, false, false));
  phonix::test::TSimProcess sim({"--meter", "qlm9", "--channels", "4", "--time-scale", "10"});
  ASSERT_TRUE(sim.Ready());
  qputenv("PHONIX_SERIAL_PORTS", sim.Ports().toLocal8Bit());
  QCoreApplication::processEvents();
  const auto choose = [&](const char* name, const QString& text) {
    auto* combo = window->findChild<QComboBox*>(name);
    ASSERT_TRUE(combo) << name;
    ASSERT_TRUE(phonix::EventWait(kPatienceMs, [&] { return combo->findText(text) >= 0; }))
        << name << " lacks " << text.toStdString();
    combo->setCurrentIndex(combo->findText(text));
    emit combo->activated(combo->currentIndex());
  };
  choose("CBComMplx", sim.mplx);
  choose("CBProtocolMeter", "QLM-9");
  choose("CBComMeter", sim.meter);
  phonix::TDevicePanel& panel = window->Station().panel;
  ASSERT_TRUE(phonix::EventWait(kPatienceMs, [&] {
    return panel.Meter().State().identified && panel.Mplx().State().infoReceived &&
           panel.Mplx().State().linkOK && panel.Meter().State().linkOK;
  }));
  window->Station().strip.SetUsedMask(0xF);

  phonix::TDefault defaults = window->Workspace().Defaults();
  defaults.ChannelCount = 4;
  defaults.NeedMeasureTime = 60;
  window->Workspace().SetDefaults(defaults);
  TData* measured = window->Workspace().NewObject();
  const std::vector<TData*> series = window->Workspace().SeriesOf(measured);
  ASSERT_TRUE(RightClick(series[0]));
  ASSERT_TRUE(StartEnabled()) << window->Station().sequencer.RefusalText();
  window->Action("PopupStart")->trigger();  // an empty series: no dialog
  ASSERT_TRUE(window->Station().sequencer.MeasurementRunning());

  EXPECT_FALSE(RightClick(root));  // another file: not even selected
  EXPECT_EQ(window->Workspace().CurrentElement(), series[0]);
  EXPECT_FALSE(RightClick(series[1]));  // selected, but not the measured element
  EXPECT_TRUE(RightClick(series[0]));
  EXPECT_FALSE(StartEnabled());
  EXPECT_TRUE(StopEnabled());

  // Files created or opened while the run goes on leave the selection where it is.
  window->Action("BtnNew")->trigger();
  EXPECT_EQ(window->Workspace().CurrentElement(), series[0]);
  {
    phonix::test::TScriptedConfirmation script;
    script.Then(phonix::ansYes);  // open the saved file again, as a new one
    ASSERT_NE(window->Files().OpenFile(saved), nullptr);
  }
  EXPECT_EQ(window->Workspace().CurrentElement(), series[0]);
  EXPECT_EQ(window->ObjectTree()->ElementOf(window->ObjectTree()->currentItem()), series[0]);

  window->Action("PopupStop")->trigger();
  EXPECT_FALSE(window->Station().sequencer.MeasurementRunning());
  EXPECT_TRUE(RightClick(series[0]));
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(StopEnabled());
  qunsetenv("PHONIX_SERIAL_PORTS");
}

}  // namespace
