/*
 * Builds the new content of a file from its old one in a single forward pass. Begin must succeed
 * first; then CopyTo, SkipTo and Write follow in file order, and Finish copies the rest and
 * commits. `copied_` starts at 0, so the first copy includes the header, and one failure makes the
 * later steps fail too.
 */
#include "files/file_edit.h"

#include <filesystem>

namespace phonix {

TFileEdit::TFileEdit(const std::string& path, TFileKind kind)
    : path_(path), kind_(kind), reader_(in_, 0), out_(path) {}

bool TFileEdit::Begin() {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) return false;
  size_ = std::filesystem::file_size(path_, error);
  in_.open(path_, std::ios::binary);
  if (error || !in_) return false;
  reader_ = TByteReader(in_, size_);
  ok_ = ReadFileHeader(reader_, kind_) == rcOk && out_.Open();
  return ok_;
}

bool TFileEdit::CopyTo(std::uint64_t position) {
  if (!ok_ || position < copied_ || position > size_) return ok_ = false;
  // The reader shares this stream and may have left it elsewhere or at its end, so its state and
  // position are set anew.
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(copied_));
  ok_ = out_.Copy(in_, position - copied_);
  copied_ = position;
  return ok_;
}

bool TFileEdit::SkipTo(std::uint64_t position) {
  if (!ok_ || position < copied_ || position > size_) return ok_ = false;
  copied_ = position;
  return true;
}

bool TFileEdit::Finish() {
  return CopyTo(size_) && (ok_ = out_.Commit());
}

}  // namespace phonix
