#pragma once
// The line of one instrument: its pseudo-terminal with the faults of the
// command line applied to everything the instrument sends.

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <deque>
#include <random>
#include <vector>

#include "pty_port.h"

namespace phonix::sim {

struct TFaults {
  int dropEvery = 0;
  int corruptEvery = 0;
  int noiseEvery = 0;
  int splitGapMs = 0;
  bool echo = false;
};

class TFaultLine : public QObject {
  Q_OBJECT

 public:
  TFaultLine(TPtyPort& port, const TFaults& faults, quint32 seed, QObject* parent = nullptr);

  // One message of the instrument (a frame or a SVAN answer).
  void Send(const QByteArray& message);
  void Send(const std::vector<uint8_t>& message);

 signals:
  // Bytes from the client, unless the line only echoes.
  void Received(const QByteArray& bytes);

 private:
  struct TPiece {
    QByteArray bytes;
    int gapBeforeMs = 0;
  };
  void OnReceived(const QByteArray& bytes);
  bool Every(int n) const { return n > 0 && sent_ % n == 0; }
  void WriteNext();

  TPtyPort& port_;
  TFaults faults_;
  std::mt19937 random_;
  long sent_ = 0;
  std::deque<TPiece> pending_;  // pieces held back to keep the order of split messages
  QTimer gapTimer_;
};

}  // namespace phonix::sim
