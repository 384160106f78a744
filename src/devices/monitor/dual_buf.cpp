/*
 * Keeps the blocks and their index entries in two parallel lists that grow and empty together, so
 * one block number serves both. Since empty blocks are not stored, the ends rise strictly, which
 * the binary search by offset needs.
 */
#include "devices/monitor/dual_buf.h"

#include <algorithm>

namespace phonix {

void TDualBuf::Add(const QByteArray& bytes, quint32 sequence) {
  if (bytes.isEmpty()) return;
  const auto size = static_cast<quint32>(bytes.size());
  blocks_.append(bytes);
  // TotalBytes still gives the previous end here: sizes 3 and 4 get the ends 3 and 7.
  entries_.append({size, TotalBytes() + size, sequence});
}

void TDualBuf::Clear() {
  blocks_.clear();
  entries_.clear();
}

int TDualBuf::BlockAt(quint32 offset) const {
  // An end is exclusive: with ends 3 and 7, offset 3 lies in block 1 and offset 7 in none.
  const auto it =
      std::upper_bound(entries_.begin(), entries_.end(), offset,
                       [](quint32 value, const TBlockEntry& e) { return value < e.end; });
  return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

int TDualBuf::BlockOfSequence(quint32 sequence) const {
  // Sequence numbers rise with the blocks.
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), sequence,
                       [](const TBlockEntry& e, quint32 value) { return e.sequence < value; });
  return it != entries_.end() && it->sequence == sequence ? static_cast<int>(it - entries_.begin())
                                                          : -1;
}

QByteArray TDualBuf::Bytes(quint32 offset, quint32 count) const {
  QByteArray bytes;
  for (int block = BlockAt(offset);
       block >= 0 && block < Count() && static_cast<quint32>(bytes.size()) < count; ++block) {
    // Only the first block can start partway: offset 2, count 4 over sizes 3 and 4 takes one byte,
    // then three.
    const quint32 from = offset > BlockStart(block) ? offset - BlockStart(block) : 0;
    bytes.append(blocks_[block].mid(from, count - static_cast<quint32>(bytes.size())));
  }
  return bytes;
}

}  // namespace phonix
