/*
 * Converts a TData to its file record and back. Saving fills a TDataRecord from the object,
 * serialises it to bytes in memory and hands these to WriteRecords; loading gets a record from
 * ReadRecord and passes it field by field to the object. The two load functions differ in the file
 * kind and start position they ask for and share LoadFromRecord. A field added to one direction
 * needs its counterpart in the other to survive a save and load.
 */
#include "files/tdata_file.h"

#include "files/record_file.h"

namespace phonix {

TDataRecord RecordFromData(const TData& data, bool withStore) {
  TDataRecord record;
  record.PatternName = data.PatternName();
  record.Kind = data.Kind();
  record.Version = data.Version();
  record.Settings = data.Settings();
  record.CountedTwice = data.CountedTwice();
  record.RangeLow = data.RangeLow();
  record.RangeHigh = data.RangeHigh();
  record.HasData = data.HasData();
  record.Complete = data.Complete();
  for (int scalar = 0; scalar < kScalarCount; ++scalar) {
    record.Scalars[scalar] = data.ScalarTenths(static_cast<TScalar>(scalar));
  }
  record.StartTime = data.StartTime();
  record.LastChangeTime = data.LastChangeTime();
  record.ChannelMap = data.ChannelMap();
  record.Corrections = data.Corrections().Block();
  if (withStore) {
    record.Store = data.StoreImage();
  } else {
    record.Store.sampleCount = data.SampleCount();
  }
  record.UsedChannels = data.UsedChannels();
  // Derived from state, not from the object's own read-only mark: a complete root gets the bit,
  // while an incomplete root or a complete element of another kind gets 0.
  record.Flags = data.Complete() && data.Kind() == kindObject ? kRecordReadOnlyBit : 0;
  record.ExtraData = data.ExtraData();
  record.Texts = data.Texts();
  return record;
}

// The levels and flags reach the writer through the view, so the record is built without its store
// image and carries only the sample count.
void AppendRecord(const TData& data, TBytes& out) {
  const TStoreView store{data.Store().Bytes(), data.MeasuredFlags().Bytes(),
                         data.OverloadFlags().Bytes(), data.OverloadIncludedFlags().Bytes()};
  WriteDataRecord(RecordFromData(data, false), store, TRecordForm::Measured, out);
}

// Serialises the whole record just to measure it, so a call costs about as much as building the
// bytes for a save.
std::size_t RecordSize(const TData& data) {
  TBytes bytes;
  AppendRecord(data, bytes);
  return bytes.size();
}

void LoadFromRecord(TData& data, TDataRecord record) {
  TDataSettings settings = record.Settings;
  // The object's dimensions must be read before LoadSettings replaces them. Only the local copy is
  // patched; the record's own settings stay as read.
  if (!record.HasDims) {
    settings.Dim_X = data.Dim_X();
    settings.Dim_Y = data.Dim_Y();
    settings.Dim_Z = data.Dim_Z();
  }
  data.LoadKind(record.Kind);
  data.LoadSettings(settings);
  data.LoadStoreImage(std::move(record.Store));
  data.LoadState(record.HasData, record.Complete);
  data.LoadTimes(record.StartTime, record.LastChangeTime);
  // A map that is no permutation would send positions to wrong channels: the
  // object keeps its own, the levels stay readable.
  data.LoadChannelMap(record.ChannelMap);
  data.LoadCountedTwice(record.CountedTwice);
  data.LoadUsedChannels(record.UsedChannels);
  data.LoadRange(record.RangeLow, record.RangeHigh);
  for (int scalar = 0; scalar < kScalarCount; ++scalar) {
    data.LoadScalarTenths(static_cast<TScalar>(scalar), record.Scalars[scalar]);
  }
  data.LoadCorrectionBlock(record.Corrections);
  data.LoadTexts(std::move(record.Texts));
  data.LoadExtraData(std::move(record.ExtraData));
  data.SetVersion(record.Version);
  if (record.Settings.Reference && record.Kind == kindObject) data.SetDataName(record.PatternName);
  // A complete root becomes read-only even when its record lacks the bit.
  data.SetReadOnly((record.Flags & kRecordReadOnlyBit) != 0 ||
                   (record.Kind == kindObject && record.Complete));
  data.SetLoadedFromFile(true);
}

bool LoadFromFile(TData& data, const std::string& fileName, int index) {
  TDataRecord record;
  // A failed read returns before the object is touched, so it keeps its previous content.
  if (!ReadRecord(fileName, index, TFileKind::Data, 0, record)) return false;
  LoadFromRecord(data, std::move(record));
  return true;
}

bool LoadFromPattern(TData& data, const std::string& patternFile, int index,
                     std::uint64_t position) {
  TDataRecord record;
  if (!ReadRecord(patternFile, index, TFileKind::Pattern, position, record)) return false;
  LoadFromRecord(data, std::move(record));
  return true;
}

bool SaveToFile(const TData& data, const std::string& fileName, bool overwrite,
                std::uint64_t position) {
  TBytes bytes;
  AppendRecord(data, bytes);
  return WriteRecords(fileName, TFileKind::Data, bytes, overwrite, position);
}

}  // namespace phonix
