// The SVAN message cutter: received blocks in, messages from "#" out.

#include "devices/bus/svan_frame.h"

#include <cstdlib>

#include "blocks.h"
#include "devices/bus/bus_frame.h"

// Adds the input to one buffer block by block and takes each found message out before the next
// block, aborting if it exceeds the buffer or lacks the leading "#".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  phonix::TFrameBuffer buffer;
  for (const auto block : phonix::fuzz::Blocks(data, size)) {
    phonix::SvanBlockHasReply(block);
    if (const std::size_t length = phonix::SvanAppendAndFind(buffer, block); length != 0) {
      if (length > buffer.size() || buffer[0] != '#') std::abort();
      phonix::BusTakeFrame(buffer, length);
    }
  }
  return 0;
}
