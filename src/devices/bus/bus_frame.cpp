/*
 * Cuts frames out of a byte stream that may arrive in pieces or with stray bytes, and builds and
 * checks single frames. A receiver passes each block to BusAppendAndFind; a non-zero result means
 * a frame lies at the start of the buffer, and BusTakeFrame must remove it before the next search.
 * Bytes behind that frame stay buffered, so a further call with an empty block can find the next
 * one.
 */
#include "devices/bus/bus_frame.h"

#include <algorithm>
#include <iterator>

namespace phonix {
namespace {

// The caller makes sure that two bytes follow the marker. Bytes 06 01 give 6 + 256 = 262.
std::size_t DeclaredLength(const TFrameBuffer& buffer, std::size_t marker) {
  return buffer[marker + 1] | (static_cast<std::size_t>(buffer[marker + 2]) << 8);
}

std::size_t NextMarker(const TFrameBuffer& buffer, std::size_t from) {
  const auto it = std::find(buffer.begin() + static_cast<std::ptrdiff_t>(from), buffer.end(), kBusStart);
  return static_cast<std::size_t>(std::distance(buffer.begin(), it));
}

// A later marker whose declared frame ends exactly at the end of the buffered
// bytes with an end marker; buffer.size() when there is none.
std::size_t ResyncMarker(const TFrameBuffer& buffer, std::size_t marker) {
  for (std::size_t m2 = NextMarker(buffer, marker + 1); m2 < buffer.size(); m2 = NextMarker(buffer, m2 + 1)) {
    // Later markers have even fewer bytes behind them, so the search can stop.
    if (buffer.size() - m2 < 3) break;
    const std::size_t length = DeclaredLength(buffer, m2);
    // In 68 20 00 68 06 00 01 02 16 the first marker declares 32 bytes but only 9 are there. The
    // marker at 3 declares 6, and 3 + 6 = 9 meets the end marker, so 3 is returned.
    if (length >= kBusMinFrame && m2 + length == buffer.size() && buffer.back() == kBusEnd) return m2;
  }
  return buffer.size();
}

}  // namespace

std::size_t BusAppendAndFind(TFrameBuffer& buffer, std::span<const uint8_t> block) {
  if (buffer.empty() && block.empty()) return 0;
  buffer.insert(buffer.end(), block.begin(), block.end());
  std::size_t p = 0;
  // Steps past a marker that cannot start a frame; a marker at the start is dropped.
  const auto skip = [&](std::size_t marker) {
    if (marker == 0) {
      buffer.erase(buffer.begin());
      p = 0;
    } else {
      p = marker + 1;
    }
  };
  for (;;) {
    const std::size_t marker = NextMarker(buffer, p);
    if (marker == buffer.size()) {
      // Every marker before p has been rejected and none follows, so nothing buffered can start a
      // frame.
      buffer.clear();
      return 0;
    }
    // The length field itself is not complete yet.
    if (buffer.size() - marker < 3) return 0;
    const std::size_t length = DeclaredLength(buffer, marker);
    if (length < kBusMinFrame) {
      skip(marker);
      continue;
    }
    if (buffer.size() - marker < length) {
      const std::size_t m2 = ResyncMarker(buffer, marker);
      // No better start exists, so the bytes are kept until the next block completes the frame.
      if (m2 == buffer.size()) return 0;
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(m2));
      p = 0;
      continue;
    }
    if (buffer[marker + length - 1] == kBusEnd) {
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(marker));
      return length;
    }
    // Only the marker is given up, not the declared length, because a real frame may begin inside
    // those bytes.
    skip(marker);
  }
}

TBytes BusTakeFrame(TFrameBuffer& buffer, std::size_t length) {
  length = std::min(length, buffer.size());
  const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(length);
  TBytes frame(buffer.begin(), end);
  buffer.erase(buffer.begin(), end);
  return frame;
}

// dest must have room for the smaller of length and the buffered byte count.
void BusTakeFrame(TFrameBuffer& buffer, uint8_t* dest, std::size_t length) {
  length = std::min(length, buffer.size());
  const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(length);
  std::copy(buffer.begin(), end, dest);
  buffer.erase(buffer.begin(), end);
}

void BusReset(TFrameBuffer& buffer) {
  buffer.clear();
  buffer.shrink_to_fit();
}

bool IsWholeBusFrame(std::span<const uint8_t> block) {
  if (block.size() < kBusMinFrame || block.front() != kBusStart || block.back() != kBusEnd) return false;
  return (block[1] | (static_cast<std::size_t>(block[2]) << 8)) == block.size();
}

TBytes BuildBusFrame(uint8_t command, uint8_t device, std::span<const uint8_t> payload) {
  // Three payload bytes give 9, stored as 09 00. The field has 16 bits, so the payload may hold at
  // most 65529 bytes.
  const std::size_t length = kBusMinFrame + payload.size();
  TBytes frame(length);
  frame[0] = kBusStart;
  frame[1] = static_cast<uint8_t>(length & 0xFF);
  frame[2] = static_cast<uint8_t>(length >> 8);
  frame[3] = command;
  frame[4] = device;
  std::copy(payload.begin(), payload.end(), frame.begin() + kBusPayload);
  frame[length - 1] = kBusEnd;
  return frame;
}

// command is compared as it stands in the frame, so the caller passes the reply code with
// kBusReplyBit already added.
bool IsBusReply(std::span<const uint8_t> frame, uint8_t command, uint8_t device, std::size_t minLength) {
  return frame.size() >= minLength && IsWholeBusFrame(frame) && frame[3] == command && frame[4] == device;
}

bool IsBusAcknowledge(std::span<const uint8_t> frame, uint8_t device) {
  return frame.size() >= kBusMinFrame && frame[4] == device && frame[3] >= 0xF7;
}

}  // namespace phonix
