#pragma once
// The multiplexer channel strip as the instrument logic sees it: which
// channels the connected multiplexer has (present), which take part in
// measurements (used) and which one is switched through (the lit one).

namespace phonix {

class TChannelStrip {
 public:
  virtual ~TChannelStrip() = default;
  virtual int Count() const = 0;
  // The lit channel, -1 none.
  virtual int Index() const = 0;
  // Lights the channel with a green LED; -1 puts it off.
  virtual void SetIndex(int channel) = 0;
  virtual bool Present(int channel) const = 0;
  virtual void SetPresent(int channel, bool present) = 0;
  virtual bool Used(int channel) const = 0;
  virtual void SetUsed(int channel, bool used) = 0;
  virtual int UsedCount() const = 0;
  // The strip takes the user's clicks.
  virtual void SetEnabled(bool enabled) = 0;
  // Lights the next (previous) present and used channel; false when none.
  virtual bool SelectNext() = 0;
  virtual bool SelectPrevious() = 0;
};

}  // namespace phonix
