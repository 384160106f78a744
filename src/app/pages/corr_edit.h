#pragma once
// The logic of the table editor (TFormCorrEdit, "Edytuj poprawki widmowe"):
// the 30 values of one library table, typed in one at a time, cleared,
// restored to the values at opening and written back under the table's name.

#include <array>
#include <cstdint>
#include <string>

#include "app/file_commands.h"
#include "files/correction_library.h"

namespace phonix {

class TCorrEdit {
 public:
  static constexpr int kRows = kBandIndexCount;
  static constexpr std::int32_t kMaxTenths = 30000;  // 3000,0 dB

  TCorrEdit(TFilePlaces places, std::string name, const TCorrectionValues& values);

  static constexpr const char* kCaption = "Edytuj poprawki widmowe";
  const std::string& Name() const { return name_; }
  // "" for unset or invalid, else one decimal.
  std::string ValueText(int row) const;
  std::int32_t Tenths(int row) const { return values_.at(static_cast<std::size_t>(row)); }
  bool Modified() const { return modified_; }
  bool SaveEnabled() const { return modified_; }
  bool RestoreEnabled() const { return restoreEnabled_; }

  // What the cell editor keeps of typed text: digits, one separator (","),
  // a leading minus.
  static std::string CleanTyping(const std::string& text);
  // Enter (or Up/Down) in the cell editor: false when the value was refused.
  bool Commit(int row, const std::string& text);

  void Clear();    // "Wyczyść", after its question
  void Restore();  // "Przywróć", after its question
  bool Save();     // "Zachowaj"
  // "Zamknij" or the window closing: false keeps the window open.
  bool CanClose() const;

 private:
  TFilePlaces places_;
  std::string name_;
  std::array<std::int32_t, kRows> values_{};
  std::array<std::int32_t, kRows> opening_{};
  bool modified_ = false;
  bool restoreEnabled_ = false;
};

}  // namespace phonix
