/*
 * Builds the meter's request frames and translates its replies between bytes and structures, in
 * both directions. The payload starts at offset 5 and one end marker closes the frame. Each frame
 * decoder first checks command, device code and minimum length, and returns nothing on a mismatch,
 * so its fixed offsets are read only after that check. The band words of a status reply move with
 * mode and sub-state, so encoder and decoder take their place from the same two functions.
 */
#include "devices/qlm5/qlm5_commands.h"

#include <algorithm>
#include <cctype>

#include "devices/bus/device_model.h"
#include "devices/bus/le_bytes.h"
#include "devices/bus/text_lines.h"

namespace phonix {
namespace {

constexpr char kConfigText[] = "VELARIS KONFIG";
// The level word fills bytes 58 and 59 and the end marker is byte 60, hence 61.
constexpr std::size_t kMinStatusLength = 61;  // through the level word at 58

TBytes Frame(uint8_t command, std::initializer_list<uint8_t> payload = {}) {
  return BuildBusFrame(command, devQlm5, std::span<const uint8_t>(payload.begin(), payload.size()));
}

bool Is(std::span<const uint8_t> frame, uint8_t command, std::size_t minLength) {
  return IsBusReply(frame, command, devQlm5, minLength);
}

// "V"/"VER" and then, from the first digit on, only digits and dots (at least one of each).
std::optional<TFirmwareVersion> VersionOf(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  // toupper is undefined for negative values, so a plain char has to be cast first.
  if (at == std::string::npos || std::toupper(static_cast<unsigned char>(line[at])) != 'V') return std::nullopt;
  const std::size_t digit = line.find_first_of("0123456789", at + 1);
  if (digit == std::string::npos) return std::nullopt;
  const std::string text = line.substr(digit);
  if (text.find_first_not_of("0123456789.") != std::string::npos || text.find('.') == std::string::npos) {
    return std::nullopt;
  }
  TFirmwareVersion version{text, 0};
  for (char c : text) {
    // Dots are skipped and carry no weight: "2.2.0018" gives 220018, but "2.2.18" gives 2218.
    // Numbers therefore compare properly only between versions written with the same digit widths.
    if (c != '.') version.number = version.number * 10 + static_cast<uint32_t>(c - '0');
  }
  return version;
}

}  // namespace

TBytes Qlm5IdentifyFrame() { return Frame(qlm5CmdIdentify); }

TBytes Qlm5ReadConfigFrame() {
  TBytes payload(std::begin(kConfigText), std::end(kConfigText));  // with its zero byte
  return BuildBusFrame(qlm5CmdReadConfig, devQlm5, payload);
}

TBytes Qlm5PollFrame() { return Frame(qlm5CmdPoll); }
TBytes Qlm5SetModeFrame(int mode) { return Frame(qlm5CmdSetMode, {static_cast<uint8_t>(mode)}); }

TBytes Qlm5SetParameterFrame(uint8_t parameter, uint8_t value) {
  return Frame(qlm5CmdSetParameter, {parameter, 0x01, value});
}

TBytes Qlm5SetTimeBlockFrame(const std::array<uint8_t, 3>& timeBlock) {
  return Frame(qlm5CmdSetParameter, {qlm5ParamTimeBlock, 0x01, timeBlock[0], timeBlock[1], timeBlock[2]});
}

TBytes Qlm5SetRangeFrame(uint8_t range) { return Qlm5SetParameterFrame(qlm5ParamRange, range); }
TBytes Qlm5StartStopFrame(bool run) { return Frame(qlm5CmdStartStop, {uint8_t{run}}); }

std::optional<int> DecodeQlm5SetMode(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm5CmdSetMode, 7)) return std::nullopt;
  return frame[5];
}

std::optional<TQlm5ParameterRequest> DecodeQlm5SetParameter(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm5CmdSetParameter, 9)) return std::nullopt;
  // The value runs from byte 7 to just before the end marker, so one decoder serves both request
  // forms: a 9-byte frame yields one byte, an 11-byte time block frame yields three.
  return TQlm5ParameterRequest{frame[5], TBytes(frame.begin() + 7, frame.end() - 1)};
}

std::optional<bool> DecodeQlm5StartStop(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm5CmdStartStop, 7)) return std::nullopt;
  return frame[5] != 0;
}

TBytes EncodeQlm5Error(uint8_t command, uint8_t code) { return Frame(qlm5Error, {command, 0x00, code}); }

std::optional<uint8_t> DecodeQlm5Error(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm5Error, 9)) return std::nullopt;
  return frame[7];
}

TBytes EncodeQlm5Info(const std::vector<std::string>& lines) {
  return BuildBusFrame(qlm5Info, devQlm5, JoinTextLines(lines));
}

