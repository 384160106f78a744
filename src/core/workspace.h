#pragma once
// The workspace: every element of every open file in one list in tree order
// (a root, its first series, that series' cycles, the next series, ...), the
// current element and object, the element being measured, and the commands
// that create, clear, rename and protect objects and create RSS patterns.
//
// The workspace owns its elements and binds their OnSetMeasure and
// OnCloseResAver. The window follows it through the On... events; the
// computations and the file layer plug in through the ...Hook members.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/element_state.h"
#include "core/new_object_defaults.h"
#include "core/tdata.h"

namespace phonix {

class TWorkspace {
 public:
  using TElementEvent = std::function<void(TData* element)>;
  using TIndexedEvent = std::function<void(TData* element, int index)>;

  TWorkspace() = default;
  ~TWorkspace() = default;
  TWorkspace(const TWorkspace&) = delete;
  TWorkspace& operator=(const TWorkspace&) = delete;

  // --- Events to the window --------------------------------------------------
  // The nodes of `file` show a new text or read-only state; null when only
  // files came or went (their nodes come and go with their elements).
  std::function<void(TData* file)> OnTreeChanged;
  // After the element went into the list at index.
  TIndexedEvent OnElementAdded;
  // The element has left the list (it was at index) and is not yet freed.
  TIndexedEvent OnElementRemoved;
  // The node image of the element may have to change.
  TElementEvent OnNodeStateChanged;
  // The element's data changed (a reading, results, erasing): the views of
  // its file redraw.
  TElementEvent OnElementDataChanged;
  // Selection: the new current element and object (both null for none).
  std::function<void(TData* element, TData* object)> OnCurrentChanged;
  // The status texts and the page of the current category must be refreshed.
  std::function<void()> OnCurrentRefresh;
  // After a new object: select the category "Obiekt" and focus the tree.
  std::function<void()> OnSelectObjectCategory;

  // --- Hooks -----------------------------------------------------------------
  // From OnSetMeasure of every element: the level statistics of that cell.
  TNotifySetMeasure StatisticsHook;
  // From OnCloseResAver of every element: the sound power results.
  TNotifyEvent ResultsHook;
  // Erasing a cycle: gather the series' values of that cycle again.
  TNotifyEvent GatherCycleHook;
  // Erasing data: clear the results of the object (the root).
  TNotifyEvent ClearResultsHook;
  // Whether the pattern file already holds a pattern of that name.
  std::function<bool(const std::string& name)> PatternNameUsedHook;
  // Asks about unapplied edits of the current page; none -> true.
  std::function<bool()> PendingEditsHook;

  // --- The list ----------------------------------------------------------------
  const std::vector<std::unique_ptr<TData>>& OpenElements() const { return elements_; }
  int Count() const { return static_cast<int>(elements_.size()); }
  TData* Element(int index) const;          // null outside the list
  int IndexOf(const TData* element) const;  // -1 when not in the list
  bool Contains(const TData* element) const { return IndexOf(element) >= 0; }

  // --- Tree relations (null or empty for an element not in the list) ----------
  TData* RootOf(const TData* element) const;
  TData* ParentOf(const TData* element) const;  // null for a root
  std::vector<TData*> ChildrenOf(const TData* element) const;
  std::vector<TData*> SeriesOf(const TData* element) const;  // of the element's file
  std::vector<TData*> CyclesOf(const TData* series) const;
  std::vector<TData*> Roots() const;
  // The index range [first, last) of the element's file; {-1, -1} when absent.
  std::pair<int, int> FileRange(const TData* element) const;
  // The root followed by every element of its file, in tree order.
  std::vector<TData*> FileElements(const TData* element) const;
  // ancestor is element itself or one of its ancestors.
  bool IsInSubtree(const TData* element, const TData* ancestor) const;
  // The text of the element's node: a root's display name, else DataName.
  static std::string NodeText(const TData& element);

  // --- Taking elements in and letting them go ------------------------------------
  // Appends a whole file (root first, then its series and cycles in tree
  // order) and binds its elements. Returns the root. Throws
  // std::invalid_argument when the elements are no file tree.
  TData* AddFile(std::vector<std::unique_ptr<TData>> elements);
  // Inserts one element at index (clamped to the list) and binds it; the
  // caller keeps the tree order.
  TData* InsertElement(int index, std::unique_ptr<TData> element);
  // Unbinds the element and hands it over; null when it is not in the list.
  std::unique_ptr<TData> TakeElement(TData* element);
  // Removes and frees the element's whole file.
  void RemoveFile(TData* element);
  // Removes every file, the last one first.
  void CloseAll();
  // Binds OnSetMeasure and OnCloseResAver to the workspace handlers (also to
  // restore them after a computation that detached them).
  void Bind(TData& element);

  // --- Selection and measurement -------------------------------------------------
  TData* CurrentElement() const { return current_; }
  TData* CurrentObject() const { return RootOf(current_); }
  // element must be in the list or null.
  void SetCurrentElement(TData* element);
  TData* MeasuredElement() const { return measured_; }
  void SetMeasuredElement(TData* element);
  // The element or one of its descendants is being measured.
  bool IsBeingMeasured(const TData* element) const;
  // While a run goes on the selection stays in the measured file.
  bool Selectable(const TData* element) const;
  TNodeState NodeStateOf(const TData* element) const;

  // --- New-object defaults ---------------------------------------------------------
  TDefault& Defaults() { return defaults_; }
  const TDefault& Defaults() const { return defaults_; }
  void SetDefaults(const TDefault& defaults) { defaults_ = defaults; }

  // --- Commands ------------------------------------------------------------------
  // A new object from the defaults, selected; null when pending edits stop it.
  TData* NewObject();
  // NewObject as an RSS pattern named "WZORZEC", "WZORZEC 1", ...
  TData* NewPattern();
  // Clears the current element's measurements (and its object's); true when cleared.
  bool EraseData();
  // The current element is a root that is neither read-only, a pattern nor loaded.
  bool CanRenameElement() const;
  // Renames the current element; true when its name changed.
  bool RenameElement(const std::string& text);
  // Switches ReadOnly of the current element's whole file.
  void ToggleReadOnly();
  // Sets ReadOnly on the element's root and all its descendants.
  void SetFileReadOnly(TData* element, bool readOnly);
  bool ConfirmPendingEdits();

 private:
  void HandleSetMeasure(TData* sender, int channel, int band, int sample);
  void HandleCloseResAver(TData* sender);
  // The node state of the element and of its ancestors.
  void RefreshNodeStates(TData* element);
  bool NodeTextUsed(const std::string& name) const;
  static void Raise(const TElementEvent& event, TData* element) {
    if (event) event(element);
  }

  std::vector<std::unique_ptr<TData>> elements_;
  TData* current_ = nullptr;
  TData* measured_ = nullptr;
  TDefault defaults_;
};

}  // namespace phonix
