#pragma once
// The ASCII remote commands of SVAN meters and the messages they answer with.
// A request is one or more commands "#" + group + "," + items + ";"; a
// settings item is a letter followed by its value ("X1", "R2", "H15").

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/bus/bus_frame.h"

namespace phonix {

// Request texts.
inline constexpr std::string_view kSvanReadSettings = "#1;";
inline constexpr std::string_view kSvanLevelMode = "#1,X1;";
inline constexpr std::string_view kSvanAnalyserMode = "#1,X2;";
inline constexpr std::string_view kSvanAnalyserExtra = "#1,H15;";
inline constexpr std::string_view kSvanStartLevel = "#2;#1,S1;";
inline constexpr std::string_view kSvanStartAnalyser = "#1,S1;";
inline constexpr std::string_view kSvanStop = "#1,S2;";

std::string SvanApplySetupText(std::string_view setup);  // "#1," + S + ";"
std::string SvanRangeText(int range);                     // "#1,R" + n + ";"
std::string SvanBandModeText(int bandMode);               // "#1,M" + n + ";"
TBytes SvanBytes(std::string_view text);

// Set-up strings of the two modes and their editors. Each editor writes its
// digit after the first occurrence of its letter, and only when it is there.
inline constexpr std::string_view kSvanLevelSetup = "V1,P2,Q2,c1,d1,e3,f2,g2,k1,m3,r2,u2";
inline constexpr std::string_view kSvanAnalyserSetup = "V1,P2,Q2,A1,B0,C3,D1,F2,G2,K1,M3,R2";

struct TSvanSetup {
  std::string level{kSvanLevelSetup};
  std::string analyser{kSvanAnalyserSetup};
};
void SvanSetRange(TSvanSetup& setup, int range);        // "r" of level, "R" of analyser
void SvanSetBandMode(TSvanSetup& setup, int bandMode);  // "M" of analyser: 3 octave, 4 one-third
void SvanSetParamE(TSvanSetup& setup, int value);       // "e" of level
void SvanSetParamQ(TSvanSetup& setup, bool on);         // "Q" of level: 1 on, 2 off

// One item of a settings list and one command of a request.
struct TSvanItem {
  char letter = 0;
  std::string value;
};
struct TSvanCommand {
  int group = 0;  // 1 settings, 2 level result, 3 spectrum
  std::vector<TSvanItem> items;
};
std::vector<TSvanItem> SplitSvanItems(std::string_view list);
// Commands of a request text; text that is not a command is skipped.
std::vector<TSvanCommand> SplitSvanRequest(std::string_view text);

// "#1," reply: the settings list.
std::string EncodeSvanSettings(const std::vector<TSvanItem>& items);
struct TSvanSettings {
  int bandType = 1;                   // "X": 1 level mode, 2 analyser mode
  std::optional<int> levelRange;      // "R" 1..4
  std::optional<int> analyserRange;   // "r" 1..4
  std::optional<bool> measuring;      // "S1" / "S2"
  std::optional<int> bandMode;        // "M3" / "M4"
  std::optional<std::string> serial;  // "N"
  std::optional<std::string> firmware;  // "W"
};
std::optional<TSvanSettings> DecodeSvanSettings(std::span<const uint8_t> message);

// "#2;" + 16-bit word + ";": level = word / 20 dB, bit 0 = overload. The
// message that ends a measurement has "!" before its last byte.
TBytes EncodeSvanLevel(uint16_t word, bool last = false);
struct TSvanLevel {
  bool hasLevel = false;
  double level = 0;
  bool overload = false;
  bool last = false;
};
std::optional<TSvanLevel> DecodeSvanLevel(std::span<const uint8_t> message);
uint16_t SvanLevelWord(double level, bool overload);

// "#3;" + flags + byte count n + n bytes of words in tenths of a dB, the
// last word being the total.
constexpr uint8_t kSvanResultsPresent = 0x04;
constexpr uint8_t kSvanOverload = 0x80;
TBytes EncodeSvanSpectrum(uint8_t flags, const std::vector<uint16_t>& bands, uint16_t total);
struct TSvanSpectrum {
  uint8_t flags = 0;
  bool resultsPresent = false;  // flag bit 2 or 3
  bool overload = false;        // flag bit 7
  std::vector<uint16_t> words;  // bands and then the total
  uint16_t total = 0;
};
std::optional<TSvanSpectrum> DecodeSvanSpectrum(std::span<const uint8_t> message);

}  // namespace phonix
