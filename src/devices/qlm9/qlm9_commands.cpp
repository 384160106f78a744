/*
 * Builds and reads the QLM-9 frames for both ends of the link: request builders and reply decoders
 * for the program, request decoders and reply encoders for the meter's side. Payload starts at
 * offset 5 and the closing byte of a frame is never part of it; the minimum lengths passed by the
 * decoders count that byte. Decoders check the frame before they read fixed offsets and return
 * nullopt if it fails, whereas optional result blocks of a status may be absent. Nothing here
 * keeps state between calls.
 */
#include "devices/qlm9/qlm9_commands.h"

#include <algorithm>
#include <array>

#include "devices/bus/device_model.h"
#include "devices/bus/le_bytes.h"
#include "devices/bus/text_lines.h"

namespace phonix {
namespace {

// Indexed by parameter number. The encoder and the decoder of value lists both step by these
// widths, so a wrong entry shifts every value after it, and an entry left out would count as width
// 0.
constexpr std::array<std::size_t, qlm9ParamLast + 1> kWidths = {1, 4, 1, 4, 2, 4, 1, 1, 1, 1, 1};
// The level word fills bytes 60 and 61 and the closing byte follows: 60 + 2 + 1 = 63.
constexpr std::size_t kMinStatusLength = 63;  // through the level word at 60
constexpr uint8_t kRead = 0x00;
constexpr uint8_t kWrite = 0x01;

TBytes Frame(uint8_t command, std::initializer_list<uint8_t> payload = {}) {
  return BuildBusFrame(command, devQlm9, std::span<const uint8_t>(payload.begin(), payload.size()));
}

bool Is(std::span<const uint8_t> frame, uint8_t command, std::size_t minLength) {
  return IsBusReply(frame, command, devQlm9, minLength);
}

TBytes Reply(uint8_t code, uint16_t flags, std::span<const uint8_t> payload) {
  TBytes body;
  AppendWord(body, flags);
  body.insert(body.end(), payload.begin(), payload.end());
  return BuildBusFrame(code, devQlm9, body);
}

// The value must have as many bytes as kWidths gives for the index: four for the time, two for the
// level filter, one for the range and the analyser filters.
TBytes WriteParameter(uint8_t index, std::initializer_list<uint8_t> value) {
  TBytes payload = {kWrite, 0x01, index};
  payload.insert(payload.end(), value);
  return BuildBusFrame(qlm9CmdParameter, devQlm9, payload);
}

// Extra words are ignored so they cannot run into the total after the block; a short list leaves
// the remaining words of the frame as they were.
void PutWords(TBytes& frame, std::size_t at, const std::vector<int16_t>& words, std::size_t count) {
  for (std::size_t i = 0; i < std::min(words.size(), count); ++i) {
    PutWord(frame, at + 2 * i, static_cast<uint16_t>(words[i]));
  }
}

int16_t SignedWord(std::span<const uint8_t> frame, std::size_t at) { return static_cast<int16_t>(GetWord(frame, at)); }

// Band words of a result block, or nothing when the frame ends before the
// block and the total word after it.
std::vector<int16_t> GetWords(std::span<const uint8_t> frame, std::size_t at, std::size_t count) {
  std::vector<int16_t> words;
  // For the octave block 120 + 18 + 2 = 140 may not exceed size - 1, so at least 141 bytes are
  // needed. The one-third-octave block gives 240 + 58 + 2 = 300 and needs the full 301. The caller
  // has already checked the minimum length, so size - 1 cannot wrap.
  if (at + 2 * count + 2 > frame.size() - 1) return words;
  for (std::size_t i = 0; i < count; ++i) words.push_back(SignedWord(frame, at + 2 * i));
  return words;
}

}  // namespace

std::size_t Qlm9ParameterWidth(int index) {
  return index >= 0 && index <= qlm9ParamLast ? kWidths[static_cast<std::size_t>(index)] : 0;
}

TBytes Qlm9IdentifyFrame() { return Frame(qlm9CmdIdentify); }
TBytes Qlm9PollFrame() { return Frame(qlm9CmdPoll); }
TBytes Qlm9FetchFrame() { return Frame(qlm9CmdFetch); }
TBytes Qlm9SetModeFrame(int mode) { return Frame(qlm9CmdSetMode, {0x01, static_cast<uint8_t>(mode)}); }
TBytes Qlm9ReadParameterFrame(uint8_t index) { return Frame(qlm9CmdParameter, {kRead, 0x01, index}); }
TBytes Qlm9ReadRangeFrame() { return Qlm9ReadParameterFrame(qlm9ParamRange); }
TBytes Qlm9WriteRangeFrame(uint8_t range) { return WriteParameter(qlm9ParamRange, {range}); }

TBytes Qlm9WriteFilterFrame(int mode, int filter) {
  const auto value = static_cast<uint8_t>(filter);
  switch (mode) {
    case mmOctave:
      return WriteParameter(qlm9ParamOctaveFilter, {value});
    case mmThirdOctave:
      return WriteParameter(qlm9ParamThirdFilter, {value});
    default:
      // The filter number is split into nibbles, low one first: 0x21 goes out as 0x01, 0x02.
      // Filter puts the two together again for level mode.
      return WriteParameter(qlm9ParamLevelFilter,
                            {static_cast<uint8_t>(value & 0x0F), static_cast<uint8_t>(value >> 4)});
  }
}

TBytes Qlm9WriteTimeFrame(uint32_t time) {
  // Lowest byte first, the order DecodeQlm9Parameters uses to rebuild it: 0x00010203 is sent as 03
  // 02 01 00.
  return WriteParameter(qlm9ParamTime, {static_cast<uint8_t>(time), static_cast<uint8_t>(time >> 8),
                                        static_cast<uint8_t>(time >> 16), static_cast<uint8_t>(time >> 24)});
}

TBytes Qlm9StartStopFrame(bool run) { return Frame(qlm9CmdStartStop, {static_cast<uint8_t>(run ? 0x02 : 0x00)}); }

std::optional<int> DecodeQlm9SetMode(std::span<const uint8_t> frame) {
  // The builder puts 0x01 at 5 and the mode at 6, and the closing byte makes 8.
  if (!Is(frame, qlm9CmdSetMode, 8)) return std::nullopt;
  return frame[6];
}

std::optional<TQlm9ParameterRequest> DecodeQlm9Parameter(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm9CmdParameter, 9)) return std::nullopt;
  TQlm9ParameterRequest request{frame[5] == kWrite, frame[7], {}};
  // At the minimum of 9 bytes both iterators meet at offset 8, so a write without a value gives an
  // empty list and not an invalid range.
  if (request.write) request.value.assign(frame.begin() + 8, frame.end() - 1);
  return request;
}

