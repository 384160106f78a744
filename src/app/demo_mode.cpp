/*
 * Turns the "--demo" parameter into a simulator run and feeds its terminals to the rest of the
 * program. TakeDemoRequest picks the meter, the constructor turns it into simulator options, and
 * Start launches the process. PublishPorts and ApplyTo ask the running simulator for its port
 * names, so they belong after a successful Start. Ports travel through environment variables, the
 * choices through the program settings.
 */
#include "app/demo_mode.h"

#include "app/device_config.h"
#include "devices/meter/meter_driver.h"

namespace phonix {
namespace {

// The meters a demo can simulate, by their drivers' words, and phonix-sim's
// name of each; the first is taken when none is given.
struct TDemoChoice {
  const char* argument;
  const char* simMeter;
};
constexpr TDemoChoice kDemoMeters[] = {
    {"qlm9", "qlm9"}, {"qlm5", "qlm5"}, {"svan", "svan"}, {"qlm5-usb", "qlm5"}};

// The driver is dereferenced at once, so each word in kDemoMeters must be one that
// MeterDriverNamed knows.
TDemoMeter DemoMeter(const TDemoChoice& choice) {
  const TMeterDriver& driver = *MeterDriverNamed(choice.argument);
  return {choice.argument, driver.Type(), choice.simMeter, driver.LinkKind() == lkUsbDevice};
}

constexpr const char* kPortsVariable = "PHONIX_SERIAL_PORTS";
constexpr const char* kSysfsVariable = "PHONIX_SYSFS_ROOT";

// Runs while the members are being constructed: usbRoot_ must already exist when its path is read
// here.
QStringList SimOptions(const TDemoMeter& meter, const QTemporaryDir& usbRoot) {
  QStringList options = {"--meter",      meter.simMeter,
                         "--gain-error", "1",
                         "--calibrator", QString::number(TDemoSimulator::kCalibratorChannel),
                         "--seed",       "1"};
  if (meter.usb) options << "--usb-sysfs" << usbRoot.path();
  return options;
}

}  // namespace

std::optional<TDemoRequest> TakeDemoRequest(QStringList& parameters, QString& error) {
  const qsizetype at = parameters.indexOf(QStringLiteral("--demo"));
  if (at < 0) return std::nullopt;
  parameters.removeAt(at);
  TDemoRequest request{DemoMeter(kDemoMeters[0])};
  // With "--demo" gone, `at` is the place of the word after it. "--demo qlm5 a.apm" takes "qlm5"
  // and leaves the file name; in "--demo a.apm" the dot marks a file, which stays, and the default
  // meter is used.
  if (at < parameters.size() && !parameters[at].startsWith(QLatin1Char('-')) &&
      !parameters[at].contains(QLatin1Char('.'))) {
    const QString word = parameters.takeAt(at);
    const auto known = std::find_if(std::begin(kDemoMeters), std::end(kDemoMeters),
                                    [&](const TDemoChoice& m) { return word == m.argument; });
    if (known == std::end(kDemoMeters)) {
      // The result is empty here just as without "--demo"; only `error` tells the two apart.
      error = QStringLiteral("Nieznany typ miernika trybu demonstracyjnego: ") + word;
      return std::nullopt;
    }
    request.meter = DemoMeter(*known);
  }
  return request;
}

std::unique_ptr<QSettings> OpenDemoSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("VELARIS"),
                                     QStringLiteral("Phonix Station Demo"));
}

TDemoSimulator::TDemoSimulator(const TDemoRequest& request)
    : request_(request), sim_(SimOptions(request.meter, usbRoot_)) {}

bool TDemoSimulator::Start(const QString& folder, QString& error) {
  if (sim_.Start(folder)) return true;
  error = QStringLiteral("Nie udało się uruchomić symulatora przyrządów:\r\n") + sim_.Program();
  return false;
}

void TDemoSimulator::PublishPorts() const {
  // Ports already listed are kept and the simulator's follow them. Skipping empty parts makes an
  // unset variable give no port instead of one without a name.
  QStringList ports = qEnvironmentVariable(kPortsVariable).split(':', Qt::SkipEmptyParts);
  ports << MplxPort();
  // A USB meter is found in the simulator's sysfs tree, not among the serial ports.
  if (request_.meter.usb)
    qputenv(kSysfsVariable, usbRoot_.path().toLocal8Bit());
  else
    ports << MeterPort();
  qputenv(kPortsVariable, ports.join(':').toLocal8Bit());
}

void TDemoSimulator::ApplyTo(TProgramSettings& settings) const {
  // The meter type also picks the port setting below, so the ports remembered for the other types
  // stay untouched.
  settings.MeterType = request_.meter.meterType;
  settings.MplxCOM = MplxPort();
  // The first USB meter found is taken: the simulator's is the only one.
  settings.*kMeterPortSettings[request_.meter.meterType] =
      request_.meter.usb ? QString() : MeterPort();
}

}  // namespace phonix
