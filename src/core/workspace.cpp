/*
 * Keeps the elements of the open files in one flat list and derives the tree from it: list order
 * plus Kind() give an element its root, parent and children. Elements are bound to the workspace
 * on the way in and unbound by TakeElement. Their readings and results come back through the bound
 * handlers, which run a hook first and then tell the window. The current and measured pointers
 * refer to list elements, so they are cleared when their element leaves.
 */
#include "core/workspace.h"

#include <algorithm>
#include <stdexcept>

#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/element_name.h"
#include "core/file_tree.h"
#include "core/text_case.h"

namespace phonix {
namespace {

constexpr const char* kNewObjectName = "Nowy obiekt";
constexpr const char* kNewPatternName = "WZORZEC";

// Root first, then series and cycles, a cycle only below a series or a cycle.
bool IsFileTree(const std::vector<std::unique_ptr<TData>>& elements) {
  if (elements.empty() || !elements.front() || elements.front()->Kind() != kindObject) {
    return false;
  }
  for (std::size_t i = 1; i < elements.size(); ++i) {
    if (!elements[i]) return false;
    const int kind = elements[i]->Kind();
    if (kind != kindSeries && kind != kindCycle) return false;
    // One look back is enough: the root stands only at index 0, so any other cycle already has a
    // series before it. Root, series, cycle, cycle passes; root, cycle fails.
    if (kind == kindCycle && elements[i - 1]->Kind() == kindObject) return false;
  }
  return true;
}

}  // namespace

// --- The list ------------------------------------------------------------------

TData* TWorkspace::Element(int index) const {
  return index >= 0 && index < Count() ? elements_[index].get() : nullptr;
}

// Compares addresses without dereferencing element, so callers can check a pointer here before
// reading through it.
int TWorkspace::IndexOf(const TData* element) const {
  if (!element) return -1;
  const auto it = std::find_if(elements_.begin(), elements_.end(),
                               [element](const auto& e) { return e.get() == element; });
  return it == elements_.end() ? -1 : static_cast<int>(it - elements_.begin());
}

// --- Tree relations ---------------------------------------------------------------

TData* TWorkspace::RootOf(const TData* element) const {
  for (int i = IndexOf(element); i >= 0; --i) {
    if (elements_[i]->Kind() == kindObject) return elements_[i].get();
  }
  return nullptr;
}

// The parent is the nearest earlier element of a smaller kind. In root, series, cycle, cycle, the
// last cycle skips its sibling and stops at the series.
TData* TWorkspace::ParentOf(const TData* element) const {
  const int index = IndexOf(element);
  if (index < 0) return nullptr;
  for (int i = index - 1; i >= 0; --i) {
    if (elements_[i]->Kind() < element->Kind()) return elements_[i].get();
  }
  return nullptr;
}

// Walks forward until the same or a smaller kind ends the subtree. Only the next kind up is kept,
// so a root yields its series without their cycles; this needs consecutive kind values.
std::vector<TData*> TWorkspace::ChildrenOf(const TData* element) const {
  std::vector<TData*> children;
  const int index = IndexOf(element);
  if (index < 0) return children;
  for (int i = index + 1; i < Count() && elements_[i]->Kind() > element->Kind(); ++i) {
    if (elements_[i]->Kind() == element->Kind() + 1) children.push_back(elements_[i].get());
  }
  return children;
}

std::vector<TData*> TWorkspace::SeriesOf(const TData* element) const {
  return ChildrenOf(RootOf(element));
}

std::vector<TData*> TWorkspace::CyclesOf(const TData* series) const {
  if (!series || series->Kind() != kindSeries) return {};
  return ChildrenOf(series);
}

std::vector<TData*> TWorkspace::Roots() const {
  std::vector<TData*> roots;
  for (const auto& e : elements_) {
    if (e->Kind() == kindObject) roots.push_back(e.get());
  }
  return roots;
}

std::pair<int, int> TWorkspace::FileRange(const TData* element) const {
  const int first = IndexOf(RootOf(element));
  if (first < 0) return {-1, -1};
  // The next root or the end of the list closes the range: in root, series, cycle, root, the first
  // file is {0, 3}.
  int last = first + 1;
  while (last < Count() && elements_[last]->Kind() != kindObject) ++last;
  return {first, last};
}

std::vector<TData*> TWorkspace::FileElements(const TData* element) const {
  std::vector<TData*> file;
  const auto [first, last] = FileRange(element);
  for (int i = first; i >= 0 && i < last; ++i) file.push_back(elements_[i].get());
  return file;
}

bool TWorkspace::IsInSubtree(const TData* element, const TData* ancestor) const {
  if (!ancestor || !Contains(element)) return false;
  for (const TData* e = element; e; e = ParentOf(e)) {
    if (e == ancestor) return true;
  }
  return false;
}

std::string TWorkspace::NodeText(const TData& element) {
  return element.Kind() == kindObject ? element.GetDisplayName() : element.DataName();
}

// --- Taking elements in and letting them go ----------------------------------------

void TWorkspace::Bind(TData& element) {
  // Both callbacks capture this, so they must not outlive the workspace; TakeElement clears them
  // before handing an element over.
  element.OnSetMeasure = [this](TData* sender, int channel, int band, int sample) {
    HandleSetMeasure(sender, channel, band, sample);
  };
  element.OnCloseResAver = [this](TData* sender) { HandleCloseResAver(sender); };
}

TData* TWorkspace::AddFile(std::vector<std::unique_ptr<TData>> elements) {
  // Checked before the first push, so a refused file leaves the list unchanged and raises no
  // event.
  if (!IsFileTree(elements)) throw std::invalid_argument("AddFile: not a file tree");
  TData* root = elements.front().get();
  for (auto& element : elements) {
    TData* e = element.get();
    Bind(*e);
    elements_.push_back(std::move(element));
    // Raised inside the loop, so the handler sees a partly added file; OnTreeChanged follows once
    // all its elements are in.
    if (OnElementAdded) OnElementAdded(e, Count() - 1);
  }
  if (OnTreeChanged) OnTreeChanged(nullptr);
  return root;
}

TData* TWorkspace::InsertElement(int index, std::unique_ptr<TData> element) {
  if (!element) return nullptr;
  index = std::clamp(index, 0, Count());
  TData* e = element.get();
  Bind(*e);
  elements_.insert(elements_.begin() + index, std::move(element));
  if (OnElementAdded) OnElementAdded(e, index);
  if (OnTreeChanged) OnTreeChanged(RootOf(e));
  return e;
}

// Takes out this one element only. Its descendants stay in the list, and OnTreeChanged is left to
// the caller.
std::unique_ptr<TData> TWorkspace::TakeElement(TData* element) {
  const int index = IndexOf(element);
  if (index < 0) return nullptr;
  // Pages let go of the element while it still exists.
  if (current_ == element) SetCurrentElement(nullptr);
  if (measured_ == element) measured_ = nullptr;
  std::unique_ptr<TData> taken = std::move(elements_[index]);
  elements_.erase(elements_.begin() + index);
  taken->OnSetMeasure = nullptr;
  taken->OnCloseResAver = nullptr;
  if (OnElementRemoved) OnElementRemoved(taken.get(), index);
  return taken;
}

void TWorkspace::RemoveFile(TData* element) {
  const auto [first, last] = FileRange(element);
  if (first < 0) return;
  // Deselecting while the file is still whole gives listeners one change to no selection, instead
  // of one in the middle of the removal.
  if (IsInSubtree(current_, elements_[first].get())) SetCurrentElement(nullptr);
  // Children first, so that every index handed out is still valid.
  for (int i = last - 1; i >= first; --i) TakeElement(elements_[i].get());
  if (OnTreeChanged) OnTreeChanged(nullptr);
}

void TWorkspace::CloseAll() {
  while (Count() > 0) RemoveFile(elements_.back().get());
}

// --- Selection and measurement -------------------------------------------------------

void TWorkspace::SetCurrentElement(TData* element) {
  // An element outside the list, or one already current, raises no event. Selectable is not
  // consulted here; NewObject asks it first.
  if ((element && !Contains(element)) || element == current_) return;
  current_ = element;
  if (OnCurrentChanged) OnCurrentChanged(current_, CurrentObject());
}

void TWorkspace::SetMeasuredElement(TData* element) {
  if (element && !Contains(element)) return;
  TData* previous = measured_;
  // Set before the refresh, so that a handler calling NodeStateOf gets the new answer. The old
  // branch loses its mark and the new one gains it.
  measured_ = element;
  if (previous != element) {
    RefreshNodeStates(previous);
    RefreshNodeStates(element);
  }
}

// The measured element is looked up below the given one, so while a cycle is measured its series
// and root count as measured too.
bool TWorkspace::IsBeingMeasured(const TData* element) const {
  return measured_ && IsInSubtree(measured_, element);
}

bool TWorkspace::Selectable(const TData* element) const {
  return !measured_ || RootOf(element) == RootOf(measured_);
}

TNodeState TWorkspace::NodeStateOf(const TData* element) const {
  return element ? NodeState(*element, IsBeingMeasured(element)) : nsPlain;
}

// A parent's state depends on its descendants through IsBeingMeasured, so the event climbs the
// branch: a cycle, then its series, then the root.
void TWorkspace::RefreshNodeStates(TData* element) {
  if (!OnNodeStateChanged) return;
  for (TData* e = Contains(element) ? element : nullptr; e; e = ParentOf(e)) {
    OnNodeStateChanged(e);
  }
}

void TWorkspace::HandleSetMeasure(TData* sender, int channel, int band, int sample) {
  if (StatisticsHook) StatisticsHook(sender, channel, band, sample);
  RefreshNodeStates(sender);
  Raise(OnElementDataChanged, sender);
}

void TWorkspace::HandleCloseResAver(TData* sender) {
  if (ResultsHook) ResultsHook(sender);
  RefreshNodeStates(sender);
  Raise(OnElementDataChanged, sender);
}

// --- Commands ------------------------------------------------------------------------

bool TWorkspace::ConfirmPendingEdits() {
  return !PendingEditsHook || PendingEditsHook();
}

bool TWorkspace::NodeTextUsed(const std::string& name) const {
  return std::any_of(elements_.begin(), elements_.end(),
                     [&name](const auto& e) { return SameTextIgnoreCase(NodeText(*e), name); });
}

TData* TWorkspace::NewObject() {
  if (!ConfirmPendingEdits()) return nullptr;
  auto root = std::make_unique<TData>(kindObject);
  ApplyDefaults(*root, defaults_);
  // Named before AddFile, while the root is outside the list: its own text cannot count as taken,
  // and OnElementAdded already finds the final name.
  root->SetDataName(FirstFreeName(kNewObjectName,
                                  [this](const std::string& name) { return NodeTextUsed(name); }));
  TData* added = AddFile(BuildFileTree(std::move(root)));
  // While another file is being measured, the object is still added and returned, but the
  // selection stays where it is.
  if (Selectable(added)) {
    SetCurrentElement(added);
    if (OnSelectObjectCategory) OnSelectObjectCategory();
  }
  return added;
}

TData* TWorkspace::NewPattern() {
  TData* root = NewObject();
  if (!root) return nullptr;
  // NewObject has already announced this file as a plain object, so the flags and the new name
  // need another OnTreeChanged and OnCurrentRefresh.
  for (TData* e : FileElements(root)) e->SetReference(true);
  root->SetDataName(FirstFreeName(kNewPatternName, [this](const std::string& name) {
    return NodeTextUsed(name) || (PatternNameUsedHook && PatternNameUsedHook(name));
  }));
  if (OnTreeChanged) OnTreeChanged(root);
  if (OnCurrentRefresh) OnCurrentRefresh();
  return root;
}

bool TWorkspace::EraseData() {
  TData* element = current_;
  if (!element || element->ReadOnly() || !element->HasData()) return false;
  const std::string name = NodeText(*element);
  // Clearing either end of the branch under measurement would pull the data
  // from under the running measurement.
  if (measured_ && (IsInSubtree(measured_, element) || IsInSubtree(element, measured_))) {
    // With a cycle under measurement, its series and root are refused as well as the cycle itself,
    // while a sibling cycle may still be erased.
    ShowMessage("Trwa pomiar.\r\nAby wyczyścić dane pliku '" + name + "'" + "\r\n" +
                    "należy najpierw zatrzymać proces pomiaru.",
                "UWAGA");
    return false;
  }
  if (element->Complete() &&
      !AskYesNo("Za chwilę dane w '" + name + "' zostaną wyczyszczone.\r\n\r\n" + "Kontynuować?",
                "UWAGA")) {
    return false;
  }
  TData* root = RootOf(element);
  // Clearing comes before the hooks, so that GatherCycleHook works on what is left. The views are
  // told last, after the results hook has run.
  element->ClearMeasurements();
  if (root != element) root->ClearMeasurements();
  if (element->Kind() == kindCycle) Raise(GatherCycleHook, element);
  Raise(ClearResultsHook, root);
  RefreshNodeStates(element);
  Raise(OnElementDataChanged, element);
  if (OnCurrentRefresh) OnCurrentRefresh();
  return true;
}

bool TWorkspace::CanRenameElement() const {
  return current_ && current_->Kind() == kindObject && !current_->ReadOnly() &&
         !current_->Reference() && !current_->LoadedFromFile();
}

bool TWorkspace::RenameElement(const std::string& text) {
  if (!CanRenameElement()) return false;
  const TCleanName clean = CleanObjectName(text);
  if (clean.hadInvalid) {
    ShowMessage("Nowa nazwa obiektu:\r\n" + text + "\r\n" +
                    "zawierała niewłaściwe znaki i została przywrócona poprzednia:\r\n" +
                    NodeText(*current_),
                "Błąd", styleInformation);
    return false;
  }
  // An empty name or one of spaces only is dropped without a message, and so is an unchanged one.
  if (clean.name.find_first_not_of(' ') == std::string::npos) return false;
  if (clean.name == current_->DataName()) return false;
  current_->SetDataName(clean.name);
  if (OnTreeChanged) OnTreeChanged(RootOf(current_));
  return true;
}

void TWorkspace::ToggleReadOnly() {
  // The root's flag decides for the whole file, so elements in a mixed state all end up with its
  // opposite.
  if (TData* root = CurrentObject()) SetFileReadOnly(root, !root->ReadOnly());
}

void TWorkspace::SetFileReadOnly(TData* element, bool readOnly) {
  const std::vector<TData*> file = FileElements(element);
  if (file.empty()) return;
  for (TData* e : file) e->SetReadOnly(readOnly);
  if (OnTreeChanged) OnTreeChanged(file.front());
  if (OnCurrentRefresh) OnCurrentRefresh();
}

}  // namespace phonix
