/*
 * Collects a reply that starts with '#', dropping what comes before it. No length is decoded: the
 * size returned is everything buffered so far, so it can grow with later blocks.
 */
#include "devices/bus/svan_frame.h"

#include <algorithm>

namespace phonix {

std::size_t SvanAppendAndFind(TFrameBuffer& buffer, std::span<const uint8_t> block) {
  if (buffer.empty() && block.empty()) return 0;
  buffer.insert(buffer.end(), block.begin(), block.end());
  const auto hash = std::find(buffer.begin(), buffer.end(), uint8_t{'#'});
  if (hash == buffer.end()) {
    buffer.clear();
    return 0;
  }
  buffer.erase(buffer.begin(), hash);
  // "#", the group digit and at least one more byte make a message.
  if (buffer.size() < 3) return 0;
  return buffer.size();
}

bool SvanBlockHasReply(std::span<const uint8_t> block) {
  // Written as i + 1 so that an empty block does not wrap below zero.
  for (std::size_t i = 0; i + 1 < block.size(); ++i) {
    if (block[i] == '#' && block[i + 1] >= '1' && block[i + 1] <= '3') return true;
  }
  return false;
}

}  // namespace phonix
