// Replies of the QLM-5, with the band words of a status read as levels the
// way a run takes them.

#include "devices/meter/band_words.h"
#include "devices/qlm5/qlm5_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> frame(data, size);
  if (const auto lines = phonix::DecodeQlm5Info(frame)) phonix::Qlm5FirmwareVersion(*lines);
  if (const auto status = phonix::DecodeQlm5Status(frame)) {
    const std::size_t offset = phonix::Qlm5BandOffset(status->mode, status->subState);
    if (offset < size) {
      phonix::BandLevels(phonix::mtQlm5Serial, frame.subspan(offset),
                         phonix::Qlm5BandCount(status->mode));
    }
  }
  phonix::DecodeQlm5Config(frame);
  phonix::DecodeQlm5Error(frame);
  phonix::DecodeQlm5SetMode(frame);
  phonix::DecodeQlm5SetParameter(frame);
  phonix::DecodeQlm5StartStop(frame);
  return 0;
}
