// Replies of a SVAN meter and the request texts the simulator splits.

#include <string_view>

#include "devices/svan/svan_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> message(data, size);
  phonix::DecodeSvanSettings(message);
  phonix::DecodeSvanLevel(message);
  phonix::DecodeSvanSpectrum(message);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  phonix::SplitSvanRequest(text);
  phonix::SplitSvanItems(text);
  return 0;
}
