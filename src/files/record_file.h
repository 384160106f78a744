#pragma once
// Records on files: reading record `index` of a data, pattern or defaults file
// with the reader's error codes and messages, and writing records without ever
// leaving a half-written file.

#include <cstdint>
#include <fstream>
#include <string>

#include "files/data_record.h"
#include "files/file_header.h"

namespace phonix {

// A data, pattern, defaults or library file open for reading, its reader
// after the header. Code() is rcOk, or what stops the reading: a file that
// cannot be opened or sized, or a header that does not check out.
class TRecordFileIn {
 public:
  TRecordFileIn(const std::string& path, TFileKind kind);
  TRecordFileIn(const TRecordFileIn&) = delete;
  TRecordFileIn& operator=(const TRecordFileIn&) = delete;

  int Code() const { return code_; }
  bool Ok() const { return code_ == rcOk; }
  TByteReader& Reader() { return reader_; }

 private:
  bool sized_ = false;
  std::ifstream in_;
  TByteReader reader_;
  int code_;
};

// Reads record `index` (0-based) counting from `startPosition` (a byte
// position, e.g. of a pattern) or, when 0, from the first record after the
// header. Returns a TReadCode and shows nothing.
int TryReadRecord(const std::string& path, int index, TFileKind kind, std::uint64_t startPosition,
                  TDataRecord& record);

// The message of a reader error code.
std::string ReadErrorMessage(int code, const std::string& path, TFileKind kind);

// TryReadRecord with the errors shown (caption "Phonix Station"); a read error
// offers "Spróbuj ponownie" and reads again while the user keeps it ticked.
// Errors of the defaults file named "Domyślny obiekt.dat" are not shown.
bool ReadRecord(const std::string& path, int index, TFileKind kind, std::uint64_t startPosition,
                TDataRecord& record);

// Whether `records` (one or more whole records) pass the reader's own reading
// and validation, so that a file holding them can be opened again.
bool RecordsReadBack(const TBytes& records, TFileKind kind);

// Writes records given as their bytes; records that would not read back
// (RecordsReadBack) are not written and the file stays as it was. With `overwrite`, or when the
// file does not exist, the file is made anew with the kind's header; otherwise they go at byte
// `position` (over what was there) or, when 0, at the end. An existing file whose header does not
// check out is left alone (false).
bool WriteRecords(const std::string& path, TFileKind kind, const TBytes& records, bool overwrite,
                  std::uint64_t position);

bool WriteRecord(const std::string& path, const TDataRecord& record, bool overwrite,
                 std::uint64_t position, TFileKind kind);

// The file made anew with the kind's header and `records`, whatever it held
// before (the repair of a file that cannot be read).
bool ReplaceRecords(const std::string& path, TFileKind kind, const TBytes& records);

// The name whose read errors are never shown.
inline constexpr const char* kDefaultsFileName = "Domyślny obiekt.dat";

}  // namespace phonix
