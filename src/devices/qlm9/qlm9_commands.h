#pragma once
// Requests and replies of the QLM-9 sound level meter (device code 26).
// Every reply carries a 16-bit flag word at offset 5.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/tdata.h"
#include "devices/bus/bus_frame.h"
#include "devices/meter/meter_type.h"
#include "devices/qlm5/qlm5_commands.h"

namespace phonix {

enum TQlm9Command : uint8_t {
  qlm9CmdPoll = 0x00,
  qlm9CmdIdentify = 0x01,
  qlm9CmdFetch = 0x02,
  qlm9CmdStartStop = 0x03,
  qlm9CmdParameter = 0x06,
  qlm9CmdSetMode = 0x07,
};

enum TQlm9Reply : uint8_t {
  qlm9Error = 0x7F,
  qlm9Info = 0x81,
  qlm9Status = 0x82,
  qlm9StartStopDone = 0x83,
  qlm9Parameters = 0x86,
  qlm9ModeReport = 0x87,
};

enum TQlm9Parameter : uint8_t {
  qlm9ParamRange = 2,
  qlm9ParamTime = 3,
  qlm9ParamLevelFilter = 4,
  qlm9ParamOctaveFilter = 6,
  qlm9ParamThirdFilter = 7,
  qlm9ParamLast = 10,
};

enum TQlm9Flag : uint16_t {
  qlm9FlagMeasuring = 0x0001,
  qlm9FlagNewResult = 0x0020,
  qlm9FlagRefused = 0x0040,
};

enum TQlm9ErrorCode : uint8_t {
  qlm9SettingRefused = 6,
  qlm9UnknownMode = 7,
};

constexpr int16_t kQlm9NoValue = -32768;
constexpr int16_t kQlm9Overload = 32767;
constexpr std::size_t kQlm9StatusLength = 301;  // through the one-third-octave total

// Width in bytes of the value of parameter index (0..10).
std::size_t Qlm9ParameterWidth(int index);

// Request frames.
TBytes Qlm9IdentifyFrame();
TBytes Qlm9PollFrame();
TBytes Qlm9FetchFrame();
TBytes Qlm9SetModeFrame(int mode);
TBytes Qlm9ReadParameterFrame(uint8_t index);
TBytes Qlm9ReadRangeFrame();
TBytes Qlm9WriteRangeFrame(uint8_t range);
// Level mode: parameter 4 as low and high nibble; octave 6, one-third octave 7.
TBytes Qlm9WriteFilterFrame(int mode, int filter);
TBytes Qlm9WriteTimeFrame(uint32_t time);
TBytes Qlm9StartStopFrame(bool run);

// Requests as the meter reads them.
struct TQlm9ParameterRequest {
  bool write = false;
  uint8_t index = 0;
  TBytes value;  // write only
};
std::optional<int> DecodeQlm9SetMode(std::span<const uint8_t> frame);
std::optional<TQlm9ParameterRequest> DecodeQlm9Parameter(std::span<const uint8_t> frame);
std::optional<bool> DecodeQlm9StartStop(std::span<const uint8_t> frame);

// Any reply: the flag word.
std::optional<uint16_t> DecodeQlm9Flags(std::span<const uint8_t> frame);

// Acknowledgement of a request: the flags, then the request's own payload
// (0x83 for start/stop, 0x87 with the mode at 8 for set mode).
TBytes EncodeQlm9Echo(uint8_t reply, uint16_t flags, std::span<const uint8_t> payload);
std::optional<int> DecodeQlm9ModeReport(std::span<const uint8_t> frame);

// 0x7F: error code at 7.
TBytes EncodeQlm9Error(uint16_t flags, uint8_t code);
std::optional<uint8_t> DecodeQlm9Error(std::span<const uint8_t> frame);

// 0x81: analyser options at 7, text lines from 9; the last line holds the version.
struct TQlm9Info {
  uint16_t flags = 0;
  TAnalyserOptions options;
  std::vector<std::string> lines;
};
TBytes EncodeQlm9Info(const TQlm9Info& info);
std::optional<TQlm9Info> DecodeQlm9Info(std::span<const uint8_t> frame);
// From the last line: the text from its first to its last digit, and its digits.
std::optional<TFirmwareVersion> Qlm9FirmwareVersion(const std::vector<std::string>& lines);

// 0x86: a write acknowledgement or a list of parameter values.
struct TQlm9Parameters {
  uint16_t flags = 0;
  bool writeAck = false;
  uint8_t writtenIndex = 0;
  std::vector<std::pair<uint8_t, uint32_t>> values;  // index, value
};
TBytes EncodeQlm9WriteAck(uint16_t flags, uint8_t index);
TBytes EncodeQlm9Values(uint16_t flags, uint8_t firstIndex, const std::vector<uint32_t>& values);
std::optional<TQlm9Parameters> DecodeQlm9Parameters(std::span<const uint8_t> frame);

// 0x82: state, settings and results; words in hundredths of a dB.
struct TQlm9Status {
  uint16_t flags = 0;
  uint8_t range = 0;         // 14
  uint32_t time = 0;         // 15
  uint32_t elapsed = 0;      // 19
  uint8_t mode = 0;          // 37
  uint8_t battery = 0;       // 38, below 2 = low
  uint8_t filterLow = 0;     // 39
  uint8_t filterHigh = 0;    // 40
  bool analyserOverload = false;  // 52
  bool levelOverload = false;     // 53
  int16_t calibrationLevel = kQlm9NoValue;  // 54
  int16_t level = kQlm9NoValue;             // 60
  std::vector<int16_t> octaveBands;         // 120, 9 words
  int16_t octaveTotal = kQlm9NoValue;       // 138
  std::vector<int16_t> thirdBands;          // 240, 29 words
  int16_t thirdTotal = kQlm9NoValue;        // 298

  // Filter as the given mode reads it.
  int Filter(int mode) const;
};
TBytes EncodeQlm9Status(const TQlm9Status& status);
std::optional<TQlm9Status> DecodeQlm9Status(std::span<const uint8_t> frame);

// A level word in dB: negative words give no value (kNoLevel), 32767 is an
// overload without a value.
struct TQlm9Level {
  double level = kNoLevel;
  bool overload = false;
};
TQlm9Level DecodeQlm9Level(int16_t word);

}  // namespace phonix