std::optional<bool> DecodeQlm9StartStop(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm9CmdStartStop, 7)) return std::nullopt;
  // Any non-zero byte means run, which includes the 0x02 sent by Qlm9StartStopFrame.
  return frame[5] != 0;
}

std::optional<uint16_t> DecodeQlm9Flags(std::span<const uint8_t> frame) {
  if (frame.size() < 8 || !IsWholeBusFrame(frame) || frame[4] != devQlm9) return std::nullopt;
  return GetWord(frame, 5);
}

TBytes EncodeQlm9Echo(uint8_t reply, uint16_t flags, std::span<const uint8_t> payload) {
  return Reply(reply, flags, payload);
}

std::optional<int> DecodeQlm9ModeReport(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm9ModeReport, 10)) return std::nullopt;
  // The flag word takes 5 and 6 and the echoed 0x01 takes 7, which puts the mode at 8, two places
  // later than in the request.
  return frame[8];
}

TBytes EncodeQlm9Error(uint16_t flags, uint8_t code) {
  const uint8_t payload[] = {code};
  return Reply(qlm9Error, flags, payload);
}

std::optional<uint8_t> DecodeQlm9Error(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm9Error, 9)) return std::nullopt;
  return frame[7];
}

TBytes EncodeQlm9Info(const TQlm9Info& info) {
  TBytes payload;
  // Octave sets two bits at once, while the decoder accepts either of them as octave.
  AppendWord(payload, static_cast<uint16_t>((info.options.octave ? 0x03 : 0) | (info.options.thirdOctave ? 0x04 : 0)));
  const TBytes text = JoinTextLines(info.lines);
  payload.insert(payload.end(), text.begin(), text.end());
  AppendDWord(payload, 0);  // the four bytes after the text
  return Reply(qlm9Info, info.flags, payload);
}

std::optional<TQlm9Info> DecodeQlm9Info(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm9Info, 14)) return std::nullopt;
  const uint16_t options = GetWord(frame, 7);
  // Nine bytes stand before the text and five after it, the four zero bytes and the closing one. A
  // frame of the minimum 14 bytes thus gives a text length of 0, and a shorter one would wrap.
  return TQlm9Info{GetWord(frame, 5), {(options & 0x03) != 0, (options & 0x04) != 0},
                   SplitTextLines(frame.subspan(9, frame.size() - 5 - 9))};
}

std::optional<TFirmwareVersion> Qlm9FirmwareVersion(const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  const std::string& line = lines.back();
  const std::size_t first = line.find_first_of("0123456789");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = line.find_last_of("0123456789");
  // Characters between the first and last digit stay in the text but are skipped in the number:
  // "V1.04 B" gives "1.04" and 104.
  TFirmwareVersion version{line.substr(first, last - first + 1), 0};
  for (char c : version.text) {
    if (c >= '0' && c <= '9') version.number = version.number * 10 + static_cast<uint32_t>(c - '0');
  }
  return version;
}

TBytes EncodeQlm9WriteAck(uint16_t flags, uint8_t index) {
  const uint8_t payload[] = {kWrite, 0x01, index};
  return Reply(qlm9Parameters, flags, payload);
}

