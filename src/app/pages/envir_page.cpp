/*
 * Shows and edits an object's environment: the meteorological values, K1A and K2A, and for band
 * measurements a grid of correction columns. Loading turns the object's values into texts, colours
 * and ticks; edits change only these copies and mark them pending. Patterns, library tables and
 * the page's clipboard all fill a column through PutColumn, after their fit has been confirmed.
 * Apply parses the texts back into the object, recalculates its results and reloads the page. The
 * object belongs to the workspace, so UpdateControls drops the pointer once it is gone from there.
 */
#include "app/pages/envir_page.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/pages/library_access.h"
#include "app/pages/object_data_page.h"
#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/number_format.h"
#include "core/sound_power.h"
#include "core/tdata.h"
#include "core/tenths.h"
#include "core/workspace.h"

namespace phonix {

namespace {

constexpr const char* kProgram = "Phonix Station";

int BandOfRow(int row) {
  return row + kBandIndexMin;
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsNoLevelValue(double level) {
  // The margin of half a tenth lets a marker that lost a little precision still count as no level.
  return level > kNoLevel - 0.05;
}

// K2A is a correction; the meteorological values have no range of their own.
std::int32_t FieldLimit(TEnvirField field) {
  return field == efEnvir ? TEnvirPage::kCorrectionLimit : TEnvirPage::kValueLimit;
}

std::string FieldForm(TEnvirField field, std::int32_t tenths) {
  return field == efEnvir ? FormatFixed(FromTenths(tenths), 1) : FormatG(FromTenths(tenths));
}

// The grid's rows 0..4 are the object's correction rows.
int TableRow(int column) {
  // Column 0 holds the band labels, so column 1 maps to row 0 and column 5 to row 4.
  return column - 1;
}

}  // namespace

// Keeps what can form a number: digits, the first separator as a comma, and a minus only while
// nothing else has been kept. "-1.2.3" gives "-1,23".
std::string CleanFieldText(const std::string& text, bool minus) {
  std::string out;
  bool separator = false;
  for (char c : text) {
    if (c == ',' || c == '.') {
      if (!separator) out += ',';
      separator = true;
    } else if (IsDigit(c)) {
      out += c;
    } else if (c == '-' && minus && out.empty()) {
      out += c;
    }
  }
  return out;
}

// Looser than CleanFieldText: a minus is kept anywhere before the separator, so "1-2" passes
// through unchanged and ParseTenths has to judge it.
std::string CleanCellText(const std::string& text) {
  std::string out;
  bool separator = false;
  for (char c : text) {
    if (c == ',' || c == '.') {
      if (!separator) out += ',';
      separator = true;
    } else if (IsDigit(c) || (c == '-' && !separator)) {
      out += c;
    }
  }
  return out;
}

bool ParseTenths(const std::string& text, std::int32_t& tenths, std::int32_t limit) {
  // Cell texts carry their unit, so everything from "dB" on is cut off and spaces go: "-1,5 dB"
  // becomes "-1,5" and then -15 tenths.
  std::string number = text.substr(0, text.find("dB"));
  number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
  const std::optional<double> value = ParseDecimal(number);
  if (!value) return false;
  const double scaled = RoundHalfEven(*value * 10);
  // Tested before the cast, since converting a double outside the integer's range is undefined. On
  // failure `tenths` keeps its old value.
  if (!std::isfinite(scaled) || std::abs(scaled) > limit) return false;
  tenths = static_cast<std::int32_t>(scaled);
  return true;
}

TEnvirPage::TEnvirPage(TEnvirPageHost& host, TEnvirPageView& view) : host_(host), view_(view) {}

// --- Loading -------------------------------------------------------------------------------

void TEnvirPage::LoadFromCurrent() {
  LoadFromObject();
  UpdateControls();
}

void TEnvirPage::Refresh() {
  // Unapplied edits and an open cell editor survive a refresh; only the enabled states follow the
  // workspace then.
  if (!pending_ && !cellEdit_) LoadFromObject();
  UpdateControls();
}

void TEnvirPage::Clear() {
  fields_ = {};
  k2aRed_ = false;
  k1a_ = {};
  checked_ = {};
  cellEdit_ = false;
  for (int column = 1; column < kColumns; ++column) {
    // Built through CellFor rather than left blank, so that the rows between octave centres are
    // grey even when empty.
    for (int row = 0; row < kRows; ++row) cells_[column][row] = CellFor(column, row, kTenthsUnset);
  }
}

void TEnvirPage::LoadFromObject() {
  // Set before Clear, because CellFor asks the object for its band type.
  object_ = host_.Workspace().CurrentObject();
  Clear();
  pending_ = false;
  if (!object_) {
    view_.ShowPage();
    return;
  }
  const TData& o = *object_;
  const bool ts60076 = o.Standard() == ts60076_2017;
  // Indexed by the field number, so the order must match efTemp to efHumin.
  const TScalar meteo[] = {scTemperature, scPressure, scHumidity};
  for (int f = efTemp; f <= efHumin; ++f) {
    if (o.HasScalar(meteo[f])) fields_[f] = FormatG(o.GetScalar(meteo[f]));
  }

  // The order of the cases matters: a standard without K1 comes first, then a failed calculation,
  // then a finished one, and what is left has not been calculated yet.
  if (ts60076) {
    k1a_ = {"\u2014\u2014\u2014", false, false, false};
  } else if (o.IsK1AInvalid()) {
    k1a_ = {"BŁĄD", true, true, true};
  } else if (o.HasK1A()) {
    k1a_ = {FormatFixed(o.GetK1A(), 1), true, BackgroundMarginLow(-1), true};
  } else {
    k1a_ = {"zostanie obliczona", false, false, true};
  }
  if (o.HasK2A()) {
    fields_[efEnvir] = FormatFixed(o.GetK2A(), 1);
    k2aRed_ = std::abs(o.GetK2A()) > std::abs(o.CorK2Max());
  }

  checked_[1] = !ts60076;
  if (BandMode()) {
    // With bands the correction stands per band in column 2, so the single K2A field is emptied
    // again.
    fields_[efEnvir].clear();
    k2aRed_ = false;
    for (int column = 1; column < kColumns; ++column) {
      const int k = TableRow(column);
      checked_[column] = o.GetCorrectionUsed(k) && !(column == 1 && ts60076);
      // This standard has no background correction: its column stays blank and unticked whatever
      // the object stores.
      if (column == 1 && ts60076) continue;
      for (int row = 0; row < kRows; ++row) {
        cells_[column][row] = CellFor(column, row, o.Corrections().Tenths(k, BandOfRow(row)));
      }
    }
  }
  view_.ShowPage();
}

void TEnvirPage::UpdateControls() {
  TWorkspace& ws = host_.Workspace();
  // Comes first, because the lines below call methods on the object and a removed one must not be
  // touched.
  if (object_ && !ws.Contains(object_)) object_ = nullptr;
  const TData* measured = ws.MeasuredElement();
  // Editing needs the object itself to be the current element, not one of its children, and no
  // measurement running inside it.
  editable_ = object_ && ws.CurrentElement() == object_ && !object_->ReadOnly() &&
              (!measured || ws.RootOf(measured) != object_);
  // Without a grid the selection goes back to the first cell, so a column chosen for an earlier
  // object is not carried over.
  if (!BandMode()) {
    column_ = 1;
    row_ = 0;
  }
  view_.ShowPage();
}

// --- Cells ---------------------------------------------------------------------------------

TEnvirCell TEnvirPage::CellFor(int column, int row, std::int32_t tenths) const {
  TEnvirCell cell;
  const bool octave = object_ && object_->BandType() == btOctave;
  if (octave && !OctaveCentre(row)) cell.colour = TCellColour::Grey;
  // This return also covers a page without an object: Clear passes only unset values, so object_
  // is not dereferenced further down.
  if (tenths == kTenthsUnset) return cell;
  // The invalid marker turns even a grey row red. Only the calculated background column spells the
  // error out; elsewhere the cell is red and empty, and ReadColumn takes it as unset.
  if (tenths == kTenthsInvalid) {
    if (column == 1) cell.text = "BŁĄD";
    cell.colour = TCellColour::Red;
    return cell;
  }
  const double value = FromTenths(tenths);
  cell.text = FormatFixed(value, 1) + " dB";
  // A value between octave centres stays grey, as the limits below don't apply to a band that is
  // not measured.
  if (cell.colour == TCellColour::Grey) return cell;
  const bool red = column == 2 ? std::abs(value) > std::abs(object_->CorK2Max())
                               : column == 1 && BackgroundMarginLow(row);
  if (red) cell.colour = TCellColour::Red;
  return cell;
}

// The object+background series' mean below the background's by less than
// dLbkgMin, in one band row, or in the A level (row -1).
bool TEnvirPage::BackgroundMarginLow(int row) const {
  const std::vector<TData*> series = host_.Power().MeasurementSeries(object_);
  // The margin needs both series, the background first and the object with background second; with
  // fewer there is nothing to warn about.
  if (series.size() < 2) return false;
  int band = -1;
  if (row >= 0) {
    // Turns a grid row into an index among the object's bands. With a step of 3, a row 6 above
    // BandMin is band 2, while one 7 above lies between bands and has no level to compare.
    const int offset = BandOfRow(row) - object_->BandMin();
    const int step = BandStep(object_->BandType());
    if (offset < 0 || offset % step != 0) return false;
    band = offset / step;
    if (band >= object_->BandCount()) return false;
  }
  const double background = series[0]->GetLevel(-1, band, -1);
  const double measured = series[1]->GetLevel(-1, band, -1);
  // A missing level on either side gives no margin, so the cell is not marked.
  if (IsNoLevelValue(background) || IsNoLevelValue(measured)) return false;
  return measured - background < object_->dLbkgMin();
}

bool TEnvirPage::ColumnHasText(int column) const {
  if (column < 1 || column >= kColumns) return false;
  return std::any_of(cells_[column].begin(), cells_[column].end(),
                     [](const TEnvirCell& c) { return !c.text.empty(); });
}

std::array<std::int32_t, TEnvirPage::kRows> TEnvirPage::ReadColumn(int column) const {
  std::array<std::int32_t, kRows> values;
  values.fill(kTenthsUnset);
  if (column < 1 || column >= kColumns) return values;
  for (int row = 0; row < kRows; ++row) {
    // The texts are the column's only storage, so they are parsed back here. A blank cell or
    // "BŁĄD" is no number and stays unset.
    std::int32_t tenths = 0;
    if (ParseTenths(cells_[column][row].text, tenths)) values[row] = tenths;
  }
  return values;
}

// --- States --------------------------------------------------------------------------------

bool TEnvirPage::BandMode() const {
  return object_ && object_->BandType() != btLevelA;
}

bool TEnvirPage::LevelPanelVisible() const {
  return object_ && object_->BandType() == btLevelA;
}

bool TEnvirPage::K2AVisible() const {
  return LevelPanelVisible() && !object_->Reference();
}

bool TEnvirPage::K2ASubscriptVisible() const {
  return object_ && object_->Standard() != ts60076_2017;
}

std::string TEnvirPage::ColumnHeader(int column, const TData* object) {
  switch (column) {
    case 0: return "pasmo";
    case 1:
      // Non-breaking spaces: a narrow header wraps only before "zostanie".
      return object && (object->Complete() || object->Standard() == ts60076_2017)
                 ? "poziom\u00A0tła"
                 : "poziom\u00A0tła\u00A0- zostanie obliczona";
    case 2: return "poprawka środowiskowa";
    case 3: return "mikrofon";
    case 4: return "osłona przeciwwietrzna";
    case 5: return "inne";
    default: return {};
  }
}

std::string TEnvirPage::BandRowLabel(int row) {
  return GridBandLabel(BandOfRow(row));
}

bool TEnvirPage::OctaveCentre(int row) {
  // Also holds for negative band indexes, since the remainder of a multiple of 3 is 0 on both
  // sides of zero.
  return BandOfRow(row) % 3 == 0;
}

const TEnvirCell& TEnvirPage::Cell(int column, int row) const {
  // Both lookups are checked: an index outside the grid throws instead of reading beyond it.
  return cells_.at(static_cast<std::size_t>(column)).at(static_cast<std::size_t>(row));
}

bool TEnvirPage::Checked(int column) const {
  return column >= 1 && column < kColumns && checked_[column];
}

bool TEnvirPage::BoxEnabled(int column) const {
  // Column 1 is left out because the background correction is calculated, not chosen. A reference
  // object has no environmental correction, which rules out column 2 for it.
  if (!editable_ || !BandMode() || column < 2 || column >= kColumns) return false;
  return column != 2 || !object_->Reference();
}

// Does not ask for editable_: a column of a read-only object can still be saved or copied, but not
// while that object is being measured.
bool TEnvirPage::SaveEnabled() const {
  if (!object_ || !BandMode() || column_ < 1 || column_ >= kColumns) return false;
  const TData* measured = host_.Workspace().MeasuredElement();
  if (measured && host_.Workspace().RootOf(measured) == object_) return false;
  return ColumnHasText(column_);
}

std::string TEnvirPage::GridHint() const {
  if (cellEdit_) return "<Esc> - przywróć poprzednią wartość";
  return CellEditable(column_) ? "Wpisz wartość" : "";
}

TEnvirField TEnvirPage::NextField(TEnvirField field, int step) const {
  int next = field;
  do {
    // Adding the count before the remainder keeps a step of -1 from field 0 positive, so it wraps
    // to the last field. The loop steps once more when it lands on a hidden K2A.
    next = (next + step + kEnvirFieldCount) % kEnvirFieldCount;
  } while (next == efEnvir && !K2AVisible());
  return static_cast<TEnvirField>(next);
}

// --- Fields --------------------------------------------------------------------------------

void TEnvirPage::EditEnter(TEnvirField field) {
  previous_ = fields_[field];
}

void TEnvirPage::EditExit(TEnvirField field, const std::string& text) {
  // Only temperature and K2A may be negative; from pressure and humidity a typed minus is removed.
  const std::string cleaned = CleanFieldText(text, field == efTemp || field == efEnvir);
  // Starts from the old text, so input that is unreadable or beyond the field's limit simply
  // restores it.
  std::string shown = previous_;
  std::int32_t tenths = 0;
  // Nothing left of a typed text (letters only) is no number: the previous text stays.
  if (cleaned.empty() && text.find_first_not_of(' ') == std::string::npos) {
    shown.clear();
  } else if (ParseTenths(cleaned, tenths, FieldLimit(field))) {
    shown = FieldForm(field, tenths);
  }
  fields_[field] = shown;
  if (field == efEnvir) {
    k2aRed_ = object_ && ParseTenths(shown, tenths) &&
              std::abs(FromTenths(tenths)) > std::abs(object_->CorK2Max());
  }
  // Compares the formatted texts, so typing the same number in another form leaves the page
  // unchanged.
  if (shown != previous_) SetPending();
  previous_ = shown;
  view_.ShowPage();
}

void TEnvirPage::EditEscape(TEnvirField field) {
  EditExit(field, previous_);
}

// --- Grid ----------------------------------------------------------------------------------

void TEnvirPage::SelectCell(int column, int row) {
  // Row and column are checked separately: a click on the band labels in column 0 moves the row
  // and keeps the column.
  if (row >= 0 && row < kRows) row_ = row;
  if (column >= 1 && column < kColumns) column_ = column;
  view_.ShowPage();
}

bool TEnvirPage::BeginCellEdit(std::string& editorText) {
  if (!CellEditable(column_)) return false;
  cellEdit_ = true;
  // Kept with its unit, because CommitCell compares it with the full cell text to see whether
  // anything changed.
  previousCell_ = cells_[column_][row_].text;
  editorText = previousCell_.substr(0, previousCell_.find(" dB"));
  view_.ShowPage();
  return true;
}

void TEnvirPage::CommitCell(const std::string& text) {
  if (!cellEdit_) return;
  // Cleared at once, so a second commit of the same edit returns at the check above.
  cellEdit_ = false;
  TEnvirCell& cell = cells_[column_][row_];
  if (object_->ReadOnly()) {
    cell.text = previousCell_;
    view_.ShowPage();
    return;
  }
  const std::string cleaned = CleanCellText(text);
  std::int32_t tenths = 0;
  // Blank input empties the cell. Input with no digits left, such as letters, matches neither
  // branch and leaves the cell as it was.
  if (cleaned.empty() && text.find_first_not_of(' ') == std::string::npos) {
    cell = CellFor(column_, row_, kTenthsUnset);
  } else if (ParseTenths(cleaned, tenths)) {
    cell = CellFor(column_, row_, tenths);
  }
  if (cell.text != previousCell_) {
    SetPending();
    // Entering a value ticks its column, so that it is used without a separate click; emptying a
    // cell leaves the tick alone.
    if (!cell.text.empty()) checked_[column_] = true;
  }
  view_.ShowPage();
}

void TEnvirPage::CancelCellEdit() {
  // The typed text has not reached the grid yet, so closing the editor is all it takes to restore
  // the cell.
  cellEdit_ = false;
  view_.ShowPage();
}

void TEnvirPage::DeleteCell() {
  std::string ignored;
  // Goes through a cell edit to get its permission test and the saved text that CommitCell
  // compares with.
  if (cellEdit_ || !BeginCellEdit(ignored)) return;
  CommitCell("");
  // Once the last value is gone there is nothing left to apply, so the column is unticked.
  if (!ColumnHasText(column_)) checked_[column_] = false;
  view_.ShowPage();
}

void TEnvirPage::SetChecked(int column, bool checked) {
  if (!BoxEnabled(column) || checked_[column] == checked) return;
  checked_[column] = checked;
  SetPending();
  view_.ShowPage();
}

// --- Sources -------------------------------------------------------------------------------

bool TEnvirPage::ChoosePattern(TData& pattern) {
  std::string name;
  if (!host_.ChooseLibraryEntry(lmChoosePattern, name)) return false;
  const TFilePlaces& places = host_.Places();
  const TPatternFile file(places.PatternFile(), places.Backup());
  // The dialog hands over a name only, so the entry's position is looked up in the file afterwards
  // and may no longer be found.
  const std::optional<std::uint64_t> position = FindPattern(file, name);
  if (!position) {
    ShowMessage("Wzorzec RSS: '" + name + "' nie istnieje w pliku wzorców.", "BŁĄD",
                styleExclamation);
    return false;
  }
  return LoadPatternRoot(pattern, file.Path(), *position);
}

bool TEnvirPage::ChooseFittingPattern(TData& pattern) {
  if (!ChoosePattern(pattern)) return false;
  const TSourceGeometry geometry = GeometryOf(pattern);
  return ConfirmCorrectionSource(
      CorrectionFinding(*object_, column_, TSourceKind::Pattern, &geometry, false),
      TSourceKind::Pattern);
}

void TEnvirPage::GetK2AFromPattern() {
  if (!editable_ || !K2AVisible()) return;
  TData pattern(kindObject);
  if (!ChooseFittingPattern(pattern)) return;
  // EditExit compares with previous_, which may still belong to another field, so it is set to the
  // K2A text first. A pattern without the value passes an empty text, which clears the field.
  previous_ = fields_[efEnvir];
  EditExit(efEnvir, pattern.HasRssDiffA() ? FormatFixed(pattern.GetRssDiffA(), 1) : "");
  view_.FocusK2A();
}

// Replaces the whole selected column, so bands the source leaves unset become empty. The column is
// ticked only if a real value arrived, but wiping old texts alone still counts as an edit.
void TEnvirPage::PutColumn(const std::array<std::int32_t, kRows>& values) {
  bool written = false;
  bool changed = false;
  for (int row = 0; row < kRows; ++row) {
    const TEnvirCell cell = CellFor(column_, row, values[row]);
    changed = changed || cell.text != cells_[column_][row].text;
    cells_[column_][row] = cell;
    written = written || IsTenthsSet(values[row]);
  }
  if (written) {
    checked_[column_] = true;
    view_.FocusGrid();
  }
  if (written || changed) SetPending();
  view_.ShowPage();
}

void TEnvirPage::OpenFromPattern() {
  if (column_ != 2 || !BoxEnabled(column_)) return;
  TData pattern(kindObject);
  if (!ChooseFittingPattern(pattern)) return;
  std::array<std::int32_t, kRows> values;
  for (int row = 0; row < kRows; ++row)
    values[row] = pattern.Corrections().Tenths(-3, BandOfRow(row));
  PutColumn(values);
}

void TEnvirPage::OpenFromTable() {
  if (!BoxEnabled(column_)) return;
  std::string name;
  if (!host_.ChooseLibraryEntry(lmOpenTable, name)) return;
  const TFilePlaces& places = host_.Places();
  const TCorrectionLibrary library(places.CorrectionFile(), places.Backup());
  const std::optional<std::uint64_t> position = FindCorrectionTable(library, name);
  TCorrectionValues table{};
  if (!position) {
    ShowMessage("Poprawki widmowe: '" + name + "' nie istnieją w bibliotece.", "BŁĄD",
                styleExclamation);
    return;
  }
  if (!library.ReadCorrectionTable(*position, table)) return;
  if (!ConfirmCorrectionSource(
          CorrectionFinding(*object_, column_, TSourceKind::Table, nullptr, false),
          TSourceKind::Table)) {
    return;
  }
  std::array<std::int32_t, kRows> values;
  for (int row = 0; row < kRows; ++row) values[row] = ToTenths(table[row]);
  PutColumn(values);
}

void TEnvirPage::PasteFromClipboard() {
  if (!BoxEnabled(column_) || !clipboard_.valid) return;
  if (!ConfirmCorrectionSource(
          CorrectionFinding(*object_, column_, TSourceKind::Clipboard, &clipboard_.geometry,
                            clipboard_.fromEnvironmentalColumn),
          TSourceKind::Clipboard)) {
    return;
  }
  PutColumn(clipboard_.values);
}

void TEnvirPage::EraseColumn() {
  if (!BoxEnabled(column_)) return;
  const bool hadText = ColumnHasText(column_);
  if (hadText && askBeforeErase_) {
    bool ask = askBeforeErase_;
    const int answer = AskWithCheckBox(
        "Czy na pewno wyczyścić dane poprawek widmowych\r\nz kolumny '" + ColumnHeader(column_) +
            "'?",
        kProgram, styleQuestion, TButtons::YesNo, "Zawsze pytaj o potwierdzenie", ask);
    // The tick is stored before the answer is looked at, so switching the question off counts even
    // when the user says no.
    askBeforeErase_ = ask;
    if (answer != ansYes) return;
  }
  // Read before the column is reset below, because SetPending depends on the old state.
  const bool wasChecked = checked_[column_];
  for (int row = 0; row < kRows; ++row) cells_[column_][row] = CellFor(column_, row, kTenthsUnset);
  checked_[column_] = false;
  // The box counts as an edit too: unticked silently it would be lost.
  if (hadText || wasChecked) SetPending();
  view_.ShowPage();
}

void TEnvirPage::SaveAsTable() {
  if (!SaveEnabled()) return;
  std::string name;
  if (!host_.ChooseLibraryEntry(lmSaveTable, name) || !CheckLibraryName(name)) return;
  const std::array<std::int32_t, kRows> column = ReadColumn(column_);
  TCorrectionValues values{};
  for (int row = 0; row < kRows; ++row) values[row] = FromTenths(column[row]);
  const TFilePlaces& places = host_.Places();
  TCorrectionLibrary library(places.CorrectionFile(), places.Backup());
  if (!library.WriteCorrectionTable(name, values, 0)) ShowWriteError(library.Path());
}

void TEnvirPage::CopyToClipboard() {
  if (!SaveEnabled()) return;
  clipboard_ = {};
  clipboard_.values = ReadColumn(column_);
  clipboard_.fromEnvironmentalColumn = column_ == 2;
  // The surface is copied with the values, so a later paste is compared with the object as it was
  // now, even if it changes or is closed.
  clipboard_.geometry = GeometryOf(*object_);
  // A column holding nothing but "BŁĄD" has text and passes SaveEnabled, yet has no value to
  // paste, so the clipboard stays invalid.
  clipboard_.valid = std::any_of(clipboard_.values.begin(), clipboard_.values.end(), IsTenthsSet);
  view_.ShowPage();
}

// --- Apply ---------------------------------------------------------------------------------

void TEnvirPage::Apply() {
  if (!ApplyEnabled()) return;
  TData& o = *object_;
  // An empty field can't be parsed and becomes kUnsetValue, which is how clearing a field removes
  // the value from the object.
  const auto value = [this](TEnvirField field) {
    std::int32_t tenths = 0;
    return ParseTenths(fields_[field], tenths, FieldLimit(field)) ? FromTenths(tenths)
                                                                  : kUnsetValue;
  };
  o.SetTemperature(value(efTemp));
  o.SetPressure(value(efPress));
  o.SetHumidity(value(efHumin));
  // Written only while its field is shown: with bands the field is always blank, and writing it
  // would erase the object's own K2A.
  if (K2AVisible()) o.SetK2A(value(efEnvir));
  if (BandMode()) {
    for (int column = 1; column < kColumns; ++column) {
      const int k = TableRow(column);
      o.SetCorrectionUsed(k, checked_[column]);
      const std::array<std::int32_t, kRows> values = ReadColumn(column);
      for (int row = 0; row < kRows; ++row)
        o.SetCorrection(k, BandOfRow(row), FromTenths(values[row]));
    }
  }
  host_.ObjectApplied(&o);
  // The results follow at once, and the page shows the K1 they bring.
  const std::vector<TData*> series = host_.Workspace().SeriesOf(&o);
  // Results are recalculated only once the first series is complete.
  if (!series.empty() && series.front()->Complete()) host_.Power().RecalcResults(series.front());
  // Reloading last drops the pending state and replaces the typed texts with what the object now
  // holds.
  LoadFromObject();
  UpdateControls();
}

}  // namespace phonix
