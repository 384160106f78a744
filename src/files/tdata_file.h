#pragma once
// A TData to and from its file record.

#include <cstdint>
#include <string>

#include "core/tdata.h"
#include "files/data_record.h"

namespace phonix {

// The record the object is saved as; optional fields follow its own Version.
// Without `withStore` the store bytes stay out (the sample count is kept).
TDataRecord RecordFromData(const TData& data, bool withStore = true);
// Appends the object's record bytes.
void AppendRecord(const TData& data, TBytes& out);
// The value of the record's length field.
std::size_t RecordSize(const TData& data);

// Copies every field into the object, raising no event. An RSS pattern root
// takes its pattern name as DataName; a record saved read-only, or a complete
// root, makes the object read-only. Box dimensions an old record lacks keep
// the object's own.
void LoadFromRecord(TData& data, TDataRecord record);

// Record `index` of a data file, errors shown by the reader.
bool LoadFromFile(TData& data, const std::string& fileName, int index);
// Record `index` counted from byte `position` of the pattern file.
bool LoadFromPattern(TData& data, const std::string& patternFile, int index,
                     std::uint64_t position);
// One record to a data file (see WriteRecords for overwrite and position).
bool SaveToFile(const TData& data, const std::string& fileName, bool overwrite,
                std::uint64_t position);

}  // namespace phonix
