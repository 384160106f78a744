#include "app/demo_mode.h"

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QDir>
#include <csignal>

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
  switch (request_.meter.meterType) {
    // The first USB meter found is taken: the simulator's is the only one.
    case mtQlm5Usb: settings.Qlm5USBDev.clear(); break;
    case mtQlm9: settings.Qlm9COMPort = meterPort_; break;
    case mtSvan: settings.SvanCOMPort = meterPort_; break;
    default: settings.Qlm5COMPort = meterPort_; break;
  }
}

}  // namespace phonix
