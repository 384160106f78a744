#pragma once
// Test blocks of the communication monitor: a service aid, offered when Ctrl
// is held while the window opens, that fills the buffers without a link.
// Every block holds 5 to 255 bytes counting on from the last byte of the
// block before (modulo 256), whichever buffer that went to.

#include <QByteArray>
#include <QList>
#include <functional>

namespace phonix {

class TSpyCom;

// What one click on a buffer's test button adds.
struct TTestClick {
  QList<int> buffers;  // one block to each, in this order, per round
  int rounds = 1;
};

class TTestBlocks {
 public:
  static constexpr int kMinLength = 5;
  static constexpr int kMaxLength = 255;
  static constexpr int kManyRounds = 100;

  // Returns a number in 0..bound-1.
  using TRandom = std::function<quint32(quint32 bound)>;

  // Without a random source the global generator is used.
  explicit TTestBlocks(TRandom random = {});

  // Plain: the button's own buffer; Ctrl: each buffer in turn; Ctrl+Shift:
  // that a hundred times.
  static TTestClick ClickPlan(int buffer, bool ctrl, bool shift);

  QByteArray Next();

  // Posts the planned blocks to `spy` as if its links had sent them, letting
  // the event loop run after each round so they show as they come.
  void Click(TSpyCom& spy, int buffer, bool ctrl, bool shift);

 private:
  TRandom random_;
  quint8 counter_ = 0;
};

}  // namespace phonix
