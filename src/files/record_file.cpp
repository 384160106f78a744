/*
 * Reads single records, with messages and retries, and writes records through a temporary file
 * that takes the target's place only on Commit. ReadRecord repeats TryReadRecord, which opens the
 * file, skips to the record and parses it. WriteRecord turns a record into bytes for WriteRecords,
 * which hands a new or overwritten file on to ReplaceRecords and otherwise merges old and new
 * bytes. Both have RecordsReadBack parse the bytes in memory before a temporary file is made. No
 * lock is taken here, so callers that share a file must hold one.
 */
#include "files/record_file.h"

#include <filesystem>
#include <fstream>

#include "core/confirmation.h"
#include "files/safe_file.h"

namespace phonix {

namespace {

constexpr const char* kCaption = "Phonix Station";
constexpr const char* kNewerProgram =
    "Sprawdź, czy jest dostępna nowsza wersja programu Phonix Station";

// Measured records start with a length field, which lets several follow one another; a defaults
// file holds a single record without one.
TRecordForm FormOf(TFileKind kind) {
  return kind == TFileKind::Defaults ? TRecordForm::Defaults : TRecordForm::Measured;
}

// Success is reported apart from the size, since 0 is also the size of an empty file.
std::uint64_t SizeOf(const std::string& path, bool& ok) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  ok = !error;
  return ok ? size : 0;
}

// Reads a byte buffer in place.
class TMemoryBuffer : public std::streambuf {
 public:
  // The stream buffer interface wants a non-const pointer, but only a read area is set up, so the
  // bytes are not written to. They must outlive the buffer.
  explicit TMemoryBuffer(const TBytes& bytes) {
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
  }

 protected:
  // The base class refuses every seek, and the record reader needs them. Positions from 0 up to
  // and including the size are valid: in 100 bytes, -4 from the end gives 96. A refused seek
  // leaves the position unchanged.
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    const off_type base = dir == std::ios_base::beg   ? 0
                          : dir == std::ios_base::cur ? gptr() - eback()
                                                      : egptr() - eback();
    const off_type at = base + offset;
    if (at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + at, egptr());
    return pos_type(at);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }
};

// Only the file name is compared, so the folder does not matter, but the kind must match as well.
bool IsSilent(const std::string& path, TFileKind kind) {
  return kind == TFileKind::Defaults &&
         std::filesystem::path(path).filename() == std::filesystem::path(kDefaultsFileName);
}

}  // namespace

// Members are initialized in the order of their declaration: sized_ has to stand before reader_,
// whose initializer sets it through SizeOf. Declared later, it would be reset to false.
TRecordFileIn::TRecordFileIn(const std::string& path, TFileKind kind)
    : in_(path, std::ios::binary), reader_(in_, SizeOf(path, sized_)) {
  code_ = sized_ && in_ ? ReadFileHeader(reader_, kind) : rcReadError;
}

int TryReadRecord(const std::string& path, int index, TFileKind kind, std::uint64_t startPosition,
                  TDataRecord& record) {
  std::error_code error;
  // Opening a folder as a stream can succeed on Linux, so folders are turned away first.
  if (!std::filesystem::is_regular_file(path, error)) return rcReadError;
  TRecordFileIn file(path, kind);
  if (!file.Ok()) return file.Code();
  TByteReader& reader = file.Reader();
  if (startPosition != 0) reader.Seek(startPosition);
  const TRecordForm form = FormOf(kind);
  for (int skipped = 0; skipped < index && reader.Ok(); ++skipped) {
    if (form == TRecordForm::Defaults) return rcReadError;  // one record only
    // The length includes its own four bytes, which have just been read: a record of length 50
    // leaves 46 to skip.
    reader.Skip(static_cast<std::int64_t>(reader.Int32()) - 4);
  }
  // A negative index passes the loop without a step and is caught here, as is a file that ended
  // while skipping.
  if (!reader.Ok() || index < 0) return rcReadError;
  // Cleared so that nothing from an earlier read stays in the caller's record; the failures above
  // leave it untouched.
  record = TDataRecord();
  return ReadDataRecord(reader, form, record);
}

