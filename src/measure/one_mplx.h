#pragma once
// One channel of the multiplexer strip: whether the channel exists on the
// connected multiplexer, whether it takes part in measurements and whether it
// is the one switched through (its LED lit). The widget paints from this model
// and hands the user's clicks and keys to it.

#include <functional>
#include <string>

namespace phonix {

enum class TLEDColor { Blue, Green, Red, Yellow };

class TOneMplx {
 public:
  using TNotify = std::function<void(TOneMplx* sender)>;

  static constexpr int kWidth = 20;
  static constexpr int kHeightManual = 71;  // with the LED toggle button
  static constexpr int kHeightPlain = 51;

  TOneMplx() = default;
  TOneMplx(const TOneMplx&) = delete;
  TOneMplx& operator=(const TOneMplx&) = delete;

  TNotify OnChange;      // LEDON differs from its value at the last notification
  TNotify OnChangeUsed;  // Used changed
  // Something the widget shows changed; it repaints.
  std::function<void()> OnInvalidate;

  bool Enabled() const { return enabled_; }
  // Disabling puts the LED off and the channel out of use, with their events.
  void SetEnabled(bool enabled);
  bool Used() const { return used_; }
  // Refused on a disabled channel unless it takes a used channel out of use.
  void SetUsed(bool used);
  bool LEDON() const { return ledOn_; }
  // Forced off unless the channel is Enabled and Used.
  void SetLEDON(bool on);
  TLEDColor LEDColor() const { return ledColor_; }
  void SetLEDColor(TLEDColor color);
  bool LEDManual() const { return ledManual_; }
  void SetLEDManual(bool manual);
  int Number() const { return number_; }
  void SetNumber(int number);

  // --- What the widget paints ----------------------------------------------------
  int Height() const { return ledManual_ ? kHeightManual : kHeightPlain; }
  // Resource name of the LED picture: "MPLXLEDGREENON", ..., "MPLXLEDDISABLED".
  std::string LEDPicture() const;
  // Cell of the "MPLXCHECKFACES" grid: column 1 when used, row 1 when disabled.
  int CheckFaceColumn() const { return used_ ? 1 : 0; }
  int CheckFaceRow() const { return enabled_ ? 0 : 1; }
  int CheckTop() const { return ledManual_ ? 55 : 35; }
  // Top row of the band "MPLXFOCUSFRAMECHECK" is drawn over (19 rows).
  int CheckFocusTop() const { return ledManual_ ? 53 : 33; }
  bool LEDToggleEnabled() const { return used_; }
  bool LEDFocusEnabled() const { return used_ && enabled_; }

  // Hints of the LED, the use check, the number label and the LED toggle.
  std::string LEDHint() const;
  std::string UseHint() const;
  std::string NumberHint() const;
  std::string ToggleHint() const;

  // --- User actions (click or Space on the focus button) --------------------------
  void ClickLEDToggle() { SetLEDON(!ledOn_); }
  void ClickUseCheck() { SetUsed(!used_); }

 private:
  void Invalidate();

  bool enabled_ = true;
  bool used_ = false;
  bool ledOn_ = false;
  bool notifiedLEDON_ = false;
  TLEDColor ledColor_ = TLEDColor::Green;
  bool ledManual_ = true;
  int number_ = 0;
};

}  // namespace phonix
