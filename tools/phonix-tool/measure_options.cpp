/*
 * Turns the command line of the measure subcommand into a TMeasureOptions and lays its layout part
 * over the new-object defaults. ParseMeasureOptions runs first: it reads the values through a
 * TReader, which notes the first bad one in the caller's error string, and returns nothing if that
 * string is filled at the end. ApplyLayout is a separate step, because whether the bands fit
 * depends on the defaults as well as on the options. The option table feeds both the parser and
 * the help text.
 */
#include "measure_options.h"

#include <QCommandLineParser>
#include <array>
#include <span>
#include <utility>

#include "core/band_selector.h"
#include "core/bands.h"
#include "core/standards.h"
#include "core/surfaces.h"
#include "tool_command.h"

namespace phonix::tool {
namespace {

// Shared by TReader::Contradict and ApplyLayout, so conflicts found while parsing and those found
// against the defaults read alike.
const QString kContradictory = QStringLiteral("Contradictory options: ");

// A null valueName marks a switch that takes no value. The names are repeated as plain strings in
// ReadLayout and ParseMeasureOptions, so a rename has to be made in both places.
const TOptionSpec kOptions[] = {
    {"standard", "New object: 3744-1995, 3744-2011, 3746-2011 or 60076-10-2017.", "name"},
    {"bands", "New object: a (A level only), octave or third.", "type"},
    {"first-band",
     "New object: nominal frequency of the first band, Hz; the new-object defaults' when not "
     "given.",
     "Hz"},
    {"last-band",
     "New object: nominal frequency of the last band, Hz; the new-object defaults' when not given.",
     "Hz"},
    {"positions", "New object: number of microphone positions (1-32).", "n"},
    {"time", "New object: measurement time per position, s.", "s"},
    {"cycles", "New object: number of measurement cycles.", "n"},
    {"surface", "New object: measurement surface type 0..7.", "type"},
    {"radius", "New object: radius of the measurement surface, m.", "m"},
    {"box", "New object: box dimensions X,Y,Z of the measurement surface, m.", "x,y,z"},
    {"counted-twice", "New object: microphone positions (1-based) counted twice, e.g. \"1, 5\".",
     "list"},
    {"pattern", "New object: an RSS pattern (kept in FILE, not in the pattern file).", nullptr},
    {"series", "Measure only this series (e.g. \"tło\").", "name"},
    {"from-position", "Measure the series from this microphone position (1-based) on.", "n"},
    {"channels-off", "Multiplexer channels (1-based, comma separated) switched off on the strip.",
     "list"},
    {"time-scale",
     "Simulated seconds per real second of the instruments: the program's own "
     "waits are shortened by it.",
     "n"},
};

// The position in this list is cast straight to TStandard in ReadLayout, so the order must follow
// the enumerator values.
const char* const kStandards[] = {"3744-1995", "3744-2011", "3746-2011", "60076-10-2017"};

// Typed access to the parsed options. A bad value does not stop the reading: the methods still
// return something, and the caller must check Failed() before using any of it.
class TReader {
 public:
  // Keeps references only, so the parser and the error string must outlive the reader. The string
  // has to start empty, since any text in it counts as a failure.
  TReader(const QCommandLineParser& parser, QString& error) : parser_(parser), error_(error) {}

  bool Set(const char* name) const { return parser_.isSet(name); }
  QString Text(const char* name) const { return parser_.value(name); }
  double Number(const char* name, double low, double high) {
    bool ok = false;
    const double value = Text(name).toDouble(&ok);
    if (!ok || value < low || value > high) Fail(name);
    return value;
  }
  int Integer(const char* name, int low, int high) {
    bool ok = false;
    const int value = Text(name).toInt(&ok);
    if (!ok || value < low || value > high) Fail(name);
    return value;
  }
  // Returns the index of the matching text, compared case-sensitively. The 0 after a failure is
  // only a filler, which Failed() keeps from being used.
  int Choice(const char* name, std::span<const char* const> choices) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (Text(name) == choices[i]) return static_cast<int>(i);
    }
    Fail(name);
    return 0;
  }
  std::optional<TTypeBandRange> Band(const char* name) {
    const auto band = BandFromText(Text(name).toStdString());
    if (!band || !IsBandIndex(*band)) Fail(name);
    return band;
  }
  // Only the first error is kept, so a later one cannot hide the message about the option that
  // failed first.
  void Fail(const char* name) {
    if (error_.isEmpty()) error_ = QString("Invalid value of --%1: \"%2\"").arg(name, Text(name));
  }
  void Contradict(const QString& why) {
    if (error_.isEmpty()) error_ = kContradictory + why;
  }
  bool Failed() const { return !error_.isEmpty(); }

