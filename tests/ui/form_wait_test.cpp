/*
 * Checks the wait window's text, cursor, mouse grab and shortest showing time without any real
 * waiting. The window takes its time from a fake clock that the tests move forward, and HideWait
 * keeps it up through Pause until 250 ms have passed. Each pause adds its step to that clock, so a
 * test can count the pauses and read the exact end time.
 */
#include "ui/dialogs/form_wait.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "ui_app.h"

namespace phonix::ui {
namespace {

using namespace std::chrono_literals;

// Time moves only when the test or a pause moves it; each pause records
// whether the window was still on screen.
class FakeClock : public TWaitClock {
 public:
  std::chrono::milliseconds now{1000};
  std::vector<bool> visibleDuringPauses;
  const QWidget* watched = nullptr;

  std::chrono::milliseconds Now() override { return now; }
  // Visibility is sampled before the time moves, and a null watched counts as not visible.
  void Pause(std::chrono::milliseconds step) override {
    visibleDuringPauses.push_back(watched && watched->isVisible());
    now += step;
  }
};

struct WaitFixture : ::testing::Test {
  WaitFixture() {
    owner.setGeometry(60, 50, 400, 300);
    owner.show();
    clock.watched = &wait;
  }
  QApplication& app = test::App();
  QWidget owner;
  FakeClock clock;
  // Declared after owner and clock, which it is given, so both are built before it and destroyed
  // after it.
  TFormWait wait{&owner, clock};
};

TEST_F(WaitFixture, ShowsTheTextWithUnbreakableBlanksAndTheHourglass) {
  wait.ShowWait(kRecalcWaitText);
  EXPECT_TRUE(wait.isVisible());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  const QString nbsp(QChar(0xA0));
  const QString expected = QString::fromUtf8("Proszę") + nbsp + QString::fromUtf8("czekać,\ntrwa") +
                           nbsp + "przeliczanie" + nbsp + "danych...";
  EXPECT_NE(test::FindByName<QLabel>(&wait, expected), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), &wait);
  EXPECT_LE((wait.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
  clock.now += 300ms;
  wait.HideWait();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(WaitFixture, HiddenEarlyStaysUntil250msHavePassed) {
  wait.ShowWait(kRecalcWaitText);
  clock.now += 100ms;
  wait.HideWait();
  // Shown at 1000 and hidden at 1100, the window lacks 150 ms: three pauses, all with it still on
  // screen, end at 1250.
  EXPECT_EQ(clock.visibleDuringPauses, std::vector<bool>({true, true, true}));
  EXPECT_EQ(clock.now, 1000ms + 250ms);
  EXPECT_FALSE(wait.isVisible());
}

TEST_F(WaitFixture, HiddenLateGoesAtOnce) {
  wait.ShowWait(kRecalcWaitText);
  clock.now += 250ms;
  wait.HideWait();
  EXPECT_TRUE(clock.visibleDuringPauses.empty());
  EXPECT_FALSE(wait.isVisible());
}

TEST_F(WaitFixture, TheTimeCountsFromEachShowing) {
  wait.ShowWait(kRecalcWaitText);
  clock.now += 400ms;
  wait.HideWait();
  clock.now += 1000ms;
  wait.ShowWait(kRecalcWaitText);
  clock.now += 200ms;
  wait.HideWait();
  // The second showing runs from 2400 to 2600, so one pause is left; counted from the first
  // showing there would be none.
  EXPECT_EQ(clock.visibleDuringPauses.size(), 1u);
}

TEST_F(WaitFixture, NestedScopesShareOneShowing) {
  {
    TWaitScope outer(&wait, kRecalcWaitText);
    {
      TWaitScope inner(&wait, kRecalcWaitText);
      clock.now += 300ms;
    }
    EXPECT_TRUE(wait.isVisible());
  }
  EXPECT_FALSE(wait.isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace phonix::ui
