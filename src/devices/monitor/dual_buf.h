#pragma once
// The blocks of one buffer of the communication monitor, in arrival order.
// Each block keeps a copy of its bytes and an index entry: its size, its
// cumulative end (so every byte has an absolute offset in the buffer) and the
// sequence number it got from the monitor's counter shared by its buffers.

#include <QByteArray>
#include <QList>

namespace phonix {

struct TBlockEntry {
  quint32 size = 0;
  quint32 end = 0;  // sum of the sizes of this block and all earlier ones
  quint32 sequence = 0;
};

class TDualBuf {
 public:
  // Appends a copy of `bytes` numbered `sequence`; an empty block is ignored.
  void Add(const QByteArray& bytes, quint32 sequence);
  void Clear();

  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.isEmpty(); }
  quint32 TotalBytes() const { return entries_.isEmpty() ? 0 : entries_.back().end; }
  const TBlockEntry& Entry(int block) const { return entries_[block]; }
  const QByteArray& Block(int block) const { return blocks_[block]; }
  quint32 BlockStart(int block) const { return entries_[block].end - entries_[block].size; }

  // The block holding the byte at `offset` (binary search on the ends); -1
  // beyond the data.
  int BlockAt(quint32 offset) const;
  // The block with this sequence number, -1 when none.
  int BlockOfSequence(quint32 sequence) const;
  // Up to `count` bytes from `offset`, across blocks.
  QByteArray Bytes(quint32 offset, quint32 count) const;

 private:
  QList<QByteArray> blocks_;
  QList<TBlockEntry> entries_;
};

}  // namespace phonix
