#pragma once
// The multiplexer channel strip: one TOneMplx per channel, at most one of them
// lit (Index), and the set of channels used in measurements (UsedMask). The
// device panel, the sequencer, the position page and the calibration read it;
// the widget paints it and passes the user's actions to the channels.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "measure/one_mplx.h"

namespace phonix {

class TMplx {
 public:
  using TNotifyEventChangeMplx = std::function<void(TMplx* sender, int indexOld)>;
  using TNotify = std::function<void(TMplx* sender)>;

  static constexpr int kMaxCount = 32;

  TMplx();
  ~TMplx();
  TMplx(const TMplx&) = delete;
  TMplx& operator=(const TMplx&) = delete;

  TNotifyEventChangeMplx OnChange;  // after a channel's LED turned on or off
  TNotify OnChangeUsed;             // the set of used channels changed
  // Channels were added or removed, or their height changed: the widget
  // creates or drops channel widgets and takes the new size.
  std::function<void()> OnLayout;

  // The whole strip takes user input (the widget disables its channels).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  int Count() const { return static_cast<int>(channels_.size()); }
  // Clamped to 1..32; channels are added or freed at the end.
  void SetCount(int count);
  int Index() const { return index_; }
  // Lights channel index when it is Enabled and Used; -1 puts the lit one off.
  void SetIndex(int index);
  TLEDColor LEDColor() const { return ledColor_; }
  void SetLEDColor(TLEDColor color);
  bool LEDManual() const { return ledManual_; }
  void SetLEDManual(bool manual);

  // The channel control, or null outside 0..Count-1.
  TOneMplx* Channels(int i) const;
  int UsedCount() const { return usedCount_; }
  std::uint32_t UsedMask() const { return usedMask_; }
  // Used of every channel from the bits of mask; bits above Count and on
  // disabled channels are ignored.
  void SetUsedMask(std::uint32_t mask);
  int EnabledCount() const;
  // Light the next (previous) Enabled and Used channel, wrapping around;
  // false, with the lit channel kept, when there is none.
  bool SelectNext();
  bool SelectPrevious();

  // Geometry: channel i sits at left i * 20, top 0.
  int Width() const { return Count() * TOneMplx::kWidth; }
  int Height() const { return channels_.front()->Height(); }
  static int ChannelLeft(int i) { return i * TOneMplx::kWidth; }

 private:
  void ChannelLEDChanged(TOneMplx* channel);
  void RecountUsed();
  bool Usable(int i) const;
  bool Select(int found);
  int ChannelIndex(const TOneMplx* channel) const;
  void Layout();

  std::vector<std::unique_ptr<TOneMplx>> channels_;
  bool enabled_ = true;
  int index_ = -1;
  TLEDColor ledColor_ = TLEDColor::Green;
  bool ledManual_ = true;
  int usedCount_ = 0;
  std::uint32_t usedMask_ = 0;
};

}  // namespace phonix
