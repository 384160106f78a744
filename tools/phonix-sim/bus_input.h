#pragma once
// Requests of the maker's bus cut out of the bytes an instrument receives.

#include <QByteArray>
#include <functional>
#include <span>

#include "devices/bus/bus_frame.h"

namespace phonix::sim {

inline void ForEachBusFrame(TFrameBuffer& buffer, const QByteArray& bytes,
                            const std::function<void(std::span<const uint8_t>)>& handle) {
  std::span<const uint8_t> block(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size()));
  for (;;) {
    const std::size_t length = BusAppendAndFind(buffer, block);
    block = {};
    if (length == 0) break;
    const TBytes frame = BusTakeFrame(buffer, length);
    handle(frame);
    if (buffer.size() < 2) break;
  }
}

}  // namespace phonix::sim
