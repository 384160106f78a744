#pragma once
// The wait window shown while a batch recomputation runs, as the logic sees
// it: the window implements it, tests record it.

#include <string>

namespace phonix {

// The blanks are non-breaking spaces (U+00A0), so the line never wraps.
constexpr const char* kRecalcWaitText = "trwa\u00A0przeliczanie\u00A0danych...";

class TWaitIndicator {
 public:
  virtual ~TWaitIndicator() = default;
  // Shows the text and the hourglass until HideWait.
  virtual void ShowWait(const std::string& text) = 0;
  virtual void HideWait() = 0;
};

// Shows the wait window for the life of a scope; nothing without an indicator.
class TWaitScope {
 public:
  TWaitScope(TWaitIndicator* indicator, const std::string& text) : indicator_(indicator) {
    if (indicator_) indicator_->ShowWait(text);
  }
  ~TWaitScope() {
    if (indicator_) indicator_->HideWait();
  }
  TWaitScope(const TWaitScope&) = delete;
  TWaitScope& operator=(const TWaitScope&) = delete;

 private:
  TWaitIndicator* indicator_;
};

}  // namespace phonix
