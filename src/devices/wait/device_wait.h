#pragma once
// The device wait window's logic: after a run or a calibration has asked the
// instruments for new settings it waits until the multiplexer is on the
// wanted channel and the meter confirms its settings, polls both meanwhile,
// and lets the user stop. While it exists the instrument logic reports
// readiness to it instead of stopping runs.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "devices/links/clock_timer.h"

namespace phonix {

class TDevicePanel;

class TDeviceWait;

class TDeviceWaitView {
 public:
  virtual ~TDeviceWaitView() = default;
  // The window opens modally; its stop button calls wait.Stop().
  virtual void ShowWait(TDeviceWait& /*wait*/) {}
  // The wait has ended.
  virtual void HideWait() {}
  // "?" or "OK" after "Konfiguracja multipleksera: " and "Konfiguracja miernika: ".
  virtual void ShowWaitStatus(const QString& mplx, const QString& meter) = 0;
  // 0..100, advancing by 5 and wrapping.
  virtual void ShowWaitProgress(int percent) = 0;
};

class TDeviceWait : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMplxPollMs = 1000;
  static constexpr int kMeterPollMs = 1000;
  static constexpr int kSvanPollMs = 5000;
  static constexpr int kMplxSettleMs = 2500;
  static constexpr int kMeterSettleMs = 500;
  static constexpr int kTickMs = 200;

  // Registers with the panel as its wait window.
  explicit TDeviceWait(TDevicePanel& panel, TDeviceWaitView* view = nullptr);
  ~TDeviceWait() override;

  // Shows the window until both instruments are ready (true) or it is
  // stopped (false). Stopping also stops whatever waited: the run, the
  // panel's reading or the calibration.
  bool Exec();
  bool Showing() const { return showing_; }
  // The window has ended.
  bool Answered() const { return result_.has_value(); }

  // The meter's mode for the run, applied once the meter has identified
  // itself and its analyser options are known; until then the meter is not
  // ready. apply returns false when the meter cannot take the mode: the
  // wait then ends as stopped.
  void ApplyModeWhenKnown(std::function<bool()> apply);

  void MplxReady(bool ok);
  void MeterReady(bool ok);
  // The "Zatrzymaj POMIAR" button.
  void Stop() { End(false); }

  static QString VersionMessage(const std::string& versionText);

 private:
  void Tick();
  void End(bool ok);
  // Applies a pending mode when it can; true while one is still pending or
  // was applied just now.
  bool ModePending();
  bool Qlm5() const;

  TDevicePanel& panel_;
  TDeviceWaitView* view_;
  TClockTimer timer_;
  bool showing_ = false;
  std::optional<bool> result_;
  bool mplxReady_ = false;
  bool meterReady_ = false;
  std::optional<int64_t> mplxDeadline_;
  std::optional<int64_t> meterDeadline_;
  int64_t mplxPollTick_ = 0;
  int64_t meterPollTick_ = 0;
  int meterPollMs_ = kMeterPollMs;
  bool versionMessage_ = false;  // being shown
  bool versionShown_ = false;    // once per window
  int progress_ = 0;
  std::function<bool()> applyMode_;
};

}  // namespace phonix