std::optional<std::vector<std::string>> DecodeQlm5Info(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm5Info, kBusMinFrame)) return std::nullopt;
  // Six bytes are not text: five before the payload and the end marker. The length check above
  // keeps this subtraction from wrapping around.
  return SplitTextLines(frame.subspan(5, frame.size() - 6));
}

std::optional<TFirmwareVersion> Qlm5FirmwareVersion(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (auto version = VersionOf(line)) return version;
  }
  return std::nullopt;
}

TBytes EncodeQlm5Config(const TAnalyserOptions& options) {
  // The bits are inverted, set meaning not offered: both analyses give 0, octave alone gives 2,
  // neither gives 3.
  return Frame(qlm5Config, {static_cast<uint8_t>((options.octave ? 0 : 1) | (options.thirdOctave ? 0 : 2))});
}

std::optional<TAnalyserOptions> DecodeQlm5Config(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm5Config, 7)) return std::nullopt;
  return TAnalyserOptions{(frame[5] & 1) == 0, (frame[5] & 2) == 0};
}

// Zero doubles as "no band block", which callers test before using the offset. A shifted
// one-third-octave block starts at 165, its total fills 223 and 224, and the end marker at 225
// completes the 226 bytes of kQlm5StatusLength.
std::size_t Qlm5BandOffset(int mode, uint8_t subState) {
  if (mode != mmOctave && mode != mmThirdOctave) return 0;
  const std::size_t shift = (subState == 8 || subState == 9 || subState == 17) ? 7 : 0;
  return (mode == mmOctave ? 106 : 158) + shift;
}

std::size_t Qlm5BandCount(int mode) {
  return mode == mmOctave ? 9 : mode == mmThirdOctave ? 29 : 0;
}

std::array<uint8_t, 8> TQlm5Status::SettingsBlock() const {
  // The order must stay that of bytes 23 to 30, because the encoder copies this array there as one
  // block.
  return {mode, range, parameter4, parameter5, reserved, timeBlock[0], timeBlock[1], timeBlock[2]};
}

TBytes EncodeQlm5Status(const TQlm5Status& status) {
  // Starts from a zeroed frame of full length and fills fields in place, so offsets not written
  // below stay 0 in the payload.
  TBytes frame = BuildBusFrame(qlm5Status, devQlm5, TBytes(kQlm5StatusLength - kBusMinFrame, 0));
  frame[5] = status.state;
  frame[6] = status.subState;
  const auto settings = status.SettingsBlock();
  std::copy(settings.begin(), settings.end(), frame.begin() + 23);
  frame[33] = status.seconds;
  frame[34] = status.minutes;
  frame[35] = status.hours;
  frame[36] = status.overload ? 1 : 0;
  // Zero means low here, so a good battery has to be written explicitly over the zeroed payload.
  frame[37] = status.batteryLow ? 0 : 1;
  PutWord(frame, 38, status.calibrationLevel);
  PutWord(frame, 58, status.level);
  if (const std::size_t at = Qlm5BandOffset(status.mode, status.subState); at != 0) {
    // Surplus bands are dropped and missing ones stay 0. The total's place depends on the mode's
    // full count, not on the bands supplied: an unshifted octave total is at 106 + 18 = 124.
    const std::size_t count = std::min(status.bands.size(), Qlm5BandCount(status.mode));
    for (std::size_t i = 0; i < count; ++i) PutWord(frame, at + 2 * i, status.bands[i]);
    PutWord(frame, at + 2 * Qlm5BandCount(status.mode), status.total);
  }
  return frame;
}

std::optional<TQlm5Status> DecodeQlm5Status(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm5Status, kMinStatusLength)) return std::nullopt;
  TQlm5Status status;
  status.state = frame[5];
  status.subState = frame[6];
  status.mode = frame[23];
  status.range = frame[24];
  status.parameter4 = frame[25];
  status.parameter5 = frame[26];
  status.reserved = frame[27];
  status.timeBlock = {frame[28], frame[29], frame[30]};
  status.seconds = frame[33];
  status.minutes = frame[34];
  status.hours = frame[35];
  status.overload = (frame[36] & 1) != 0;
  status.batteryLow = frame[37] == 0;
  status.calibrationLevel = GetWord(frame, 38);
  status.level = GetWord(frame, 58);
  // A frame too short for its band block still gives a status, with bands empty and total at
  // kQlm5NoValue. An unshifted octave block ends at 126, so it needs at least 127 bytes with the
  // end marker.
  const std::size_t at = Qlm5BandOffset(status.mode, status.subState);
  const std::size_t count = Qlm5BandCount(status.mode);
  // The band block and its total must lie before the end marker.
  if (at != 0 && at + 2 * count + 2 <= frame.size() - 1) {
    for (std::size_t i = 0; i < count; ++i) status.bands.push_back(GetWord(frame, at + 2 * i));
    status.total = GetWord(frame, at + 2 * count);
  }
  return status;
}

}  // namespace phonix
