/*
 * Computes the checksum one byte at a time from a table built at compile time.
 */
#include "devices/bus/crc16.h"

#include <array>

namespace phonix {
namespace {

// Entry i is byte i after eight shift steps; entry 1 becomes 0xC0C1.
constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    table[i] = crc;
  }
  return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

}  // namespace

// The low byte selects the table entry. Empty data returns the initial 0xFFFF.
uint16_t Crc16(std::span<const uint8_t> data) {
  uint16_t crc = 0xFFFF;
  for (uint8_t byte : data) {
    crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ byte) & 0xFF]);
  }
  return crc;
}

uint16_t Crc16(const uint8_t* data, std::size_t count) { return Crc16(std::span<const uint8_t>(data, count)); }

}  // namespace phonix
