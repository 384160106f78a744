#pragma once
// Cutting SVAN messages ("#" + group digit ...) out of received blocks.
// One answer arrives as one block, so a message runs from its "#" to the end
// of the buffered bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/bus/bus_frame.h"

namespace phonix {

// Appends the block; bytes before the first "#" are dropped. Returns the
// length of the message now at the start of the buffer (take it with
// BusTakeFrame), or 0 while nothing usable is buffered.
std::size_t SvanAppendAndFind(TFrameBuffer& buffer, std::span<const uint8_t> block);

// The block holds "#1", "#2" or "#3": an answer, even when nobody cuts frames.
bool SvanBlockHasReply(std::span<const uint8_t> block);

}  // namespace phonix
