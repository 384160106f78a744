#pragma once
// The spectral correction library "Tabele poprawek.dat": named tables of 30
// values (band indexes -16..13) in tenths of a dB, one after another. An entry
// is known by its byte position.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bands.h"
#include "files/backup.h"

namespace phonix {

inline constexpr const char* kCorrectionLibraryName = "Tabele poprawek.dat";

// Values in dB for the band indexes -16..13; kUnsetValue (core/tenths.h) = none.
using TCorrectionValues = std::array<double, kBandIndexCount>;

struct TCorrectionEntry {
  std::string Name;
  std::uint64_t Position = 0;

  // The list entry: name + "¦" + position.
  std::string Entry() const;
};

class TCorrectionLibrary {
 public:
  TCorrectionLibrary(std::string path, TBackupPolicy backup);

  const std::string& Path() const { return path_; }

  // False (and empty) for a missing file, another kind of file or a newer
  // version. An entry cut short at the end of the file ends the list.
  bool ListCorrectionTables(std::vector<TCorrectionEntry>& list) const;
  // Shows "Wystąpił błąd podczas odczytu pliku:" on failure.
  bool ReadCorrectionTable(std::uint64_t position, TCorrectionValues& values) const;
  // Appends when `position` is 0 (making the file when missing); otherwise the
  // entry at `position` is replaced.
  bool WriteCorrectionTable(const std::string& name, const TCorrectionValues& values,
                            std::uint64_t position);
  bool SetCorrectionNameAt(const std::string& newName, std::uint64_t position);
  bool RemoveCorrectionAt(std::uint64_t position);
  // The whole file, after a backup.
  bool Delete();

 private:
  std::string path_;
  TBackupPolicy backup_;
};

}  // namespace phonix