 private:
  const QCommandLineParser& parser_;
  QString& error_;
};

TLayoutOptions ReadLayout(TReader& in) {
  TLayoutOptions l;
  if (in.Set("standard")) l.standard = static_cast<TStandard>(in.Choice("standard", kStandards));
  if (in.Set("positions")) l.positions = in.Integer("positions", 1, 32);
  if (in.Set("time")) l.time = in.Integer("time", 1, 3600);
  if (in.Set("cycles")) l.cycles = in.Integer("cycles", 1, 99);
  if (in.Set("surface")) l.surface = in.Integer("surface", 0, kAreaTypeMax);
  if (in.Set("radius")) l.radius = static_cast<float>(in.Number("radius", 0.01, 1000));
  // Exactly three positive numbers are needed: "2,1.5,1" gives {2, 1.5, 1}, while "2,1.5" and
  // "2,0,1" fail. The loop stops at the first bad part.
  if (in.Set("box")) {
    const QStringList parts = in.Text("box").split(',');
    bool ok = parts.size() == 3;
    std::array<float, 3> size{};
    for (std::size_t i = 0; ok && i < size.size(); ++i) {
      size[i] = parts[static_cast<qsizetype>(i)].toFloat(&ok);
      ok = ok && size[i] > 0;
    }
    if (!ok) in.Fail("box");
    l.box = size;
  }
  if (in.Set("counted-twice")) l.countedTwice = in.Text("counted-twice").toStdString();
  // The index becomes the band type that is later compared with btLevelA, btOctave and
  // btThirdOctave, so the order of the words matters.
  if (in.Set("bands")) l.bandType = in.Choice("bands", std::array{"a", "octave", "third"});
  if (in.Set("first-band")) l.firstBand = in.Band("first-band");
  if (in.Set("last-band")) l.lastBand = in.Band("last-band");
  if (l.radius && l.box) in.Contradict("--radius and --box name different surfaces");
  // Runs only when a surface and a size are both given. A radius-sized surface with --box compares
  // true with false and is refused; with --radius the two sides agree. A surface alone passes and
  // keeps the defaults' dimensions.
  if (l.surface && (l.radius || l.box) && AreaTypeUsesRadius(*l.surface) != l.radius.has_value()) {
    in.Contradict(QString("surface %1 is sized by %2")
                      .arg(*l.surface)
                      .arg(AreaTypeUsesRadius(*l.surface) ? "--radius" : "--box"));
  }
  return l;
}

// The first and last band of the defaults; without bands those a band
// choice starts with.
std::pair<int, int> DefaultBandRange(const TDefault& d, int bandType) {
  // The range is kept even when bandType differs from the defaults' own type, so switching from
  // octaves to thirds covers the same span. The last band is derived from the start and the count,
  // hence the count - 1.
  if (d.BandType != btLevelA && d.BandCount > 0) {
    return {d.BandMin, BandIndexOf(d.BandType, d.BandMin, d.BandCount - 1)};
  }
  // Both ends are one-third-octave indexes: -10 to 10 is 21 third bands, and -9 to 9 is 18 thirds,
  // or seven octave bands.
  return bandType == btThirdOctave ? std::pair{-10, 10} : std::pair{-9, 9};
}

}  // namespace

std::optional<TMeasureOptions> ParseMeasureOptions(const QStringList& arguments, QString& error) {
  QCommandLineParser parser;
  AddInstrumentOptions(parser);
  for (const TOptionSpec& option : kOptions) {
    parser.addOption(option.valueName
                         ? QCommandLineOption(option.name, option.help, option.valueName)
                         : QCommandLineOption(option.name, option.help));
  }
  parser.addPositionalArgument("FILE", "Data file: measured into, created when missing.");
  // QCommandLineParser takes the first entry as the program name and skips it, so "measure" is put
  // in front to keep the first real argument.
  if (!parser.parse(QStringList{"measure"} + arguments)) {
    error = parser.errorText();
    return std::nullopt;
  }
  TReader in(parser, error);
  TMeasureOptions o;
  if (parser.positionalArguments().size() != 1) {
    error = "One data file expected";
    return std::nullopt;
  }
  o.file = parser.positionalArguments().front();
  const auto instruments = ReadInstrumentOptions(parser, error);
  if (!instruments) return std::nullopt;
  o.instruments = *instruments;
  o.layout = ReadLayout(in);
  o.pattern = in.Set("pattern");
  if (in.Set("series")) o.series = in.Text("series");
  if (in.Set("from-position")) {
    // Failed() is asked first so that an earlier error is not overwritten by this direct
    // assignment.
    if (!in.Set("series") && !in.Failed()) error = "--from-position needs --series";
    // Position 1 becomes index 0, which leaves -1 free to mean that all positions are measured.
    o.fromPosition = in.Integer("from-position", 1, 32) - 1;
  }
  if (in.Set("channels-off")) {
    // "3,5" switches off indexes 2 and 4. An empty part, as in "3,,5", is not a number and fails
    // the option.
    for (const QString& part : in.Text("channels-off").split(',')) {
      bool ok = false;
      const int channel = part.toInt(&ok);
      if (!ok || channel < 1 || channel > 32) in.Fail("channels-off");
      o.channelsOff.push_back(channel - 1);
    }
  }
  if (in.Set("time-scale")) o.timeScale = in.Number("time-scale", 0.01, 1000);
  // Errors noted by the reader, here or in ReadLayout, take effect at this point; the half-filled
  // options are dropped.
  if (in.Failed()) return std::nullopt;
  return o;
}

