#pragma once
// The meter unit of the device panel: the meter links (one per link kind),
// the driver of the chosen meter type, the meter state and the SVAN set-up
// queue, the requests that the state remembers, the meter operations (mode,
// range, start and stop) and the readings. Its replies are handled here; what
// they change on the page goes through the panel.

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "devices/links/link_events.h"
#include "devices/links/qlm5_usb_bus.h"
#include "devices/links/svan_com_bus.h"
#include "devices/links/vel_com_bus.h"
#include "devices/meter/meter_driver.h"
#include "devices/meter/meter_state.h"
#include "devices/meter/meter_type.h"
#include "devices/panel/link_sink.h"
#include "devices/svan/auto_set_svan.h"

namespace phonix {

class TDevicePanel;
class TMeterOperations;
class TQlm5Replies;
class TQlm9Replies;
class TResultGate;
class TSvanReplies;

class TMeterUnit {
 public:
  // The links are children of the panel, which routes their events.
  explicit TMeterUnit(TDevicePanel& panel);
  ~TMeterUnit();
  TMeterUnit(const TMeterUnit&) = delete;
  TMeterUnit& operator=(const TMeterUnit&) = delete;

  // --- Links ----------------------------------------------------------------
  TSvanCOMBUS& SvanLink() { return svanLink_; }
  TVelCOMBUS& Qlm5Link() { return qlm5Link_; }
  TVelCOMBUS& Qlm9Link() { return qlm9Link_; }
  TQlm5USBBUS& Qlm5UsbLink() { return qlm5UsbLink_; }
  // The link of the meter type.
  TComm32PX* LinkOf(TMeterType type);
  TComm32PX* Link() { return LinkOf(type_); }
  bool LinkOpen();
  TFrameSink& Sink() { return sink_; }

  // --- State ---------------------------------------------------------------
  TMeterType Type() const { return type_; }
  void SetType(TMeterType type) { type_ = type; }
  const TMeterDriver& Driver() const { return MeterDriver(type_); }
  bool Usb() const { return Driver().LinkKind() == lkUsbDevice; }
  TMeterState& State() { return state_; }
  const TMeterState& State() const { return state_; }
  TAutoSetSVAN& SvanQueue() { return svanQueue_; }
  // The meter has identified itself and its analyser options are known (a
  // SVAN's are known with its port).
  bool OptionsKnown() const;
  // Set by every Start; the sequencer clears it before it starts a run.
  bool StartedMark() const { return startedMark_; }
  void SetStartedMark(bool on) { startedMark_ = on; }
  // The QLM-5 firmware is older than the program needs.
  bool VersionTooOld() const { return versionTooOld_; }
  void SetVersionTooOld(bool on) { versionTooOld_ = on; }
  // Errors counted during a run.
  int& ErrorCount() { return errorCount_; }
  // A SVAN reply is being handled; the pacing waits meanwhile.
  bool SvanHandling() const { return svanHandling_; }
  void SetSvanHandling(bool on) { svanHandling_ = on; }
  // A SVAN mode change sleeps with events running.
  bool ModeChanging() const { return modeChanging_; }
  void SetModeChanging(bool on) { modeChanging_ = on; }

  // --- Requests that the state remembers ----------------------------------------
  bool RequestInfo();
  bool Poll();
  bool SendMode(int mode);                  // requested mode, forcing; QLM-9 filter and time
  bool WriteRange(int range);               // requested range
  bool StartStop(bool run, bool remember);  // remember: should measure follows
  void SvanSetBandMode(int bandMode);
  void SvanSetRange(int range);
  void SvanSetParamE(int value);
  void SvanSetParamQ(bool on);
  void SvanQueueRange();
  void SvanQueueBandMode();
  void SvanSend(std::string_view text);

  // --- Meter operations ------------------------------------------------------
  void SetLevelMode();
  void SetAnalyserMode(int bandType);
  void ApplyMode();
  void Start();
  void Stop();

  // --- Replies and readings --------------------------------------------------
  void OnFrame(const TReceive& frame);
  void OnSvanFrame(const TReceive& frame);
  // A meter result of the maker's meters: delivered when it belongs to the run.
  void OfferResult(int elapsed, bool overload, double level, std::span<const uint8_t> bands);

 private:
  TDevicePanel& panel_;
  TSvanCOMBUS svanLink_;
  TVelCOMBUS qlm5Link_;
  TVelCOMBUS qlm9Link_;
  TQlm5USBBUS qlm5UsbLink_;
  TLinkSink sink_;

  TMeterType type_ = kDefaultMeterType;
  TMeterState state_;
  TAutoSetSVAN svanQueue_;
  bool startedMark_ = false;
  bool versionTooOld_ = false;
  bool svanHandling_ = false;
  bool modeChanging_ = false;  // a SVAN mode change sleeps
  int errorCount_ = 0;

  std::unique_ptr<TQlm5Replies> qlm5Replies_;
  std::unique_ptr<TQlm9Replies> qlm9Replies_;
  std::unique_ptr<TSvanReplies> svanReplies_;
  std::unique_ptr<TResultGate> resultGate_;
  std::unique_ptr<TMeterOperations> operations_;
};

}  // namespace phonix
