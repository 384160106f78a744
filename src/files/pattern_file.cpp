/*
 * Lists the patterns of a file and changes them by byte position, stepping from record to record
 * by the length fields. A change takes the folder's lock first, then makes the backup, then edits,
 * so it works on a file no other lock holder is altering. Removal, gaps and replacement share
 * ReplacePatternAt; renaming, appending and deleting have their own paths. A change of length
 * moves the later patterns, so positions listed before it no longer hold.
 */
#include "files/pattern_file.h"


#include "core/element_kind.h"
#include "files/data_record.h"
#include "files/file_edit.h"
#include "files/file_lock.h"
#include "files/folder_checks.h"
#include "files/record_file.h"

namespace phonix {

namespace {

// Both the record's length and the size of its name are stored in a field of this many bytes.
constexpr std::int32_t kLengthFieldSize = 4;

// Length and kind of the record at the reader's position; the reader is left
// after the kind. False for a length that does not fit the file.
bool ReadRecordHead(TByteReader& reader, std::int32_t& length, int& kind) {
  const std::uint64_t start = reader.Position();
  length = reader.Int32();
  reader.SkipText();
  kind = reader.Int32();
  // The length counts its own field, hence the minimum. That test comes first so that a negative
  // length is not added to the unsigned start.
  return reader.Ok() && length >= kLengthFieldSize && start + length <= reader.Size();
}

// The end of the pattern at `position`: its root and every record up to the next root.
bool PatternEnd(TByteReader& reader, std::uint64_t position, std::uint64_t& end) {
  std::int32_t length = 0;
  int kind = 0;
  if (!reader.Seek(position) || !ReadRecordHead(reader, length, kind)) return false;
  end = position + length;
  while (end < reader.Size()) {
    if (!reader.Seek(end) || !ReadRecordHead(reader, length, kind)) return false;
    // A root at 100 of length 60, followed by records of 40 and 30 bytes and then another root,
    // gives an end of 230.
    if (kind == kindObject) break;
    end += length;
  }
  return true;
}

}  // namespace

std::string TPatternEntry::Entry() const {
  return Name + "\u00A6" + std::to_string(Position);
}

TPatternFile::TPatternFile(std::string path, TBackupPolicy backup)
    : path_(std::move(path)), backup_(std::move(backup)) {}

bool TPatternFile::ListPatterns(std::vector<TPatternEntry>& list) const {
  list.clear();
  TRecordFileIn file(path_, TFileKind::Pattern);
  if (!file.Ok()) return false;
  TByteReader& reader = file.Reader();
  while (!reader.AtEnd()) {
    const std::uint64_t position = reader.Position();
    std::int32_t length = 0;
    int kind = 0;
    if (!ReadRecordHead(reader, length, kind)) return false;
    if (kind == kindObject) {
      TDataRecord root;
      reader.Seek(position);
      // A pattern of a standard this program does not know is passed over by its length.
      const int code = ReadDataRecord(reader, TRecordForm::Measured, root, TReadDepth::UpToState);
      if (code == rcOk) {
        list.push_back({root.PatternName, position, root.Complete ? 8 : (root.HasData ? 5 : 4)});
      } else if (code != rcUnknownStandard) {
        return false;
      }
    }
    // The step goes by the length because the root was read only in part, or not at all for other
    // kinds of record.
    if (!reader.Seek(position + length)) return false;
  }
  return true;
}

bool TPatternFile::SetPatternNameAt(const std::string& newName, std::uint64_t position) {
  TFileLock lock(path_);
  if (!lock.Acquire()) return false;
  MakeBackup(path_, backup_);
  TFileEdit edit(path_, TFileKind::Pattern);
  if (!edit.Begin()) return false;
  TByteReader& reader = edit.Reader();
  std::int32_t length = 0;
  int kind = 0;
  if (!reader.Seek(position) || !ReadRecordHead(reader, length, kind)) return false;
  // ReadRecordHead has already passed the name, so the reader goes back for its size.
  reader.Seek(position + kLengthFieldSize);
  const std::int32_t oldNameSize = reader.Int32();
  TBytes head;
  TByteWriter writer(head);
  writer.Int32(length);
  writer.Text(newName);
  // The old length is corrected by the difference between the new head and the old one. With
  // length 200, an old name of 5 bytes and a new head of 17, it becomes 200 + 17 - 8 - 5 = 204.
  writer.PatchInt32(
      0, static_cast<std::int32_t>(length + head.size() - 2 * kLengthFieldSize - oldNameSize));
  return edit.CopyTo(position) && edit.Write(head) &&
         edit.SkipTo(position + 2 * kLengthFieldSize + oldNameSize) && edit.Finish();
}

bool TPatternFile::RemovePatternAt(std::uint64_t position) {
  return ReplacePatternAt(position, {});
}

bool TPatternFile::ReservePatternGap(std::uint64_t size, std::uint64_t position) {
  // A gap of four bytes or more begins with a zero length, which ReadRecordHead rejects, so
  // ListPatterns returns false when it gets there.
  return ReplacePatternAt(position, TBytes(size, 0));
}

bool TPatternFile::WritePattern(const TBytes& records, std::uint64_t position) {
  if (position != 0) {
    // ReplacePatternAt writes its bytes unchecked, so they are tested here; the appending path
    // leaves that to WriteRecords.
    return RecordsReadBack(records, TFileKind::Pattern) && ReplacePatternAt(position, records);
  }
  TFileLock lock(path_);
  if (!lock.Acquire()) return false;
  MakeBackup(path_, backup_);
  return WriteRecords(path_, TFileKind::Pattern, records, false, 0);
}

bool TPatternFile::Delete() {
  TFileLock lock(path_);
  if (!lock.Acquire()) return false;
  MakeBackup(path_, backup_);
  return DeleteFileForced(path_);
}

bool TPatternFile::ReplacePatternAt(std::uint64_t position, const TBytes& replacement) {
  TFileLock lock(path_);
  if (!lock.Acquire()) return false;
  MakeBackup(path_, backup_);
  TFileEdit edit(path_, TFileKind::Pattern);
  std::uint64_t end = 0;
  // The end is found before anything is copied, so a position without a readable record stops the
  // chain before Finish.
  return edit.Begin() && PatternEnd(edit.Reader(), position, end) && edit.CopyTo(position) &&
         edit.Write(replacement) && edit.SkipTo(end) && edit.Finish();
}

}  // namespace phonix
