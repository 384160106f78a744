/*
 * Keeps the state of one strip channel and tells its listeners about changes. The setters funnel
 * through SetLEDON, which holds the rule that only an enabled and used channel can be lit. Repaint
 * requests go out through OnInvalidate, separately from the two change events.
 */
#include "measure/one_mplx.h"

namespace phonix {

namespace {

const char* ColorWord(TLEDColor color) {
  switch (color) {
    case TLEDColor::Blue: return "BLUE";
    case TLEDColor::Green: return "GREEN";
    case TLEDColor::Red: return "RED";
    case TLEDColor::Yellow: return "YELLOW";
  }
  return "GREEN";
}

}  // namespace

void TOneMplx::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) {
    // The LED goes off first, so OnChange is raised while Used() still has its old value;
    // OnChangeUsed follows.
    SetLEDON(false);
    SetUsed(false);
  }
  Invalidate();
}

void TOneMplx::SetUsed(bool used) {
  if (used && !enabled_) return;
  const bool changed = used_ != used;
  used_ = used;
  // Passing the current state back in puts off a lit channel that has just left use.
  SetLEDON(ledOn_);
  Invalidate();
  if (changed && OnChangeUsed) OnChangeUsed(this);
}

void TOneMplx::SetLEDON(bool on) {
  if (!(enabled_ && used_)) on = false;
  ledOn_ = on;
  Invalidate();
  // The last notified value counts even while the handler is detached, so a
  // channel the strip switched off quietly does not report it later.
  if (on == notifiedLEDON_) return;
  // Stored before the call, so a handler that sets the same value again does not cause a second
  // notification.
  notifiedLEDON_ = on;
  if (OnChange) OnChange(this);
}

void TOneMplx::SetLEDColor(TLEDColor color) {
  if (ledColor_ == color) return;
  ledColor_ = color;
  Invalidate();
}

void TOneMplx::SetLEDManual(bool manual) {
  if (ledManual_ == manual) return;
  ledManual_ = manual;
  Invalidate();
}

void TOneMplx::SetNumber(int number) {
  if (number_ == number) return;
  number_ = number;
  Invalidate();
}

std::string TOneMplx::LEDPicture() const {
  if (!(enabled_ && used_)) return "MPLXLEDDISABLED";
  return std::string("MPLXLED") + ColorWord(ledColor_) + (ledOn_ ? "ON" : "OFF");
}

std::string TOneMplx::LEDHint() const {
  return "Kontrolka kanału " + std::to_string(number_);
}

std::string TOneMplx::UseHint() const {
  return "Użyj/zablokuj kanał " + std::to_string(number_);
}

std::string TOneMplx::NumberHint() const {
  return "Numer kanału " + std::to_string(number_);
}

std::string TOneMplx::ToggleHint() const {
  return "Włącz/wyłącz kanał " + std::to_string(number_);
}

void TOneMplx::Invalidate() {
  if (OnInvalidate) OnInvalidate();
}

}  // namespace phonix