TBytes EncodeQlm9Values(uint16_t flags, uint8_t firstIndex, const std::vector<uint32_t>& values) {
  TBytes payload = {kRead, static_cast<uint8_t>(values.size()), firstIndex};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t width = Qlm9ParameterWidth(firstIndex + static_cast<int>(i));
    // Lowest byte first, and only as many bytes as the parameter is wide. An index past
    // qlm9ParamLast has width 0 and adds nothing.
    for (std::size_t b = 0; b < width; ++b) payload.push_back(static_cast<uint8_t>(values[i] >> (8 * b)));
  }
  return Reply(qlm9Parameters, flags, payload);
}

std::optional<TQlm9Parameters> DecodeQlm9Parameters(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm9Parameters, 11)) return std::nullopt;
  TQlm9Parameters reply;
  reply.flags = GetWord(frame, 5);
  // An acknowledgement has no values: flags at 5, kWrite at 7 and the index at 9 already fill the
  // minimum of 11 bytes with the closing byte.
  if (frame[7] == kWrite) {
    reply.writeAck = true;
    reply.writtenIndex = frame[9];
    return reply;
  }
  const std::size_t end = frame.size() - 1;
  std::size_t at = 10;
  // The count at 8 is not used; the walk stops at the last known parameter or at the end of the
  // data. Starting at index 2, the range is read at 10, the time at 11 to 14 and the level filter
  // from 15.
  for (int index = frame[9]; index <= qlm9ParamLast && at < end; ++index) {
    const std::size_t width = Qlm9ParameterWidth(index);
    // A value cut off by the end of the frame is left out, and the complete ones before it are
    // kept.
    if (at + width > end) break;
    uint32_t value = 0;
    for (std::size_t b = 0; b < width; ++b) value |= static_cast<uint32_t>(frame[at + b]) << (8 * b);
    reply.values.emplace_back(static_cast<uint8_t>(index), value);
    at += width;
  }
  return reply;
}

int TQlm9Status::Filter(int mode) const {
  // Level mode joins two nibbles, so low 1 and high 2 give 1 + 16 * 2 = 33. The other modes take
  // the low byte whole and ignore the high one.
  return mode == mmLevel ? (filterLow & 0x0F) + 16 * (filterHigh & 0x0F) : filterLow;
}

TBytes EncodeQlm9Status(const TQlm9Status& status) {
  // The payload starts out as zeros at full length, so offsets can be written directly and bytes
  // without a field, such as 7 to 13, stay zero.
  TBytes frame = BuildBusFrame(qlm9Status, devQlm9, TBytes(kQlm9StatusLength - kBusMinFrame, 0));
  PutWord(frame, 5, status.flags);
  frame[14] = status.range;
  PutDWord(frame, 15, status.time);
  PutDWord(frame, 19, status.elapsed);
  frame[37] = status.mode;
  frame[38] = status.battery;
  frame[39] = status.filterLow;
  frame[40] = status.filterHigh;
  frame[52] = status.analyserOverload ? 1 : 0;
  frame[53] = status.levelOverload ? 1 : 0;
  PutWord(frame, 54, static_cast<uint16_t>(status.calibrationLevel));
  PutWord(frame, 60, static_cast<uint16_t>(status.level));
  PutWords(frame, 120, status.octaveBands, 9);
  PutWord(frame, 138, static_cast<uint16_t>(status.octaveTotal));
  PutWords(frame, 240, status.thirdBands, 29);
  PutWord(frame, 298, static_cast<uint16_t>(status.thirdTotal));
  return frame;
}

std::optional<TQlm9Status> DecodeQlm9Status(std::span<const uint8_t> frame) {
  if (!Is(frame, qlm9Status, kMinStatusLength)) return std::nullopt;
  TQlm9Status status;
  status.flags = GetWord(frame, 5);
  status.range = frame[14];
  status.time = GetDWord(frame, 15);
  status.elapsed = GetDWord(frame, 19);
  status.mode = frame[37];
  status.battery = frame[38];
  status.filterLow = frame[39];
  status.filterHigh = frame[40];
  status.analyserOverload = frame[52] != 0;
  status.levelOverload = frame[53] != 0;
  status.calibrationLevel = SignedWord(frame, 54);
  status.level = SignedWord(frame, 60);
  status.octaveBands = GetWords(frame, 120, 9);
  // An empty list means that the block did not fit, and the total then keeps kQlm9NoValue. A
  // filled one proves that the total word lies inside the frame too, because GetWords counts it
  // in.
  if (!status.octaveBands.empty()) status.octaveTotal = SignedWord(frame, 138);
  status.thirdBands = GetWords(frame, 240, 29);
  if (!status.thirdBands.empty()) status.thirdTotal = SignedWord(frame, 298);
  return status;
}

TQlm9Level DecodeQlm9Level(int16_t word) {
  // The overload word is positive, so it must be caught before the scaling or it would read as
  // 327.67 dB. kQlm9NoValue falls under the negative test, and an ordinary 6543 gives 65.43.
  if (word == kQlm9Overload) return {kNoLevel, true};
  if (word < 0) return {kNoLevel, false};
  return {word / 100.0, false};
}

}  // namespace phonix
