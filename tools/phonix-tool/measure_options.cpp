#include "measure_options.h"

#include <QCommandLineParser>
#include <array>
#include <span>

#include "core/band_selector.h"
#include "core/bands.h"
#include "core/surfaces.h"
#include "tool_command.h"

namespace phonix::tool {
namespace {

const TOptionSpec kOptions[] = {
    {"standard", "New object: 3744-1995, 3744-2011, 3746-2011 or 60076-10-2017.", "name"},
    {"bands", "New object: a (A level only), octave or third.", "type"},
    {"first-band", "New object: nominal frequency of the first band, Hz.", "Hz"},
    {"last-band", "New object: nominal frequency of the last band, Hz.", "Hz"},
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

const char* const kStandards[] = {"3744-1995", "3744-2011", "3746-2011", "60076-10-2017"};

class TReader {
 public:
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
  void Fail(const char* name) {
    if (error_.isEmpty()) error_ = QString("Invalid value of --%1: \"%2\"").arg(name, Text(name));
  }
  void Require(const char* name) {
    if (!Set(name) && error_.isEmpty()) error_ = QString("Missing --%1").arg(name);
  }
  bool Failed() const { return !error_.isEmpty(); }

 private:
  const QCommandLineParser& parser_;
  QString& error_;
};

void ReadLayout(TReader& in, TDefault& d) {
  if (in.Set("standard")) d.SetStandard(static_cast<TStandard>(in.Choice("standard", kStandards)));
  if (in.Set("positions")) d.ChannelCount = in.Integer("positions", 1, 32);
  if (in.Set("time")) d.NeedMeasureTime = in.Integer("time", 1, 3600);
  if (in.Set("cycles")) d.Cycle = in.Integer("cycles", 1, 99);
  if (in.Set("surface")) d.AreaType = in.Integer("surface", 0, kAreaTypeMax);
  if (in.Set("radius")) d.SphereRadius = static_cast<float>(in.Number("radius", 0.01, 1000));
  if (in.Set("box")) {
    const QStringList parts = in.Text("box").split(',');
    bool ok = parts.size() == 3;
    float size[3] = {};
    for (int i = 0; ok && i < 3; ++i) {
      size[i] = parts[i].toFloat(&ok);
      ok = ok && size[i] > 0;
    }
    if (!ok) in.Fail("box");
    d.Dim_X = size[0];
    d.Dim_Y = size[1];
    d.Dim_Z = size[2];
    if (!in.Set("surface")) d.AreaType = 3;
  }
  if (in.Set("counted-twice")) d.CountedTwice = in.Text("counted-twice").toStdString();
  if (!in.Set("bands")) return;
  const int type = in.Choice("bands", std::array{"a", "octave", "third"});
  d.BandType = type;
  if (type == btLevelA) {
    d.BandCount = 0;
    return;
  }
  in.Require("first-band");
  in.Require("last-band");
  if (in.Failed()) return;
  const auto first = in.Band("first-band");
  const auto last = in.Band("last-band");
  if (!first || !last) return;
  const int min = type == btOctave ? NearestOctave(*first) : *first;
  const int count = BandCountBetween(type, min, *last);
  if (count < 1) {
    in.Fail("last-band");
    return;
  }
  d.BandMin = min;
  d.BandCount = count;
}

}  // namespace

std::optional<TMeasureOptions> ParseMeasureOptions(const QStringList& arguments, QString& error) {
  QCommandLineParser parser;
  AddInstrumentOptions(parser);
  for (const TOptionSpec& option : kOptions) {
    parser.addOption(option.valueName ? QCommandLineOption(option.name, option.help, option.valueName)
                                    : QCommandLineOption(option.name, option.help));
  }
  parser.addPositionalArgument("FILE", "Data file: measured into, created when missing.");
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
  ReadLayout(in, o.defaults);
  o.pattern = in.Set("pattern");
  if (in.Set("series")) o.series = in.Text("series");
  if (in.Set("from-position")) {
    if (!in.Set("series") && !in.Failed()) error = "--from-position needs --series";
    o.fromPosition = in.Integer("from-position", 1, 32) - 1;
  }
  if (in.Set("channels-off")) {
    for (const QString& part : in.Text("channels-off").split(',')) {
      bool ok = false;
      const int channel = part.toInt(&ok);
      if (!ok || channel < 1 || channel > 32) in.Fail("channels-off");
      o.channelsOff.push_back(channel - 1);
    }
  }
  if (in.Set("time-scale")) o.timeScale = in.Number("time-scale", 0.01, 1000);
  if (in.Failed()) return std::nullopt;
  return o;
}

QString MeasureUsage() {
  QString text =
      "phonix-tool measure FILE --mplx PORT --meter TYPE --meter-port PORT [options]\n"
      "  Measures FILE (a new object when it does not exist) position by position\n"
      "  and cycle by cycle, as the program's start button would, saving it after\n"
      "  every position. Prints the results when the object is complete.\n";
  text += InstrumentUsage();
  for (const TOptionSpec& option : kOptions) {
    const QString value = option.valueName ? QString(" <%1>").arg(option.valueName) : QString();
    text += QString("  --%1%2\n      %3\n").arg(option.name, value, option.help);
  }
  return text;
}

}  // namespace phonix::tool
