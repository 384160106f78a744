#pragma once
// The instruments of a measurement run as the device panel's logic drives
// them.

#include "measure/run_instruments.h"

namespace phonix {

class TDevicePanel;
class TDeviceWaitView;

class TPanelRunInstruments : public TRunInstruments {
 public:
  explicit TPanelRunInstruments(TDevicePanel& panel) : panel_(panel) {}

  // The wait window's widgets; null shows nothing.
  void SetWaitView(TDeviceWaitView* view) { waitView_ = view; }
  // The main window's BtnRandom (service mode).
  void SetRandomPressed(bool pressed) { randomPressed_ = pressed; }

  TMeterType MeterType() const override;
  bool MplxLinkOk() const override;
  bool MeterLinkOk() const override;
  bool MplxPortChosen() const override;
  bool MeterPortChosen() const override;
  bool LinksOpen() override;
  bool ServiceMode() const override;
  bool RandomPressed() const override { return randomPressed_; }
  bool CalibrationRunning() const override;
  int MeterMode() const override;
  int LowestBand() const override;
  int HighestBand() const override;
  double RangeTop() const override;
  int DynamicRange(int bandType) const override;
  void MplxSelectChannel(int channel) override;
  bool ForceSettings(const TData& element) override;
  bool ReapplyMode(const TData& element) override;
  bool ModeRefused() const override { return modeRefused_; }
  void StartMeter() override;
  void StopMeter() override;
  void CancelWait() override;
  void EnableRunControls(bool enabled) override;
  void ProcessEvents() override;
  void Sleep(int ms, const std::function<bool()>& stop) override;

 private:
  TDevicePanel& panel_;
  TDeviceWaitView* waitView_ = nullptr;
  bool randomPressed_ = false;
  bool modeRefused_ = false;

  // The meter's mode for the element; false when its options lack it.
  bool ApplyMode(const TData& element);
};

}  // namespace phonix
