/*
 * Edits a working copy of the selected object's channel map and twice-counted positions, and
 * writes it back only on Apply. Load fills the cells and the list from the element and clears the
 * edit state; RefreshStates then decides what may be edited. Cell and list edits change only the
 * copy and mark it modified. Apply stores the copy in the object, spreads it to the dependent
 * elements and loads again. Cells hold 1-based channel numbers as text, while the object's map and
 * the strip are indexed from 0.
 */
#include "app/pages/surface_page.h"

#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/tdata.h"
#include "measure/mplx.h"
#include "measure/position_list.h"

namespace phonix {

namespace {

// A cell text as a number: blanks, an optional sign, digits. Values beyond
// any channel saturate.
std::optional<int> ParseCellNumber(const std::string& text) {
  // Only leading blanks are skipped; a blank after the digits makes the whole text invalid.
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string::npos) return std::nullopt;
  int sign = 1;
  if (text[pos] == '+' || text[pos] == '-') {
    if (text[pos] == '-') sign = -1;
    ++pos;
  }
  if (pos == text.size()) return std::nullopt;
  int value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    // Further digits are checked but no longer added once the value reaches 1000000, so it stays
    // at or below 9999999 and cannot overflow an int.
    if (value < 1000000) value = value * 10 + (c - '0');
  }
  return sign * value;
}

std::string ChannelText(int channel) {
  return std::to_string(channel + 1);
}

}  // namespace

TSpherePage::TSpherePage(const TMplx& strip, TSpherePageHost& host, TSpherePageView& view)
    : strip_(strip), host_(host), view_(view) {}

void TSpherePage::Refresh() {
  // Reloading only for a different element keeps unsaved edits when just the link or run state has
  // changed.
  if (element_ != host_.SelectedElement())
    Load();
  else
    RefreshStates();
}

void TSpherePage::Load() {
  element_ = host_.SelectedElement();
  // Rows() is the size of this vector, so it must be sized before the loop below. Without an
  // element each row shows its own number.
  cells_.assign(static_cast<std::size_t>(strip_.Count()), std::string());
  for (int row = 0; row < Rows(); ++row) {
    cells_[static_cast<std::size_t>(row)] =
        ChannelText(element_ ? element_->GetChannelMap(row) : row);
  }
  list_ = element_ ? element_->CountedTwice() : std::string();
  modified_ = false;
  editing_ = false;
  view_.ShowValues();
  RefreshStates();
}

void TSpherePage::RefreshStates() {
  // Only an element of the object kind can be edited, and not while a run measures it. The link
  // state is kept apart because it blocks the grid but not the list.
  readOnly_ = !element_ || element_->ReadOnly() || element_->Kind() != kindObject ||
              host_.MeasuresObject(element_);
  linkOK_ = host_.MplxLinkOK();
  view_.ShowStates();
}

std::string TSpherePage::CellText(int row, int col) const {
  if (row < 0 || row >= Rows()) return {};
  return col == 0 ? std::to_string(row + 1) : cells_[static_cast<std::size_t>(row)];
}

std::string TSpherePage::GridHint(bool focused) const {
  if (focused && GridEditable() && !editing_) return "Wciśnij F2 lub ENTER aby edytować";
  return {};
}

TCellLook TSpherePage::CellLook(int row, int col, bool focusedAndSelected) const {
  // An unusable cell falls back to the row's own channel, so the row can still be painted.
  const int channel = RowChannel(row);
  const TOneMplx* control = strip_.Channels(channel);
  const bool used = control && control->Used();
  if (col == 1 && focusedAndSelected && GridEditable() &&
      ValidChannel(CellText(row, 1), row, false)) {
    return {TCellBackground::Highlight,
            used ? TCellText::HighlightText : TCellText::InactiveCaptionText};
  }
  TCellLook look{control && control->Enabled() ? TCellBackground::Grid : TCellBackground::ReadOnly,
                 TCellText::Grey};
  // The position column is dark for rows within the object's channel count; the channel column is
  // dark when its channel is in use.
  if (col == 0 ? row < ObjectChannelCount() : used) look.text = TCellText::WindowText;
  return look;
}

