// The communication monitor against the simulator: the meter's traffic over
// its USB link is recorded, shown and navigated in the window.
#include "ui/monitor/spy_com_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "devices/wait/event_wait.h"
#include "sim_process.h"
#include "ui/monitor/buf_view.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace phonix {
namespace {

class SpyComFormTest : public test::TWindowTest {
 protected:
  void SetUp() override {
    qputenv("PHONIX_SYSFS_ROOT", folder.filePath("sys").toUtf8());
    test::TWindowTest::SetUp();
  }
  void TearDown() override {
    test::TWindowTest::TearDown();
    sim.reset();
    qunsetenv("PHONIX_SYSFS_ROOT");
  }
  ui::TFormSpyCOM* Monitor() const { return window->findChild<ui::TFormSpyCOM*>("TFormSpyCOM"); }

  std::unique_ptr<test::TSimProcess> sim;
};

TEST_F(SpyComFormTest, RecordsTheMetersTrafficAndShowsItsFrames) {
  window->SetServiceMode();
  QAction* button = window->Action("BtnSpyCOMMeter");
  ASSERT_TRUE(button->isVisible());
  button->trigger();
  ui::TFormSpyCOM* monitor = Monitor();
  ASSERT_NE(monitor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor));

  sim = std::make_unique<test::TSimProcess>(
      QStringList{"--meter", "qlm5", "--usb-sysfs", folder.filePath("sys"), "--time-scale", "4"});
  ASSERT_TRUE(sim->Ready());
  window->Station().panel.SelectMeterType(mtQlm5Usb);
  EXPECT_EQ(monitor->windowTitle(), "QLM-5 .USB - Bufor portu komunikacji");
  EXPECT_EQ(monitor->Spy().LinkIcon(), 1);
  EXPECT_EQ(FrameFormatOf(monitor->Spy().ViewWord(), bkSend), ffVelBus1);
  const TSpyCom& spy = monitor->Spy();
  ASSERT_TRUE(EventWait(
      60000, [&] { return spy.Buffer(bkFrames).Count() >= 3 && spy.Buffer(bkSend).Count() >= 3; }));

  // Every frame shown is a whole bus frame of the QLM-5, hex and characters side by side.
  ui::TBufView* frames = monitor->View(bkFrames);
  const QStringList rows = frames->RowTexts();
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_TRUE(rows.front().startsWith("68 ")) << rows.front().toStdString();
  EXPECT_EQ(spy.Buffer(bkFrames).Block(0).at(4), 2);
  EXPECT_TRUE(monitor->StatusText().contains(" B  |")) << monitor->StatusText().toStdString();

  // Ctrl+Up selects the first block of all; the values and the copy follow it.
  frames->setFocus();
  QTest::keyClick(monitor, Qt::Key_Up, Qt::ControlModifier);
  const std::optional<TBlockRef> first = spy.First();
  ASSERT_TRUE(first);
  const ui::TBufView* view = monitor->View(first->buffer);
  EXPECT_EQ(view->SelectionLength(), spy.Buffer(first->buffer).Entry(first->block).size);
  EXPECT_TRUE(monitor->ValueText().startsWith(" 104 | 104 |"))
      << monitor->ValueText().toStdString();
  monitor->CopySelection();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("68 "))
      << QApplication::clipboard()->text().toStdString();

  // Insert switches the byte order; Enter stops the live view; Delete clears all.
  QTest::keyClick(monitor, Qt::Key_Insert);
  EXPECT_TRUE(spy.BigEndian());
  QTest::keyClick(monitor, Qt::Key_Return);
  EXPECT_FALSE(spy.LiveView());
  QTest::keyClick(monitor, Qt::Key_Delete);
  EXPECT_EQ(spy.Sequence(), 0u);
  EXPECT_TRUE(frames->RowTexts().isEmpty());

  // Closing the window releases its button and the panel forgets it.
  monitor->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Monitor(), nullptr);
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(window->Station().panel.MeterMonitor(), nullptr);
}

// F1, F2 and F3 belong to the monitor while it has the focus, although the
// main window's help takes F1 everywhere else; Shift gives every visible
// buffer the new state.
TEST_F(SpyComFormTest, F1ToF3ToggleRecordingInTheMonitor) {
  window->SetServiceMode();
  window->Action("BtnSpyCOMMplx")->trigger();
  ui::TFormSpyCOM* monitor = Monitor();
  ASSERT_NE(monitor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(monitor));
  monitor->View(bkFrames)->setFocus();
  QSignalSpy help(window->Action("BtnHelp"), &QAction::triggered);
  const TSpyCom& spy = monitor->Spy();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::array<bool, kBufferCount> recording;
  };
  const Case cases[] = {{Qt::Key_F1, {}, {false, true, true}},
                        {Qt::Key_F2, {}, {false, false, true}},
                        {Qt::Key_F2, {}, {false, true, true}},
                        {Qt::Key_F3, Qt::ShiftModifier, {false, false, false}},
                        {Qt::Key_F1, Qt::ShiftModifier, {true, true, true}}};
  for (const Case& c : cases) {
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    for (int b = 0; b < kBufferCount; ++b) {
      EXPECT_EQ(spy.Recording(b), c.recording[b]) << c.key - Qt::Key_F1 + 1 << " " << b;
    }
  }
  EXPECT_EQ(help.count(), 0);
}

