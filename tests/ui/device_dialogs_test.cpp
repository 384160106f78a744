// The small windows of the device page: the port search, the device wait,
// the serial parameters dialog and the multiplexer calibration, the last
// run through its dialogs against the simulator.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "devices/links/link_status.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/event_wait.h"
#include "instrument_fakes.h"
#include "measure/mplx.h"
#include "measure/mplx_channel_strip.h"
#include "scripted_confirmation.h"
#include "sim_process.h"
#include "ui/dialogs/auto_com.h"
#include "ui/dialogs/com_param.h"
#include "ui/dialogs/mode_cal.h"
#include "ui/dialogs/ready_to_cal.h"
#include "ui/dialogs/wait_device.h"
#include "ui/pages/device_page.h"
#include "ui_app.h"

namespace phonix::ui {
namespace {

// Most of these tests deal with windows that block: the call or click that opens one returns only
// after the window has closed. A timer-driven step therefore acts on the window from inside its
// own event loop, and leaves what it saw in locals that the test checks afterwards. TModalDriver
// runs that step and Modal finds the window on top. The serial parameters dialog is also tested
// alone, shown without blocking. The simulator tests put the simulator's ports into
// PHONIX_SERIAL_PORTS before they build the panel and the page, and clear the variable at the end.
constexpr int kPatienceMs = 180000;  // generous: CI runs on two loaded cores

// Runs `step` on every event loop turn of the modal windows that follow,
// until it returns true.
class TModalDriver {
 public:
  // The timer starts here but can fire only once an event loop runs, so a driver is made just
  // before the blocking call. The step keeps being called until it returns true, so it must return
  // false while its window is not up yet.
  explicit TModalDriver(std::function<bool()> step) : step_(std::move(step)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!pending_ && step_()) timer_.stop();
    });
    timer_.start();
  }
  // Still false after the blocking call means that the window closed, or never opened, before the
  // step had finished its work.
  bool Done() const { return !timer_.isActive(); }
  // A click that opens a modal window runs its own event loop: it is made
  // after the step has returned, so the timer goes on driving that window.
  void Click(QAbstractButton* button) {
    // Holds the step back until the posted click is made; otherwise the next timer tick could see
    // the same window and queue a second click. It is cleared before click(), not after, because
    // click() may not return until the opened window closes, and the step has to run meanwhile.
    pending_ = true;
    // The button is the context object: if it is destroyed first, the click is dropped instead of
    // reaching a dead widget. The lambda also uses the driver, which must outlive the click.
    QTimer::singleShot(0, button, [this, button] {
      pending_ = false;
      button->click();
    });
  }

 private:
  std::function<bool()> step_;
  QTimer timer_;
  bool pending_ = false;
};

