// Replies of the QLM-9 and the requests the simulator decodes.

#include "devices/qlm9/qlm9_commands.h"

// Tries the same bytes with each decoder in turn. Only when the info or the status decodes are its
// contents worked through as well: the firmware version from the lines, each third-octave word as
// a level, and the filter of the status's own mode.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> frame(data, size);
  if (const auto info = phonix::DecodeQlm9Info(frame)) phonix::Qlm9FirmwareVersion(info->lines);
  if (const auto status = phonix::DecodeQlm9Status(frame)) {
    for (const std::int16_t word : status->thirdBands) phonix::DecodeQlm9Level(word);
    status->Filter(status->mode);
  }
  phonix::DecodeQlm9Parameters(frame);
  phonix::DecodeQlm9Flags(frame);
  phonix::DecodeQlm9ModeReport(frame);
  phonix::DecodeQlm9Error(frame);
  phonix::DecodeQlm9SetMode(frame);
  phonix::DecodeQlm9Parameter(frame);
  phonix::DecodeQlm9StartStop(frame);
  return 0;
}
