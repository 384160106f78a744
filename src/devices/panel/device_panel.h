#pragma once
// The device panel's logic: it owns the multiplexer unit and the meter unit
// for the whole run of the program, takes the user's choices (ports, meter
// type, mode, band, range, start and stop, calibrator level) and routes every
// link event to the unit it belongs to. What it shows goes to a
// TDevicePanelView; the channel strip, the run, the calibration and the
// monitors are reached through interfaces.

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <span>

#include "devices/links/clock_timer.h"
#include "devices/links/link_events.h"
#include "devices/links/serial_settings.h"
#include "devices/meter/meter_type.h"
#include "devices/panel/meter_unit.h"
#include "devices/panel/mplx_unit.h"
#include "devices/panel/panel_display.h"

namespace phonix {

class TChannelStrip;
class TCommMonitor;
class TCalibrationControl;
class TDeviceWait;
class TLinkStatusHandler;
class TPortSearchView;
class TResultSink;
class TRunControl;

// The pop-up menu of BtnCAL.
struct TCalibrationMenu {
  QString channelItem;  // "Kalibruj kanał nr 3"
  bool channelItemVisible = false;
  bool itemsEnabled = false;
};

// The stored instrument choices handed to the panel at start.
struct TDeviceConfig {
  int meterType = kDefaultMeterType;
  QString mplxPort;
  int svanBaudIndex = br009600;
  TLineSettings qlm9Line{br038400, pbNone, dbEight, sbOne};
  QString svanPort;
  QString qlm9Port;
  QString qlm5Port;
  QString usbDevice;
  double calibratorLevel = 94.0;  // nominal level of the acoustic calibrator

  // The ports in the order of the meter types.
  std::array<QString, 4> MeterPorts() const { return {usbDevice, qlm5Port, qlm9Port, svanPort}; }
};

class TDevicePanel : public QObject {
  Q_OBJECT

 public:
  static constexpr int kStripChannels = 19;
  static constexpr double kCalibratorMin = 84.0;
  static constexpr double kCalibratorMax = 134.0;
  // The panel's timers tick every kTimerMs; a link is reopened after kReopenPauseMs.
  static constexpr int kTimerMs = 100;
  static constexpr int kReopenPauseMs = 50;

  explicit TDevicePanel(QObject* parent = nullptr);
  ~TDevicePanel() override;

  // --- Collaborators (not owned; null when absent) -------------------------
  void SetView(TDevicePanelView* view);
  void SetStrip(TChannelStrip* strip) { strip_ = strip; }
  void SetRunControl(TRunControl* run) { run_ = run; }
  void SetResultSink(TResultSink* sink) { sink_ = sink; }
  void SetCalibration(TCalibrationControl* calibration) { calibration_ = calibration; }
  void SetMplxMonitor(TCommMonitor* monitor) { mplxMonitor_ = monitor; }
  void SetMeterMonitor(TCommMonitor* monitor) { meterMonitor_ = monitor; }
  TChannelStrip* Strip() const { return strip_; }
  TRunControl* Run() const { return run_; }
  TResultSink* Sink() const { return sink_; }
  TCalibrationControl* Calibration() const { return calibration_; }
  TCommMonitor* MplxMonitor() const { return mplxMonitor_; }
  TCommMonitor* MeterMonitor() const { return meterMonitor_; }
  bool ServiceMode() const { return serviceMode_; }
  void SetServiceMode(bool on) { serviceMode_ = on; }

  // --- Run state as the instrument logic reads it ----------------------------
  bool MeasurementRunning() const;
  bool ResultsOnHold() const;
  bool ElementMeasured() const;
  int RunChannel() const;
  bool ElementUsesChannel(int channel) const;
  bool CalibrationRunning() const;
  bool RunOrCalibration() const { return MeasurementRunning() || CalibrationRunning(); }
  void StopRun();       // the sequencer's Stop
  void PressCalibrate();  // the calibration dialog's "Kalibruj"

  // --- The units ------------------------------------------------------------
  TMplxUnit& Mplx() { return mplx_; }
  TMeterUnit& Meter() { return meter_; }

  // --- State ---------------------------------------------------------------
  // Milliseconds since the panel was made, never 0.
  int64_t Now() const { return CurrentClock().NowMs() - startedAt_ + 1; }
  // The open wait window, null when none exists.
  TDeviceWait* Wait() const { return wait_; }
  bool WaitShowing() const;
  void SetWait(TDeviceWait* wait) { wait_ = wait; }

