/*
 * Makes blocks of random length and posts them to a monitor. Click takes buffers and rounds from
 * ClickPlan and each block from Next, whose counter lives on between clicks.
 */
#include "devices/monitor/test_blocks.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRandomGenerator>

#include "devices/monitor/spy_com.h"

namespace phonix {

TTestBlocks::TTestBlocks(TRandom random) : random_(std::move(random)) {
  if (!random_) random_ = [](quint32 bound) { return QRandomGenerator::global()->bounded(bound); };
}

TTestClick TTestBlocks::ClickPlan(int buffer, bool ctrl, bool shift) {
  if (!ctrl) return {{buffer}, 1};
  return {{bkReceive, bkFrames, bkSend}, shift ? kManyRounds : 1};
}

QByteArray TTestBlocks::Next() {
  // The bound is 255 - 5 + 1 = 251, so the draw of 0..250 gives lengths 5..255.
  const int length = kMinLength + static_cast<int>(random_(kMaxLength - kMinLength + 1));
  QByteArray block(length, Qt::Uninitialized);
  for (char& byte : block) byte = static_cast<char>(counter_++);
  return block;
}

void TTestBlocks::Click(TSpyCom& spy, int buffer, bool ctrl, bool shift) {
  const TTestClick plan = ClickPlan(buffer, ctrl, shift);
  // The events may close the window, and the monitor with it.
  const QPointer<TSpyCom> alive(&spy);
  for (int round = 0; round < plan.rounds; ++round) {
    for (int b : plan.buffers) {
      const QByteArray block = Next();
      if (b == bkReceive) spy.AddReceived(block);
      if (b == bkFrames) spy.AddFrame(block);
      if (b == bkSend) spy.AddSent(block);
    }
    // The posts are queued, so the blocks reach the buffers only while events run here.
    QCoreApplication::processEvents();
    if (!alive) return;
  }
}

}  // namespace phonix