bool TSpherePage::BeginEdit(int row) {
  if (!GridEditable() || row < 0 || row >= Rows()) return false;
  if (!ValidChannel(cells_[static_cast<std::size_t>(row)], row, false)) return false;
  editing_ = true;
  editRow_ = row;
  // Kept both for restoring the cell and for handing the old number to another row in EndEdit.
  oldCell_ = cells_[static_cast<std::size_t>(row)];
  return true;
}

void TSpherePage::EndEdit(const std::string& text) {
  if (!editing_) return;
  // Cleared before validation, which can show a message, so a repeated EndEdit during it returns
  // at once.
  editing_ = false;
  std::string& cell = cells_[static_cast<std::size_t>(editRow_)];
  const std::optional<int> number = ValidChannel(text, editRow_, true);
  if (!number) {
    cell = oldCell_;
    view_.ShowValues();
    return;
  }
  const std::optional<int> old = ParseCellNumber(oldCell_);
  cell = std::to_string(*number);
  // With cells 1, 2, 3, entering 3 in the first row gives the third row 1, so the result is 3, 2,
  // 1. Retyping the same number, even as "+1" for "1", moves nothing and leaves the modified mark
  // alone.
  if (old != number) {
    // The row that held the new number takes the old one: still a permutation.
    for (int row = Rows() - 1; row >= 0; --row) {
      if (row != editRow_ && ParseCellNumber(cells_[static_cast<std::size_t>(row)]) == number) {
        cells_[static_cast<std::size_t>(row)] = oldCell_;
        break;
      }
    }
    modified_ = true;
  }
  Changed();
}

void TSpherePage::CancelEdit() {
  if (!editing_) return;
  editing_ = false;
  cells_[static_cast<std::size_t>(editRow_)] = oldCell_;
  view_.ShowValues();
}

void TSpherePage::BeginListEdit() {
  oldList_ = list_;
}

void TSpherePage::EndListEdit(const std::string& text) {
  const std::string normal = NormalisePositionList(text);
  // Both sides are compared in normalised form, so a different spelling of the same list does not
  // count as an edit.
  if (normal != list_) modified_ = true;
  list_ = normal;
  Changed();
}

void TSpherePage::CancelListEdit() {
  list_ = oldList_;
  view_.ShowValues();
}

void TSpherePage::Default() {
  if (readOnly_) return;
  bool changed = false;
  for (int row = 0; row < Rows(); ++row) {
    std::string& cell = cells_[static_cast<std::size_t>(row)];
    if (cell == ChannelText(row)) continue;
    cell = ChannelText(row);
    changed = true;
  }
  // Index 9 is channel 10. The default list is "10" only when strip and object both have 19
  // channels and that channel is enabled; otherwise it is empty.
  const TOneMplx* tenth = strip_.Channels(9);
  const bool tenthCounted =
      strip_.Count() == 19 && ObjectChannelCount() == 19 && tenth && tenth->Enabled();
  const std::string list = tenthCounted ? "10" : "";
  if (list != list_) {
    list_ = list;
    changed = true;
  }
  if (changed) modified_ = true;
  Changed();
}

void TSpherePage::Apply() {
  if (readOnly_) return;
  // A local copy of the pointer is needed because Load() below takes element_ from the selection
  // again.
  TData* object = element_;
  const std::string oldList = object->CountedTwice();
  for (int row = 0; row < Rows(); ++row) {
    // A cell that does not parse leaves its map entry as it was. A cell showing "12" is stored as
    // 11.
    if (const std::optional<int> number = ParseCellNumber(cells_[static_cast<std::size_t>(row)])) {
      object->SetChannelMap(row, *number - 1);
    }
  }
  object->SetCountedTwice(NormaliseChecked(list_));
  // Data in the object or in any dependent element is enough to require new means.
  bool hasData = object->HasData();
  // All 32 entries, not only the rows shown, so that every element measures
  // each position on the object's channel.
  for (TData* element : host_.ElementsOf(object)) {
    for (int position = 0; position < kChannelMapSize; ++position) {
      element->SetChannelMap(position, object->GetChannelMap(position));
    }
    element->SetCountedTwice(object->CountedTwice());
    hasData = hasData || element->HasData();
    host_.RefreshNode(element);
  }
  host_.RefreshNode(object);
  Load();
  // The comparison uses the list as stored after checking, so positions dropped by the check count
  // as a change too. A changed channel map alone does not trigger the recalculation.
  if (object->CountedTwice() != oldList && hasData) host_.RecalcPositionMeans(object);
}

