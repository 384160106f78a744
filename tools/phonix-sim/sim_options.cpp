/*
 * One table describes the options for both the parser and the help text, and its default texts go
 * through the same conversion and range checks as typed values. Reading runs through all options
 * without stopping and keeps the first error, which is looked at once at the end. The caller
 * therefore gets either a fully checked set of options or nothing with an exit code: 0 after help,
 * 2 after an error.
 */
#include "sim_options.h"

#include <QCommandLineParser>
#include <cstdio>

namespace phonix::sim {
namespace {

// Printed by --help above the option list. As an example of the channel rule, with 10 positions
// channel 12 measures position (12-1) mod 10 + 1 = 2.
const char kDescription[] =
    "Simulates the KMX-20 microphone multiplexer and one sound level meter on\n"
    "pseudo-terminals, measuring a modelled sound field. When both are ready it\n"
    "prints \"MPLX <device>\" and \"METER <device>\" on stdout.\n"
    "\n"
    "Level at a position p, per one-third-octave band:\n"
    "  Lp = 10 lg(10^(0.1(Lw - 10 lg S + Dp)) + 10^(0.1 Lbkg)) + channel gain\n"
    "where Dp are directivity offsets with an energy mean of 0 dB over the\n"
    "positions and the channel gain is the gain error plus the adjustments made\n"
    "in calibration mode. Channel c (1-based) measures position (c-1) mod N + 1.\n"
    "The A total is the energy sum of the A-weighted bands. Times of faults and\n"
    "--duration are real seconds; measuring runs in simulated seconds.\n"
    "See tools/phonix-sim/README.md for what the instruments do in detail.";

// An option with a value needs a non-null defaultValue, because its first character is read when
// the help text is built; an empty string means that there is no default to show.
struct TOptionSpec {
  const char* name;
  const char* help;
  const char* valueName;  // nullptr: a switch
  const char* defaultValue;
};

// Each name that Read asks for must be listed here, since the parser knows no others. Numeric
// defaults are parsed even when the option is not given, so they have to lie within the limits set
// in Read, and they replace the initial values of TSimOptions.
const TOptionSpec kOptions[] = {
    {"meter", "Meter on the second terminal: qlm5, qlm9 or svan.", "type", "qlm5"},
    {"firmware", "Firmware version text the meter reports (e.g. \"V 2.2.0017\" for an old QLM-5).", "text", ""},
    {"channels", "Number of multiplexer channels (1-32).", "n", "19"},
    {"channel-mask", "Mask of present channels, hexadecimal (bit 0 = channel 1); default all.", "hex", ""},
    {"gain-error", "Largest gain error of a multiplexer channel in dB; each channel gets a seeded value "
                   "within +-DB, which a calibration adjusts away.", "dB", "0"},
    {"lwa", "A-weighted sound power level of the source, dB.", "dB", "90"},
    {"spectrum-slope", "Slope of the source band levels in dB per octave (0: equal power per "
                       "one-third-octave band, negative: more low frequencies).", "dB", "0"},
    {"radius", "Radius of the hemispherical measurement surface, m.", "m", "2"},
    {"box", "Reference box l1,l2,l3 in m: a parallelepiped surface at --distance instead of the hemisphere.",
     "l1,l2,l3", ""},
    {"distance", "Measurement distance from the reference box, m.", "m", "1"},
    {"positions", "Number of microphone positions N.", "n", "10"},
    {"directivity", "Spread of the directivity offsets of the positions, dB.", "dB", "1.5"},
    {"background-level", "A-weighted level of the background noise, dB.", "dB", "30"},
    {"background", "Source off: only the background is measured.", nullptr, ""},
    {"calibrator", "Calibrator on a channel (1-based), or \"all\" (on whichever channel is measured).", "ch", ""},
    {"calibrator-level", "Level of the 1 kHz calibrator, dB.", "dB", "94"},
    {"seed", "Seed of the random gain errors, fluctuation and fault bytes.", "n", "1"},
    {"fluctuation", "Standard deviation of the random change of each band every second, dB (0 = none).",
     "dB", "0.3"},
    {"time-scale", "Simulated seconds per real second.", "n", "1"},
    {"mplx-link", "Also make a symbolic link to the multiplexer terminal here.", "path", ""},
    {"meter-link", "Also make a symbolic link to the meter terminal here.", "path", ""},
    {"usb-sysfs", "QLM-5 only: also show the meter as an FTDI USB device in a sysfs tree made here "
                  "(for PHONIX_SYSFS_ROOT).", "dir", ""},
    {"duration", "End after this many real seconds (0: run until ended).", "s", "0"},
    {"fault-target", "Instruments the fault options apply to: both, mplx or meter.", "which", "both"},
    {"drop-every", "Drop every Nth message the instrument sends.", "n", "0"},
    {"corrupt-every", "Change one byte of every Nth message.", "n", "0"},
    {"noise-every", "Send 1-8 noise bytes before every Nth message.", "n", "0"},
    {"split-frames", "Send each message in two parts, MS milliseconds apart.", "ms", "0"},
    {"vanish-after", "Close the terminals after this many real seconds, as an unplugged adapter.", "s", "0"},
    {"echo", "Echo everything received and answer nothing, as a looped-back port.", nullptr, ""},
};

// Converts option texts and remembers the first failure, so that Read can go through the options
// without testing each one. The parser is held by reference and must outlive the reader.
class TReader {
 public:
  explicit TReader(const QCommandLineParser& parser) : parser_(parser) {}

