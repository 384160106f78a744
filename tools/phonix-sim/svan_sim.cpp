/*
 * Commands arrive as text ended by semicolons, and those received together are answered in one
 * message. Settings are an ordered list of letters and values that commands change and reports
 * repeat, while the measuring state is added to a report from the base class. While measuring,
 * each finished second is also sent unasked, as a level or a spectrum depending on the mode.
 */
#include "svan_sim.h"

#include <QTimer>
#include <algorithm>

namespace phonix::sim {
namespace {

constexpr qsizetype kMaxInput = 4096;  // text without any ";" is dropped beyond this
constexpr int kEndMessageDelayMs = 100;

// Settings at power-on; measuring ("S") is reported as it is.
const std::vector<TSvanItem> kDefaults = {
    {'X', "1"}, {'V', "1"}, {'P', "1"}, {'Q', "2"}, {'A', "1"}, {'B', "0"}, {'C', "3"}, {'D', "1"},
    {'F', "2"}, {'G', "2"}, {'K', "1"}, {'M', "3"}, {'R', "2"}, {'c', "1"}, {'d', "1"}, {'e', "3"},
    {'f', "2"}, {'g', "2"}, {'k', "1"}, {'m', "3"}, {'r', "3"}, {'u', "2"}, {'H', "0"}};

std::string ToString(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TSvanSim::TSvanSim(TFaultLine& line, TSoundField& field, const TMplxSim& mplx, const TSimClock& clock,
                   const QString& firmware, QObject* parent)
    : TMeterSim(line, field, mplx, clock, parent), settings_(kDefaults) {
  // These two must stay the last entries, because Apply inserts new letters just before them.
  settings_.push_back({'N', "36512"});
  settings_.push_back({'W', firmware.isEmpty() ? "1.12.4" : firmware.toStdString()});
}

// An unknown letter gives an empty string, so callers have to cope with one.
std::string TSvanSim::Value(char letter) const {
  const auto it = std::find_if(settings_.begin(), settings_.end(), [&](const TSvanItem& i) { return i.letter == letter; });
  return it == settings_.end() ? std::string() : it->value;
}

double TSvanSim::RangeTop() const {
  // The level set-up holds the range after "r", the analyser set-up after "R".
  const std::string range = Value(LevelMode() ? 'r' : 'R');
  // Only the first character counts: 1 to 4 give tops of 80 to 140 dB, and the level default of 3
  // gives 120. Other characters are clamped, and an empty value counts as 1.
  const int index = range.empty() ? 1 : std::clamp(range[0] - '0', 1, 4);
  return 60.0 + 20.0 * index;
}

void TSvanSim::OnReceived(const QByteArray& bytes) {
  input_ += bytes;
  // Text after the last semicolon is an unfinished command and waits in the buffer for the next
  // bytes.
  const qsizetype end = input_.lastIndexOf(';');
  if (end < 0) {
    if (input_.size() > kMaxInput) input_.clear();
    return;
  }
  const std::string request = input_.left(end + 1).toStdString();
  input_.remove(0, end + 1);
  // All commands of one request are answered in one message.
  std::string answer;
  for (const TSvanCommand& command : SplitSvanRequest(request)) answer += Answer(command);
  if (!answer.empty()) Send(TBytes(answer.begin(), answer.end()));
}

std::string TSvanSim::Answer(const TSvanCommand& command) {
  switch (command.group) {
    case 1: {
      // Items are applied before the report is made, so the answer already shows the new values.
      for (const TSvanItem& item : command.items) Apply(item);
      std::vector<TSvanItem> reported = settings_;
      reported.push_back({'S', Measuring() ? "1" : "2"});
      return EncodeSvanSettings(reported);
    }
    case 2:
      return ToString(LevelMessage(HasResult() ? Last() : Instant(), false));
    case 3:
      return ToString(SpectrumMessage(HasResult() ? Last() : Instant()));
    default:
      return {};
  }
}

void TSvanSim::Apply(const TSvanItem& item) {
  switch (item.letter) {
    case 'S':
      if (item.value == "1") Start();
      if (item.value == "2") StopMeasuring();
      return;
    case 'N':
    case 'W':
      return;  // fixed in the meter
    case 'X':
      // Runs before the new value is stored, so that StopMeasuring still sees the old settings.
      // Sending the present value again does not disturb a measurement.
      if (item.value != Value('X')) StopMeasuring();
      break;
    default:
      break;
  }
  const auto it = std::find_if(settings_.begin(), settings_.end(), [&](const TSvanItem& i) { return i.letter == item.letter; });
  if (it == settings_.end()) {
    settings_.insert(settings_.end() - 2, item);  // before the serial number and version
  } else {
    it->value = item.value;
  }
}

// A level measurement ends with a last level message marked by "!".
void TSvanSim::StopMeasuring() {
  // Stopping twice sends no second end message.
  if (!Measuring()) return;
  Stop();
  if (!LevelMode()) return;
  // The message is built now and copied into the timer, so a restart within the delay cannot
  // change it. The delay also lets the answer to the stop command go out first. With this object
  // as context, the timer does not fire after the meter is destroyed.
  const TBytes end = LevelMessage(HasResult() ? Last() : Instant(), true);
  QTimer::singleShot(kEndMessageDelayMs, this, [this, end] { Send(end); });
}

TBytes TSvanSim::LevelMessage(const TSecond& second, bool last) const {
  return EncodeSvanLevel(SvanLevelWord(second.aTotal, second.aTotal > RangeTop()), last);
}

TBytes TSvanSim::SpectrumMessage(const TSecond& second) const {
  std::vector<uint16_t> bands;
  // Value 4 gives all 42 one-third-octave bands; any other gives 14 octaves, from band -27 to band
  // 12.
  if (Value('M') == "4") {
    for (int band = kLowestBand; band <= kHighestBand; ++band) bands.push_back(Tenths(At(second.bands, band)));
  } else {
    for (int band = -27; band <= 12; band += 3) bands.push_back(Tenths(OctaveLevel(second.bands, band)));
  }
  const double top = RangeTop();
  // The band words are in tenths of a dB, so a top of 120 dB is compared as 1200. Either the A
  // total or a single band is enough for overload.
  const bool overload =
      second.aTotal > top || std::any_of(bands.begin(), bands.end(), [&](uint16_t w) { return w > top * 10; });
  return EncodeSvanSpectrum(kSvanResultsPresent | (overload ? kSvanOverload : 0), bands, Tenths(second.aTotal));
}

void TSvanSim::OnSecond() { Send(LevelMode() ? LevelMessage(Last(), false) : SpectrumMessage(Last())); }

}  // namespace phonix::sim
