/*
 * Reads and writes 16-bit and 32-bit values byte by byte, so the result does not depend on the
 * host's byte order or alignment. The Get and Put functions check no bounds: the bytes must
 * already exist, while the Append functions grow the vector.
 */
#pragma once
// Little-endian numbers inside instrument frames, read and written at a
// byte offset counted from the start of the frame.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace phonix {

inline uint16_t GetWord(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t GetDWord(std::span<const uint8_t> bytes, std::size_t at) {
  // Widened before the shift, so a high word of 0x8000 or more does not overflow a signed int.
  return GetWord(bytes, at) | (static_cast<uint32_t>(GetWord(bytes, at + 2)) << 16);
}

inline void PutWord(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// 0x12345678 is stored as 78 56 34 12.
inline void PutDWord(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
  PutWord(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
  PutWord(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

inline void AppendWord(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendDWord(std::vector<uint8_t>& bytes, uint32_t value) {
  AppendWord(bytes, static_cast<uint16_t>(value & 0xFFFF));
  AppendWord(bytes, static_cast<uint16_t>(value >> 16));
}

}  // namespace phonix
