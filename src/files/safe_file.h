#pragma once
// A file replaced only when its new content is complete: everything is written
// to a temporary file in the target's folder, flushed to the disk and then
// renamed over the target. Until Commit() succeeds the previous file stays
// exactly as it was; a failed or abandoned write removes the temporary file.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "files/byte_io.h"

namespace phonix {

class TSafeFile {
 public:
  // A symbolic link is followed: the file it names is replaced, the link stays.
  explicit TSafeFile(const std::filesystem::path& target);
  ~TSafeFile();
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  // Creates the temporary file; false when the folder cannot take it.
  bool Open();
  bool Write(const std::uint8_t* data, std::size_t size);
  bool Write(const TBytes& bytes) { return Write(bytes.data(), bytes.size()); }
  bool Write(std::string_view bytes);
  // Copies `count` bytes of `source` from its current position.
  bool Copy(std::istream& source, std::uint64_t count);
  // Makes the new content the target's: the previous file's permission bits and
  // owner carry over, so a read-only or someone else's file keeps them.
  bool Commit();

  const std::filesystem::path& Target() const { return target_; }

 private:
  bool Flush();
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool ok_ = false;
  TBytes buffer_;
};

// Writes `bytes` as the whole new content of `target`.
bool ReplaceFileContent(const std::filesystem::path& target, const TBytes& bytes);

// The program's message of a failed write (caption "Błąd").
void ShowSaveError(const std::string& path);
// ReplaceFileContent with a failure shown; nothing to write is a failure too.
bool WriteFileShown(const std::string& path, const TBytes& bytes);

}  // namespace phonix