// Works on its own copy of the defaults, so a refused layout leaves the caller's object untouched.
// The standard is set first: the explicit options then go over it, and the band checks below look
// at the resulting standard.
std::optional<TDefault> ApplyLayout(const TLayoutOptions& l, TDefault d, QString& error) {
  if (l.standard) d.SetStandard(*l.standard);
  if (l.positions) d.ChannelCount = *l.positions;
  if (l.time) d.NeedMeasureTime = *l.time;
  if (l.cycles) d.Cycle = *l.cycles;
  if (l.surface) d.AreaType = *l.surface;
  if (l.radius) d.SphereRadius = *l.radius;
  if (l.box) {
    d.Dim_X = (*l.box)[0];
    d.Dim_Y = (*l.box)[1];
    d.Dim_Z = (*l.box)[2];
    // A box without --surface selects type 3; a surface named with it was already matched to the
    // box in ReadLayout.
    if (!l.surface) d.AreaType = 3;
  }
  if (l.countedTwice) d.CountedTwice = *l.countedTwice;
  // A standard without bands makes the defaults' bands give way, not the user's.
  const int type = l.bandType.value_or(StandardAllowsBands(d.Standard) ? d.BandType : btLevelA);
  // Also reached when no --bands was given but the defaults, or a standard without bands, lead to
  // the A level: a band limit would then have nothing to apply to.
  if (type == btLevelA && (l.firstBand || l.lastBand)) {
    error = kContradictory + "--first-band and --last-band need --bands octave or third";
    return std::nullopt;
  }
  if (type != btLevelA && !StandardAllowsBands(d.Standard)) {
    error = kContradictory + "--standard 3746-2011 takes the A-weighted level only (--bands a)";
    return std::nullopt;
  }
  // A count of 0 is what DefaultBandRange reads as having no bands.
  if (type == btLevelA) {
    d.BandType = btLevelA;
    d.BandCount = 0;
    return d;
  }
  // Nothing about the bands was asked for, so the defaults' range is returned exactly, without the
  // octave rounding below.
  if (type == d.BandType && d.BandCount > 0 && !l.firstBand && !l.lastBand) return d;
  const auto [defaultFirst, defaultLast] = DefaultBandRange(d, type);
  const int first = l.firstBand.value_or(defaultFirst);
  // An octave range has to start on an octave band, so a first band given in between moves to the
  // nearest one before the bands are counted.
  const int min = type == btOctave ? NearestOctave(first) : first;
  const int count = BandCountBetween(type, min, l.lastBand.value_or(defaultLast));
  // One limit alone can cause this, as the other comes from the defaults: a last band of -12
  // against a default first band of -10 leaves no band.
  if (count < 1) {
    error = "The last band lies below the first";
    return std::nullopt;
  }
  d.BandType = type;
  d.BandMin = min;
  d.BandCount = count;
  return d;
}

// The option list is generated from kOptions, so a new entry there shows up in the help without a
// change here.
QString MeasureUsage() {
  QString text =
      "phonix-tool measure FILE --mplx PORT --meter TYPE --meter-port PORT [options]\n"
      "  Measures FILE (a new object from the new-object defaults and the options\n"
      "  below when it does not exist) position by position\n"
      "  and cycle by cycle, as the program's start button would, saving it after\n"
      "  every position. Prints the results when the object is complete. A run\n"
      "  that stops early is saved as it stands and fails (exit code 3), naming\n"
      "  each instrument link that is not connected.\n";
  text += InstrumentUsage();
  for (const TOptionSpec& option : kOptions) {
    const QString value = option.valueName ? QString(" <%1>").arg(option.valueName) : QString();
    text += QString("  --%1%2\n      %3\n").arg(option.name, value, option.help);
  }
  return text;
}

}  // namespace phonix::tool