  // --- Meter operations ------------------------------------------------------
  void ResetMeterState(TMeterType type, int bandType);

  // --- Link events -----------------------------------------------------------
  void OnLinkStatus(const TStatus& status);
  void OnLinkReceived(const TReceive& block);
  void OnLinkSent(const TReceive& block);
  // Drops the bytes a bus link has buffered towards its next frame.
  static void ResetLinkFrames(QObject* link);

  // --- The user's choices -------------------------------------------------------
  void ApplyDeviceConfig(const TDeviceConfig& config);
  void SelectMplxPort(const QString& name);
  void MplxDisconnect();
  void MplxReconnect();
  void SelectMeterType(int type);
  // A port name or, for USB, a device entry or description.
  void SelectMeterPort(const QString& name);
  // The entry of the meter port selector: a USB device by its index, since
  // two alike meters share their description.
  void SelectMeterChoice(int index);
  void MeterDisconnect();
  void MeterReconnect();
  // Port search for the multiplexer or the current meter type; true when a
  // port was found and chosen.
  bool SearchMplxPort(TPortSearchView* view = nullptr);
  bool SearchMeterPort(TPortSearchView* view = nullptr);
  void SelectBaudRate(int baudIndex);  // SVAN
  void SetQlm9LineSettings(const TLineSettings& line);
  const TLineSettings& Qlm9LineSettings() const { return qlm9Line_; }
  void SetLevelModeClick();     // "Ustaw" of the meter mode
  void SetAnalyserModeClick();  // "Ustaw" of the analyser mode
  void SelectBand(int bandType);  // RBBandOct (1) or RBBandTct (2)
  void SelectRange(int index);
  void BtnSTART(bool byUser = false);
  void BtnSTOP(bool byUser = false);
  bool Running() const { return running_; }  // a reading of the panel runs
  // BtnLeft (-1) or BtnRight (+1): a click steps at once; held down, the
  // step repeats every 500 ms after the first 500 ms while the mouse is over it.
  void ArrowClick(int direction, bool autoRepeat = false);
  void ArrowDown(int direction);
  void ArrowUp();
  void ArrowHover(bool over) { arrowHover_ = over; }
  void StripChannelChosen(int channel);  // the user lit a channel of the strip
  void SetCalibrationModeChecked(bool on);  // ChBModeCAL
  void SetUseAllChannels(bool on);          // ChBUseAllChn
  // EditCAL left with this text; Escape restores the stored level.
  void EditCalibratorText(const QString& text);
  void StepCalibrator(double step);
  double CalibratorLevel() const { return calibratorLevel_; }
  // BtnCAL's menu, and one of its items: the current channel (0-based), all
  // channels (-1) or checking all (-2). OnOpenCalibration shows the
  // calibration dialog modally.
  TCalibrationMenu CalibrationMenu() const;
  void CalibrationMenuItem(int which);
  std::function<void(int which)> OnOpenCalibration;
  // The controls a measurement run must not change: the multiplexer and
  // meter ports and their buttons, the meter type, its mode, band, range,
  // speed and line settings. While they are disabled the user's choices
  // there do nothing.
  void EnableRunControls(bool enabled);
  // BtnQueueMeter (service mode): the jobs of the SVAN set-up queue.
  void ShowQueue();
  // Whether the program is the active one; a USB meter that appears is taken
  // only then. Unset counts as active.
  std::function<bool()> ProgramActive;
  // The remembered port of a meter type.
  QString RememberedPort(TMeterType type) const;

