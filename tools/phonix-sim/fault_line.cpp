/*
 * Carries messages between an instrument and its pseudo-terminal and damages what the instrument
 * sends. Send counts each message, may drop, corrupt, prefix or split it, then queues the pieces.
 * WriteNext empties the queue in order and pauses on the timer where a gap is due. Bytes from the
 * client go on to Received unchanged, or straight back in echo mode.
 */
#include "fault_line.h"

namespace phonix::sim {

TFaultLine::TFaultLine(TPtyPort& port, const TFaults& faults, quint32 seed, QObject* parent)
    : QObject(parent), port_(port), faults_(faults), random_(seed) {
  gapTimer_.setSingleShot(true);
  connect(&gapTimer_, &QTimer::timeout, this, &TFaultLine::WriteNext);
  connect(&port_, &TPtyPort::Received, this, &TFaultLine::OnReceived);
}

void TFaultLine::OnReceived(const QByteArray& bytes) {
  if (faults_.echo) {
    port_.Write(bytes);
  } else {
    emit Received(bytes);
  }
}

void TFaultLine::Send(const QByteArray& message) {
  if (faults_.echo || message.isEmpty()) return;
  // Dropped messages count too, so with dropEvery 3 the 3rd, 6th and 9th are lost.
  ++sent_;
  if (Every(faults_.dropEvery)) return;
  QByteArray bytes = message;
  if (Every(faults_.corruptEvery)) {
    const auto at = static_cast<qsizetype>(random_() % static_cast<quint32>(bytes.size()));
    // The XOR value is 1 to 255, never 0, so the byte always changes.
    bytes[at] = static_cast<char>(bytes[at] ^ static_cast<char>(1 + random_() % 255));
  }
  if (Every(faults_.noiseEvery)) {
    QByteArray noise(static_cast<qsizetype>(1 + random_() % 8), '\0');
    for (char& c : noise) c = static_cast<char>(random_());
    bytes.prepend(noise);
  }
  if (faults_.splitGapMs > 0 && bytes.size() > 1) {
    const qsizetype half = bytes.size() / 2;
    pending_.push_back({bytes.left(half), 0});
    pending_.push_back({bytes.mid(half), faults_.splitGapMs});
  } else {
    pending_.push_back({bytes, 0});
  }
  if (!gapTimer_.isActive()) WriteNext();
}

void TFaultLine::Send(const std::vector<uint8_t>& message) {
  Send(QByteArray(reinterpret_cast<const char*>(message.data()), static_cast<qsizetype>(message.size())));
}

void TFaultLine::WriteNext() {
  while (!pending_.empty()) {
    TPiece& piece = pending_.front();
    if (piece.gapBeforeMs > 0) {
      gapTimer_.start(piece.gapBeforeMs);
      // The piece stays at the front; with its gap cleared, the timeout writes it instead of
      // waiting again.
      piece.gapBeforeMs = 0;
      return;
    }
    port_.Write(piece.bytes);
    pending_.pop_front();
  }
}

}  // namespace phonix::sim
