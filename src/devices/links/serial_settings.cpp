/*
 * Turns the ordinals of the line settings into numbers, display texts and timing. The ordinals
 * index the tables directly, so enumerators and tables must keep the same order; at() throws for
 * an ordinal outside its table. TransferTime and BytesInTime both build on the rounded result of
 * BytesPerSecond.
 */
#include "devices/links/serial_settings.h"

#include <cmath>

namespace phonix {

namespace {

constexpr std::array<const char*, 5> kParityNames0 = {"brak", "nieparzyste", "parzyste",
                                                      "znacznik", "spacja"};
constexpr std::array<const char*, 5> kParityNames1 = {"none", "odd", "even", "mark", "space"};
constexpr std::array<const char*, 5> kParityLetters = {"N", "O", "E", "M", "S"};
constexpr std::array<const char*, 3> kStopBitsTexts = {"1", "1.5", "2"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int BaudValue(TBaudRate rate) {
  // br125000 has ordinal 14, one past the end of the 14 speeds, so it must be handled before the
  // lookup.
  return rate == br125000 ? 125000 : kBaudValues.at(static_cast<std::size_t>(rate));
}

int CharacterSize(TDataBits bits) { return static_cast<int>(bits) + 4; }

std::string BaudText(TBaudRate rate) { return BaudNumberText(rate) + "bps"; }

std::string BaudNumberText(TBaudRate rate) { return std::to_string(BaudValue(rate)); }

std::string ParityName(TParityBit parity, int language) {
  const auto& names = language == 1 ? kParityNames1 : kParityNames0;
  return names.at(static_cast<std::size_t>(parity));
}

std::string ParityLetter(TParityBit parity) {
  return kParityLetters.at(static_cast<std::size_t>(parity));
}

std::string StopBitsText(TStopBits bits) {
  return kStopBitsTexts.at(static_cast<std::size_t>(bits));
}

std::string DataBitsText(TDataBits bits) { return std::to_string(CharacterSize(bits)); }

int BaudIndexOf(int value) {
  for (int i = 0; i < kBaudCount; ++i) {
    if (kBaudValues[static_cast<std::size_t>(i)] == value) return i;
  }
  return -1;
}

// Cuts from the first digit 1-9 to the last digit: "COM speed 19200bps" gives "19200" and index 7.
int BaudIndexOfText(const std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && !(text[first] >= '1' && text[first] <= '9')) ++first;
  std::size_t last = text.size();
  while (last > first && !IsDigit(text[last - 1])) --last;
  const std::string number = text.substr(first, last - first);
  // Nine digits always fit an int, so std::stoi below cannot throw.
  if (number.empty() || number.size() > 9) return -1;
  for (char c : number) {
    // A text with two numbers, such as "9600 8", keeps the gap between them and is refused.
    if (!IsDigit(c)) return -1;
  }
  return BaudIndexOf(std::stoi(number));
}

int BytesPerSecond(const TLineSettings& line) {
  const int dataBits = CharacterSize(line.dataBits);
  // One start bit, the data bits, an optional parity bit and 1, 1.5 or 2 stop bits. 9600 with 8
  // data bits, no parity and one stop bit makes 10 bits per character, so 960 bytes a second.
  const double bitsPerChar = dataBits + 1 + (line.parity != pbNone ? 1 : 0) +
                             (static_cast<int>(line.stopBits) + 2) / 2.0;
  return static_cast<int>(std::lround(BaudValue(line.baudRate) / bitsPerChar * dataBits / 8.0));
}

int TransferTime(const TLineSettings& line, long long bytes) {
  return static_cast<int>(std::llround(bytes * 1000.0 / BytesPerSecond(line)));
}

int BytesInTime(const TLineSettings& line, long long ms) {
  return static_cast<int>(std::llround(ms * static_cast<double>(BytesPerSecond(line)) / 1000.0));
}

}  // namespace phonix
