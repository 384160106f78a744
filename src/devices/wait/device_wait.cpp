/*
 * Decides when the multiplexer and the meter are both ready after a change of settings. A ready
 * report starts a settling deadline for its side and a not-ready report clears it; Tick ends the
 * wait once both deadlines have passed and polls the instruments until then. Exec stays in an
 * event loop meanwhile, so reports, ticks and Stop reach the object while it runs, and End stores
 * the one result that releases it. A mode given to ApplyModeWhenKnown holds back the meter's
 * readiness until it has been applied.
 */
#include "devices/wait/device_wait.h"

#include "core/confirmation.h"
#include "devices/panel/device_panel.h"
#include "devices/qlm5/qlm5_commands.h"
#include "devices/wait/event_wait.h"

namespace phonix {
namespace {

QString Mark(bool ready) {
  return ready ? QStringLiteral("OK") : QStringLiteral("?");
}

}  // namespace

TDeviceWait::TDeviceWait(TDevicePanel& panel, TDeviceWaitView* view) : panel_(panel), view_(view) {
  panel_.SetWait(this);
  meterPollMs_ = panel_.Meter().Driver().QueuedTextSettings() ? kSvanPollMs : kMeterPollMs;
  // The first polls are due after twice their interval.
  const int64_t now = panel_.Now();
  mplxPollTick_ = now + kMplxPollMs;
  meterPollTick_ = now + meterPollMs_;
  timer_.setInterval(kTickMs);
  connect(&timer_, &TClockTimer::timeout, this, &TDeviceWait::Tick);
  if (view_) view_->ShowWaitStatus(Mark(false), Mark(false));
}

TDeviceWait::~TDeviceWait() {
  // Another wait may have registered since; only this object's own registration is removed.
  if (panel_.Wait() == this) panel_.SetWait(nullptr);
}

bool TDeviceWait::Qlm5() const {
  return panel_.Meter().Driver().VersionChecked();
}

QString TDeviceWait::VersionMessage(const std::string& versionText) {
  if (versionText.empty()) {
    return QStringLiteral(
        "Nie udało się odczytać numeru wersji programu miernika QLM-5\r\nWymagana jest wersja: "
        "2.2.0018\r\n"
        "Rozłącz a następnie wznów połaczenie z przyrządem i spróbuj ponownie.");
  }
  return QStringLiteral("Oprogramowanie dołączonego miernika QLM-5 ma numer wersji: ") +
         QString::fromStdString(versionText) +
         QStringLiteral("\r\nWymagana jest wersja co najmniej: 2.2.0018\r\n") +
         QStringLiteral("Skontaktuj się z producentem w celu uaktualnienia programu miernika.");
}

bool TDeviceWait::Exec() {
  // A wait that ended before Exec returns its stored result without opening the window.
  if (!result_) {
    showing_ = true;
    timer_.start();
    if (view_) view_->ShowWait(*this);
    EventWaitUntil([this] { return result_.has_value(); });
    if (view_) view_->HideWait();
    showing_ = false;
  }
  return *result_;
}

void TDeviceWait::End(bool ok) {
  // The first result stands; later calls change nothing.
  if (result_) return;
  result_ = ok;
  timer_.stop();
  mplxDeadline_.reset();
  meterDeadline_.reset();
  // Done before the stop calls below, so the panel no longer points to this wait while they run.
  if (panel_.Wait() == this) panel_.SetWait(nullptr);
  if (ok) return;
  if (panel_.MeasurementRunning()) {
    panel_.StopRun();
  } else if (panel_.Running()) {
    panel_.BtnSTOP();
  } else if (panel_.CalibrationRunning()) {
    panel_.PressCalibrate();
  }
}

void TDeviceWait::ApplyModeWhenKnown(std::function<bool()> apply) {
  applyMode_ = std::move(apply);
  ModePending();
}

bool TDeviceWait::ModePending() {
  if (!applyMode_ || result_) return false;
  if (!panel_.Meter().OptionsKnown()) return true;
  // Taken out of the member before the call, so a report that arrives during apply does not apply
  // the mode twice.
  const std::function<bool()> apply = std::move(applyMode_);
  applyMode_ = nullptr;
  // Readiness reported so far belongs to the old mode; the meter has to confirm again.
  meterReady_ = false;
  meterDeadline_.reset();
  if (!apply()) End(false);
  return true;
}

void TDeviceWait::MplxReady(bool ok) {
  if (result_) return;
  const int64_t now = panel_.Now();
  if (!ok) {
    mplxDeadline_.reset();
    mplxPollTick_ = now;
  } else if (!mplxReady_) {
    // Only the change to ready starts the settling time, so repeated ready reports do not push it
    // back: ready at 10000 ms gives a deadline of 12500 however often it is repeated.
    mplxDeadline_ = now + kMplxSettleMs;
  }
  mplxReady_ = ok;
  if (view_) view_->ShowWaitStatus(Mark(mplxReady_), Mark(meterReady_));
}

void TDeviceWait::MeterReady(bool ok) {
  if (result_ || versionMessage_) return;
  // A report from before the mode was applied tells nothing about it.
  if (ok && ModePending()) return;
  if (ok && Qlm5() && panel_.Meter().State().versionNumber < kQlm5MinVersion) {
    timer_.stop();
    mplxDeadline_.reset();
    meterDeadline_.reset();
    if (!versionShown_) {
      versionShown_ = true;
      // Turns away meter reports that arrive while the message is up.
      versionMessage_ = true;
      ShowMessage(VersionMessage(panel_.Meter().State().versionText).toStdString(), "UWAGA",
                  styleExclamation);
      versionMessage_ = false;
    }
    End(false);
    return;
  }
  const int64_t now = panel_.Now();
  // With queued text settings any report restarts the poll interval; for other meters only a
  // not-ready report does.
  if (panel_.Meter().Driver().QueuedTextSettings()) meterPollTick_ = now;
  if (!ok) {
    meterDeadline_.reset();
    if (!panel_.Meter().Driver().QueuedTextSettings()) meterPollTick_ = now;
  } else if (!meterReady_) {
    meterDeadline_ = now + kMeterSettleMs;
  }
  meterReady_ = ok;
  if (view_) view_->ShowWaitStatus(Mark(mplxReady_), Mark(meterReady_));
}

void TDeviceWait::Tick() {
  progress_ = progress_ >= 100 ? 0 : progress_ + 5;
  if (view_) view_->ShowWaitProgress(progress_);
  ModePending();
  // ModePending ends the wait when the mode cannot be applied.
  if (result_) return;
  const int64_t now = panel_.Now();
  const bool svan = panel_.Meter().Driver().QueuedTextSettings();
  // Both sides must have settled, and a meter with queued settings must also have worked off its
  // queue.
  if (mplxDeadline_ && meterDeadline_ && now >= *mplxDeadline_ && now >= *meterDeadline_ &&
      (!svan || panel_.Meter().SvanQueue().JobCount() == 0)) {
    End(true);
    return;
  }
  if (now - meterPollTick_ >= meterPollMs_) {
    meterPollTick_ = now;
    if (svan) {
      // For these meters polling means applying the mode again, not just asking for the state.
      panel_.Meter().ApplyMode();
    } else {
      panel_.Meter().Poll();
    }
  }
  if (!result_ && now - mplxPollTick_ >= kMplxPollMs) {
    mplxPollTick_ = now;
    panel_.Mplx().RequestState();
  }
}

}  // namespace phonix