template <typename T>
T* Modal() {
  // Null both when no modal window is up and when the one on top is of another type, so a step can
  // use it to ask whether its window has come.
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

// With k = tick - 2, the dot without the multiplexer stands at x = 17 + 12k on the way out: tick 3
// gives k = 1 and x = 29, tick 8 gives k = 6 and x = 89. On the way back it mirrors those places
// at 2n - k: with n = 7, tick 10 has k = 8 and stands where k = 6 did. With the multiplexer n is
// 8, and the last two steps leave the row and climb at x = 83.
TEST(PingDot, RunsOutBlueAndBackRedAfterTwoIdleTicks) {
  struct Case {
    int tick;
    bool mplx;
    bool visible, blue;
    QPoint at;
  };
  const Case cases[] = {
      {0, false, false, false, {}},       {1, false, false, false, {}},
      {2, false, true, true, {17, 71}},   {3, false, true, true, {29, 71}},
      {8, false, true, true, {89, 71}},   {9, false, false, false, {}},  // k = n
      {10, false, true, false, {89, 71}}, {16, false, true, false, {17, 71}},
      {17, false, false, false, {}},      // k = 2n + 1
      {18, false, true, true, {17, 71}},  // again from k = 0
      {2, true, true, true, {17, 52}},    {7, true, true, true, {77, 52}},
      {8, true, true, true, {83, 46}},    {9, true, true, true, {83, 34}},
      {10, true, false, false, {}},       {11, true, true, false, {83, 34}},
      {12, true, true, false, {83, 46}},  {18, true, true, false, {17, 52}},
      {19, true, false, false, {}},       {20, true, true, true, {17, 52}},
  };
  for (const Case& c : cases) {
    const TPingDot dot = PingDot(c.tick, c.mplx);
    EXPECT_EQ(dot.visible, c.visible) << c.tick << " " << c.mplx;
    // A hidden dot has no meaningful colour or place, so only its visibility is compared.
    if (!c.visible) continue;
    EXPECT_EQ(dot.blue, c.blue) << c.tick << " " << c.mplx;
    EXPECT_EQ(dot.at, c.at) << c.tick << " " << c.mplx;
  }
}

// The window is worked while Exec blocks: an answer from the multiplexer must change its own row
// only, and the stop button must end the wait with false.
TEST(FormWaitDevice, ShowsTheRowsAndStopsTheWait) {
  test::App();
  TDevicePanel panel;
  TFormWaitDevice form(nullptr);
  TDeviceWait wait(panel, &form);
  auto* mplx = form.findChild<QLabel*>("LabelMplxStatus");
  auto* meter = form.findChild<QLabel*>("LabelMeterStatus");
  bool shown = false;
  TModalDriver driver([&] {
    // Nothing is read or pressed before the form shows; the driver calls again on its next tick.
    if (!form.isVisible()) return false;
    shown = Modal<TFormWaitDevice>() == &form;
    EXPECT_EQ(mplx->text(), "?");
    EXPECT_EQ(meter->text(), "?");
    wait.MplxReady(true);
    EXPECT_EQ(mplx->text(), "OK");
    EXPECT_EQ(meter->text(), "?");
    auto* stop = form.findChild<QPushButton*>("BtnStop");
    EXPECT_EQ(stop->text(), "Zatrzymaj\nPOMIAR");
    // Pressed straight from the step, without Click: this button closes the window rather than
    // opening another one.
    QTest::mouseClick(stop, Qt::LeftButton);
    return true;
  });
  EXPECT_FALSE(wait.Exec());
  EXPECT_TRUE(shown);
  EXPECT_FALSE(form.isVisible());
}

TEST(FormAutoCOM, NoPortsToTryGivesTheMessageAndGoes) {
  test::App();
  test::TScriptedConfirmation script;
  // The answer is queued beforehand, because the message is asked inside Exec, where the test has
  // no turn to give one.
  script.Then(0);
  TDevicePanel panel;
  TFormAutoCOM form(nullptr, skMplx);
  // The list holds just the name that stands for no port, so nothing is left to try: the search
  // must fail with one message and leave no form behind.
  TPortSearch search(skMplx, {NoPortName(0)}, panel.Mplx().Link(), &form);
  EXPECT_FALSE(search.Exec());
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().text, "Brak portów szeregowych do sprawdzenia.");
  EXPECT_FALSE(form.isVisible());
}

class ComParamDialog : public ::testing::Test {
 protected:
  void SetUp() override { test::App(); }
  // Returns the text of the group's checked choice, or an empty string when none is checked, which
  // then fails the comparison with the expected text.
  static QString Checked(QWidget* dialog, const char* group) {
    for (auto* radio : dialog->findChild<QGroupBox*>(group)->findChildren<QRadioButton*>())
      if (radio->isChecked()) return radio->text();
    return {};
  }
  static QString Speed(QWidget* dialog) {
    return dialog->findChild<QComboBox*>("CBBaudRate")->currentText();
  }
};

