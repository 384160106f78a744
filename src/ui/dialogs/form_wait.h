#pragma once
// The wait window of long recomputations: never flashes for less than 250 ms.

#include <QFrame>
#include <chrono>

#include "core/wait_indicator.h"

class QLabel;

namespace phonix::ui {

// Time as the wait window sees it; tests step it by hand.
class TWaitClock {
 public:
  virtual ~TWaitClock() = default;
  virtual std::chrono::milliseconds Now() = 0;
  virtual void Pause(std::chrono::milliseconds step) = 0;
};

// The steady clock and a plain sleep: no window messages run meanwhile, so
// nothing re-enters the recomputation that is ending.
class TSteadyWaitClock : public TWaitClock {
 public:
  std::chrono::milliseconds Now() override;
  void Pause(std::chrono::milliseconds step) override;
};

// The one steady clock shared by every real wait window.
TWaitClock& SteadyWaitClock();

class TFormWait : public QFrame, public TWaitIndicator {
  Q_OBJECT

 public:
  explicit TFormWait(QWidget* owner);
  TFormWait(QWidget* owner, TWaitClock& clock);
  ~TFormWait() override;

  void ShowWait(const std::string& text) override;
  void HideWait() override;

  static constexpr std::chrono::milliseconds kMinShown{250};
  static constexpr std::chrono::milliseconds kPauseStep{50};

 private:
  TWaitClock& clock_;
  QWidget* owner_;
  QLabel* label_;
  std::chrono::milliseconds shownAt_;
  int depth_ = 0;  // nested recomputations share one showing
};

}  // namespace phonix::ui
