#pragma once
// The logic of the environment page (TFrEnvir, "Środowisko"): the
// meteorological conditions, K1A and K2A of an A-weighted object, the spectral
// correction table (rows 0..4) of a band object with its use flags, and the
// ways a correction column comes in and goes out: an RSS pattern, a library
// table, the page's own clipboard. Edits wait for "Zastosuj".
//
// Corrections (K2A and the table) typed beyond ±3000,0 dB are refused like
// those of the library editor. The meteorological values have no range: they
// take any number short of the unset and invalid markers in tenths.

#include <array>
#include <cstdint>
#include <string>

#include "app/file_commands.h"
#include "app/pages/correction_source.h"
#include "app/window/page.h"
#include "core/tenths.h"

namespace phonix {

class TData;
class TSoundPower;
class TWorkspace;

// The library dialog's modes the page uses.
enum TLibraryMode : int {
  lmOpenTable = 0,
  lmSaveTable = 1,
  lmChoosePattern = 2,
};

class TEnvirPageHost {
 public:
  virtual ~TEnvirPageHost() = default;
  virtual TWorkspace& Workspace() = 0;
  virtual TSoundPower& Power() = 0;
  virtual const TFilePlaces& Places() = 0;
  // The library dialog; `name` is the chosen entry, or the new name in
  // lmSaveTable. False when cancelled.
  virtual bool ChooseLibraryEntry(int mode, std::string& name) = 0;
  // "Zastosuj" changed the object: its tree entry's icon and the status follow.
  virtual void ObjectApplied(TData* object) = 0;
};

class TEnvirPageView {
 public:
  virtual ~TEnvirPageView() = default;
  // Texts, colours and states changed.
  virtual void ShowPage() = 0;
  virtual void FocusK2A() = 0;
  virtual void FocusGrid() = 0;
};

// The edit fields, in their focus order.
enum TEnvirField : int { efTemp, efPress, efHumin, efEnvir, kEnvirFieldCount };

enum class TCellColour { Normal, Red, Grey };

struct TEnvirCell {
  std::string text;  // "" or "-1,5 dB" (column 1 may say "BŁĄD")
  TCellColour colour = TCellColour::Normal;
};

// The K1A line of an A-weighted object.
struct TK1ALine {
  std::string value;
  bool bold = false;
  bool red = false;
  bool labels = true;  // "K", "1A" and "dB"
};

class TEnvirPage : public TPage {
 public:
  static constexpr int kColumns = 6;  // band label and rows 0..4
  static constexpr int kRows = kBandIndexCount;
  static constexpr std::int32_t kCorrectionLimit = 30000;  // tenths of dB, either sign
  // The largest stored value that is neither the unset nor the invalid marker.
  static constexpr std::int32_t kValueLimit = kTenthsInvalid - 1;

  TEnvirPage(TEnvirPageHost& host, TEnvirPageView& view);

  // --- TPage -----------------------------------------------------------------------------
  void LoadFromCurrent() override;
  // New results (K1) show at once unless the user is editing.
  void Refresh() override;
  bool HasPendingEdits() const override { return pending_; }
  void DropEdits() override { LoadFromCurrent(); }
  bool Holds(const TData* element) const override { return object_ == element; }

  void LoadFromObject();
  void UpdateControls();
  TData* Object() const { return object_; }