  // --- What the panel shows -----------------------------------------------------
  const TPanelDisplay& Display() const { return display_; }
  TPanelDisplay& EditDisplay() { return display_; }
  // Hands the display to the view when it changed.
  void Refresh();
  void ShowLevelMode(bool on);
  void ShowLevelConfigOK(bool on);
  void ShowAnalyserMode(bool on);
  void ShowAnalyserConfigOK(bool on);
  void ModeIndicatorsOff();
  bool ActiveModeConfigured() const;
  void ShowLevel(bool overload, bool batteryLow, double level);
  void ShowSpectrum(std::span<const uint8_t> words, std::size_t count, double total);
  void ClearSpectrum();
  void RefreshModeButtons();
  void FillRangeList(int mode);
  void ShowRange(int index);  // the range selector, capped to the list
  void RefreshPanel();
  void RefreshStartStop(bool running, bool byUser = false);
  void ShowBusy();
  void HideBusy();
  void SetMeasuringIndicator(bool on);
  void CountReplyIn();
  void CountReplyOut();
  // The meter's status panel and the menu item "O mierniku".
  void EnableMeterInfo(bool on) { display_.meterInfoEnabled = on; }
  void EnableMplxInfo(bool on) { display_.mplxInfoEnabled = on; }
  // ChBModeCAL set without its action; the strip follows.
  void ShowCalibrationMode(int on);

 signals:
  // The meter type changed; the main window reconfigures its meter monitor.
  void MeterTypeChanged();
  // A reply of the meter arrived or was handled (the window's counters).
  void ReplyIn();
  void ReplyOut();

 private:
  void ConfigureLinks();
  void ConnectLink(TComm32PX& link);
  void GeneralTick();
  void MeasTick();
  // The port choices as the selectors' actions make them, also when the
  // link's port list changed.
  void ChooseMplxPort(const QString& name);
  void ChooseMeterPort(const QString& name);
  void RefreshMplxPortSelector();
  void RefreshMeterPortSelector();
  void ShowMeterPortArea();
  void ClearMeterIdentification();
  // Closes the meter's link and opens it again after a pause.
  bool ReopenMeterLink();
  TComm32PX* LinkOf(QObject* sender);
  std::array<TComm32PX*, 5> Links();
  // The meter link's entries and its choice: port names, or for USB the
  // device entries ("location=description serial"), unique by location.
  QStringList MeterChoices();
  QString MeterChoice();
  // What the selector shows of them: for USB the descriptions, told apart
  // by their place where two are alike.
  QStringList MeterChoiceTexts();
  // The entry a remembered or given choice names; 0 when none.
  int MeterChoiceIndex(const QString& name);
  // The link chose on its own (a refused device taken on retry).
  void FollowMeterChoice();
  TCommMonitor* MonitorOf(QObject* sender);
  void ShowLamp();
  // Rounded to 0.1 dB and limited to the calibrator's range; EditCAL shows it.
  void SetCalibratorLevel(double level);
  std::optional<QString> PortSearch(int kind, TComm32PX& link, TPortSearchView* view);

  TMplxUnit mplx_;
  TMeterUnit meter_;

  TDevicePanelView* view_ = nullptr;
  TChannelStrip* strip_ = nullptr;
  TRunControl* run_ = nullptr;
  TResultSink* sink_ = nullptr;
  TCalibrationControl* calibration_ = nullptr;
  TCommMonitor* mplxMonitor_ = nullptr;
  TCommMonitor* meterMonitor_ = nullptr;
  TDeviceWait* wait_ = nullptr;
  bool serviceMode_ = false;

  int chosenMeterType_ = -1;  // the type selector's last action
  const TClockMs startedAt_ = CurrentClock().NowMs();

  std::unique_ptr<TLinkStatusHandler> statusHandler_;

  TPanelDisplay display_;
  TPanelDisplay shown_;
  bool everShown_ = false;
  QString lastMplxPort_;
  QString lastMeterPort_;
  std::array<QString, 4> rememberedPorts_;
  TLineSettings qlm9Line_{br038400, pbNone, dbEight, sbOne};
  int rangeListMode_ = 0;
  QString lastRangeText_;
  bool running_ = false;
  int measTicks_ = 0;
  bool svanStartNext_ = true;  // the reading timer's next SVAN analyser request
  bool lampOn_ = false;
  bool calibrationConfirmed_ = false;
  // "Zawsze pokazuj to okno dla bieżącej aplikacji" of the manual calibration question.
  bool askManualCalibration_ = true;
  bool calibrationOpen_ = false;
  int arrowHeld_ = 0;  // direction of the arrow held down, 0 none
  bool arrowHover_ = true;
  int64_t arrowPressedAt_ = 0;
  int64_t arrowRepeatedAt_ = 0;
  double calibratorLevel_ = 94.0;
  TClockTimer generalTimer_;
  TClockTimer measTimer_;
};

}  // namespace phonix