TEST_F(ComParamDialog, ShowsTheRecordAndDefaultKeepsItOpen) {
  struct Case {
    TPortRecord record;
    const char* speed;
    const char* parity;
    const char* dataBits;
    const char* stopBits;
    TPortRecord returned;
  };
  // The first record comes back unchanged. In the second the speed code 0x0D is shown as 9600bps
  // and returned as 0x05, so GetParams can differ from the record passed in; the other three
  // fields are kept.
  for (const Case& c : {Case{{0x0A, 2, 4, 2}, "115200bps", "parzyste", "8", "2", {0x0A, 2, 4, 2}},
                        Case{{0x0D, 0, 4, 0}, "9600bps", "brak", "8", "1", {0x05, 0, 4, 0}}}) {
    TFormCOMParam dialog(nullptr, TComParamModel::kQlm9Speeds, TComParamModel::kQlm9Default,
                         c.record);
    EXPECT_EQ(Speed(&dialog), c.speed);
    EXPECT_EQ(Checked(&dialog, "RGParity"), c.parity);
    EXPECT_EQ(Checked(&dialog, "RGDataBits"), c.dataBits);
    EXPECT_EQ(Checked(&dialog, "RGStopBits"), c.stopBits);
    EXPECT_EQ(dialog.GetParams(), c.returned);
  }
  // A fresh dialog starts from a record that differs from the default in speed, parity and stop
  // bits, so each of them has to move when the button is pressed. The data bits are 4 before and
  // after.
  TFormCOMParam dialog(nullptr, TComParamModel::kQlm9Speeds, TComParamModel::kQlm9Default,
                       {0x0A, 2, 4, 2});
  dialog.show();
  QTest::mouseClick(dialog.findChild<QPushButton*>("BtnSetDefault"), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Speed(&dialog), "38400bps");
  EXPECT_EQ(Checked(&dialog, "RGParity"), "brak");
  EXPECT_EQ(Checked(&dialog, "RGStopBits"), "1");
  EXPECT_EQ(dialog.GetParams(), (TPortRecord{0x08, 0, 4, 0}));
}

// Tab and Shift+Tab enter a group of choices at its checked item, also after
// the arrows or "Domyślne" moved it.
TEST_F(ComParamDialog, TabEntersEachGroupAtItsCheckedItem) {
  TFormCOMParam dialog(nullptr, TComParamModel::kQlm9Speeds, TComParamModel::kQlm9Default,
                       {0x0A, 2, 4, 2});
  dialog.show();
  dialog.activateWindow();
  // Keyboard focus moves only in an active window, so the key presses below would prove nothing
  // before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.findChild<QComboBox*>("CBBaudRate")->setFocus();
  // Sends the key to whatever has the focus now and returns what has it afterwards, so each call
  // goes on from where the last one ended.
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    return QApplication::focusWidget();
  };
  const auto radio = [&dialog](const char* name) { return dialog.findChild<QRadioButton*>(name); };
  // The radio buttons' names end in the value from the record: parity 2 is RGParity2, data bits 4
  // RGDataBits4, stop bits 2 RGStopBits2. One Tab crosses a whole group.
  EXPECT_EQ(press(Qt::Key_Tab), radio("RGParity2"));  // "parzyste"
  EXPECT_EQ(press(Qt::Key_Tab), radio("RGDataBits4"));
  EXPECT_EQ(press(Qt::Key_Tab), radio("RGStopBits2"));
  EXPECT_EQ(press(Qt::Key_Tab), dialog.findChild<QPushButton*>("BtnSetDefault"));
  EXPECT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), radio("RGStopBits2"));
  // An arrow stays inside the group and checks the item it reaches. Leaving with Shift+Tab and
  // coming back with Tab must then land on RGStopBits1, not on the RGStopBits2 of the original
  // record.
  EXPECT_EQ(press(Qt::Key_Up), radio("RGStopBits1"));
  EXPECT_TRUE(radio("RGStopBits1")->isChecked());
  EXPECT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), radio("RGDataBits4"));
  EXPECT_EQ(press(Qt::Key_Tab), radio("RGStopBits1"));

  // "Domyślne" by the keyboard: "brak" and "1" are where Tab now enters.
  press(Qt::Key_Tab);
  // The Tab before it has moved the focus to the default button, so Space presses that one. The
  // focus stays there, and Shift+Tab then walks the groups backwards through their new checked
  // items.
  press(Qt::Key_Space);
  EXPECT_EQ(Checked(&dialog, "RGParity"), "brak");
  EXPECT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), radio("RGStopBits0"));
  EXPECT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), radio("RGDataBits4"));
  EXPECT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), radio("RGParity0"));
}

