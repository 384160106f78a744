#pragma once
// The strip model as the device panel's logic sees it, with the panel's part
// of the strip's LED handling: a channel lit on the strip is red (asked for)
// until the multiplexer reports it and it turns green (confirmed). A channel
// the user lights is handed on to be asked of the multiplexer; the panel's
// own moves of the strip are not, since the panel sends those itself.

#include <functional>

#include "devices/panel/channel_strip.h"

namespace phonix {

class TMplx;

class TMplxChannelStrip : public TChannelStrip {
 public:
  // Takes the strip's OnChange for as long as it lives.
  explicit TMplxChannelStrip(TMplx& strip);
  ~TMplxChannelStrip() override;
  TMplxChannelStrip(const TMplxChannelStrip&) = delete;
  TMplxChannelStrip& operator=(const TMplxChannelStrip&) = delete;

  // The user lit a channel (0-based) or put the lit one off (-1); the device
  // panel's StripChannelChosen.
  std::function<void(int channel)> OnChannelChosen;

  int Count() const override;
  int Index() const override;
  // The multiplexer reported the channel: lit and green.
  void SetIndex(int channel) override;
  bool Present(int channel) const override;
  void SetPresent(int channel, bool present) override;
  bool Used(int channel) const override;
  void SetUsed(int channel, bool used) override;
  int UsedCount() const override;
  void SetEnabled(bool enabled) override;
  bool SelectNext() override;
  bool SelectPrevious() override;

 private:
  void StripChanged(int indexOld);

  TMplx& strip_;
  bool quiet_ = false;  // the panel itself moves the strip
};

}  // namespace phonix
