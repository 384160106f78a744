#pragma once
// Requests and replies of the QLM-5 sound level meter (device code 2).
// Offsets are counted from the start marker of the frame.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devices/bus/bus_frame.h"
#include "devices/meter/meter_type.h"

namespace phonix {

enum TQlm5Command : uint8_t {
  qlm5CmdIdentify = 0x01,
  qlm5CmdPoll = 0x03,
  qlm5CmdSetParameter = 0x07,
  qlm5CmdSetMode = 0x09,
  qlm5CmdStartStop = 0x0A,
  qlm5CmdReadConfig = 0x70,
};

enum TQlm5Reply : uint8_t {
  qlm5Error = 0x7F,
  qlm5Info = 0x81,
  qlm5Status = 0x83,
  qlm5Config = 0xF0,
};

enum TQlm5Parameter : uint8_t {
  qlm5ParamRange = 3,
  qlm5ParamTimeBlock = 7,
};

constexpr uint8_t kQlm5Refused = 10;  // error code: the last request was refused
constexpr uint16_t kQlm5NoValue = 0xFFFF;
constexpr std::size_t kQlm5StatusLength = 226;  // long enough for every result block
constexpr uint32_t kQlm5MinVersion = 220018;    // 2.2.0018

// Request frames.
TBytes Qlm5IdentifyFrame();
TBytes Qlm5ReadConfigFrame();
TBytes Qlm5PollFrame();
TBytes Qlm5SetModeFrame(int mode);
TBytes Qlm5SetParameterFrame(uint8_t parameter, uint8_t value);
TBytes Qlm5SetTimeBlockFrame(const std::array<uint8_t, 3>& timeBlock);
TBytes Qlm5SetRangeFrame(uint8_t range);
TBytes Qlm5StartStopFrame(bool run);

// Requests as the meter reads them.
struct TQlm5ParameterRequest {
  uint8_t parameter = 0;
  TBytes value;
};
std::optional<int> DecodeQlm5SetMode(std::span<const uint8_t> frame);
std::optional<TQlm5ParameterRequest> DecodeQlm5SetParameter(std::span<const uint8_t> frame);
std::optional<bool> DecodeQlm5StartStop(std::span<const uint8_t> frame);

// 0x7F: error code at 7; the refused command is echoed at 5.
TBytes EncodeQlm5Error(uint8_t command, uint8_t code);
std::optional<uint8_t> DecodeQlm5Error(std::span<const uint8_t> frame);

// 0x81: identification lines, one of them the firmware version.
TBytes EncodeQlm5Info(const std::vector<std::string>& lines);
std::optional<std::vector<std::string>> DecodeQlm5Info(std::span<const uint8_t> frame);

struct TFirmwareVersion {
  std::string text;     // from the first digit on: "2.2.0018"
  uint32_t number = 0;  // its digits: 220018
};
// The line that reads "V", "VER" (any case) and then digits and dots.
std::optional<TFirmwareVersion> Qlm5FirmwareVersion(const std::vector<std::string>& lines);

// 0xF0: option bits, a clear bit offers the analysis.
TBytes EncodeQlm5Config(const TAnalyserOptions& options);
std::optional<TAnalyserOptions> DecodeQlm5Config(std::span<const uint8_t> frame);

// 0x83: state, settings and results.
struct TQlm5Status {
  uint8_t state = 0;     // 5: 0 idle, non-zero measuring
  uint8_t subState = 0;  // 6: 8, 9 and 17 move the analyser block by 7 bytes
  // 23..30: mode, range, parameters 4 and 5, a zero byte, time block.
  uint8_t mode = 0;
  uint8_t range = 0;
  uint8_t parameter4 = 0;
  uint8_t parameter5 = 0;
  uint8_t reserved = 0;
  std::array<uint8_t, 3> timeBlock{};
  uint8_t seconds = 0, minutes = 0, hours = 0;  // 33, 34, 35
  bool overload = false;                        // 36 bit 0
  bool batteryLow = false;                      // 37 == 0
  uint16_t calibrationLevel = kQlm5NoValue;     // 38, tenths of a dB
  uint16_t level = kQlm5NoValue;                // 58
  std::vector<uint16_t> bands;                  // 9 octave or 29 one-third-octave words
  uint16_t total = kQlm5NoValue;

  uint32_t ElapsedSeconds() const { return hours * 3600u + minutes * 60u + seconds; }
  // Bytes 23..30 as the program compares them with its wanted settings.
  std::array<uint8_t, 8> SettingsBlock() const;
};
TBytes EncodeQlm5Status(const TQlm5Status& status);
std::optional<TQlm5Status> DecodeQlm5Status(std::span<const uint8_t> frame);

// Offset of the band words for a mode and sub-state; 0 for level mode.
std::size_t Qlm5BandOffset(int mode, uint8_t subState);
std::size_t Qlm5BandCount(int mode);

}  // namespace phonix
