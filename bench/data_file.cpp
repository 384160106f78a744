// Reading and writing a data file at the store limit (19 positions, 30
// one-third-octave bands, a background, an object series of 3 cycles, every
// store full), and listing a pattern file of 1000 patterns.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/tdata.h"
#include "files/pattern_file.h"
#include "files/record_file.h"
#include "files/tdata_file.h"

namespace phonix {
namespace {

constexpr int kPositions = 19;
constexpr int kBands = 30;
constexpr int kCycles = 3;

// A scratch folder removed when the program ends (the pattern file is large).
struct TScratch {
  std::string folder;
  TScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "phonix-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  ~TScratch() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
};

std::string ScratchFolder() {
  static const TScratch scratch;
  return scratch.folder;
}

// Fills every sample the store can take.
void Fill(TData& data, int seconds, int cycles) {
  data.SetLayout(btThirdOctave, kBands, seconds, cycles, kPositions, kBandIndexMin);
  for (int s = 0; data.SampleCount() == s; ++s) {
    for (int ch = 0; ch < kPositions; ++ch) {
      for (int b = 0; b < kBands; ++b) data.PutLevel(ch, b, 40.0 + 0.1 * ((ch + b + s) % 400), s);
    }
  }
}

// Root, background, object series and its cycles, in file order.
std::vector<std::unique_ptr<TData>> MakeFile() {
  std::vector<std::unique_ptr<TData>> elements;
  const int seconds = static_cast<int>(TLevelStore::kMaxBytes / (1.5 * (kPositions + 1) * (kBands + 1))) - 2;
  const auto add = [&elements](int kind, int seconds, int cycles) {
    elements.push_back(std::make_unique<TData>(kind));
    Fill(*elements.back(), seconds, cycles);
  };
  add(kindObject, seconds, kCycles);
  add(kindSeries, seconds, 1);
  add(kindSeries, seconds, kCycles);
  for (int c = 0; c < kCycles; ++c) add(kindCycle, seconds, 1);
  return elements;
}

TBytes Records(const std::vector<std::unique_ptr<TData>>& elements) {
  TBytes bytes;
  for (const auto& element : elements) AppendRecord(*element, bytes);
  return bytes;
}

void BM_BuildDataFileRecords(benchmark::State& state) {
  const auto elements = MakeFile();
  for (auto _ : state) benchmark::DoNotOptimize(Records(elements));
  state.counters["bytes"] = static_cast<double>(Records(elements).size());
}
BENCHMARK(BM_BuildDataFileRecords)->Unit(benchmark::kMillisecond);

// The whole save as the program does it: records built, written to a
// temporary file, flushed to the disk and renamed over the previous file.
void BM_SaveDataFile(benchmark::State& state) {
  const auto elements = MakeFile();
  const std::string path = ScratchFolder() + "/zapis.apm";
  for (auto _ : state) {
    if (!WriteRecords(path, TFileKind::Data, Records(elements), true, 0)) state.SkipWithError("save");
  }
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadDataFile(benchmark::State& state) {
  const auto elements = MakeFile();
  const std::string path = ScratchFolder() + "/odczyt.apm";
  WriteRecords(path, TFileKind::Data, Records(elements), true, 0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
      TData data(elements[i]->Kind());
      if (!LoadFromFile(data, path, static_cast<int>(i))) state.SkipWithError("read");
      benchmark::DoNotOptimize(data.SampleCount());
    }
  }
}
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond);

void BM_ListPatterns(benchmark::State& state) {
  const std::string path = ScratchFolder() + "/Wzorce RSS.dat";
  TBytes records;
  for (int i = 0; i < 1000; ++i) {
    TData root(kindObject);
    root.SetReference(true);
    root.SetDataName("Wzorzec " + std::to_string(i));
    root.SetLayout(btThirdOctave, 21, 30, 1, 10, -10);
    AppendRecord(root, records);
    for (int s = 0; s < 2; ++s) {
      TData series(kindSeries);
      series.SetLayout(btThirdOctave, 21, 30, 1, 10, -10);
      for (int ch = 0; ch < 10; ++ch) series.PutLevel(ch, 0, 70.0, 0);
      AppendRecord(series, records);
    }
  }
  WriteRecords(path, TFileKind::Pattern, records, true, 0);
  TPatternFile patterns(path, {});
  for (auto _ : state) {
    std::vector<TPatternEntry> list;
    if (!patterns.ListPatterns(list) || list.size() != 1000) state.SkipWithError("list");
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["bytes"] = static_cast<double>(records.size());
}
BENCHMARK(BM_ListPatterns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace phonix
