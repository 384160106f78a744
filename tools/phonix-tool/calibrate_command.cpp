/*
 * Runs the calibration procedure without a window and turns its rows into a table and an exit
 * code. The arguments are checked first; then the event loop, the port list and the console
 * confirmation are set up, because the station and the calibration built after them rely on these.
 * The calibration is started as its button would start it and advances while the event loop runs
 * in EventWaitUntil. The rows are read only once it has stopped running.
 */
#include "calibrate_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <ostream>

#include "app/measure_station.h"
#include "devices/wait/event_wait.h"
#include "instrument_options.h"
#include "measure/calibration_view.h"
#include "measure/mplx_calibration.h"
#include "measure/option_start_dialog.h"
#include "measure/panel_calibration_instruments.h"
#include "tool_command.h"

namespace phonix::tool {
namespace {

// The calibration dialog without a window: the calibrator is taken to be on
// the microphone whenever the procedure asks for it.
class TReadyView : public TCalibrationView {
 public:
  void ShowControls() override {}
  void ShowRow(int) override {}
  void SelectRow(int) override {}
  void StartProgress() override {}
  void StopProgress(bool) override {}
  bool AskReadyToCalibrate(int) override { return true; }
};

const char kUsage[] =
    "phonix-tool calibrate --mplx PORT --meter TYPE --meter-port PORT [options]\n"
    "  Calibrates every used multiplexer channel against the calibrator (or only\n"
    "  checks them) and prints each channel's level and deviation.\n";

}  // namespace

int RunCalibrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  AddInstrumentOptions(parser);
  parser.addOption({"nominal", "Nominal level of the calibrator, dB (default 94).", "dB", "94"});
  parser.addOption(
      {"correction", "Correction of the calibrator level, dB (default 0).", "dB", "0"});
  parser.addOption({"check", "Only check the channels."});
  // QCommandLineParser takes the first argument for the program name and skips it; without this
  // entry the first real option would be lost.
  QStringList arguments{"calibrate"};
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  QString error;
  bool nominalOk = false, correctionOk = false;
  std::optional<TInstrumentOptions> options;
  if (parser.parse(arguments) && parser.positionalArguments().isEmpty()) {
    options = ReadInstrumentOptions(parser, error);
  } else {
    error = parser.errorText().isEmpty() ? "Unexpected arguments" : parser.errorText();
  }
  const double nominal = parser.value("nominal").toDouble(&nominalOk);
  const double correction = parser.value("correction").toDouble(&correctionOk);
  if (!options || !nominalOk || !correctionOk) {
    // A parser or instrument error is already in the text and takes precedence; an empty text here
    // means that only one of the two levels was wrong.
    if (error.isEmpty()) error = "Invalid calibrator level";
    err << "phonix-tool: " << error.toStdString() << "\n"
        << kUsage << InstrumentUsage().toStdString();
    return exitUsage;
  }

  // Held until the function returns, since the waits below need an event loop; the pointer is null
  // when the caller already has one.
  const auto application = EnsureApplication();
  ListPorts(*options);
  TConsoleConfirmation console(err);
  TScopedConfirmation scoped(&console);
  TOptionStartDialog noStart({});
  TMeasureStation station(noStart);
  TPanelCalibrationInstruments instruments(station.panel);
  TReadyView view;
  TMplxCalibration calibration(station.strip, instruments, view);
  station.panel.SetCalibration(&calibration);
  // The work sits in a lambda so that the early return for a failed connection also reaches the
  // SetCalibration(nullptr) below.
  const int result = [&] {
    if (!ConnectInstruments(station, *options)) {
      err << "phonix-tool: the instruments did not answer\n";
      return int(exitFailed);
    }
    station.strip.SetUsedMask(0xFFFFFFFF);
    calibration.ShowCalibration(parser.isSet("check") ? kCheckAll : kCalibrateAll, nominal,
                                correction);
    // Stands in for the user's press of the button; the wait that follows keeps events flowing
    // until the procedure ends.
    calibration.BtnCALClick();
    EventWaitUntil([&] { return !calibration.Running(); });
    calibration.Close();
    out << "channel\tlevel\tdeviation\n";
    // Without a single row nothing was calibrated, so that counts as failure rather than as all
    // channels within limits.
    bool allWithin = calibration.Rows() > 0;
    for (int row = 0; row < calibration.Rows(); ++row) {
      const TCalibrationRow& r = calibration.Row(row);
      out << row + 1 << "\t" << r.value << "\t" << r.deviation << (r.deviationRed ? "\t!" : "")
          << "\n";
      // One row without a level or with a red deviation fails the whole command, yet the remaining
      // rows are still printed.
      allWithin = allWithin && !r.value.empty() && !r.deviationRed;
    }
    return int(allWithin ? exitOk : exitFailed);
  }();
  // The locals are destroyed in reverse order, calibration before station, so the panel must drop
  // its pointer while the calibration still exists.
  station.panel.SetCalibration(nullptr);
  return result;
}

}  // namespace phonix::tool
