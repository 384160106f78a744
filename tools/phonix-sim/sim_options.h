#pragma once
// Command line of the simulator.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace phonix::sim {

enum class TMeterKind { Qlm5, Qlm9, Svan };
enum class TFaultTarget { Both, Mplx, Meter };

struct TSimOptions {
  TMeterKind meter = TMeterKind::Qlm5;
  QString firmware;  // empty: the meter's own version text
  // Multiplexer.
  int channels = 19;
  quint32 channelMask = 0;  // 0: every one of the channels
  double gainError = 0;     // largest gain error of a channel, dB
  // Sound field.
  double lwa = 90;
  double spectrumSlope = 0;  // dB per octave of the band levels
  double radius = 2;
  std::optional<std::array<double, 3>> box;  // l1, l2, l3 of the reference box
  double distance = 1;
  int positions = 10;
  double directivity = 1.5;
  double backgroundLevel = 30;
  bool backgroundOnly = false;
  int calibratorChannel = 0;  // 1-based; 0 none; -1 every channel
  double calibratorLevel = 94;
  quint32 seed = 1;
  double fluctuation = 0.3;
  double timeScale = 1;
  // Run.
  QString mplxLink;
  QString meterLink;
  QString usbSysfs;  // sysfs tree that shows the QLM-5 as a USB device; empty: none
  double duration = 0;  // real seconds, 0 = until ended
  // Faults.
  TFaultTarget faultTarget = TFaultTarget::Both;
  int dropEvery = 0;
  int corruptEvery = 0;
  int noiseEvery = 0;
  int splitGapMs = 0;
  double vanishAfter = 0;
  bool echo = false;
};

// Parses the arguments; prints help, version or an error and gives nullopt
// with the exit code when the program should end.
std::optional<TSimOptions> ParseSimOptions(const QStringList& arguments, int* exitCode);

}  // namespace phonix::sim