std::optional<int> TSpherePage::CellChannel(int row) const {
  const std::optional<int> number = ParseCellNumber(CellText(row, 1));
  if (!number || *number < 1 || *number > strip_.Count()) return std::nullopt;
  return *number - 1;
}

int TSpherePage::RowChannel(int row) const {
  return CellChannel(row).value_or(row);
}

bool TSpherePage::Available(int channel) const {
  const TOneMplx* control = strip_.Channels(channel);
  return control && control->Enabled();
}

// Returns the 1-based number, or nothing if the text is no number, is below 1 or names an
// unavailable channel. An available but unused channel is accepted; it only brings a notice, and
// only for rows within the object's channel count.
std::optional<int> TSpherePage::ValidChannel(const std::string& text, int row,
                                             bool withMessages) const {
  const std::optional<int> number = ParseCellNumber(text);
  if (!number || *number < 1) return std::nullopt;
  const std::string n = std::to_string(*number);
  if (!Available(*number - 1)) {
    if (withMessages) {
      ShowMessage("Kanał " + n + " multipleksera nie jest dostępny.", "BŁĄD", styleExclamation);
    }
    return std::nullopt;
  }
  if (withMessages && !strip_.Channels(*number - 1)->Used() && row < ObjectChannelCount()) {
    ShowMessage("Kanał " + n + " multipleksera jest zablokowany.\r\n" +
                    "Należy go odblokować przed uruchomieniem pomiaru,\r\n" +
                    "w przeciwnym wypadku ta pozycja mikrofonu będzie pominięta.",
                "UWAGA", styleInformation);
  }
  return number;
}

int TSpherePage::ObjectChannelCount() const {
  return element_ ? element_->ChannelCount() : 0;
}

// Reads the channels from the edited cells. For position "5" with "12" in the fifth cell, channel
// index 11 is tested. Positions above the object's count are gathered into one message, channels
// outside the strip are dropped silently, and an unavailable channel stays only if the user
// agrees.
std::string TSpherePage::NormaliseChecked(const std::string& text) const {
  std::vector<std::string> kept;
  std::vector<std::string> above;
  for (const std::string& number : PositionNumbers(text)) {
    const int position = PositionValue(number) - 1;
    if (position >= ObjectChannelCount()) {
      above.push_back(number);
      continue;
    }
    int channel = position;
    if (position < Rows()) {
      const std::optional<int> cell = ParseCellNumber(cells_[static_cast<std::size_t>(position)]);
      if (cell) channel = *cell - 1;
    }
    if (channel < 0) continue;
    if (channel >= strip_.Count()) continue;
    if (Available(channel) ||
        AskYesNo("Kanał " + ChannelText(channel) + " multipleksera nie jest " +
                     "aktualnie dostępny.\r\nCzy chcesz użyć pozycji nr " + number + "?",
                 "UWAGA", styleQuestion)) {
      kept.push_back(number);
    }
  }
  if (!above.empty()) {
    const bool one = above.size() == 1;
    ShowMessage(std::string(one ? "Pozycja " : "Pozycje ") + "mikrofonu " + JoinPositions(above) +
                    "\r\n" + (one ? "jest większa " : "są większe ") +
                    "od zadeklarowanej wartości maksymalnej\r\n" +
                    (one ? "i zostanie usunięta." : "i zostaną usunięte."),
                "UWAGA", styleInformation);
  }
  return JoinPositions(kept);
}

void TSpherePage::Changed() {
  view_.ShowValues();
  view_.ShowStates();
}

}  // namespace phonix
