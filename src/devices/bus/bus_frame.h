#pragma once
// Frames of the maker's instrument bus and the frame buffer that cuts them
// out of the blocks a link receives.
//
// Frame: 68, length L (2 bytes LE, whole frame), command, device, payload, 16.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace phonix {

using TBytes = std::vector<uint8_t>;

// Received bytes of one link not yet consumed; empty after a reset.
using TFrameBuffer = std::vector<uint8_t>;

constexpr uint8_t kBusStart = 0x68;
constexpr uint8_t kBusEnd = 0x16;
constexpr std::size_t kBusMinFrame = 6;
constexpr std::size_t kBusPayload = 5;  // offset of the payload
constexpr uint8_t kBusReplyBit = 0x80;  // reply code = request code + 0x80

// Appends the block and searches for a complete frame. When one is found it is
// moved to the start of the buffer and its length is returned, else 0.
std::size_t BusAppendAndFind(TFrameBuffer& buffer, std::span<const uint8_t> block);

// Removes the first length bytes of the buffer and returns them (or copies them to dest).
TBytes BusTakeFrame(TFrameBuffer& buffer, std::size_t length);
void BusTakeFrame(TFrameBuffer& buffer, uint8_t* dest, std::size_t length);

void BusReset(TFrameBuffer& buffer);

// True when the block is exactly one frame.
bool IsWholeBusFrame(std::span<const uint8_t> block);

// Request or reply frame with the length filled in.
TBytes BuildBusFrame(uint8_t command, uint8_t device, std::span<const uint8_t> payload = {});

// A whole frame of this device with this command and at least minLength bytes.
bool IsBusReply(std::span<const uint8_t> frame, uint8_t command, uint8_t device, std::size_t minLength = kBusMinFrame);

// A frame of this device with a command code of 0xF7 or above ends the link's
// wait for a response.
bool IsBusAcknowledge(std::span<const uint8_t> frame, uint8_t device);

}  // namespace phonix