  // --- What the widgets show ---------------------------------------------------------------
  const std::string& FieldText(TEnvirField field) const { return fields_[field]; }
  bool K2ARed() const { return k2aRed_; }
  const TK1ALine& K1A() const { return k1a_; }
  bool LevelPanelVisible() const;  // the K1A/K2A panel: A-weighted objects
  bool K2AVisible() const;
  bool K2ASubscriptVisible() const;
  bool Editable() const { return editable_; }
  bool BandMode() const;
  static std::string ColumnHeader(int column, const TData* object);
  std::string ColumnHeader(int column) const { return ColumnHeader(column, object_); }
  static std::string BandRowLabel(int row);  // "25 Hz" .. "20 kHz"
  static bool OctaveCentre(int row);
  // Columns 1..5.
  const TEnvirCell& Cell(int column, int row) const;
  bool Checked(int column) const;
  bool BoxEnabled(int column) const;
  bool CellEditable(int column) const { return BoxEnabled(column); }
  int CurrentColumn() const { return column_; }
  int CurrentRow() const { return row_; }
  bool CellEditing() const { return cellEdit_; }
  std::string GridHint() const;
  bool EraseEnabled() const { return BoxEnabled(column_); }
  bool OpenEnabled() const { return BoxEnabled(column_); }
  bool SaveEnabled() const;
  bool ApplyEnabled() const { return pending_ && editable_; }
  bool RefreshEnabled() const { return ApplyEnabled(); }
  // "Otwórz" shows its menu (else a table is opened at once), and whether it
  // offers "Z wzorca RSS" and "Wklej ze schowka".
  bool OpenShowsMenu() const { return column_ == 2 || clipboard_.valid; }
  bool OpenOffersPattern() const { return column_ == 2; }
  bool PasteEnabled() const { return clipboard_.valid; }
  const TCorrectionClipboard& Clipboard() const { return clipboard_; }
  bool AskBeforeErase() const { return askBeforeErase_; }
  // The next field in the focus cycle (step +1 or -1), skipping a hidden K2A.
  TEnvirField NextField(TEnvirField field, int step) const;

  // --- Fields ------------------------------------------------------------------------------
  void EditEnter(TEnvirField field);
  // Leaving the field: cleaned, checked, shown in its form.
  void EditExit(TEnvirField field, const std::string& text);
  // Esc.
  void EditEscape(TEnvirField field);

  // --- Grid --------------------------------------------------------------------------------
  void SelectCell(int column, int row);
  // The editor opens: its text (without " dB"), or false when the cell cannot be edited.
  bool BeginCellEdit(std::string& editorText);
  void CommitCell(const std::string& text);
  void CancelCellEdit();
  // Delete without an editor.
  void DeleteCell();
  void SetChecked(int column, bool checked);

  // --- Buttons -----------------------------------------------------------------------------
  void GetK2AFromPattern();   // "Z wzorca"
  void EraseColumn();         // "Wyczyść"
  void OpenFromPattern();     // "Z wzorca RSS"
  void OpenFromTable();       // "Tabelę poprawek"
  void PasteFromClipboard();  // "Wklej ze schowka"
  void SaveAsTable();         // "Jako tabelę poprawek"
  void CopyToClipboard();     // "Kopiuj do schowka"
  void Apply();               // "Zastosuj"

  // The column read as the object would take it: tenths, empty or unreadable unset.
  std::array<std::int32_t, kRows> ReadColumn(int column) const;

 private:
  using TColumn = std::array<TEnvirCell, kRows>;

  void Clear();
  TEnvirCell CellFor(int column, int row, std::int32_t tenths) const;
  bool ColumnHasText(int column) const;
  bool BackgroundMarginLow(int row) const;
  bool ChoosePattern(TData& pattern);
  // A pattern chosen by the user whose geometry the user accepts for this object.
  bool ChooseFittingPattern(TData& pattern);
  void PutColumn(const std::array<std::int32_t, kRows>& values);
  void SetPending() { pending_ = true; }

  TEnvirPageHost& host_;
  TEnvirPageView& view_;
  TData* object_ = nullptr;
  bool editable_ = false;
  bool pending_ = false;

  std::array<std::string, kEnvirFieldCount> fields_;
  std::string previous_;
  bool k2aRed_ = false;
  TK1ALine k1a_;

  std::array<TColumn, kColumns> cells_{};
  std::array<bool, kColumns> checked_{};
  int column_ = 1;
  int row_ = 0;
  bool cellEdit_ = false;
  std::string previousCell_;

  // Both live as long as the program.
  bool askBeforeErase_ = true;
  TCorrectionClipboard clipboard_;
};

// Cleaning and reading of typed numbers (also the library editor's).
// Digits and one decimal separator (",") remain, and with `minus` a leading sign.
std::string CleanFieldText(const std::string& text, bool minus);
// Digits, "-", separators: "," and "." become ","; after the first only digits.
std::string CleanCellText(const std::string& text);
// The text up to "dB" in tenths, rounded half to even; false when it is no
// number or beyond ±`limit` tenths.
bool ParseTenths(const std::string& text, std::int32_t& tenths,
                 std::int32_t limit = TEnvirPage::kCorrectionLimit);

}  // namespace phonix
