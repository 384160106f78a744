#pragma once
// Requests and replies of the KMX-20 microphone multiplexer (device code 3).
// Channels are 0-based here and 1-based on the wire (0 = none connected).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devices/bus/bus_frame.h"
#include "devices/links/frame_sink.h"

namespace phonix {

enum TMplxCommand : uint8_t {
  mplxCmdInfo = 0x01,
  mplxCmdState = 0x02,
  mplxCmdSelectChannel = 0x03,
  mplxCmdCalibrationMode = 0x04,
  mplxCmdStepGain = 0x05,
  mplxCmdAdjustGain = 0x06,
};

enum TMplxReply : uint8_t {
  mplxInfo = 0x81,
  mplxState = 0x82,
  mplxChannel = 0x83,
  mplxCalibrationMode = 0x84,
  mplxStepGainDone = 0x85,
  mplxAdjustGainDone = 0x86,
};

// Status byte of the gain replies.
enum TMplxGainStatus : uint8_t {
  gainDone = 0,
  gainAtMaximum = 1,
  gainAtMinimum = 2,
  gainNoChannel = 3,
};

// Request frames.
TBytes MplxInfoFrame();
TBytes MplxStateFrame();
TBytes MplxSelectChannelFrame(int channel);
TBytes MplxCalibrationModeFrame(bool on);
TBytes MplxStepGainFrame(int steps);  // sign byte, then min(|steps|, 255)
TBytes MplxAdjustGainFrame(float deltaDb);

// Sending the requests on the multiplexer link. The caller records the
// target channel of MplxSelectChannel in the multiplexer state.
bool MplxRequestInfo(TFrameSink& link);
bool MplxRequestState(TFrameSink& link);
bool MplxSelectChannel(TFrameSink& link, int channel);
bool MplxSetCalibrationMode(TFrameSink& link, bool on);
bool MplxStepGain(TFrameSink& link, int steps);
bool MplxAdjustGain(TFrameSink& link, float deltaDb);

// Requests as the multiplexer reads them.
std::optional<int> DecodeMplxSelectChannel(std::span<const uint8_t> frame);
std::optional<bool> DecodeMplxCalibrationModeRequest(std::span<const uint8_t> frame);
std::optional<int> DecodeMplxStepGain(std::span<const uint8_t> frame);
std::optional<float> DecodeMplxAdjustGain(std::span<const uint8_t> frame);

// 0x81: identification lines and the mask of present channels (bit i = channel i + 1).
struct TMplxInfo {
  std::vector<std::string> lines;
  uint32_t channelMask = 0;
};
TBytes EncodeMplxInfo(const TMplxInfo& info);
std::optional<TMplxInfo> DecodeMplxInfo(std::span<const uint8_t> frame);

// 0x82: calibration mode and connected channel.
struct TMplxState {
  bool calibrationMode = false;
  int channel = -1;
};
TBytes EncodeMplxState(const TMplxState& state);
std::optional<TMplxState> DecodeMplxState(std::span<const uint8_t> frame);

// 0x83: connected channel after switching.
TBytes EncodeMplxChannel(int channel);
std::optional<int> DecodeMplxChannel(std::span<const uint8_t> frame);

// 0x84: calibration mode after the change.
TBytes EncodeMplxCalibrationMode(bool on);
std::optional<bool> DecodeMplxCalibrationMode(std::span<const uint8_t> frame);

// 0x85 / 0x86: status of a gain step or adjustment.
TBytes EncodeMplxGainReply(TMplxReply code, uint8_t status);
std::optional<uint8_t> DecodeMplxGainReply(std::span<const uint8_t> frame);

}  // namespace phonix
