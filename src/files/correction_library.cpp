/*
 * Lists, reads and edits named tables of correction values stored one after another in a single
 * file. Reading opens the file through TRecordFileIn without taking the lock, while a change takes
 * the lock, makes a backup and only then touches the file. Edits of an existing file go through
 * TFileEdit, which builds the new content in file order. Entries are addressed by byte position,
 * so a change in the length of one moves those behind it, and positions listed earlier must be
 * fetched again.
 */
#include "files/correction_library.h"

#include <filesystem>

#include "core/confirmation.h"
#include "core/tenths.h"
#include "files/file_edit.h"
#include "files/file_lock.h"
#include "files/folder_checks.h"
#include "files/record_file.h"
#include "files/safe_file.h"

namespace phonix {

namespace {

// Each value is an int32, so 30 bands take 120 bytes.
constexpr std::int64_t kValuesSize = 4 * kBandIndexCount;

// Skips the entry at the reader's position; false when it is cut short.
bool SkipEntry(TByteReader& reader) {
  // Neither result is checked here, because a failed reader stays failed and one Ok() at the end
  // covers both skips.
  reader.SkipText();
  reader.Skip(kValuesSize);
  return reader.Ok();
}

TBytes EntryBytes(const std::string& name, const TCorrectionValues& values) {
  TBytes bytes;
  TByteWriter writer(bytes);
  writer.Text(name);
  for (double value : values) writer.Int32(ToTenths(value));
  return bytes;
}

}  // namespace

std::string TCorrectionEntry::Entry() const {
  return Name + "\u00A6" + std::to_string(Position);
}

TCorrectionLibrary::TCorrectionLibrary(std::string path, TBackupPolicy backup)
    : path_(std::move(path)), backup_(std::move(backup)) {}

bool TCorrectionLibrary::ListCorrectionTables(std::vector<TCorrectionEntry>& list) const {
  list.clear();
  TRecordFileIn file(path_, TFileKind::Corrections);
  if (!file.Ok()) return false;
  TByteReader& reader = file.Reader();
  while (!reader.AtEnd()) {
    // Taken before the name is read, since an entry is known by the position of its name field.
    const std::uint64_t position = reader.Position();
    std::string name = reader.Text();
    if (!reader.Skip(kValuesSize)) break;
    list.push_back({std::move(name), position});
  }
  return true;
}

bool TCorrectionLibrary::ReadCorrectionTable(std::uint64_t position,
                                             TCorrectionValues& values) const {
  TRecordFileIn file(path_, TFileKind::Corrections);
  bool ok = file.Ok();
  if (ok) {
    TByteReader& reader = file.Reader();
    ok = reader.Seek(position) && reader.SkipText();
    // Read into a local table, so `values` keeps its old content when the entry is cut short.
    TCorrectionValues read{};
    for (double& value : read) value = FromTenths(reader.Int32());
    ok = ok && reader.Ok();
    if (ok) values = read;
  }
  if (!ok) {
    ShowMessage("Wystąpił błąd podczas odczytu pliku:\r\n" + path_, "BŁĄD", styleExclamation);
  }
  return ok;
}

bool TCorrectionLibrary::WriteCorrectionTable(const std::string& name,
                                              const TCorrectionValues& values,
                                              std::uint64_t position) {
  const TBytes entry = EntryBytes(name, values);
  TFileLock lock(path_);
  if (!lock.Acquire()) return false;
  MakeBackup(path_, backup_);
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) {
    TBytes bytes;
    // The header is already in cp1250 and carries no count, so it goes in through Raw and not
    // Text.
    TByteWriter(bytes).Raw(FileHeader(TFileKind::Corrections));
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    return position == 0 && ReplaceFileContent(path_, bytes);
  }
  TFileEdit edit(path_, TFileKind::Corrections);
  if (!edit.Begin()) return false;
  // 0 can stand for "append" because the header occupies the start of the file and no entry can
  // begin there.
  if (position == 0) return edit.CopyTo(edit.Size()) && edit.Write(entry) && edit.Finish();
  // The whole old entry goes, so a name of another length cannot shift the rest.
  TByteReader& reader = edit.Reader();
  // The entry is measured before anything is copied. With a 10-byte name at position 200 it ends
  // at 200 + 4 + 10 + 120 = 334, so the copy stops at 200, the new entry is written and the old
  // bytes up to 334 are left out.
  return reader.Seek(position) && SkipEntry(reader) && edit.CopyTo(position) &&
         edit.Write(entry) && edit.SkipTo(reader.Position()) && edit.Finish();
}

bool TCorrectionLibrary::SetCorrectionNameAt(const std::string& newName, std::uint64_t position) {
  TFileLock lock(path_);
  if (!lock.Acquire()) return false;
  MakeBackup(path_, backup_);
  TFileEdit edit(path_, TFileKind::Corrections);
  if (!edit.Begin()) return false;
  TByteReader& reader = edit.Reader();
  // The whole entry must be there before its name is touched. The reader then goes back and passes
  // the name only, so the old values are copied by Finish.
  if (!reader.Seek(position) || !SkipEntry(reader)) return false;
  reader.Seek(position);
  reader.SkipText();
  TBytes name;
  TByteWriter(name).Text(newName);
  return edit.CopyTo(position) && edit.Write(name) && edit.SkipTo(reader.Position()) &&
         edit.Finish();
}

bool TCorrectionLibrary::RemoveCorrectionAt(std::uint64_t position) {
  TFileLock lock(path_);
  if (!lock.Acquire()) return false;
  MakeBackup(path_, backup_);
  TFileEdit edit(path_, TFileKind::Corrections);
  if (!edit.Begin()) return false;
  TByteReader& reader = edit.Reader();
  return reader.Seek(position) && SkipEntry(reader) && edit.CopyTo(position) &&
         edit.SkipTo(reader.Position()) && edit.Finish();
}

bool TCorrectionLibrary::Delete() {
  TFileLock lock(path_);
  if (!lock.Acquire()) return false;
  MakeBackup(path_, backup_);
  return DeleteFileForced(path_);
}

}  // namespace phonix
