#pragma once
// The CRC-protected frame format that the communication monitor recognises.
//
// 10, header end H (> 11), flags (4 bytes LE), ..., data length D at 10 (LE),
// header CRC at H over bytes 2..H-1, D data bytes, 11. At most 2048 bytes.

#include <cstdint>
#include <span>

namespace phonix {

constexpr uint8_t kCrcStart = 0x10;
constexpr uint8_t kCrcEnd = 0x11;
constexpr uint32_t kCrcFlagDataCrc = 0x01;    // the data part ends with a CRC
constexpr uint32_t kCrcFlagCrcHighFirst = 0x02;  // that CRC is stored high byte first

// True when the block is exactly one valid CRC frame (markers, limits and CRCs).
bool IsWholeCrcFrame(std::span<const uint8_t> block);

}  // namespace phonix
