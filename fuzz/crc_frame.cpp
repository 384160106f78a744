// The CRC frame check of the communication monitor.

#include "devices/bus/crc_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  phonix::IsWholeCrcFrame({data, size});
  return 0;
}
