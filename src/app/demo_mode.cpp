#include "app/demo_mode.h"

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QDir>
#include <csignal>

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

TDemoMeter DemoMeter(const TDemoChoice& choice) {
  const TMeterDriver& driver = *MeterDriverNamed(choice.argument);
  return {choice.argument, driver.Type(), choice.simMeter, driver.LinkKind() == lkUsbDevice};
}

constexpr const char* kPortsVariable = "PHONIX_SERIAL_PORTS";
constexpr const char* kSysfsVariable = "PHONIX_SYSFS_ROOT";

}  // namespace

std::optional<TDemoRequest> TakeDemoRequest(QStringList& parameters, QString& error) {
  const qsizetype at = parameters.indexOf(QStringLiteral("--demo"));
  if (at < 0) return std::nullopt;
  parameters.removeAt(at);
  TDemoRequest request{DemoMeter(kDemoMeters[0])};
  if (at < parameters.size() && !parameters[at].startsWith(QLatin1Char('-')) &&
      !parameters[at].contains(QLatin1Char('.'))) {
    const QString word = parameters.takeAt(at);
    const auto known = std::find_if(std::begin(kDemoMeters), std::end(kDemoMeters),
                                    [&](const TDemoChoice& m) { return word == m.argument; });
    if (known == std::end(kDemoMeters)) {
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

TDemoSimulator::TDemoSimulator(const TDemoRequest& request) : request_(request) {
  // A program that dies unexpectedly takes the simulator with it.
  process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

TDemoSimulator::~TDemoSimulator() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(1000);
  }
}

bool TDemoSimulator::Start(const QString& folder, QString& error) {
  process_.setProgram(QDir(folder).filePath(QStringLiteral("phonix-sim")));
  QStringList arguments = {"--meter",      request_.meter.simMeter,
                           "--gain-error", "1",
                           "--calibrator", QString::number(kCalibratorChannel),
                           "--seed",       "1"};
  if (request_.meter.usb) arguments << "--usb-sysfs" << usbRoot_.path();
  process_.setArguments(arguments);
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start();
  const QDeadlineTimer deadline(kStartPatienceMs);
  while ((mplxPort_.isEmpty() || meterPort_.isEmpty()) && !deadline.hasExpired() &&
         process_.state() != QProcess::NotRunning) {
    if (!process_.canReadLine() && !process_.waitForReadyRead(100)) continue;
    while (process_.canReadLine()) {
      const QString line = QString::fromUtf8(process_.readLine()).trimmed();
      if (line.startsWith(QLatin1String("MPLX "))) mplxPort_ = line.mid(5);
      if (line.startsWith(QLatin1String("METER "))) meterPort_ = line.mid(6);
    }
  }
  if (!mplxPort_.isEmpty() && !meterPort_.isEmpty()) return true;
  error = QStringLiteral("Nie udało się uruchomić symulatora przyrządów:\r\n") + process_.program();
  return false;
}

void TDemoSimulator::PublishPorts() const {
  QStringList ports = qEnvironmentVariable(kPortsVariable).split(':', Qt::SkipEmptyParts);
  ports << mplxPort_;
  // A USB meter is found in the simulator's sysfs tree, not among the serial ports.
  if (request_.meter.usb)
    qputenv(kSysfsVariable, usbRoot_.path().toLocal8Bit());
  else
    ports << meterPort_;
  qputenv(kPortsVariable, ports.join(':').toLocal8Bit());
}

void TDemoSimulator::ApplyTo(TProgramSettings& settings) const {
  settings.MeterType = request_.meter.meterType;
  settings.MplxCOM = mplxPort_;
  // The first USB meter found is taken: the simulator's is the only one.
  settings.*kMeterPortSettings[request_.meter.meterType] =
      request_.meter.usb ? QString() : meterPort_;
}

}  // namespace phonix
