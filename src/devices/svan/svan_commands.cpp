/*
 * Converts between the text commands, the set-up strings and the binary results of the meter.
 * Settings pass through SplitSvanItems in both requests and replies, while the level and spectrum
 * messages carry 16-bit words after a short text prefix. The decoders return nothing when the
 * prefix does not match, and leave values unset or at their defaults when a part is absent or out
 * of range.
 */
#include "devices/svan/svan_commands.h"

#include <algorithm>

#include "devices/bus/le_bytes.h"

namespace phonix {
namespace {

// Overwrites exactly one character, so 'e' with 5 turns "e3" into "e5". The search is
// case-sensitive, which keeps "r" and "R" apart. A digit outside 0 to 9 or an absent letter leaves
// the string as it was, and a letter at the very end gets the digit appended.
void WriteDigitAfter(std::string& setup, char letter, int digit) {
  if (digit < 0 || digit > 9) return;
  const std::size_t at = setup.find(letter);
  if (at == std::string::npos) return;
  const char c = static_cast<char>('0' + digit);
  if (at + 1 < setup.size()) {
    setup[at + 1] = c;
  } else {
    setup += c;
  }
}

bool StartsWith(std::span<const uint8_t> message, std::string_view prefix) {
  return message.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), message.begin());
}

}  // namespace

std::string SvanApplySetupText(std::string_view setup) { return "#1," + std::string(setup) + ";"; }
std::string SvanRangeText(int range) { return "#1,R" + std::to_string(range) + ";"; }
std::string SvanBandModeText(int bandMode) { return "#1,M" + std::to_string(bandMode) + ";"; }
TBytes SvanBytes(std::string_view text) { return TBytes(text.begin(), text.end()); }

void SvanSetRange(TSvanSetup& setup, int range) {
  WriteDigitAfter(setup.level, 'r', range);
  WriteDigitAfter(setup.analyser, 'R', range);
}

void SvanSetBandMode(TSvanSetup& setup, int bandMode) { WriteDigitAfter(setup.analyser, 'M', bandMode); }
void SvanSetParamE(TSvanSetup& setup, int value) { WriteDigitAfter(setup.level, 'e', value); }
void SvanSetParamQ(TSvanSetup& setup, bool on) { WriteDigitAfter(setup.level, 'Q', on ? 1 : 2); }

// The first character of an item is its letter and the rest its value, so "X1,,H15" gives X with
// "1" and H with "15". Empty items are dropped, and a lone letter gets an empty value.
std::vector<TSvanItem> SplitSvanItems(std::string_view list) {
  std::vector<TSvanItem> items;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) items.push_back({list[start], std::string(list.substr(start + 1, end - start - 1))});
    start = end + 1;
  }
  return items;
}

// "#2;#1,S1;" gives group 2 without items and group 1 with item S of value "1". A last command
// without a semicolon runs to the end of the text. Groups other than 1 to 9 are passed over.
std::vector<TSvanCommand> SplitSvanRequest(std::string_view text) {
  std::vector<TSvanCommand> commands;
  std::size_t at = text.find('#');
  while (at != std::string_view::npos && at + 1 < text.size()) {
    const std::size_t end = text.find(';', at);
    const std::string_view body = text.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
    if (!body.empty() && body[0] >= '1' && body[0] <= '9') {
      TSvanCommand command{body[0] - '0', {}};
      if (body.size() > 1 && body[1] == ',') command.items = SplitSvanItems(body.substr(2));
      commands.push_back(std::move(command));
    }
    if (end == std::string_view::npos) break;
    at = text.find('#', end);
  }
  return commands;
}

std::string EncodeSvanSettings(const std::vector<TSvanItem>& items) {
  std::string text = "#1";
  for (const TSvanItem& item : items) text += ',' + std::string(1, item.letter) + item.value;
  return text + ";";
}