// From the device page: "Ustaw" applies the choice to the QLM-9 link and
// the button, "Anuluj" and Escape change nothing.
TEST_F(ComParamDialog, PageAppliesOnlyWhatIsSet) {
  TMplx strip;
  strip.SetCount(TDevicePanel::kStripChannels);
  TDevicePanel panel;
  TFrDevice page(panel, strip);
  page.show();
  // Chosen after the page is up, so the button's text below also shows that the page follows the
  // panel.
  panel.SelectMeterType(mtQlm9);
  auto* button =
      test::FindByName<QPushButton>(&page, QString::fromUtf8("Parametry portu szeregowego"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "38400 N 8 1");

  struct Case {
    const char* how;  // how the dialog closes
    const char* shown;
  };
  // The two ways of giving up come first and both expect the original text. "Ustaw" is last, as it
  // changes the settings that the other two compare with.
  for (const Case& c : {Case{"Anuluj", "38400 N 8 1"}, Case{"Escape", "38400 N 8 1"},
                        Case{"Ustaw", "19200 E 7 2"}}) {
    TModalDriver driver([&] {
      auto* dialog = Modal<TFormCOMParam>();
      if (dialog == nullptr) return false;
      // Every case makes the same new choice, 19200 E 7 2, so only the way of closing decides
      // whether the page takes it.
      dialog->findChild<QComboBox*>("CBBaudRate")->setCurrentIndex(1);
      for (const char* radio : {"RGParity2", "RGDataBits3", "RGStopBits2"}) {
        auto* button = dialog->findChild<QRadioButton*>(radio);
        // A plain click goes to the middle of the widget, which may lie beyond the text, where a
        // radio button does not react. Six pixels from the left edge hits the round mark itself.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        EXPECT_TRUE(button->isChecked()) << radio;
      }
      if (QString(c.how) == "Escape") {
        QTest::keyClick(dialog, Qt::Key_Escape);
      } else {
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QString(c.how) == "Ustaw" ? "BtnOK" : "BtnCancel"),
            Qt::LeftButton);
      }
      return true;
    });
    // Returns only when the dialog has closed, so the driver must be done and the button's text
    // settled on the next lines.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(driver.Done()) << c.how;
    EXPECT_EQ(button->text(), c.shown) << c.how;
  }
  EXPECT_EQ(panel.Meter().Qlm9Link().BaudRate(), br019200);
  EXPECT_EQ(panel.Meter().Qlm9Link().Parity(), pbEven);
}

// The multiplexer is found by its answer, among the simulator's ports.
TEST(DeviceDialogsSim, PortSearchFindsTheMultiplexer) {
  test::App();
  test::TSimProcess sim({"--meter", "qlm9", "--channels", "4", "--seed", "5"});
  ASSERT_TRUE(sim.Ready());
  // Has to come before the panel is made: the port list is read with the first link.
  qputenv("PHONIX_SERIAL_PORTS", sim.Ports().toLocal8Bit());
  TMplx strip;
  strip.SetCount(TDevicePanel::kStripChannels);
  TDevicePanel panel;
  TFrDevice page(panel, strip);
  page.show();
  bool searching = false;
  TModalDriver driver([&] {
    auto* form = Modal<TFormAutoCOM>();
    if (form == nullptr) return false;
    // The step only reads the label and ends; it presses nothing, so the window has to close by
    // itself when the search is over.
    searching = form->findChild<QLabel*>("LabelSearch")->text() ==
                "Trwa wyszukiwanie portu multipleksera...";
    return true;
  });
  QTest::mouseClick(test::FindByName<QPushButton>(
                        &page, QString::fromUtf8("Znajdź automatycznie port multipleksera")),
                    Qt::LeftButton);
  EXPECT_TRUE(searching);
  // The port found must reach both the panel's link and the selector on the page.
  EXPECT_EQ(panel.Mplx().Link().COMPort(), sim.mplx);
  EXPECT_EQ(page.findChild<QComboBox*>("CBComMplx")->currentText(), sim.mplx);
  // The environment belongs to the whole test process; a port left here would be offered to the
  // tests that follow.
  qunsetenv("PHONIX_SERIAL_PORTS");
}

