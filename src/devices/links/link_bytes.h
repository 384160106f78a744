#pragma once
// Views between the links' QByteArray blocks and the framing functions' bytes.

#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

namespace phonix {

inline std::span<const uint8_t> AsBytes(const QByteArray& block) {
  return {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<std::size_t>(block.size())};
}

inline QByteArray ToByteArray(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace phonix