  // Both limits are allowed values. After a failure a number is still returned, 0 for a text that
  // is no number, so results count only while Error() is empty.
  double Number(const char* name, double low, double high) {
    bool ok = false;
    const QString text = parser_.value(name);
    const double value = text.toDouble(&ok);
    if (!ok || value < low || value > high) Fail(name, text);
    return value;
  }
  // Goes through Number, so 1e1 is accepted as 10 while 2.5 is an error.
  int Integer(const char* name, int low, int high) {
    const double value = Number(name, low, high);
    if (value != static_cast<int>(value)) Fail(name, parser_.value(name));
    return static_cast<int>(value);
  }
  QString Text(const char* name) const { return parser_.value(name); }
  bool Set(const char* name) const { return parser_.isSet(name); }
  // Later failures do not replace the first, so the message names the earliest bad option in the
  // order of Read, not of the command line.
  void Fail(const char* name, const QString& text) {
    if (error_.isEmpty()) error_ = QString("Invalid value of --%1: \"%2\"").arg(name, text);
  }
  const QString& Error() const { return error_; }

 private:
  const QCommandLineParser& parser_;
  QString error_;
};

void Read(TReader& in, TSimOptions& o) {
  const QString meter = in.Text("meter");
  if (meter == "qlm5") {
    o.meter = TMeterKind::Qlm5;
  } else if (meter == "qlm9") {
    o.meter = TMeterKind::Qlm9;
  } else if (meter == "svan") {
    o.meter = TMeterKind::Svan;
  } else {
    in.Fail("meter", meter);
  }
  o.firmware = in.Text("firmware");
  o.channels = in.Integer("channels", 1, 32);
  // Asks whether the option was given, not whether it has text, so an explicitly empty mask is an
  // error. Left out, the mask stays 0, which stands for all channels. The text 5 is binary 101 and
  // selects channels 1 and 3; an explicit 0 is refused because it would read as all channels.
  if (in.Set("channel-mask")) {
    bool ok = false;
    o.channelMask = in.Text("channel-mask").toUInt(&ok, 16);
    if (!ok || o.channelMask == 0) in.Fail("channel-mask", in.Text("channel-mask"));
  }
  o.gainError = in.Number("gain-error", 0, 10);
  o.lwa = in.Number("lwa", 0, 160);
  o.spectrumSlope = in.Number("spectrum-slope", -12, 12);
  // The lower limit keeps the measurement surface above zero, because the sound field takes its
  // logarithm.
  o.radius = in.Number("radius", 0.1, 100);
  if (in.Set("box")) {
    const QStringList parts = in.Text("box").split(',');
    // The first bad part ends the loop. The box is stored only when there are exactly three parts
    // and each is above zero, so 2,1,1.5 is taken while 2,1 and 2,0,1 are errors.
    bool ok = parts.size() == 3;
    std::array<double, 3> box{};
    for (int i = 0; ok && i < 3; ++i) {
      box[i] = parts[i].toDouble(&ok);
      ok = ok && box[i] > 0;
    }
    if (ok) {
      o.box = box;
    } else {
      in.Fail("box", in.Text("box"));
    }
  }
  o.distance = in.Number("distance", 0.1, 100);
  // At least one position is needed, since the sound field takes the channel number modulo this
  // count.
  o.positions = in.Integer("positions", 1, 64);
  o.directivity = in.Number("directivity", 0, 10);
  o.backgroundLevel = in.Number("background-level", 0, 140);
  o.backgroundOnly = in.Set("background");
  if (in.Set("calibrator")) {
    // The word all becomes -1, and without the option the value stays 0 for no calibrator. The
    // number may be higher than the channel count, as it is checked only against 32.
    o.calibratorChannel = in.Text("calibrator") == "all" ? -1 : in.Integer("calibrator", 1, 32);
  }
  o.calibratorLevel = in.Number("calibrator-level", 60, 140);
  // Read as a double because the upper half of the 32-bit range does not fit an int; a double
  // holds all these integers exactly. A fraction is cut off, so 1.7 gives seed 1.
  o.seed = static_cast<quint32>(in.Number("seed", 0, 4294967295.0));
  o.fluctuation = in.Number("fluctuation", 0, 10);
  // Must stay above zero: TSimClock divides by the scale when it turns simulated into real time.
  o.timeScale = in.Number("time-scale", 0.01, 1000);
  o.mplxLink = in.Text("mplx-link");
  o.meterLink = in.Text("meter-link");
  o.usbSysfs = in.Text("usb-sysfs");
  // Depends on the meter kind, so it has to come after the meter has been read.
  if (!o.usbSysfs.isEmpty() && o.meter != TMeterKind::Qlm5) in.Fail("usb-sysfs", o.usbSysfs);
  o.duration = in.Number("duration", 0, 1e9);
  const QString target = in.Text("fault-target");
  if (target == "both") {
    o.faultTarget = TFaultTarget::Both;
  } else if (target == "mplx") {
    o.faultTarget = TFaultTarget::Mplx;
  } else if (target == "meter") {
    o.faultTarget = TFaultTarget::Meter;
  } else {
    in.Fail("fault-target", target);
  }
  o.dropEvery = in.Integer("drop-every", 0, 1000000);
  o.corruptEvery = in.Integer("corrupt-every", 0, 1000000);
  o.noiseEvery = in.Integer("noise-every", 0, 1000000);
  o.splitGapMs = in.Integer("split-frames", 0, 10000);
  o.vanishAfter = in.Number("vanish-after", 0, 1e9);
  o.echo = in.Set("echo");
}

}  // namespace

// The exit code is written only when nullopt is returned; with options in hand the caller must not
// read it.
std::optional<TSimOptions> ParseSimOptions(const QStringList& arguments, int* exitCode) {
  QCommandLineParser parser;
  parser.setApplicationDescription(kDescription);
  parser.addHelpOption();
  for (const TOptionSpec& option : kOptions) {
    if (option.valueName) {
      QString help = option.help;
      // The radius text, for example, ends in "Default: 2."; options with an empty default get no
      // such ending.
      if (*option.defaultValue) help += QString(" Default: %1.").arg(option.defaultValue);
      parser.addOption({option.name, help, option.valueName, option.defaultValue});
    } else {
      parser.addOption({option.name, option.help});
    }
  }
  // parse() only reports errors, whereas process() would end the program by itself; this way the
  // exit code stays with the caller.
  if (!parser.parse(arguments)) {
    std::fprintf(stderr, "phonix-sim: %s\n", qPrintable(parser.errorText()));
    *exitCode = 2;
    return std::nullopt;
  }
  // Comes before the positional arguments and values are checked, so --help works beside a bad
  // value. An unknown option has already failed above.
  if (parser.isSet("help")) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    *exitCode = 0;
    return std::nullopt;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "phonix-sim: unexpected argument \"%s\"\n", qPrintable(parser.positionalArguments()[0]));
    *exitCode = 2;
    return std::nullopt;
  }
  TSimOptions options;
  TReader reader(parser);
  // Fills in the options even when a value is bad; the error test below keeps such a set from
  // being returned.
  Read(reader, options);
  if (!reader.Error().isEmpty()) {
    std::fprintf(stderr, "phonix-sim: %s\n", qPrintable(reader.Error()));
    *exitCode = 2;
    return std::nullopt;
  }
  return options;
}

}  // namespace phonix::sim
