/*
 * Gives callers access to the strip by channel number and tells them when a channel is chosen from
 * outside this class. It occupies the strip's OnChange, where a newly lit channel turns red.
 * SetIndex turns it green again straight away, while SelectNext and SelectPrevious leave it red.
 * These three set quiet_ during the call, so OnChannelChosen stays silent for changes the caller
 * made itself.
 */
#include "measure/mplx_channel_strip.h"

#include "measure/mplx.h"

namespace phonix {

namespace {

// Sets a flag for the life of a scope.
class TFlagScope {
 public:
  // The earlier value is restored rather than false, so a nested scope does not end the outer one.
  explicit TFlagScope(bool& flag) : flag_(flag), was_(flag) { flag = true; }
  ~TFlagScope() { flag_ = was_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

TMplxChannelStrip::TMplxChannelStrip(TMplx& strip) : strip_(strip) {
  strip_.OnChange = [this](TMplx*, int indexOld) { StripChanged(indexOld); };
}

TMplxChannelStrip::~TMplxChannelStrip() {
  strip_.OnChange = nullptr;
}

int TMplxChannelStrip::Count() const {
  return strip_.Count();
}

int TMplxChannelStrip::Index() const {
  return strip_.Index();
}

void TMplxChannelStrip::SetIndex(int channel) {
  {
    TFlagScope quiet(quiet_);
    strip_.SetIndex(channel);
  }
  // Must follow the strip call, during which StripChanged coloured the channel red. If the request
  // was refused, the channel still lit turns green.
  if (TOneMplx* lit = strip_.Channels(strip_.Index())) lit->SetLEDColor(TLEDColor::Green);
}

bool TMplxChannelStrip::Present(int channel) const {
  const TOneMplx* control = strip_.Channels(channel);
  return control && control->Enabled();
}

void TMplxChannelStrip::SetPresent(int channel, bool present) {
  if (TOneMplx* control = strip_.Channels(channel)) control->SetEnabled(present);
}

bool TMplxChannelStrip::Used(int channel) const {
  const TOneMplx* control = strip_.Channels(channel);
  return control && control->Used();
}

void TMplxChannelStrip::SetUsed(int channel, bool used) {
  if (TOneMplx* control = strip_.Channels(channel)) control->SetUsed(used);
}

int TMplxChannelStrip::UsedCount() const {
  return strip_.UsedCount();
}

void TMplxChannelStrip::SetEnabled(bool enabled) {
  strip_.SetEnabled(enabled);
}

bool TMplxChannelStrip::SelectNext() {
  TFlagScope quiet(quiet_);
  return strip_.SelectNext();
}

bool TMplxChannelStrip::SelectPrevious() {
  TFlagScope quiet(quiet_);
  return strip_.SelectPrevious();
}

void TMplxChannelStrip::StripChanged(int indexOld) {
  const int index = strip_.Index();
  if (index == indexOld) return;
  // An old or new index of -1 yields null here and needs no colour.
  if (TOneMplx* previous = strip_.Channels(indexOld)) previous->SetLEDColor(TLEDColor::Green);
  if (TOneMplx* asked = strip_.Channels(index)) asked->SetLEDColor(TLEDColor::Red);
  // Putting the lit channel out is reported too, with -1.
  if (!quiet_ && OnChannelChosen) OnChannelChosen(index);
}

}  // namespace phonix
