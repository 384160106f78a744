/*
 * Checks one complete block from the outside in: markers and lengths first, then the header CRC,
 * and last the data part as the flags describe it.
 */
#include "devices/bus/crc_frame.h"

#include <cstddef>

#include "devices/bus/crc16.h"

namespace phonix {
namespace {

constexpr std::size_t kMaxFrame = 2048;
// The data length occupies bytes 10 and 11, so a header cannot end before 12.
constexpr std::size_t kMinHeaderEnd = 12;

uint16_t Word(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool DataAccepted(std::span<const uint8_t> data, uint32_t flags) {
  const bool withCrc = (flags & kCrcFlagDataCrc) != 0;
  if (data.empty()) return true;
  if (data.size() == 2) return withCrc;
  if (data.size() > 2 && !withCrc) return true;
  if (data.size() <= 4) return false;
  uint16_t stored = Word(data, data.size() - 2);
  // Stored bytes 12 34 read as 0x3412 and are swapped to 0x1234 before the comparison.
  if (flags & kCrcFlagCrcHighFirst) stored = static_cast<uint16_t>((stored >> 8) | (stored << 8));
  return stored == Crc16(data.first(data.size() - 2));
}

}  // namespace

bool IsWholeCrcFrame(std::span<const uint8_t> block) {
  if (block.size() < kMinHeaderEnd + 3 || block[0] != kCrcStart) return false;
  const std::size_t headerEnd = block[1];
  if (headerEnd < kMinHeaderEnd || block.size() < headerEnd + 3) return false;
  const std::size_t dataLength = Word(block, 10);
  // The 3 covers the header CRC and the end marker: header end 12 with 5 data bytes gives 20.
  const std::size_t total = headerEnd + dataLength + 3;
  if (total > kMaxFrame || block.size() != total || block[total - 1] != kCrcEnd) return false;
  // The header CRC is kept low byte first; the flag only concerns the data CRC.
  if (Word(block, headerEnd) != Crc16(block.subspan(2, headerEnd - 2))) return false;
  const uint32_t flags = block[2] | (block[3] << 8) | (block[4] << 16) | (static_cast<uint32_t>(block[5]) << 24);
  return DataAccepted(block.subspan(headerEnd + 2, dataLength), flags);
}

}  // namespace phonix