// The cursor line and the values show the focused buffer's cursor; blocks
// arriving in another buffer, whose view follows its end, leave them alone.
TEST(SpyComStatus, CursorAndValuesFollowTheFocusedBuffer) {
  test::App();
  ui::TFormSpyCOM monitor;
  monitor.show();
  monitor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&monitor));
  TSpyCom& spy = monitor.Spy();
  const QLabel* cursor = monitor.findChild<QLabel*>("LabelCursor");
  ASSERT_NE(cursor, nullptr);
  spy.AddReceived(QByteArray::fromHex("6800"));
  QCoreApplication::processEvents();
  QTest::keyClick(monitor.View(bkReceive), Qt::Key_Up, Qt::ControlModifier);  // the first block
  ASSERT_TRUE(monitor.View(bkReceive)->hasFocus());
  const QString shownCursor = cursor->text();
  EXPECT_TRUE(monitor.ValueText().startsWith(" 104 | 104 | 104 |"))
      << monitor.ValueText().toStdString();
  const QString shownValues = monitor.ValueText();

  spy.AddSent(QByteArray::fromHex("0102"));
  spy.AddFrame(QByteArray::fromHex("0304"));
  QCoreApplication::processEvents();
  EXPECT_EQ(cursor->text(), shownCursor);
  EXPECT_EQ(monitor.ValueText(), shownValues);

  // The keyboard moves the focused cursor; a click moves the focus and the values with it.
  QTest::keyClick(monitor.View(bkReceive), Qt::Key_Right);
  EXPECT_TRUE(monitor.ValueText().startsWith(" 0 | 0 | |")) << monitor.ValueText().toStdString();
  QTest::mouseClick(monitor.View(bkSend)->viewport(), Qt::LeftButton, {}, QPoint(6, 4));
  EXPECT_TRUE(monitor.View(bkSend)->hasFocus());
  EXPECT_TRUE(monitor.ValueText().startsWith(" 1 | 1 | 513 |"))
      << monitor.ValueText().toStdString();
}

// At the width the window opens with, every value and its name can be read:
// no line of the status area runs past its label or the label past the window.
TEST(SpyComStatus, ValueRowIsWholeAtTheDefaultWidth) {
  test::App();
  ui::TFormSpyCOM monitor;
  monitor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  TSpyCom& spy = monitor.Spy();
  spy.AddReceived(QByteArray::fromHex("81828384858687888990"));
  QCoreApplication::processEvents();
  for (int floatSize : {4, 6, 8, 10}) {
    spy.SetFloatSize(floatSize);
    monitor.GoFirst();
    QTest::qWait(50);
    const TValueRow row = spy.CursorValueRow(bkReceive, 0);
    QString shown;
    for (const QLabel* label : monitor.statusBar()->findChildren<QLabel*>()) {
      const QRect inWindow(label->mapTo(&monitor, QPoint(0, 0)), label->size());
      EXPECT_LE(inWindow.right(), monitor.width()) << label->text().toStdString();
      const QStringList lines = label->text().split(QLatin1Char('\n'));
      EXPECT_LE(lines.size() * label->fontMetrics().lineSpacing(), label->contentsRect().height())
          << floatSize << ": " << label->text().toStdString();
      for (const QString& line : lines) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
            << floatSize << ": " << line.toStdString();
      }
      shown += label->text() + QLatin1Char('\n');
    }
    for (const TValueField& f : row.fields) {
      ASSERT_FALSE(f.text.isEmpty()) << f.name.toStdString();
      EXPECT_TRUE(shown.contains(f.name)) << f.name.toStdString();
      EXPECT_TRUE(shown.contains(f.text)) << f.text.toStdString();
    }
  }
}

// The test block buttons "O", "R", "N" of a monitor, those that exist.
QList<QToolButton*> TestButtons(const ui::TFormSpyCOM& monitor) {
  QList<QToolButton*> found;
  for (const char* letter : {"O", "R", "N"}) {
    for (QToolButton* b : monitor.findChildren<QToolButton*>()) {
      if (b->text() == letter) found.append(b);
    }
  }
  return found;
}

TEST(SpyComTestBlocks, ButtonsOnlyWhenCtrlWasHeldAndAClickShowsItsBlock) {
  test::App();
  ui::TFormSpyCOM plain;
  EXPECT_TRUE(TestButtons(plain).isEmpty());

  ui::TFormSpyCOM monitor(nullptr, true);
  monitor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  const QList<QToolButton*> buttons = TestButtons(monitor);
  ASSERT_EQ(buttons.size(), 3);
  for (QToolButton* b : buttons) EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
  const TSpyCom& spy = monitor.Spy();

  QTest::mouseClick(buttons[bkFrames], Qt::LeftButton);
  EXPECT_EQ(spy.Buffer(bkReceive).Count(), 0);
  ASSERT_EQ(spy.Buffer(bkFrames).Count(), 1);
  const QStringList rows = monitor.View(bkFrames)->RowTexts();
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_TRUE(rows.front().startsWith("00 01 02 03 04")) << rows.front().toStdString();
  EXPECT_TRUE(monitor.StatusText().startsWith("  (0)  0 B  |  (1)  "))
      << monitor.StatusText().toStdString();

  // With Ctrl one more block goes to each buffer, the counter running on.
  const int sent = spy.Buffer(bkFrames).Entry(0).size;
  QTest::mouseClick(buttons[bkSend], Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(spy.Buffer(bkReceive).Count(), 1);
  EXPECT_EQ(spy.Buffer(bkFrames).Count(), 2);
  EXPECT_EQ(spy.Buffer(bkSend).Count(), 1);
  EXPECT_EQ(static_cast<quint8>(spy.Buffer(bkReceive).Block(0).front()), sent % 256);
}

}  // namespace
}  // namespace phonix
