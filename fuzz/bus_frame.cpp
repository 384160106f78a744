// The instrument bus framer (KMX-20, QLM-5, QLM-9): received blocks in, whole
// frames out. Every frame it cuts must be one the bus accepts as whole.

#include "devices/bus/bus_frame.h"

#include <cstdlib>

#include "blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  phonix::TFrameBuffer buffer;
  for (const auto block : phonix::fuzz::Blocks(data, size)) {
    for (std::size_t length = phonix::BusAppendAndFind(buffer, block); length != 0;
         length = phonix::BusAppendAndFind(buffer, {})) {
      if (length > buffer.size()) std::abort();
      const phonix::TBytes frame = phonix::BusTakeFrame(buffer, length);
      if (!phonix::IsWholeBusFrame(frame)) std::abort();
      phonix::IsBusAcknowledge(frame, frame[4]);
      phonix::IsBusReply(frame, frame[3], frame[4], length);
    }
  }
  phonix::IsWholeBusFrame({data, size});
  return 0;
}
