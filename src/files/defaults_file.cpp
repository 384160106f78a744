/*
 * Moves the defaults for a new object between TDefault and the single record of the defaults file.
 * ReadDefaults copies a record into TDefault, and DefaultsRecord does the reverse for both
 * writers. WriteDefaults goes through WriteRecord, while RestoreDefaults serialises the record
 * itself and replaces the content of the file. A new setting has to be added to both copying
 * functions, or it is lost on the way.
 */
#include "files/defaults_file.h"

#include "files/record_file.h"

namespace phonix {

// `defaults` is changed only after the record has been read in full, so on failure the caller's
// values stay as they were. The automatic report text and the level range are not taken over.
bool ReadDefaults(const std::string& path, TDefault& defaults) {
  TDataRecord record;
  if (!ReadRecord(path, 0, TFileKind::Defaults, 0, record)) return false;
  const TDataSettings& s = record.Settings;
  defaults.Standard = s.Standard;
  defaults.AreaType = s.AreaType;
  defaults.BandType = s.BandType;
  defaults.BandCount = s.BandCount;
  defaults.BandMin = s.BandMin;
  defaults.ChannelCount = s.ChannelCount;
  defaults.NeedMeasureTime = s.NeedMeasureTime;
  defaults.Cycle = s.Cycle;
  defaults.SphereRadius = s.SphereRadius;
  defaults.Dim_X = s.Dim_X;  // 4, 4, 2 when an old record has none
  defaults.Dim_Y = s.Dim_Y;
  defaults.Dim_Z = s.Dim_Z;
  defaults.DevMax = s.DevMax;
  defaults.dLbkgMin = s.dLbkgMin;
  defaults.dLbkgMax = s.dLbkgMax;
  defaults.dLbkgMinCr1 = s.dLbkgMinCr1;
  defaults.dLbkgMinCr2 = s.dLbkgMinCr2;
  defaults.DifBkg1_2 = s.DifBkg1_2;
  defaults.CorK2Max = s.CorK2Max;
  defaults.CountedTwice = record.CountedTwice;
  defaults.ObjectDescription = record.Texts.ObjectDescription;
  defaults.PlaceDescription = record.Texts.PlaceDescription;
  defaults.ReportHeader = record.Texts.ReportHeader;
  defaults.ReportUserText = record.Texts.ReportUserText;
  return true;
}

namespace {

// Starts from a fresh TDataRecord, whose version 4.2 makes the writer include the standard code,
// the box dimensions and dLbkgMax. dLbkgMinCr1, dLbkgMinCr2 and DifBkg1_2 reach the file only for
// ts60076_2017.
TDataRecord DefaultsRecord(const TDefault& defaults) {
  TDataRecord record;
  TDataSettings& s = record.Settings;
  s.Standard = defaults.Standard;
  s.AreaType = defaults.AreaType;
  s.BandType = defaults.BandType;
  s.BandCount = defaults.BandCount;
  s.BandMin = defaults.BandMin;
  s.ChannelCount = defaults.ChannelCount;
  s.NeedMeasureTime = defaults.NeedMeasureTime;
  s.Cycle = defaults.Cycle;
  s.SphereRadius = defaults.SphereRadius;
  s.Dim_X = defaults.Dim_X;
  s.Dim_Y = defaults.Dim_Y;
  s.Dim_Z = defaults.Dim_Z;
  s.DevMax = defaults.DevMax;
  s.dLbkgMin = defaults.dLbkgMin;
  s.dLbkgMax = defaults.dLbkgMax;
  s.dLbkgMinCr1 = defaults.dLbkgMinCr1;
  s.dLbkgMinCr2 = defaults.dLbkgMinCr2;
  s.DifBkg1_2 = defaults.DifBkg1_2;
  s.CorK2Max = defaults.CorK2Max;
  record.CountedTwice = defaults.CountedTwice;
  record.Texts.ObjectDescription = defaults.ObjectDescription;
  record.Texts.PlaceDescription = defaults.PlaceDescription;
  record.Texts.ReportHeader = defaults.ReportHeader;
  record.Texts.ReportUserText = defaults.ReportUserText;
  return record;
}

}  // namespace

bool WriteDefaults(const std::string& path, const TDefault& defaults, const TBackupPolicy& backup) {
  // Must come before the write, so that the backup holds the previous defaults.
  MakeBackup(path, backup);
  return WriteRecord(path, DefaultsRecord(defaults), true, 0, TFileKind::Defaults);
}

bool RestoreDefaults(const std::string& path, const TDefault& defaults,
                     const TBackupPolicy& backup) {
  MakeBackup(path, backup);
  TBytes bytes;
  WriteDataRecord(DefaultsRecord(defaults), TRecordForm::Defaults, bytes);
  return ReplaceRecords(path, TFileKind::Defaults, bytes);
}

}  // namespace phonix
