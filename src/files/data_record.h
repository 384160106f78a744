#pragma once
// One TData record of the data, pattern and defaults files, field by field,
// and its byte layout. Which optional fields a record holds follows the major
// number of the record's own version text, not the file header:
//   v >= 2  box dimensions     v >= 3  standard code and dLbkgMax
//   ts60076_2017  dLbkgMinCr1, dLbkgMinCr2, DifBkg1_2
// The defaults record has no fields of the measured data (length, pattern
// name, kind, sample count ... ExtraData).

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/correction_table.h"
#include "core/tdata.h"
#include "files/byte_io.h"

namespace phonix {

// Bit 31 of the record flags: the record was saved read-only.
constexpr std::uint32_t kRecordReadOnlyBit = 0x80000000u;

struct TDataRecord {
  TDataRecord();

  std::string PatternName;
  int Kind = kindObject;
  std::string Version = "4.2";
  TDataSettings Settings;
  bool HasDims = true;  // false: an old record without box dimensions
  std::string CountedTwice;
  std::int16_t RangeLow = kRangeNone;
  std::int16_t RangeHigh = kRangeNone;
  bool HasData = false;
  bool Complete = false;
  std::array<std::int32_t, kScalarCount> Scalars{};
  TDayCount StartTime = 0;
  TDayCount LastChangeTime = 0;
  std::array<std::uint8_t, kChannelMapSize> ChannelMap{};
  TCorrectionTable::TBlock Corrections{};
  TStoreImage Store;
  std::int32_t UsedChannels = -1;
  std::uint32_t Flags = 0;
  TBytes ExtraData;
  TDataTexts Texts;
};

// Which fields a record holds: all of them, or only the defaults' settings and texts.
enum class TRecordForm { Measured, Defaults };

// How much of a record to read: all of it, or (for lists) up to the
// Complete flag, without validating.
enum class TReadDepth { Whole, UpToState };

// Reads one record at the reader's position. rcOk, rcReadError for a short or
// invalid record, rcUnknownStandard for a standard code no standard has.
int ReadDataRecord(TByteReader& reader, TRecordForm form, TDataRecord& record,
                   TReadDepth depth = TReadDepth::Whole);

// The store and flag bytes a record is written with, wherever they live.
struct TStoreView {
  std::span<const std::uint8_t> levels;
  std::span<const std::uint8_t> measured;
  std::span<const std::uint8_t> overload;
  std::span<const std::uint8_t> overloadIncluded;
};

// Appends the record (with its length field when measured).
void WriteDataRecord(const TDataRecord& record, TRecordForm form, TBytes& out);
// The same with the store taken from `store` instead of record.Store (whose
// sample count still counts): saves copying a full store to write it.
void WriteDataRecord(const TDataRecord& record, const TStoreView& store, TRecordForm form,
                     TBytes& out);

// The acceptance rules every record read must pass.
bool IsValidRecord(const TDataRecord& record);

}  // namespace phonix
