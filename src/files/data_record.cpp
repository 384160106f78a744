/*
 * Converts a TDataRecord to and from its bytes and decides which records are acceptable.
 * ReadDataRecord and WriteDataRecord walk the same fields in the same order, and both choose the
 * optional ones by the major number of the record's version text, the standard and the record
 * form. A field added or moved in one must therefore be added or moved in the other. A whole read
 * ends in IsValidRecord, while the writer does not validate what it is given.
 */
#include "files/data_record.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <optional>

#include "core/tenths.h"
#include "core/version_text.h"
#include "files/file_header.h"
#include "files/version_compare.h"

namespace phonix {

namespace {

// Extensions before 3.1 were not written; a record that has one was saved by
// a program that already writes the current layout.
constexpr std::string_view kFirstExtensionVersion = "3.1";
constexpr std::string_view kCurrentVersion = "4.2";
constexpr std::int32_t kExtensionSize = 4;  // UsedChannels

void ReadFlags(TByteReader& reader, TBytes& flags) {
  const std::uint16_t length = reader.UInt16();
  reader.Int16();  // count of set elements: recounted on loading
  flags = reader.Bytes(length);
}

// The counterpart of ReadFlags: the number of flags, how many are non-zero, then one byte per
// flag.
void WriteFlags(TByteWriter& writer, std::span<const std::uint8_t> flags) {
  const auto set = std::count_if(flags.begin(), flags.end(), [](std::uint8_t b) { return b != 0; });
  writer.UInt16(static_cast<std::uint16_t>(flags.size()));
  writer.Int16(static_cast<std::int16_t>(set));
  writer.Bytes(flags.data(), flags.size());
}

// Level A has no bands, so its count must be 0. Octaves start on an index divisible by 3 and
// advance by 3: from -15, ten bands end at -15 + 30 - 3 = 12 and pass, while eleven would end at
// 15, beyond 13. Thirds advance by 1, so 30 bands from -16 end exactly at 13.
bool ValidBands(int bandType, int bandCount, int bandMin) {
  // A damaged count must not overflow the range checks below.
  if (bandCount > kBandIndexCount) return false;
  switch (bandType) {
    case btLevelA: return bandCount == 0;
    case btOctave:
      return bandCount >= 1 && bandMin % 3 == 0 && IsBandIndex(bandMin) &&
             bandMin + 3 * bandCount - 3 <= kBandIndexMax;
    case btThirdOctave:
      return bandCount >= 1 && IsBandIndex(bandMin) && bandMin + bandCount - 1 <= kBandIndexMax;
    default: return false;
  }
}

// The dates a day count of the file can name: 1 January of year 1 up to the
// end of year 9999. A damaged count beyond them overflows the date arithmetic.
constexpr double kFirstDay = -693593;
constexpr double kDayAfterLast = 2958466;

// A NaN fails both comparisons and is refused, so day counts need no separate isfinite test. The
// fraction of a day is allowed up to the very end of the last day.
bool IsDay(TDayCount day) {
  return day >= kFirstDay && day < kDayAfterLast;
}

// No program writes a NaN or an infinity; in a file they are damage, and
// every sum and text made from them would be too.
bool RealsInRange(const TDataRecord& record) {
  const TDataSettings& s = record.Settings;
  const double reals[] = {s.SphereRadius, s.Dim_X,       s.Dim_Y,       s.Dim_Z,
                          s.DevMax,       s.dLbkgMin,    s.dLbkgMax,    s.dLbkgMinCr1,
                          s.dLbkgMinCr2,  s.DifBkg1_2,   s.CorK2Max};
  return std::all_of(std::begin(reals), std::end(reals),
                     [](double value) { return std::isfinite(value); }) &&
         IsDay(record.StartTime) && IsDay(record.LastChangeTime);
}

}  // namespace

// Sets what the member initialisers cannot: all scalars unset, each channel mapped to its own
// index, and the block of a default correction table.
TDataRecord::TDataRecord() {
  Scalars.fill(kTenthsUnset);
  std::iota(ChannelMap.begin(), ChannelMap.end(), 0);
  Corrections = TCorrectionTable().Block();
}

// Most fields are read without a check of their own, because a failed reader keeps returning zeros
// and the test at the end catches it. Fields that a record does not hold keep their value in
// `record` or get the standard's default, so callers should pass a fresh record. On failure
// `record` may be partly filled.
int ReadDataRecord(TByteReader& reader, TRecordForm form, TDataRecord& record, TReadDepth depth) {
  const bool measured = form == TRecordForm::Measured;
  TDataSettings& s = record.Settings;
  if (measured) {
    reader.Int32();  // record length: used only to skip records
    record.PatternName = reader.Text();
    record.Kind = reader.Int32();
  }
  record.Version = reader.Text();
  const int major = VersionMajor(record.Version);
  // Records below version 3 carry no standard code and are taken as this standard.
  s.Standard = ts3744_1995;
  if (major >= 3) {
    const std::optional<TStandard> standard = StandardFromCode(reader.Int32());
    // Tested before the code is judged: a cut file yields 0 here, which must be reported as a read
    // error and not as an unknown standard.
    if (!reader.Ok()) return rcReadError;
    if (!standard) return rcUnknownStandard;
    s.Standard = *standard;
  }
  const TStandardLimits limits = StandardDefaults(s.Standard);
  s.AreaType = reader.Int32();
  s.BandType = reader.Int32();
  s.BandCount = reader.Int32();
  s.BandMin = reader.Int8();
  s.ChannelCount = reader.Int32();
  s.NeedMeasureTime = reader.Int32();
  s.Cycle = reader.Int32();
  s.SphereRadius = reader.Float32();
  record.HasDims = major >= 2;
  if (record.HasDims) {
    s.Dim_X = reader.Float32();
    s.Dim_Y = reader.Float32();
    s.Dim_Z = reader.Float32();
  }
  s.DevMax = reader.Float32();
  s.dLbkgMin = reader.Float32();
  s.dLbkgMax = major >= 3 ? reader.Float32() : limits.dLbkgMax;
  if (s.Standard == ts60076_2017) {
    s.dLbkgMinCr1 = reader.Float32();
    s.dLbkgMinCr2 = reader.Float32();
    s.DifBkg1_2 = reader.Float32();
  } else {
    // The file holds these three only for ts60076_2017; for other standards they come from the
    // standard's defaults.
    s.dLbkgMinCr1 = limits.dLbkgMinCr1;
    s.dLbkgMinCr2 = limits.dLbkgMinCr2;
    s.DifBkg1_2 = limits.DifBkg1_2;
  }
  s.CorK2Max = reader.Float32();
  record.CountedTwice = reader.Text();
  record.RangeLow = reader.Int16();
  record.RangeHigh = reader.Int16();
  // An empty or reversed range counts as no range, so after this line either both ends are
  // kRangeNone or low is below high.
  if (record.RangeLow >= record.RangeHigh) record.RangeLow = record.RangeHigh = kRangeNone;

  if (measured) {
    record.Store.sampleCount = reader.Int32();
    record.HasData = reader.Boolean();
    record.Complete = reader.Boolean();
    // Stops early for lists. The reader is left inside the record, so the next one has to be
    // reached by other means than reading on.
    if (depth == TReadDepth::UpToState) return reader.Ok() ? rcOk : rcReadError;
    record.Scalars[scLwA] = reader.Int32();
    s.Reference = reader.Boolean();
    s.Background = reader.Boolean();
    s.UseSingleChannel = reader.Boolean();
    s.NumSingleChannel = reader.Int32();
    record.StartTime = reader.Float64();
    record.LastChangeTime = reader.Float64();
    reader.Read(record.ChannelMap.data(), record.ChannelMap.size());
    for (int scalar = scTemperature; scalar <= scRssLwA; ++scalar) {
      record.Scalars[scalar] = reader.Int32();
    }
    reader.Read(record.Corrections.data(), record.Corrections.size());
    record.Store.levels = reader.Bytes(reader.UInt16());
    ReadFlags(reader, record.Store.measured);
    ReadFlags(reader, record.Store.overload);
    ReadFlags(reader, record.Store.overloadIncluded);

    const std::int32_t extension = reader.Int32();
    // Stays -1 when the record has no extension, that is when its size is 0.
    record.UsedChannels = -1;
    if (extension > 0) {
      if (CompareVersions(record.Version, kFirstExtensionVersion) < 0) {
        // Only the version text changes: `major` was taken earlier, so the fields already read are
        // not affected. A later write of this record uses the layout of 4.2.
        record.Version = kCurrentVersion;
      }
      if (extension < kExtensionSize) return rcReadError;
      record.UsedChannels = reader.Int32();
      // A longer extension is accepted and its unknown tail passed over: of 12 bytes, 4 are read
      // and 8 skipped. Without the skip the flags below would be read from the wrong place.
      reader.Skip(extension - kExtensionSize);
    } else if (extension < 0) {
      return rcReadError;
    }
    record.Flags = static_cast<std::uint32_t>(reader.Int32());
    record.ExtraData = reader.Bytes(reader.UInt16());
  }
  record.Texts.ObjectDescription = reader.Text();
  record.Texts.PlaceDescription = reader.Text();
  record.Texts.ReportHeader = reader.Text();
  record.Texts.ReportAutoText = reader.Text();
  record.Texts.ReportUserText = reader.Text();

  // The reader is asked first, so zeros from a short record are never taken for valid values. This
  // also covers the defaults form, where the fields of the measured data still have their initial
  // values.
  if (!reader.Ok() || !IsValidRecord(record)) return rcReadError;
  return rcOk;
}

bool IsValidRecord(const TDataRecord& record) {
  const TDataSettings& s = record.Settings;
  const int samples = record.Store.sampleCount;
  // The order matters: counts are checked for sign and range before BytesFor uses them to work out
  // the size of the store. NumSingleChannel is compared with the channel count only when a single
  // channel is in use, as otherwise its value has no effect.
  return ValidBands(s.BandType, s.BandCount, s.BandMin) &&
         VersionMajor(record.Version) <= kNewestMajor && record.Kind >= kindObject &&
         record.Kind <= kindCycle && (StandardAllowsBands(s.Standard) || s.BandType == btLevelA) &&
         s.AreaType >= 0 && s.AreaType <= 7 && samples >= 0 && s.ChannelCount >= 1 &&
         s.NumSingleChannel >= 0 && (!s.UseSingleChannel || s.NumSingleChannel < s.ChannelCount) &&
         RealsInRange(record) &&
         // No program ever held a store beyond 64 KB: such a layout is damage.
         TLevelStore::BytesFor(s.ChannelCount, s.BandCount, samples) <= TLevelStore::kMaxBytes;
}

void WriteDataRecord(const TDataRecord& record, TRecordForm form, TBytes& out) {
  const TStoreImage& image = record.Store;
  // Passes views of the record's own store, so no level or flag bytes are copied on the way.
  WriteDataRecord(record, {image.levels, image.measured, image.overload, image.overloadIncluded},
                  form, out);
}

void WriteDataRecord(const TDataRecord& record, const TStoreView& store, TRecordForm form,
                     TBytes& out) {
  const bool measured = form == TRecordForm::Measured;
  // One allocation for the record: stores run to hundreds of kilobytes.
  const std::size_t needed = out.size() + 2048 + store.levels.size() + store.measured.size() +
                             store.overload.size() + store.overloadIncluded.size() +
                             record.ExtraData.size();
  // Capacity at least doubles when it must grow, so appending many records to one buffer does not
  // reallocate for each. With a capacity of 10000 and 10500 needed, 20000 is reserved. The 2048 is
  // room for the other fields; longer texts only make the vector grow again.
  if (needed > out.capacity()) out.reserve(std::max(needed, 2 * out.capacity()));
  const TDataSettings& s = record.Settings;
  // An old record keeps its old layout when written, since its version text is written unchanged
  // and the reader will choose the fields by it.
  const int major = VersionMajor(record.Version);
  TByteWriter writer(out);
  const std::size_t start = writer.Size();
  if (measured) {
    writer.Int32(0);  // length, patched below
    writer.Text(record.PatternName);
    writer.Int32(record.Kind);
  }
  writer.Text(record.Version);
  if (major >= 3) writer.Int32(StandardCode(s.Standard));
  writer.Int32(s.AreaType);
  writer.Int32(s.BandType);
  writer.Int32(s.BandCount);
  writer.Int8(static_cast<std::int8_t>(s.BandMin));
  writer.Int32(s.ChannelCount);
  writer.Int32(s.NeedMeasureTime);
  writer.Int32(s.Cycle);
  writer.Float32(s.SphereRadius);
  if (major >= 2) {
    writer.Float32(s.Dim_X);
    writer.Float32(s.Dim_Y);
    writer.Float32(s.Dim_Z);
  }
  writer.Float32(static_cast<float>(s.DevMax));
  writer.Float32(static_cast<float>(s.dLbkgMin));
  if (major >= 3) writer.Float32(static_cast<float>(s.dLbkgMax));
  if (s.Standard == ts60076_2017) {
    writer.Float32(static_cast<float>(s.dLbkgMinCr1));
    writer.Float32(static_cast<float>(s.dLbkgMinCr2));
    writer.Float32(static_cast<float>(s.DifBkg1_2));
  }
  writer.Float32(static_cast<float>(s.CorK2Max));
  writer.Text(record.CountedTwice);
  writer.Int16(record.RangeLow);
  writer.Int16(record.RangeHigh);
  if (measured) {
    writer.Int32(record.Store.sampleCount);
    writer.Boolean(record.HasData);
    writer.Boolean(record.Complete);
    writer.Int32(record.Scalars[scLwA]);
    writer.Boolean(s.Reference);
    writer.Boolean(s.Background);
    writer.Boolean(s.UseSingleChannel);
    writer.Int32(s.NumSingleChannel);
    writer.Float64(record.StartTime);
    writer.Float64(record.LastChangeTime);
    writer.Bytes(record.ChannelMap.data(), record.ChannelMap.size());
    for (int scalar = scTemperature; scalar <= scRssLwA; ++scalar) {
      writer.Int32(record.Scalars[scalar]);
    }
    writer.Bytes(record.Corrections.data(), record.Corrections.size());
    writer.UInt16(static_cast<std::uint16_t>(store.levels.size()));
    writer.Bytes(store.levels.data(), store.levels.size());
    WriteFlags(writer, store.measured);
    WriteFlags(writer, store.overload);
    WriteFlags(writer, store.overloadIncluded);
    // Written whatever the version text says. A record below 3.1 therefore reads back with its
    // version raised to 4.2.
    writer.Int32(kExtensionSize);
    writer.Int32(record.UsedChannels);
    writer.Int32(static_cast<std::int32_t>(record.Flags));
    writer.UInt16(static_cast<std::uint16_t>(record.ExtraData.size()));
    writer.Bytes(record.ExtraData);
  }
  writer.Text(record.Texts.ObjectDescription);
  writer.Text(record.Texts.PlaceDescription);
  writer.Text(record.Texts.ReportHeader);
  writer.Text(record.Texts.ReportAutoText);
  writer.Text(record.Texts.ReportUserText);
  // The length counts its own four bytes. It is measured from `start`, so records already in `out`
  // do not add to it.
  if (measured) writer.PatchInt32(start, static_cast<std::int32_t>(writer.Size() - start));
}

}  // namespace phonix
