/*
 * Splits the meter into one shared driver and two small variants, one per kind of link. The shared
 * class answers for frames, ranges and defaults, so a change there reaches both links; the
 * variants differ in type, word and how the meter is found.
 */
#pragma once
// The QLM-5, on its serial port or as a USB device.

#include "devices/meter/meter_driver.h"

namespace phonix {

class TQlm5Driver : public TMeterDriver {
 public:
  int SearchKind() const override;
  TBytes IdentifyFrame() const override;
  TBytes ReadConfigFrame() const override;
  TBytes PollFrame() const override;
  TBytes ModeFrame(int mode) const override;
  TBytes RangeFrame(uint8_t range) const override;
  TBytes StartStopFrame(bool run) const override;
  bool VersionChecked() const override { return true; }
  float RangeTop(int mode, int range) const override;
  int RangeCount() const override { return 3; }
  int FirstRange(int mode) const override;
  int LastRange(int /*mode*/) const override { return 3; }
  void SetDefaults(TMeterState& fresh, int bandType) const override;
  double BandWordLevel(uint16_t word) const override;
  TSpectrumBarStyle SpectrumBars() const override;
};

// Keeps the inherited SearchKind, so this variant takes part in the port search as skQlm5.
class TQlm5SerialDriver : public TQlm5Driver {
 public:
  TMeterType Type() const override { return mtQlm5Serial; }
  std::string_view Word() const override { return "qlm5"; }
};

// Sends the same frames as the serial variant; only the link and the search differ.
class TQlm5UsbDriver : public TQlm5Driver {
 public:
  TMeterType Type() const override { return mtQlm5Usb; }
  std::string_view Word() const override { return "qlm5-usb"; }
  TMeterLinkKind LinkKind() const override { return lkUsbDevice; }
  // Chosen from its device list, never searched for.
  int SearchKind() const override { return -1; }
};

}  // namespace phonix
