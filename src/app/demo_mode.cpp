#include "app/demo_mode.h"

#include "devices/meter/meter_type.h"

namespace phonix {
namespace {

// The meters a demo can simulate; the first word is taken when none is given.
const TDemoMeter kDemoMeters[] = {
    {"qlm9", mtQlm9, "qlm9"},
    {"qlm5", mtQlm5Serial, "qlm5"},
    {"svan", mtSvan, "svan"},
    {"qlm5-usb", mtQlm5Usb, "qlm5", true},
};

constexpr const char* kPortsVariable = "PHONIX_SERIAL_PORTS";
constexpr const char* kSysfsVariable = "PHONIX_SYSFS_ROOT";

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
  TDemoRequest request{kDemoMeters[0]};
  if (at < parameters.size() && !parameters[at].startsWith(QLatin1Char('-')) &&
      !parameters[at].contains(QLatin1Char('.'))) {
    const QString word = parameters.takeAt(at);
    const auto known = std::find_if(std::begin(kDemoMeters), std::end(kDemoMeters),
                                    [&](const TDemoMeter& m) { return word == m.argument; });
    if (known == std::end(kDemoMeters)) {
      error = QStringLiteral("Nieznany typ miernika trybu demonstracyjnego: ") + word;
      return std::nullopt;
    }
    request.meter = *known;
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
  settings.MeterType = request_.meter.meterType;
  settings.MplxCOM = MplxPort();
  switch (request_.meter.meterType) {
    // The first USB meter found is taken: the simulator's is the only one.
    case mtQlm5Usb: settings.Qlm5USBDev.clear(); break;
    case mtQlm9: settings.Qlm9COMPort = MeterPort(); break;
    case mtSvan: settings.SvanCOMPort = MeterPort(); break;
    default: settings.Qlm5COMPort = MeterPort(); break;
  }
}

}  // namespace phonix
