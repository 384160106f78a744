// phonix-sim: the KMX-20 multiplexer and one meter on pseudo-terminals.

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "fault_line.h"
#include "mplx_sim.h"
#include "pty_port.h"
#include "qlm5_sim.h"
#include "qlm9_sim.h"
#include "quit_on_signal.h"
#include "sim_options.h"
#include "sound_field.h"
#include "svan_sim.h"
#include "usb_sysfs.h"

using namespace phonix::sim;

namespace {

// An instrument that is not the fault target gets a default TFaults, with all counts 0 and echo
// off, so its messages pass unchanged.
TFaults FaultsFor(const TSimOptions& o, TFaultTarget instrument) {
  if (o.faultTarget != TFaultTarget::Both && o.faultTarget != instrument) return {};
  return {o.dropEvery, o.corruptEvery, o.noiseEvery, o.splitGapMs, o.echo};
}

// An empty link skips LinkTo, and the port is then reached by its device path alone.
bool OpenPort(TPtyPort& port, const QString& link) {
  QString error;
  if (port.Open(&error) && (link.isEmpty() || port.LinkTo(link, &error))) return true;
  std::fprintf(stderr, "phonix-sim: %s\n", qPrintable(error));
  return false;
}

std::unique_ptr<TMeterSim> MakeMeter(const TSimOptions& o, TFaultLine& line, TSoundField& field, const TMplxSim& mplx,
                                     const TSimClock& clock) {
  switch (o.meter) {
    case TMeterKind::Qlm9:
      return std::make_unique<TQlm9Sim>(line, field, mplx, clock, o.firmware);
    case TMeterKind::Svan:
      return std::make_unique<TSvanSim>(line, field, mplx, clock, o.firmware);
    default:
      return std::make_unique<TQlm5Sim>(line, field, mplx, clock, o.firmware);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("phonix-sim");
  int exitCode = 0;
  const auto parsed = ParseSimOptions(QCoreApplication::arguments(), &exitCode);
  if (!parsed) return exitCode;
  const TSimOptions& options = *parsed;

  TPtyPort mplxPort;
  TPtyPort meterPort;
  if (!OpenPort(mplxPort, options.mplxLink) || !OpenPort(meterPort, options.meterLink)) return 1;

  // From here on each object holds references to earlier ones: the lines to the ports, the
  // multiplexer to its line, the meter to field, multiplexer and clock. Locals are destroyed in
  // reverse order, so keep this order of declaration.
  const TSimClock clock(options.timeScale);
  TSoundField field(options);
  // Different seeds keep the two lines from damaging their messages by the same random sequence.
  TFaultLine mplxLine(mplxPort, FaultsFor(options, TFaultTarget::Mplx), options.seed + 2);
  TFaultLine meterLine(meterPort, FaultsFor(options, TFaultTarget::Meter), options.seed + 3);
  TMplxSim mplx(mplxLine, options, clock);
  const auto meter = MakeMeter(options, meterLine, field, mplx, clock);

  TFakeUsbDevice usb;
  usb.device = meterPort.DevicePath();
  // Seed 42 gives SIM00042.
  usb.serial = QStringLiteral("SIM%1").arg(options.seed, 5, 10, QLatin1Char('0'));
  if (!options.usbSysfs.isEmpty()) {
    QString error;
    if (!AddFakeUsbDevice(options.usbSysfs, usb, &error)) {
      std::fprintf(stderr, "phonix-sim: %s\n", qPrintable(error));
      return 1;
    }
  }
  // The device leaves the tree when the simulator ends, as when unplugged.
  const auto unplug = [&] {
    if (!options.usbSysfs.isEmpty()) RemoveFakeUsbDevice(options.usbSysfs, usb);
  };
  // The lambda uses locals by reference; they still exist because aboutToQuit is emitted inside
  // exec().
  QObject::connect(&app, &QCoreApplication::aboutToQuit, unplug);

  QuitOnSignals();
  // Real time, not scaled by timeScale: 1.5 gives 1500 ms.
  if (options.duration > 0) QTimer::singleShot(qRound(options.duration * 1000), &app, &QCoreApplication::quit);
  if (options.vanishAfter > 0) {
    // The process keeps running after this. The meter may go on measuring, but Write on a closed
    // port returns at once.
    QTimer::singleShot(qRound(options.vanishAfter * 1000), &app, [&] {
      unplug();
      mplxPort.Close();
      meterPort.Close();
      std::printf("VANISHED\n");
      std::fflush(stdout);
    });
  }
  std::printf("MPLX %s\nMETER %s\n", qPrintable(mplxPort.DevicePath()), qPrintable(meterPort.DevicePath()));
  if (!options.usbSysfs.isEmpty())
    std::printf("USB %s %s\n", qPrintable(usb.product), qPrintable(usb.serial));
  // Flushed before the event loop starts, because output to a pipe is buffered and a waiting
  // program would not see the paths.
  std::fflush(stdout);
  return app.exec();
}
