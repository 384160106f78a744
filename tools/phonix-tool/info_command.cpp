/*
 * Prints the records of a file as text and reports through the exit code whether the program's own
 * reader accepts it. KindOf picks the file kind, ProgramReads lets the program judge the file and
 * returns stretches of records, and RunInfo decodes those stretches again with its own TByteReader
 * and passes each record to PrintRecord. The header has to be read before ProgramReads is called,
 * because the reader's position after it is the start of the first record. When the file is
 * refused, a stretch without a fixed count replaces those from ProgramReads.
 */
#include "info_command.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/file_commands.h"
#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/standards.h"
#include "core/tenths.h"
#include "files/pattern_file.h"
#include "files/record_file.h"
#include "files/tdata_file.h"
#include "instrument_options.h"
#include "tool_command.h"

namespace phonix::tool {

namespace {

// These tables are indexed directly by record kind, band type and scalar number, so their order
// must follow those enumerations.
const char* const kKindNames[] = {"object", "series", "cycle"};
const char* const kBandTypeNames[] = {"A", "octave", "third-octave"};
const char* const kScalarNames[] = {"LwA", "Temperature", "Pressure", "Humidity",
                                    "K1A", "K2A",         "RssDiffA", "RssLwA"};

std::string Tenths(std::int32_t tenths) {
  // The invalid marker is an ordinary integer and would otherwise be printed as a level.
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
  // Only band layouts have a band count and a lowest band worth showing; an A-level layout prints
  // its name alone.
  if (s.BandType != btLevelA) {
    out << ", " << s.BandCount << " bands from " << BandLabel(s.BandMin);
  }
  out << ", " << s.ChannelCount << " positions, " << s.NeedMeasureTime << " s, " << s.Cycle
      << " cycles, surface " << s.AreaType << "\n";
  // A defaults record is shown by its settings alone; samples, scalars and corrections belong to
  // measured records.
  if (defaults) return;

  TData data(record.Kind);
  // Loading the record into a TData lets the program's own counting decide what is measured,
  // expected and complete.
  LoadFromRecord(data, record);
  out << "  samples: " << data.SampleCount() << "\n";
  out << "  measured: " << data.MeasuredCount() << " of " << data.ExpectedCount()
      << (data.Complete() ? " (complete)" : "") << "\n";
  out << "  scalars:";
  for (int scalar = 0; scalar < kScalarCount; ++scalar) {
    // An unset scalar is left out, whereas one that is set but invalid is printed as "invalid".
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
    // A fresh stream for each kind makes every attempt start at byte 0.
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    TByteReader reader(in, std::filesystem::file_size(path, error));
    // Only a wrong marker rules a kind out: a file with the right marker but another header error
    // still counts as that kind. If the size cannot be read, no kind matches and Data is returned.
    if (!error && ReadFileHeader(reader, kind) != rcWrongMarker) return kind;
  }
  return TFileKind::Data;
}

// A stretch of records: `count` of them from byte `start`, or all that read
// when `count` is negative.
struct TRun {
  std::uint64_t start;
  int count;
};

// Judges the file with the program's own reader, which shows its messages;
// the records it reads, as runs. False when it refuses the file.
bool ProgramReads(const std::string& path, TFileKind kind, std::uint64_t firstRecord,
                  std::vector<TRun>& runs) {
  if (kind == TFileKind::Data) {
    const auto tree = ReadFileTree(path, TOpenSource::DataFile, 0);
    // Each element of the tree stands for one record, so the tree's size is the number of records
    // to print.
    runs = {{firstRecord, static_cast<int>(tree.size())}};
    return !tree.empty();
  }
  if (kind == TFileKind::Defaults) {
    TDataRecord record;
    // The program reads its own defaults file silently: the tool says why.
    const int code = TryReadRecord(path, 0, kind, 0, record);
    if (code != rcOk) ShowMessage(ReadErrorMessage(code, path, kind), "Phonix Station");
    // Set even when the read failed, which does no harm because RunInfo replaces the runs of a
    // refused file.
    runs = {{firstRecord, 1}};
    return code == rcOk;
  }
  std::vector<TPatternEntry> patterns;
  if (!TPatternFile(path, {}).ListPatterns(patterns)) {
    ShowMessage(ReadErrorMessage(rcReadError, path, kind), "Phonix Station");
    return false;
  }
  runs.clear();
  for (const TPatternEntry& pattern : patterns) {
    const auto tree = ReadFileTree(path, TOpenSource::Pattern, pattern.Position);
    // One unreadable pattern refuses the whole file, even if others before it could be read.
    if (tree.empty()) return false;
    // Patterns are found by their own positions, so each gets its own run instead of being assumed
    // to follow the last one.
    runs.push_back({pattern.Position, static_cast<int>(tree.size())});
  }
  return true;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "phonix-tool info FILE\n";
    return exitUsage;
  }
  const std::string& path = args[0];
  // In place before ProgramReads, whose messages then go to the error stream.
  TConsoleConfirmation console(err);
  TScopedConfirmation scoped(&console);
  const TFileKind kind = KindOf(path);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  TByteReader reader(in, error ? 0 : size);
  const bool header = !error && in && ReadFileHeader(reader, kind) == rcOk;
  std::vector<TRun> runs;
  const bool readable = ProgramReads(path, kind, reader.Position(), runs);
  // A refused file: the records that read, one after another.
  if (!readable) runs = {{reader.Position(), header ? -1 : 0}};

  const bool defaults = kind == TFileKind::Defaults;
  int index = 0;
  for (const TRun& run : runs) {
    reader.Seek(run.start);
    // A count of 0 prints nothing, and -1 goes on until the end of the file or the first record
    // that fails.
    for (int n = 0; reader.Ok() && !reader.AtEnd() && (run.count < 0 || n < run.count); ++n) {
      const std::uint64_t position = reader.Position();
      TDataRecord record;
      if (ReadDataRecord(reader, defaults ? TRecordForm::Defaults : TRecordForm::Measured,
                         record) != rcOk) {
        // Leaves this run only; the next one seeks to its own start and is still tried.
        break;
      }
      // The index runs on across runs: two patterns of 3 records each are numbered 0 to 5.
      PrintRecord(out, index++, position, record, defaults);
    }
  }
  // Pattern files are left out because their runs are separate stretches, so the last position
  // says nothing about the rest. For the others, a size of 1000 with the reader at 940 reports 60
  // bytes.
  if (readable && kind != TFileKind::Pattern && reader.Position() < size) {
    out << size - reader.Position() << " bytes after the last record are not read\n";
  }
  return readable ? exitOk : exitRefused;
}

}  // namespace phonix::tool
