#pragma once
// The communication monitor of one instrument, while it is open: the raw
// blocks received and written on its link and the frames handled.

#include <QByteArray>

namespace phonix {

class TCommMonitor {
 public:
  virtual ~TCommMonitor() = default;
  virtual void AddReceived(const QByteArray& block) = 0;
  virtual void AddSent(const QByteArray& block) = 0;
  virtual void AddFrame(const QByteArray& frame) = 0;
};

}  // namespace phonix
