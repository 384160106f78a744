/*
 * Takes the instrument options from the command line to a station with both instruments answering.
 * One table supplies the parser and the usage text, and ReadInstrumentOptions turns the parsed
 * values into TInstrumentOptions. ListPorts then publishes the named ports in the environment,
 * which has to happen before a station is built, and ConnectInstruments makes the choices on its
 * panel. An application object must exist by then, as the searches and the final wait run on its
 * event loop.
 */
#include "instrument_options.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <ostream>

#include "app/measure_station.h"
#include "devices/meter/meter_driver.h"
#include "devices/wait/event_wait.h"
#include "devices/wait/port_search.h"
#include "release_on_signal.h"
#include "tool_command.h"

namespace phonix::tool {
namespace {

// ReadInstrumentOptions looks values up by these names, so a renamed entry has to be changed there
// too.
const TOptionSpec kOptions[] = {
    {"mplx", "Port of the KMX-20 multiplexer, or auto to search every port for it.", "port"},
    {"meter", "Meter type: qlm5-usb, qlm5, qlm9 or svan.", "type"},
    {"meter-port",
     "Port of the meter, or auto to search every port for it; for qlm5-usb the "
     "device (\"QLM-5 SERIAL\"), or auto for the first one found.",
     "port"},
    {"connect-timeout", "Seconds to wait for the instruments to answer (default 60).", "s"},
};

const QString kAutoPort = QStringLiteral("auto");

// No one presses "Zatrzymaj" on a command line: the search stops when the
// time to connect is up.
class TBoundedSearchView : public TPortSearchView {
 public:
  explicit TBoundedSearchView(QDeadlineTimer deadline) : deadline_(deadline) {}
  void ShowSearching(const QString&, TPortSearch& search) override {
    // The search is the timer's context object, so the shot is dropped if the search is destroyed
    // first. Once the time is up the remaining time is 0, and the search is stopped at the next
    // turn of the event loop.
    QTimer::singleShot(static_cast<int>(deadline_.remainingTime()), &search, &TPortSearch::Stop);
  }
  void Animate() override {}

 private:
  QDeadlineTimer deadline_;
};

}  // namespace

void ListPorts(const TInstrumentOptions& options) {
  QString ports = qEnvironmentVariable("PHONIX_SERIAL_PORTS");
  // A USB meter is given by a description and not a port, so "auto" takes its place here to keep
  // it out of the list.
  const QString meterPort =
      MeterDriver(options.meterType).LinkKind() == lkUsbDevice ? kAutoPort : options.meterPort;
  for (const QString& port : {options.mplxPort, meterPort}) {
    // Whole names are compared, so "/dev/pts/1" is not mistaken for part of "/dev/pts/12". With
    // "/dev/pts/3" already listed, adding "/dev/pts/4" gives "/dev/pts/3:/dev/pts/4".
    if (port != kAutoPort && !ports.split(':').contains(port))
      ports += (ports.isEmpty() ? "" : ":") + port;
  }
  qputenv("PHONIX_SERIAL_PORTS", ports.toLocal8Bit());
}

void AddInstrumentOptions(QCommandLineParser& parser) {
  for (const TOptionSpec& option : kOptions) {
    parser.addOption(QCommandLineOption(option.name, option.help, option.valueName));
  }
}

QString InstrumentUsage() {
  QString text;
  for (const TOptionSpec& option : kOptions) {
    // The form of arg with several strings replaces all places in one pass, so a percent sign in a
    // name or help text is never taken for a place marker.
    text += QString("  --%1 <%2>\n      %3\n").arg(option.name, option.valueName, option.help);
  }
  return text;
}

std::optional<TInstrumentOptions> ReadInstrumentOptions(const QCommandLineParser& parser,
                                                        QString& error) {
  // These three are required and the first one missing is reported; connect-timeout is optional
  // and keeps its default of 60.
  for (const char* name : {"mplx", "meter", "meter-port"}) {
    if (!parser.isSet(name)) {
      error = QString("Missing --%1").arg(name);
      return std::nullopt;
    }
  }
  TInstrumentOptions options;
  options.mplxPort = parser.value("mplx");
  options.meterPort = parser.value("meter-port");
  const auto type = MeterDriverNamed(parser.value("meter").toStdString());
  if (type == nullptr) {
    error = QString("Invalid value of --meter: \"%1\"").arg(parser.value("meter"));
    return std::nullopt;
  }
  options.meterType = type->Type();
  if (parser.isSet("connect-timeout")) {
    bool ok = false;
    options.connectTimeout = parser.value("connect-timeout").toInt(&ok);
    // Text such as "10s" clears ok, while "0" and "-5" are numbers but leave no time to connect.
    if (!ok || options.connectTimeout < 1) {
      error = QString("Invalid value of --connect-timeout: \"%1\"")
                  .arg(parser.value("connect-timeout"));
      return std::nullopt;
    }
  }
  return options;
}

std::unique_ptr<QCoreApplication> EnsureApplication() {
  if (QCoreApplication::instance()) return nullptr;
  // QCoreApplication keeps references to argc and argv, so they must live as long as the
  // application, beyond this function.
  static int argc = 1;
  static char name[] = "phonix-tool";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

bool ConnectInstruments(TMeasureStation& station, const TInstrumentOptions& options) {
  ReleaseOnSignals(station.panel);
  // One deadline covers both searches and the final wait: of 60 s, a multiplexer search that takes
  // 20 s leaves 40 s for the rest.
  const QDeadlineTimer deadline(options.connectTimeout * 1000);
  TBoundedSearchView search(deadline);
  if (options.mplxPort != kAutoPort) {
    station.panel.SelectMplxPort(options.mplxPort);
  } else if (!station.panel.SearchMplxPort(&search)) {
    return false;
  }
  // The type comes before the port because it decides whether the meter is reached through a
  // serial port or as a USB device.
  station.panel.SelectMeterType(options.meterType);
  if (MeterDriver(options.meterType).LinkKind() == lkUsbDevice) {
    // For a USB meter "auto" needs no search: the panel's own choice is left as it is.
    if (options.meterPort != kAutoPort) station.panel.SelectMeterPort(options.meterPort);
  } else if (options.meterPort != kAutoPort) {
    station.panel.SelectMeterPort(options.meterPort);
  } else if (!station.panel.SearchMeterPort(&search)) {
    return false;
  }
  // Both instruments must have answered at the same moment; the wait keeps the event loop running
  // so that their replies can arrive.
  return EventWait(static_cast<int>(deadline.remainingTime()), [&] {
    return station.panel.Meter().State().identified && station.panel.Mplx().State().infoReceived;
  });
}

TConfirmReply TConsoleConfirmation::Ask(const TConfirmRequest& request) {
  // Returns without reading any input, so a run started from a script does not stop at a question.
  err_ << request.caption << ": " << TerminalText(request.text) << "\n";
  return {ansYes, false};
}

}  // namespace phonix::tool
