/*
 * Keeps a row of channels with at most one lit and tracks which are used in measurements. Requests
 * to light a channel go to the channel itself; its callback then moves index_, darkens the others
 * and tells the owner. Used flags come back the same way through RecountUsed, which reports when
 * the set differs from the stored one. Where several channels change in one go, their callbacks
 * are taken off meanwhile, so the owner hears of one change instead of several half-finished ones.
 */
#include "measure/mplx.h"

#include <algorithm>
#include <utility>

namespace phonix {

TMplx::TMplx() {
  // Together with the lower clamp in SetCount this keeps at least one channel in the strip, which
  // Height() needs for channels_.front().
  SetCount(3);
}

TMplx::~TMplx() {
  // Channels going away must not call back into a half-destroyed strip.
  for (auto& channel : channels_) {
    channel->OnChange = nullptr;
    channel->OnChangeUsed = nullptr;
  }
}

void TMplx::SetCount(int count) {
  count = std::clamp(count, 1, kMaxCount);
  if (count == Count()) return;
  while (Count() < count) {
    auto channel = std::make_unique<TOneMplx>();
    channel->SetNumber(Count() + 1);
    channel->SetLEDColor(ledColor_);
    channel->SetLEDManual(ledManual_);
    channel->OnChange = [this](TOneMplx* sender) { ChannelLEDChanged(sender); };
    channel->OnChangeUsed = [this](TOneMplx*) { RecountUsed(); };
    channels_.push_back(std::move(channel));
  }
  if (Count() > count) {
    // A lit channel goes dark first, so Index never names a freed channel.
    if (index_ >= count) channels_[static_cast<std::size_t>(index_)]->SetLEDON(false);
    channels_.resize(static_cast<std::size_t>(count));
    // Freed channels no longer report, so their bits leave the used mask here.
    RecountUsed();
  }
  Layout();
}

// Does not write index_ itself: ChannelLEDChanged does that when the LED reports. Values below -1
// count as -1, and those from Count() up are ignored.
void TMplx::SetIndex(int index) {
  index = std::max(index, -1);
  if (index >= Count()) return;
  if (index == -1) {
    if (index_ >= 0) channels_[static_cast<std::size_t>(index_)]->SetLEDON(false);
    return;
  }
  TOneMplx& channel = *channels_[static_cast<std::size_t>(index)];
  if (Usable(index) && !channel.LEDON()) channel.SetLEDON(true);
}

void TMplx::SetLEDColor(TLEDColor color) {
  ledColor_ = color;
  for (auto& channel : channels_) channel->SetLEDColor(color);
}

void TMplx::SetLEDManual(bool manual) {
  if (ledManual_ == manual) return;
  ledManual_ = manual;
  for (auto& channel : channels_) channel->SetLEDManual(manual);
  Layout();
}

TOneMplx* TMplx::Channels(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return channels_[static_cast<std::size_t>(i)].get();
}

void TMplx::SetUsedMask(std::uint32_t mask) {
  if (mask == usedMask_) return;
  std::uint32_t reduced = 0;
  for (int i = 0; i < Count(); ++i) {
    // Mask 0b1111 on three channels with channel 1 disabled becomes 0b0101. The shift stays within
    // 32 bits because of kMaxCount.
    if (channels_[static_cast<std::size_t>(i)]->Enabled()) reduced |= mask & (1u << i);
  }
  if (reduced == usedMask_) return;
  for (int i = 0; i < Count(); ++i) {
    TOneMplx& channel = *channels_[static_cast<std::size_t>(i)];
    TOneMplx::TNotify handler = std::exchange(channel.OnChangeUsed, nullptr);
    channel.SetUsed((reduced >> i) & 1u);
    channel.OnChangeUsed = std::move(handler);
  }
  // The stored mask is still the old one here, so the recount reports any
  // change of the set, also one that keeps the number of used channels.
  RecountUsed();
}

int TMplx::EnabledCount() const {
  return static_cast<int>(std::count_if(channels_.begin(), channels_.end(),
                                        [](const auto& channel) { return channel->Enabled(); }));
}

// Tries the channels after the lit one, then those before it: with 1 lit of 4 the order is 2, 3,
// 0. The lit one is not a candidate, so false also comes back when it is the sole usable channel.
// With nothing lit the first loop covers the whole strip.
bool TMplx::SelectNext() {
  int found = -1;
  for (int i = index_ + 1; i < Count() && found < 0; ++i) {
    if (Usable(i)) found = i;
  }
  for (int i = 0; i < index_ && found < 0; ++i) {
    if (Usable(i)) found = i;
  }
  return Select(found);
}

bool TMplx::SelectPrevious() {
  int found = -1;
  for (int i = index_ - 1; i >= 0 && found < 0; --i) {
    if (Usable(i)) found = i;
  }
  for (int i = Count() - 1; i > index_ && found < 0; --i) {
    if (Usable(i)) found = i;
  }
  return Select(found);
}

bool TMplx::Select(int found) {
  if (found < 0) return false;
  SetIndex(found);
  return true;
}

void TMplx::ChannelLEDChanged(TOneMplx* channel) {
  const int indexOld = index_;
  if (channel->LEDON()) {
    index_ = ChannelIndex(channel);
    for (auto& other : channels_) {
      if (other.get() == channel || !other->LEDON()) continue;
      // With its handler in place, the channel going dark would re-enter this method and set
      // index_ to -1 although the new channel is lit.
      TOneMplx::TNotify handler = std::exchange(other->OnChange, nullptr);
      other->SetLEDON(false);
      other->OnChange = std::move(handler);
    }
  } else {
    index_ = -1;
  }
  // Going from channel 0 to 2 gives one call, with indexOld 0 and Index() already 2.
  if (OnChange) OnChange(this, indexOld);
}

void TMplx::RecountUsed() {
  int count = 0;
  std::uint32_t mask = 0;
  for (int i = 0; i < Count(); ++i) {
    if (!channels_[static_cast<std::size_t>(i)]->Used()) continue;
    ++count;
    mask |= 1u << i;
  }
  if (count == usedCount_ && mask == usedMask_) return;
  usedCount_ = count;
  usedMask_ = mask;
  if (OnChangeUsed) OnChangeUsed(this);
}

bool TMplx::Usable(int i) const {
  const TOneMplx& channel = *channels_[static_cast<std::size_t>(i)];
  return channel.Enabled() && channel.Used();
}

int TMplx::ChannelIndex(const TOneMplx* channel) const {
  for (int i = 0; i < Count(); ++i) {
    if (channels_[static_cast<std::size_t>(i)].get() == channel) return i;
  }
  return -1;
}

void TMplx::Layout() {
  if (OnLayout) OnLayout();
}

}  // namespace phonix
