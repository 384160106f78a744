#pragma once
// The RSS pattern file "Wzorce RSS.dat": patterns one after another, each a
// root record followed by the records of its series and cycles. A pattern is
// known by the byte position of its root record.

#include <cstdint>
#include <string>
#include <vector>

#include "files/backup.h"
#include "files/byte_io.h"

namespace phonix {

inline constexpr const char* kPatternFileName = "Wzorce RSS.dat";

struct TPatternEntry {
  std::string Name;
  std::uint64_t Position = 0;
  int Image = 4;  // 8 complete, 5 with data, 4 otherwise

  // The list entry: name + "¦" + position.
  std::string Entry() const;
};

class TPatternFile {
 public:
  TPatternFile(std::string path, TBackupPolicy backup);

  const std::string& Path() const { return path_; }

  // Every root record in file order. False when the file is missing or not a
  // pattern file, or when it ends in a damaged record (the patterns before it
  // are listed). A pattern of an unknown standard is left out.
  bool ListPatterns(std::vector<TPatternEntry>& list) const;
  // The root's pattern name; every later pattern moves by the change of length.
  bool SetPatternNameAt(const std::string& newName, std::uint64_t position);
  // The pattern (root, series, cycles) at `position`.
  bool RemovePatternAt(std::uint64_t position);
  // The pattern at `position` replaced by `size` zero bytes.
  bool ReservePatternGap(std::uint64_t size, std::uint64_t position);
  // The records of one pattern: in place of the pattern at `position`, or
  // appended when 0 (the file is made when missing). One step: a failure
  // leaves the previous file.
  bool WritePattern(const TBytes& records, std::uint64_t position);
  // The whole file, after a backup.
  bool Delete();

 private:
  // The old pattern at `position` replaced by `replacement`.
  bool ReplacePatternAt(std::uint64_t position, const TBytes& replacement);

  std::string path_;
  TBackupPolicy backup_;
};

}  // namespace phonix
