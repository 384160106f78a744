#pragma once
// CRC-16/MODBUS as used by the CRC-protected frames.

#include <cstddef>
#include <cstdint>
#include <span>

namespace phonix {

// Reflected polynomial 0xA001, initial 0xFFFF, no final XOR ("123456789" -> 0x4B37).
uint16_t Crc16(std::span<const uint8_t> data);
uint16_t Crc16(const uint8_t* data, std::size_t count);

}  // namespace phonix
