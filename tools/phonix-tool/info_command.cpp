#include "info_command.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "core/element_kind.h"
#include "core/standards.h"
#include "core/tenths.h"
#include "files/record_file.h"
#include "files/tdata_file.h"
#include "tool_command.h"

namespace phonix::tool {

namespace {

const char* const kKindNames[] = {"object", "series", "cycle"};
const char* const kBandTypeNames[] = {"A", "octave", "third-octave"};
const char* const kScalarNames[] = {"LwA", "Temperature", "Pressure", "Humidity",
                                    "K1A", "K2A",         "RssDiffA", "RssLwA"};

std::string Tenths(std::int32_t tenths) {
  if (tenths == kTenthsInvalid) return "invalid";
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << FromTenths(tenths);
  return text.str();
}

void PrintRecord(std::ostream& out, int index, std::uint64_t position, const TDataRecord& record,
                 bool defaults) {
  const TDataSettings& s = record.Settings;
  out << "record " << index << " at byte " << position << "\n";
  out << "  kind: " << (defaults ? "defaults" : kKindNames[record.Kind]) << "\n";
  if (!record.PatternName.empty()) out << "  pattern: " << record.PatternName << "\n";
  out << "  version: " << record.Version << "\n";
  out << "  standard: " << StandardName(s.Standard) << "\n";
  out << "  layout: " << kBandTypeNames[s.BandType];
  if (s.BandType != btLevelA) {
    out << ", " << s.BandCount << " bands from " << BandLabel(s.BandMin);
  }
  out << ", " << s.ChannelCount << " positions, " << s.NeedMeasureTime << " s, " << s.Cycle
      << " cycles, surface " << s.AreaType << "\n";
  if (defaults) return;

  TData data(record.Kind);
  LoadFromRecord(data, record);
  out << "  samples: " << data.SampleCount() << "\n";
  out << "  measured: " << data.MeasuredCount() << " of " << data.ExpectedCount()
      << (data.Complete() ? " (complete)" : "") << "\n";
  out << "  scalars:";
  for (int scalar = 0; scalar < kScalarCount; ++scalar) {
    if (record.Scalars[scalar] != kTenthsUnset) {
      out << " " << kScalarNames[scalar] << "=" << Tenths(record.Scalars[scalar]);
    }
  }
  out << "\n  corrections in use:";
  for (int row = TCorrectionTable::kRowMin; row <= TCorrectionTable::kRowMax; ++row) {
    if (data.GetCorrectionUsed(row)) out << " " << row;
  }
  out << "\n";
}

// The kind whose marker the file starts with; Data when none.
TFileKind KindOf(const std::string& path) {
  for (TFileKind kind : {TFileKind::Data, TFileKind::Pattern, TFileKind::Defaults}) {
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    TByteReader reader(in, std::filesystem::file_size(path, error));
    if (!error && ReadFileHeader(reader, kind) != rcWrongMarker) return kind;
  }
  return TFileKind::Data;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "phonix-tool info FILE\n";
    return exitUsage;
  }
  const std::string& path = args[0];
  const TFileKind kind = KindOf(path);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  int code = error || !in ? rcReadError : rcOk;
  TByteReader reader(in, error ? 0 : size);
  if (code == rcOk) code = ReadFileHeader(reader, kind);
  const bool defaults = kind == TFileKind::Defaults;
  for (int index = 0; code == rcOk && !reader.AtEnd(); ++index) {
    const std::uint64_t position = reader.Position();
    TDataRecord record;
    code = ReadDataRecord(reader, defaults ? TRecordForm::Defaults : TRecordForm::Measured, record);
    if (code == rcOk) PrintRecord(out, index, position, record, defaults);
    if (defaults) break;
  }
  if (code != rcOk) {
    err << TerminalText(ReadErrorMessage(code, path, kind)) << "\n";
    return exitRefused;
  }
  return exitOk;
}

}  // namespace phonix::tool