std::optional<TSvanSettings> DecodeSvanSettings(std::span<const uint8_t> message) {
  if (!StartsWith(message, "#1")) return std::nullopt;
  std::string_view text(reinterpret_cast<const char*>(message.data()), message.size());
  // The position of the semicolon less the two prefix characters is the length. In "#1,X2,R3;" it
  // stands at 8, which leaves the six characters ",X2,R3"; the empty item before the first comma
  // is dropped by the splitter.
  text = text.substr(2, text.find(';') == std::string_view::npos ? std::string_view::npos : text.find(';') - 2);
  TSvanSettings settings;
  // Only the first character counts. An empty value gives -1, which fails the range tests below.
  const auto digit = [](const std::string& value) { return value.empty() ? -1 : value[0] - '0'; };
  for (const TSvanItem& item : SplitSvanItems(text)) {
    const int d = digit(item.value);
    switch (item.letter) {
      case 'X':
        // Unlike the optional settings, the band type has no unset state, so a bad value is forced
        // to 1 or 2.
        settings.bandType = std::clamp(d, 1, 2);
        break;
      case 'R':
        if (d >= 1 && d <= 4) settings.levelRange = d;
        break;
      case 'r':
        if (d >= 1 && d <= 4) settings.analyserRange = d;
        break;
      case 'S':
        if (d == 1 || d == 2) settings.measuring = d == 1;
        break;
      case 'M':
        if (d == 3 || d == 4) settings.bandMode = d;
        break;
      case 'N':
        settings.serial = item.value;
        break;
      case 'W':
        settings.firmware = item.value;
        break;
      default:
        break;
    }
  }
  return settings;
}

TBytes EncodeSvanLevel(uint16_t word, bool last) {
  TBytes message = SvanBytes("#2;");
  AppendWord(message, word);
  if (last) message.push_back('!');
  message.push_back(';');
  return message;
}

// A message too short for the word still decodes, with hasLevel false, so the caller must test
// that flag before using the level.
std::optional<TSvanLevel> DecodeSvanLevel(std::span<const uint8_t> message) {
  if (!StartsWith(message, "#2")) return std::nullopt;
  TSvanLevel level;
  if (message.size() >= 5 && message[2] == ';') {
    const uint16_t word = GetWord(message, 3);
    level.hasLevel = true;
    level.overload = (word & 1) != 0;
    level.level = word / 20.0;
  }
  level.last = message.size() >= 2 && message[message.size() - 2] == '!';
  return level;
}

uint16_t SvanLevelWord(double level, bool overload) {
  // Bit 0 is the overload flag, so the level goes in steps of 0.1 dB.
  const auto tenths = static_cast<uint16_t>(std::clamp(level * 10.0 + 0.5, 0.0, 32767.0));
  return static_cast<uint16_t>(2 * tenths + (overload ? 1 : 0));
}

TBytes EncodeSvanSpectrum(uint8_t flags, const std::vector<uint16_t>& bands, uint16_t total) {
  TBytes message = SvanBytes("#3;");
  message.push_back(flags);
  // The byte count includes the total, so nine bands give 2 * (9 + 1) = 20.
  AppendWord(message, static_cast<uint16_t>(2 * (bands.size() + 1)));
  for (uint16_t word : bands) AppendWord(message, word);
  AppendWord(message, total);
  return message;
}

std::optional<TSvanSpectrum> DecodeSvanSpectrum(std::span<const uint8_t> message) {
  // Eight bytes are the prefix, the flags, the byte count and one word. The subtractions from the
  // size below depend on this minimum.
  if (!StartsWith(message, "#3") || message.size() < 8) return std::nullopt;
  TSvanSpectrum spectrum;
  spectrum.flags = message[3];
  spectrum.resultsPresent = (spectrum.flags & 0x0C) != 0;
  spectrum.overload = (spectrum.flags & kSvanOverload) != 0;
  // The smaller of the announced and the received length is used, so a cut message is not read
  // past its end. An announced 20 bytes in a message of 16 gives min(20, 10) / 2 = 5 words.
  const std::size_t count = std::min<std::size_t>(GetWord(message, 4), message.size() - 6) / 2;
  for (std::size_t i = 0; i < count; ++i) spectrum.words.push_back(GetWord(message, 6 + 2 * i));
  // The total is read from the end of the message, independently of the byte count.
  spectrum.total = GetWord(message, message.size() - 2);
  return spectrum;
}

}  // namespace phonix
