/*
 * Edits one library table in memory and writes it back on request. Values are held as whole tenths
 * with a marker for unset, which makes comparing them exact. Commit, Clear and Restore change the
 * copy and set modified_, which enables saving and makes CanClose ask; a successful Save resets
 * it.
 */
#include "app/pages/corr_edit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/pages/envir_page.h"
#include "app/pages/library_access.h"
#include "core/confirmation.h"
#include "core/number_format.h"
#include "core/tenths.h"

namespace phonix {

TCorrEdit::TCorrEdit(TFilePlaces places, std::string name, const TCorrectionValues& values)
    : places_(std::move(places)), name_(std::move(name)) {
  for (int row = 0; row < kRows; ++row) values_[row] = ToTenths(values[row]);
  opening_ = values_;
}

std::string TCorrEdit::ValueText(int row) const {
  const std::int32_t tenths = Tenths(row);
  return IsTenthsSet(tenths) ? FormatFixed(FromTenths(tenths), 1) : "";
}

std::string TCorrEdit::CleanTyping(const std::string& text) {
  return CleanFieldText(text, true);
}

bool TCorrEdit::Commit(int row, const std::string& text) {
  if (row < 0 || row >= kRows) return false;
  const std::string number = CleanTyping(text);
  std::int32_t tenths = kTenthsUnset;
  if (!number.empty()) {
    const std::optional<double> value = ParseDecimal(number);
    if (!value) return false;
    // "12,34" becomes 123.4 and is kept as 123, shown as 12,3. The limit is tested after rounding,
    // so 3000,1 gives 30001 and is refused.
    const double scaled = RoundHalfEven(*value * 10);
    if (scaled > kMaxTenths) return false;
    if (scaled >= std::numeric_limits<std::int32_t>::min())
      tenths = static_cast<std::int32_t>(scaled);
  }
  // Confirming a cell without changing its tenths does not count as an edit.
  if (tenths != values_[row]) {
    values_[row] = tenths;
    modified_ = true;
    restoreEnabled_ = true;
  }
  return true;
}

void TCorrEdit::Clear() {
  // An empty table has nothing to lose, so no question is asked.
  if (std::none_of(values_.begin(), values_.end(),
                   [](std::int32_t v) { return v != kTenthsUnset; }))
    return;
  if (!AskYesNo("Czy na pewno wyczyścić wszystkie wartości poprawek widmowych\r\n'" + name_ + "'?",
                kCaption, styleQuestion)) {
    return;
  }
  values_.fill(kTenthsUnset);
  modified_ = true;
  restoreEnabled_ = true;
}

void TCorrEdit::Restore() {
  if (!AskYesNo("Przywrócić początkowe wartości poprawk widmowych:\r\n'" + name_ + "'?", kCaption,
                styleQuestion)) {
    return;
  }
  values_ = opening_;
  // Save leaves opening_ alone, so after a save the restored values can differ from the file and
  // must be savable again.
  modified_ = true;
  restoreEnabled_ = false;
}

bool TCorrEdit::Save() {
  TCorrectionLibrary library(places_.CorrectionFile(), places_.Backup());
  TCorrectionValues values{};
  for (int row = 0; row < kRows; ++row) values[row] = FromTenths(values_[row]);
  // The table may have moved since the editor opened: its name finds it.
  if (!WithCorrectionTable(library, name_, [&](std::uint64_t at) {
        return library.WriteCorrectionTable(name_, values, at);
      })) {
    ShowWriteError(library.Path());
    return false;
  }
  // Reached only after a successful write; a failed one leaves the edits marked as unsaved.
  modified_ = false;
  return true;
}

bool TCorrEdit::CanClose() const {
  if (!modified_) return true;
  return AskYesNo("Wartości poprawek widmowych:\r\n'" + name_ + "'\r\nuległy zmianie.\r\n" +
                      "Czy na pewno chcesz zamknąć okno i utracić zmiany?",
                  kCaption, styleExclamation, 1);
}

}  // namespace phonix
