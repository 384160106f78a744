#pragma once
// The logic of the page that assigns microphone positions to multiplexer
// channels and lists the positions counted twice (page TFrSphere). The page
// edits a copy of the selected object's channel map and list; "Zastosuj" puts
// them into the object and all its series and cycles.
//
// Rows are 0-based here: row r is position r + 1; column 0 shows the position
// number, column 1 the channel number (1-based). The header row is the widget's.

#include <optional>
#include <string>
#include <vector>

#include "app/window/page.h"

namespace phonix {

class TData;
class TMplx;

// What the page needs from the program around it.
class TSpherePageHost {
 public:
  virtual ~TSpherePageHost() = default;
  // The element selected in the object tree, or null.
  virtual TData* SelectedElement() = 0;
  // The series of an object and the cycles of each series, in tree order.
  virtual std::vector<TData*> ElementsOf(TData* object) = 0;
  // A run is active and the element it measures belongs to this object.
  virtual bool MeasuresObject(TData* object) = 0;
  // Link OK of the multiplexer state.
  virtual bool MplxLinkOK() = 0;
  // The tree node of an element shows its changed state.
  virtual void RefreshNode(TData* element) = 0;
  // Recomputes the position means of the whole file of the object.
  virtual void RecalcPositionMeans(TData* object) = 0;
};

// The widgets of the page.
class TSpherePageView {
 public:
  virtual ~TSpherePageView() = default;
  // Cell texts or the list text changed.
  virtual void ShowValues() = 0;
  // Enabled states, read-only colours or the modified mark changed.
  virtual void ShowStates() = 0;
};

// How a data cell is painted.
enum class TCellBackground {
  Grid,       // the grid's colour: window colour when editable, else the read-only colour
  ReadOnly,   // window colour less 15 per component
  Highlight,  // the focused cell being chosen
};
enum class TCellText { WindowText, Grey, HighlightText, InactiveCaptionText };
struct TCellLook {
  TCellBackground background;
  TCellText text;
};

class TSpherePage : public TPage {
 public:
  TSpherePage(const TMplx& strip, TSpherePageHost& host, TSpherePageView& view);

  // --- TPage -----------------------------------------------------------------------------
  void LoadFromCurrent() override { Load(); }
  // The element loaded last may be gone with its file.
  void Refresh() override;
  bool HasPendingEdits() const override { return modified_; }
  void DropEdits() override { Load(); }
  bool Holds(const TData* element) const override { return element_ == element; }

  // Takes the map and the list of the selected element; drops the edits.
  void Load();
  // Re-reads the read-only and editable states (after selection changes, link
  // changes and the end of a run).
  void RefreshStates();
  // The element the page was loaded from.
  TData* Element() const { return element_; }

  // --- What the widgets show ----------------------------------------------------------
  int Rows() const { return static_cast<int>(cells_.size()); }
  std::string CellText(int row, int col) const;
  const std::string& CountedTwiceText() const { return list_; }
  bool Modified() const { return modified_; }
  bool ViewReadOnly() const { return readOnly_; }
  bool GridEditable() const { return !readOnly_ && linkOK_; }
  bool ListEnabled() const { return !readOnly_; }
  bool DefaultEnabled() const { return !readOnly_; }
  bool ApplyEnabled() const { return !readOnly_ && modified_; }
  bool RefreshEnabled() const { return ApplyEnabled(); }
  bool Editing() const { return editing_; }
  // "Wciśnij F2 lub ENTER aby edytować" while the focused grid can be edited.
  std::string GridHint(bool focused) const;
  TCellLook CellLook(int row, int col, bool focusedAndSelected) const;

  // --- Editing a channel cell (F2 or Enter; leaving the cell; Escape) -----------------
  // False when the cell may not be edited now.
  bool BeginEdit(int row);
  void EndEdit(const std::string& text);
  void CancelEdit();

  // --- Editing the list ------------------------------------------------------------------
  void BeginListEdit();
  // Leaving the edit or Enter: normalised without checking.
  void EndListEdit(const std::string& text);
  void CancelListEdit();

  // --- Buttons ---------------------------------------------------------------------------------
  void Default();             // "Domyślne"
  void Apply();               // "Zastosuj"
  void Reload() { Load(); }  // "Odśwież"

 private:
  std::optional<int> CellChannel(int row) const;
  int RowChannel(int row) const;
  bool Available(int channel) const;
  std::optional<int> ValidChannel(const std::string& text, int row, bool withMessages) const;
  int ObjectChannelCount() const;
  std::string NormaliseChecked(const std::string& text) const;
  void Changed();

  const TMplx& strip_;
  TSpherePageHost& host_;
  TSpherePageView& view_;
  TData* element_ = nullptr;
  std::vector<std::string> cells_;
  std::string list_;
  bool modified_ = false;
  bool readOnly_ = true;
  bool linkOK_ = false;
  bool editing_ = false;
  int editRow_ = -1;
  std::string oldCell_;
  std::string oldList_;
};

}  // namespace phonix