// "Kalibruj wszystkie" through TFormModeCAL and its confirmations, then
// "Sprawdź wszystkie": every channel ends within 0.05 dB of the calibrator.
TEST(DeviceDialogsSim, CalibrationThroughItsDialogs) {
  test::App();
  constexpr int kChannels = 3;
  test::TSimProcess sim({"--meter", "qlm9", "--channels", QString::number(kChannels),
                         "--gain-error", "2", "--calibrator", "all", "--fluctuation", "0",
                         "--time-scale", "10", "--seed", "7"});
  ASSERT_TRUE(sim.Ready());
  qputenv("PHONIX_SERIAL_PORTS", sim.Ports().toLocal8Bit());
  test::TScriptedConfirmation script;  // no message expected
  TMplx strip;
  strip.SetCount(TDevicePanel::kStripChannels);
  TDevicePanel panel;
  TMplxChannelStrip channels(strip);
  channels.OnChannelChosen = [&](int channel) { panel.StripChannelChosen(channel); };
  panel.SetStrip(&channels);
  test::TFakeRun run;
  panel.SetRunControl(&run);
  panel.SetResultSink(&run);
  TFrDevice page(panel, strip);
  TFormWaitDevice waitForm(&page);
  double correction = 0;
  page.UseCalibrationDialog(&waitForm, correction);
  page.show();
  panel.SelectMplxPort(sim.mplx);
  panel.SelectMeterType(mtQlm9);
  panel.SelectMeterPort(sim.meter);
  // Both devices answer in their own time, and the used channels can be set only when the
  // multiplexer has reported which ones it has.
  ASSERT_TRUE(EventWait(kPatienceMs, [&] {
    return panel.Meter().State().identified && panel.Mplx().State().infoReceived;
  }));
  // All 32 bits are asked for, yet only the three channels that the simulator has become used.
  strip.SetUsedMask(0xFFFFFFFF);
  ASSERT_EQ(strip.UsedCount(), kChannels);

  // Starts the dialog's run, confirms every channel and closes the dialog
  // once the run has ended, keeping the table's last rows.
  const auto runDialog = [&](int which) {
    std::vector<int> confirmed;
    std::vector<TCalibrationRow> rows;
    bool started = false;
    // The step needs the driver for Click but is itself an argument of the driver's constructor.
    // The pointer is filled in right after that, before any event loop can run the step.
    TModalDriver* self = nullptr;
    TModalDriver driver([&] {
      // Looked for first, as the confirmation opens on top of the calibration dialog and is then
      // the active modal window.
      if (auto* ready = Modal<TFormReadyToCAL>()) {
        confirmed.push_back(ready->findChild<QLabel*>("LabelChannel")->text().toInt());
        self->Click(ready->findChild<QPushButton*>("BtnOK"));
        return false;
      }
      auto* dialog = Modal<TFormModeCAL>();
      if (dialog == nullptr) return false;
      // The dialog is on top again after every confirmation; the flag keeps the step from pressing
      // the start button a second time.
      if (!started) {
        started = true;
        self->Click(dialog->findChild<QPushButton*>("BtnCAL"));
        return false;
      }
      if (dialog->Calibration().Running()) return false;
      // The rows are copied before the dialog is closed, because the calibration ends with it:
      // panel.Calibration() is null afterwards.
      for (int row = 0; row < dialog->Calibration().Rows(); ++row)
        rows.push_back(dialog->Calibration().Row(row));
      // The click is posted by a timer of its own, so it is still made although returning true
      // stops the driver.
      self->Click(dialog->findChild<QPushButton*>("BtnClose"));
      return true;
    });
    self = &driver;
    panel.CalibrationMenuItem(which);
    EXPECT_TRUE(driver.Done());
    // Each channel is confirmed once and in order, counted from 1 as the label shows it.
    EXPECT_EQ(confirmed, (std::vector<int>{1, 2, 3}));
    return rows;
  };
  // The rows of this run are not looked at; its result is judged by the check run that follows.
  runDialog(kCalibrateAll);
  const std::vector<TCalibrationRow> checked = runDialog(kCheckAll);
  ASSERT_EQ(checked.size(), std::size_t(kChannels));
  for (const TCalibrationRow& row : checked) {
    // A row that was never measured might not be red either, so the value has to be there as well.
    EXPECT_FALSE(row.value.empty());
    EXPECT_FALSE(row.deviationRed) << row.deviation;
  }
  EXPECT_EQ(panel.Calibration(), nullptr);
  EXPECT_FALSE(panel.Running());
  qunsetenv("PHONIX_SERIAL_PORTS");
}

}  // namespace
}  // namespace phonix::ui
