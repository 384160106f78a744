#pragma once
// An edit of a record file (pattern file, correction library): the new content
// is built from the old one, part copied, part skipped, part new, and replaces
// the file only when complete. A failure at any step leaves the file as it was.

#include <cstdint>
#include <fstream>
#include <string>

#include "files/byte_io.h"
#include "files/file_header.h"
#include "files/safe_file.h"

namespace phonix {

class TFileEdit {
 public:
  TFileEdit(const std::string& path, TFileKind kind);

  // Opens the file, checks its header and starts the new content.
  bool Begin();
  // Reads the old content; seek it before use.
  TByteReader& Reader() { return reader_; }
  std::uint64_t Size() const { return size_; }

  // Copies the old bytes from the copy position up to `position`.
  bool CopyTo(std::uint64_t position);
  // Leaves out the old bytes up to `position`.
  bool SkipTo(std::uint64_t position);
  bool Write(const TBytes& bytes) { return ok_ && (ok_ = out_.Write(bytes)); }
  // Copies the rest and replaces the file.
  bool Finish();

 private:
  std::string path_;
  TFileKind kind_;
  std::ifstream in_;
  std::uint64_t size_ = 0;
  TByteReader reader_;
  TSafeFile out_;
  std::uint64_t copied_ = 0;  // old bytes dealt with so far
  bool ok_ = false;
};

}  // namespace phonix
