#pragma once
// Demo mode ("--demo [qlm5|qlm5-usb|qlm9|svan]"): the instrument simulator phonix-sim,
// the program beside this one, runs as a child process with the multiplexer
// and the chosen meter; their terminals join the port lists and become the
// device choices. The demo keeps its own settings, so the user's chosen
// ports and meter stay as they are, and the simulator never outlives the
// program, not even a crashed one.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "app/program_settings.h"
#include "app/sim_process.h"

namespace phonix {

struct TDemoMeter {
  const char* argument;  // the word after --demo
  int meterType;         // MeterType of the device panel
  const char* simMeter;  // phonix-sim's --meter
  bool usb = false;      // the meter shows as a USB device in a sysfs tree of its own
};

struct TDemoRequest {
  TDemoMeter meter;
};

// Takes "--demo" and its optional meter word out of the parameters. None
// without "--demo"; an unknown meter word sets `error`.
std::optional<TDemoRequest> TakeDemoRequest(QStringList& parameters, QString& error);

// The demo's own settings store, apart from the program's.
std::unique_ptr<QSettings> OpenDemoSettings();

class TDemoSimulator {
 public:
  // Channel of the multiplexer the calibrator sits on.
  static constexpr int kCalibratorChannel = 1;

  explicit TDemoSimulator(const TDemoRequest& request);

  // Starts phonix-sim from `folder` and waits until it names its terminals;
  // false with `error` set when it does not.
  bool Start(const QString& folder, QString& error);
  QString MplxPort() const { return sim_.MplxPort(); }
  QString MeterPort() const { return sim_.MeterPort(); }
  qint64 ProcessId() const { return sim_.ProcessId(); }

  // The terminals join the ports the program lists.
  void PublishPorts() const;
  // The terminals and the meter become the device choices.
  void ApplyTo(TProgramSettings& settings) const;

 private:
  TDemoRequest request_;
  QTemporaryDir usbRoot_;  // before sim_: its options name the folder
  TSimProcess sim_;
};

}  // namespace phonix