std::string ReadErrorMessage(int code, const std::string& path, TFileKind kind) {
  switch (code) {
    case rcWrongMarker: return path + "\r\n" + FileKindText(kind);
    case rcNewerVersion:
      return "Niewłaściwa wersja pliku danych:\r\n" + path + "\r\n" + kNewerProgram + ".";
    case rcUnknownStandard:
      return "Niewłaściwie określone wymagania normy w pliku danych:\r\n" + path + "\r\n" +
             kNewerProgram + ".";
    default: return "Wystąpił błąd podczas odczytu pliku:\r\n" + path;
  }
}

bool ReadRecord(const std::string& path, int index, TFileKind kind, std::uint64_t startPosition,
                TDataRecord& record) {
  for (;;) {
    const int code = TryReadRecord(path, index, kind, startPosition, record);
    if (code == rcOk) return true;
    if (IsSilent(path, kind)) return false;
    const std::string text = ReadErrorMessage(code, path, kind);
    // The other codes come from the file's content, which another attempt would not change; only a
    // read error may pass.
    if (code != rcReadError) {
      ShowMessage(text, kCaption, styleExclamation);
      return false;
    }
    bool retry = true;
    const int answer =
        AskWithCheckBox(text, kCaption, styleExclamation, TButtons::Ok, "Spróbuj ponownie", retry);
    // Another attempt needs both the confirmed dialog and the ticked box.
    if (answer != ansYes || !retry) return false;
  }
}

bool RecordsReadBack(const TBytes& records, TFileKind kind) {
  TMemoryBuffer buffer(records);
  std::istream in(&buffer);
  TByteReader reader(in, records.size());
  const TRecordForm form = FormOf(kind);
  do {
    const std::uint64_t start = reader.Position();
    const std::int32_t length = form == TRecordForm::Measured ? reader.Int32() : 0;
    // The length was only peeked at: ReadDataRecord starts from the beginning of the record and
    // reads it again.
    reader.Seek(start);
    TDataRecord record;
    if (ReadDataRecord(reader, form, record) != rcOk) return false;
    // Records are skipped by their length field: it must be the record's.
    if (form == TRecordForm::Measured && reader.Position() - start != std::uint64_t(length)) {
      return false;
    }
  } while (form == TRecordForm::Measured && !reader.AtEnd());
  // For a defaults record, which the loop reads just once, this rejects bytes left over after it.
  return reader.AtEnd();
}

bool ReplaceRecords(const std::string& path, TFileKind kind, const TBytes& records) {
  if (!RecordsReadBack(records, kind)) return false;
  TSafeFile file(path);
  // If a step fails, the chain ends before Commit and the destructor of the temporary file removes
  // it.
  return file.Open() && file.Write(FileHeader(kind)) && file.Write(records) && file.Commit();
}

bool WriteRecords(const std::string& path, TFileKind kind, const TBytes& records, bool overwrite,
                  std::uint64_t position) {
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error);
  std::ifstream in;
  std::uint64_t size = 0;
  if (exists) {
    bool sized = false;
    size = SizeOf(path, sized);
    in.open(path, std::ios::binary);
    if (!sized || !in) return false;
    TByteReader reader(in, size);
    // This holds for overwrite too: a file of another kind is not replaced here, whereas
    // ReplaceRecords called directly does not look at the old content.
    if (ReadFileHeader(reader, kind) != rcOk) return false;
    // Reading the header moved the stream and may have set its end flag; the copy below starts at
    // byte 0 and carries the old header over.
    in.clear();
    in.seekg(0);
  }

  if (!exists || overwrite) return ReplaceRecords(path, kind, records);
  if (!RecordsReadBack(records, kind)) return false;
  TSafeFile file(path);
  if (!file.Open()) return false;
  // With a size of 1000, position 400 and 150 bytes of records, bytes 0 to 399 are copied, the
  // records fill 400 to 549 and the rest is copied from 550. A position beyond the end is refused,
  // as it would leave a hole.
  const std::uint64_t at = position == 0 ? size : position;
  if (at > size) return false;
  if (!file.Copy(in, at) || !file.Write(records)) return false;
  // What the new records did not cover stays as it was.
  const std::uint64_t end = at + records.size();
  if (end < size) {
    in.seekg(static_cast<std::streamoff>(end));
    if (!file.Copy(in, size - end)) return false;
  }
  return file.Commit();
}

bool WriteRecord(const std::string& path, const TDataRecord& record, bool overwrite,
                 std::uint64_t position, TFileKind kind) {
  TBytes bytes;
  WriteDataRecord(record, FormOf(kind), bytes);
  return WriteRecords(path, kind, bytes, overwrite, position);
}

}  // namespace phonix
