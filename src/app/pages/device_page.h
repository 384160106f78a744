#pragma once
// The page of "Aparatura" as the window knows it. The instruments do not
// follow the current element, and what is chosen on the page goes to the
// device panel as it is chosen: the page has nothing to load, keep or drop.

#include "app/window/page.h"

namespace phonix {

class TDevicePage : public TPage {
 public:
  void LoadFromCurrent() override {}
  void Refresh() override {}
  bool HasPendingEdits() const override { return false; }
  void DropEdits() override {}
  bool Holds(const TData*) const override { return false; }
};

}  // namespace phonix
