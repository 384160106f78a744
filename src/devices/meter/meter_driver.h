#pragma once
// What a meter type is to the program. Each meter's folder implements it next
// to its requests and replies, and the registry lists the drivers; the rest of
// the program asks the driver and never which meter type it deals with.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "devices/bus/bus_frame.h"
#include "devices/meter/meter_type.h"

namespace phonix {

struct TMeterState;

// How the meter is reached: a serial port chosen or searched for, or a USB
// device chosen from the devices found.
enum TMeterLinkKind : int {
  lkSerialPort = 0,
  lkUsbDevice = 1,
};

// Which line settings the user chooses for the meter's port.
enum TLineChoice : int {
  lcFixed = 0,
  lcBaudRate = 1,      // the speed only
  lcLineSettings = 2,  // speed, parity, data and stop bits
};

// How the analyser display draws the meter's spectrum.
struct TSpectrumBarStyle {
  bool equalShares = false;  // bands share the width, the total at the right edge
  int octaveWidth = 3;       // fixed pitch of an octave bar and the gap after it
  int octaveGap = 2;
  bool overTopHidden = false;  // a band above the range top is not drawn
};

class TMeterDriver {
 public:
  virtual ~TMeterDriver() = default;

  virtual TMeterType Type() const = 0;
  // The type's word on command lines ("qlm5-usb", "qlm5", "qlm9", "svan").
  virtual std::string_view Word() const = 0;

  // ---- link ----
  virtual TMeterLinkKind LinkKind() const { return lkSerialPort; }
  virtual TLineChoice LineChoice() const { return lcFixed; }
  // Kind of the port search that finds the meter (TSearchKind); -1 when the
  // meter is never searched for.
  virtual int SearchKind() const = 0;
  // Frame formats of the link monitor for what is sent and received.
  virtual int MonitorFrameFormat() const { return 2; }
  // A meter whose link was disconnected comes back by itself.
  virtual bool ReturnsAfterDisconnect() const { return false; }

  // ---- requests; an empty frame: the type has no such request ----
  virtual TBytes IdentifyFrame() const = 0;
  virtual TBytes ReadConfigFrame() const { return {}; }
  virtual TBytes PollFrame() const = 0;
  virtual TBytes ModeFrame(int /*mode*/) const { return {}; }
  virtual TBytes RangeFrame(uint8_t /*range*/) const { return {}; }
  virtual TBytes StartStopFrame(bool /*run*/) const { return {}; }
  // What the port search sends to find the meter.
  virtual TBytes SearchProbeFrame() const { return PollFrame(); }
  // What a mode request adds to the requested settings.
  virtual void RequestMode(TMeterState& /*state*/, int /*mode*/) const {}

  // The meter is set by text commands queued and paced by the panel and
  // checked by reading its settings back, not by settings forced frame by
  // frame; it measures only while started and reads its settings to poll.
  virtual bool QueuedTextSettings() const { return false; }
  // Polled again after a second without a reply.
  virtual bool PolledAfterSilence() const { return false; }
  // Its firmware version is checked before a run.
  virtual bool VersionChecked() const { return false; }

  // ---- ranges, numbered as the meter numbers them ----
  virtual float RangeTop(int mode, int range) const = 0;
  virtual int RangeCount() const = 0;
  // First and last range number of the range list in the mode.
  virtual int FirstRange(int mode) const = 0;
  virtual int LastRange(int mode) const = 0;

  // ---- options and state ----
  // Analyser modes the meter always has; none when they are read from it.
  virtual std::optional<TAnalyserOptions> FixedOptions() const { return std::nullopt; }
  // The defaults of the type in a fresh state; bandType is the user's band.
  virtual void SetDefaults(TMeterState& fresh, int bandType) const = 0;

  // ---- replies ----
  // A band or level word as a level in dB; kNoLevel for the "no value" word.
  virtual double BandWordLevel(uint16_t word) const = 0;
  // Words of a spectrum reply of byteCount bytes, when the reply says it
  // rather than the mode's bands.
  virtual std::optional<int> SpectrumWordCount(int /*byteCount*/) const { return std::nullopt; }
  // A level reading that is the meter's "no value" word read as a level.
  virtual bool NoValueLevel(double /*level*/) const { return false; }
  // Whether the spectrum shown is in octaves.
  virtual bool SpectrumInOctaves(const TMeterState& state, int mode) const;
  virtual TSpectrumBarStyle SpectrumBars() const { return {}; }
};

// ---- registry ----

// Every meter type's driver, in the order of the types.
std::span<const TMeterDriver* const> MeterDrivers();
// The driver of a type; an unknown value gets the default type's driver.
const TMeterDriver& MeterDriver(TMeterType type);
// The driver named by its command-line word, or null.
const TMeterDriver* MeterDriverNamed(std::string_view word);

}  // namespace phonix
