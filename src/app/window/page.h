#pragma once
// The one interface through which the main window knows its category pages.

namespace phonix {

class TData;

class TPage {
 public:
  virtual ~TPage() = default;
  // Fills the page from the workspace's current element.
  virtual void LoadFromCurrent() = 0;
  // Refreshes states and texts that follow the element without reloading edits.
  virtual void Refresh() = 0;
  // Edits typed in but not yet applied with "Zastosuj".
  virtual bool HasPendingEdits() const = 0;
  // Drops those edits (the page shows its element again).
  virtual void DropEdits() = 0;
  // The page keeps this element (to show, edit or refresh it): asked before
  // the element leaves the workspace, so the page can let go of it in time.
  virtual bool Holds(const TData* element) const = 0;
};

}  // namespace phonix
