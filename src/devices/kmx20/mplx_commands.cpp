/*
 * Builds and reads the frames exchanged with the multiplexer, for both ends of the link. Each
 * builder turns its values into payload bytes and hands them to BuildBusFrame; each decoder has
 * IsBusReply check command, device and length before it touches a payload byte, and returns
 * nullopt otherwise. In a frame the command is at index 3, the device code at 4, the payload from
 * 5, and one byte follows the payload. No state is kept between calls.
 */
#include "devices/kmx20/mplx_commands.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "devices/bus/device_model.h"
#include "devices/bus/le_bytes.h"
#include "devices/bus/text_lines.h"

namespace phonix {
namespace {

TBytes Frame(uint8_t command, std::initializer_list<uint8_t> payload = {}) {
  return BuildBusFrame(command, devKmx20, std::span<const uint8_t>(payload.begin(), payload.size()));
}

// minLength is 5 bytes before the payload, the payload and 1 byte after it, so a one-byte payload
// needs 7. The decoders index without further checks and rely on this number.
bool Is(std::span<const uint8_t> frame, uint8_t command, std::size_t minLength) {
  return IsBusReply(frame, command, devKmx20, minLength);
}

// No channel (-1) becomes 0 and channel 0 becomes 1; the clamp keeps larger numbers from wrapping
// round in the byte, so 300 is sent as 255.
uint8_t WireChannel(int channel) { return static_cast<uint8_t>(std::clamp(channel + 1, 0, 255)); }

}  // namespace

TBytes MplxInfoFrame() { return Frame(mplxCmdInfo); }
TBytes MplxStateFrame() { return Frame(mplxCmdState); }
TBytes MplxSelectChannelFrame(int channel) { return Frame(mplxCmdSelectChannel, {WireChannel(channel)}); }
TBytes MplxCalibrationModeFrame(bool on) { return Frame(mplxCmdCalibrationMode, {uint8_t{on}}); }

// A step of -3 is sent as 0, 3 and a step of 300 as 1, 255. Zero steps count as positive.
TBytes MplxStepGainFrame(int steps) {
  const auto magnitude = static_cast<uint8_t>(std::min(std::abs(steps), 255));
  return Frame(mplxCmdStepGain, {uint8_t{steps >= 0}, magnitude});
}

// The float travels as its 32-bit pattern, not as a rounded number, so DecodeMplxAdjustGain gets
// exactly the same value back.
TBytes MplxAdjustGainFrame(float deltaDb) {
  TBytes payload;
  AppendDWord(payload, std::bit_cast<uint32_t>(deltaDb));
  return BuildBusFrame(mplxCmdAdjustGain, devKmx20, payload);
}

bool MplxRequestInfo(TFrameSink& link) { return link.SendRequest(MplxInfoFrame()); }
bool MplxRequestState(TFrameSink& link) { return link.SendRequest(MplxStateFrame()); }
bool MplxSelectChannel(TFrameSink& link, int channel) { return link.SendRequest(MplxSelectChannelFrame(channel)); }
bool MplxSetCalibrationMode(TFrameSink& link, bool on) { return link.SendRequest(MplxCalibrationModeFrame(on)); }
bool MplxStepGain(TFrameSink& link, int steps) { return link.SendRequest(MplxStepGainFrame(steps)); }
bool MplxAdjustGain(TFrameSink& link, float deltaDb) { return link.SendRequest(MplxAdjustGainFrame(deltaDb)); }

// A wire byte of 0 comes back as -1, no channel.
std::optional<int> DecodeMplxSelectChannel(std::span<const uint8_t> frame) {
  if (!Is(frame, mplxCmdSelectChannel, 7)) return std::nullopt;
  return frame[5] - 1;
}

std::optional<bool> DecodeMplxCalibrationModeRequest(std::span<const uint8_t> frame) {
  if (!Is(frame, mplxCmdCalibrationMode, 7)) return std::nullopt;
  return frame[5] != 0;
}

std::optional<int> DecodeMplxStepGain(std::span<const uint8_t> frame) {
  if (!Is(frame, mplxCmdStepGain, 8)) return std::nullopt;
  return frame[5] ? frame[6] : -frame[6];
}

std::optional<float> DecodeMplxAdjustGain(std::span<const uint8_t> frame) {
  if (!Is(frame, mplxCmdAdjustGain, 10)) return std::nullopt;
  return std::bit_cast<float>(GetDWord(frame, 5));
}

TBytes EncodeMplxInfo(const TMplxInfo& info) {
  TBytes payload = JoinTextLines(info.lines);
  AppendDWord(payload, info.channelMask);
  return BuildBusFrame(mplxInfo, devKmx20, payload);
}

// The mask is found from the end, because the text before it varies in length. With the line "AB"
// the frame has 13 bytes: text and zero at 5 to 7, mask at 8 to 11, so maskAt is 13 - 5 = 8. The
// minimum of 10 allows for no text at all.
std::optional<TMplxInfo> DecodeMplxInfo(std::span<const uint8_t> frame) {
  if (!Is(frame, mplxInfo, 10)) return std::nullopt;
  const std::size_t maskAt = frame.size() - 5;
  return TMplxInfo{SplitTextLines(frame.subspan(5, maskAt - 5)), GetDWord(frame, maskAt)};
}

TBytes EncodeMplxState(const TMplxState& state) {
  return Frame(mplxState, {uint8_t{state.calibrationMode}, WireChannel(state.channel)});
}

std::optional<TMplxState> DecodeMplxState(std::span<const uint8_t> frame) {
  if (!Is(frame, mplxState, 8)) return std::nullopt;
  return TMplxState{frame[5] != 0, frame[6] - 1};
}

TBytes EncodeMplxChannel(int channel) { return Frame(mplxChannel, {WireChannel(channel)}); }

std::optional<int> DecodeMplxChannel(std::span<const uint8_t> frame) {
  if (!Is(frame, mplxChannel, 7)) return std::nullopt;
  return frame[5] - 1;
}

TBytes EncodeMplxCalibrationMode(bool on) { return Frame(mplxCalibrationMode, {uint8_t{on}}); }

std::optional<bool> DecodeMplxCalibrationMode(std::span<const uint8_t> frame) {
  if (!Is(frame, mplxCalibrationMode, 7)) return std::nullopt;
  return frame[5] != 0;
}

TBytes EncodeMplxGainReply(TMplxReply code, uint8_t status) { return Frame(code, {status}); }

// The length is tested first because frame[3] is read before the full check. Either gain command
// is accepted, and the caller isn't told which one it was.
std::optional<uint8_t> DecodeMplxGainReply(std::span<const uint8_t> frame) {
  if (frame.size() < 4 || (frame[3] != mplxStepGainDone && frame[3] != mplxAdjustGainDone)) return std::nullopt;
  if (!Is(frame, frame[3], 7)) return std::nullopt;
  return frame[5];
}

}  // namespace phonix
