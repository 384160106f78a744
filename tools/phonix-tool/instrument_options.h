#pragma once
// What the instrument subcommands of phonix-tool share: the options that
// name the instruments, the event loop, and connecting the device panel the
// way a user chooses the ports.

#include <QCommandLineParser>
#include <QString>
#include <iosfwd>
#include <memory>
#include <optional>

#include "core/confirmation.h"
#include "devices/meter/meter_type.h"

class QCoreApplication;

namespace phonix {
class TMeasureStation;
}

namespace phonix::tool {

struct TInstrumentOptions {
  QString mplxPort;
  QString meterPort;
  TMeterType meterType = kDefaultMeterType;
  // Seconds to wait for the instruments to answer.
  int connectTimeout = 60;
};

// --mplx, --meter, --meter-port and --connect-timeout.
void AddInstrumentOptions(QCommandLineParser& parser);
QString InstrumentUsage();
// Null with a message in `error` when one is missing or wrong.
std::optional<TInstrumentOptions> ReadInstrumentOptions(const QCommandLineParser& parser,
                                                        QString& error);

// The simulator's pseudo-terminals appear in the port lists only when named
// in the environment: the ports given are added before the links are made.
// A USB meter is named by its device description and found in sysfs.
void ListPorts(const TInstrumentOptions& options);

// The event loop the links, timers and waits need; null when one exists.
std::unique_ptr<QCoreApplication> EnsureApplication();

// Chooses the ports and the meter type on the panel, as a user does (a port
// given as auto is searched for; a USB meter given as auto is the first
// listed), and waits until both instruments have
// identified themselves; false when a search found nothing or after the
// time-out, which bounds the searches too.
bool ConnectInstruments(TMeasureStation& station, const TInstrumentOptions& options);

// The program's messages go to the terminal; its questions are answered yes,
// since the command line asked for what they guard.
class TConsoleConfirmation : public TConfirmation {
 public:
  explicit TConsoleConfirmation(std::ostream& err) : err_(err) {}
  TConfirmReply Ask(const TConfirmRequest& request) override;

 private:
  std::ostream& err_;
};

}  // namespace phonix::tool
