// Replies of the KMX-20 multiplexer and the requests the simulator decodes.

#include "devices/kmx20/mplx_commands.h"

// Hands the same bytes to every decoder, replies and requests alike, whatever type the frame
// claims. The results are dropped: the run only shows whether each decoder copes with arbitrary
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> frame(data, size);
  phonix::DecodeMplxInfo(frame);
  phonix::DecodeMplxState(frame);
  phonix::DecodeMplxChannel(frame);
  phonix::DecodeMplxCalibrationMode(frame);
  phonix::DecodeMplxGainReply(frame);
  phonix::DecodeMplxSelectChannel(frame);
  phonix::DecodeMplxCalibrationModeRequest(frame);
  phonix::DecodeMplxStepGain(frame);
  phonix::DecodeMplxAdjustGain(frame);
  return 0;
}
