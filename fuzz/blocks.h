#pragma once
// Cuts an input into the blocks a link would receive: each block is a length
// byte followed by that many bytes (fewer at the end of the input).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace phonix::fuzz {

inline std::vector<std::span<const std::uint8_t>> Blocks(const std::uint8_t* data,
                                                         std::size_t size) {
  std::vector<std::span<const std::uint8_t>> blocks;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    blocks.emplace_back(data + at + 1, length);
    at += 1 + length;
  }
  return blocks;
}

}  // namespace phonix::fuzz
