// The packed 12-bit store and the flag arrays.
#include "core/level_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/flag_array.h"

namespace phonix {
namespace {

TEST(LevelStore, SizeIsOneAndAHalfBytesPerCellRoundedUp) {
  EXPECT_EQ(TLevelStore::BytesFor(10, 0, 0), 33u);  // 22 cells
  EXPECT_EQ(TLevelStore::BytesFor(2, 0, 1), 14u);   // 9 cells: 13.5 bytes
  EXPECT_EQ(TLevelStore::BytesFor(10, 30, 126), 65472u);
  EXPECT_EQ(TLevelStore::BytesFor(10, 30, 127), 65984u);
}

// Counts from a damaged file: no size may wrap round to one that fits.
TEST(LevelStore, HugeCountsNeverGiveASizeThatFits) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const int cases[][3] = {
      {kMax, 0, 0},          {0, kMax, 0},
      {0, 0, kMax},          {kMax, kMax, kMax},
      {65535, 65535, 65535}, {(1 << 21) - 1, (1 << 21) - 1, (1 << 22) - 2},  // 2^64 cells
  };
  for (const auto& c : cases) {
    EXPECT_GT(TLevelStore::BytesFor(c[0], c[1], c[2]), TLevelStore::kMaxBytes)
        << c[0] << " " << c[1] << " " << c[2];
  }
}

TEST(LevelStore, CellFormula) {
  TLevelStore store;
  store.Reset(3, 2);
  for (int i = 0; i < 2; ++i) store.AppendSample();
  EXPECT_EQ(store.CellIndex(-1, -1, -2), 0);
  EXPECT_EQ(store.CellIndex(0, -1, -2), 1);
  EXPECT_EQ(store.CellIndex(-1, 0, -2), 4);
  EXPECT_EQ(store.CellIndex(-1, -1, -1), 12);
  EXPECT_EQ(store.CellIndex(2, 1, 0), 3 + 4 * (2 + 3 * 2));
  EXPECT_TRUE(store.Contains(2, 1, 1));
  EXPECT_FALSE(store.Contains(3, 1, 1));
  EXPECT_FALSE(store.Contains(0, 2, 0));
  EXPECT_FALSE(store.Contains(0, 0, 2));
  EXPECT_FALSE(store.Contains(0, 0, -3));
}

TEST(LevelStore, EvenAndOddCellsShareTheMiddleByte) {
  TLevelStore store;
  store.Reset(1, 0);  // 4 cells, 6 bytes
  store.SetCell(0, 0xABC);
  store.SetCell(1, 0x123);
  store.SetCell(2, 0xFED);
  const auto& bytes = store.Bytes();
  ASSERT_EQ(bytes.size(), 6u);
  EXPECT_EQ(bytes[0], 0xBC);
  EXPECT_EQ(bytes[1], 0x3A);  // high nibble: low bits of cell 1; low nibble: top of cell 0
  EXPECT_EQ(bytes[2], 0x12);
  EXPECT_EQ(bytes[3], 0xED);
  EXPECT_EQ(bytes[4], 0x0F);
  EXPECT_EQ(store.Cell(0), 0xABC);
  EXPECT_EQ(store.Cell(1), 0x123);
  EXPECT_EQ(store.Cell(2), 0xFED);
  EXPECT_EQ(store.Cell(3), 0);
  // Rewriting one cell leaves its neighbours alone.
  store.SetCell(1, 0x000);
  EXPECT_EQ(store.Cell(0), 0xABC);
  EXPECT_EQ(store.Cell(2), 0xFED);
}

TEST(LevelStore, EveryCellKeepsItsOwnValue) {
  TLevelStore store;
  store.Reset(4, 2);  // 15 cells per sample: odd, so samples start mid-byte
  for (int s = 0; s < 3; ++s) store.AppendSample();
  const int cells = store.CellIndex(-1, -1, 3);
  for (int n = 0; n < cells; ++n)
    store.SetCell(n, static_cast<std::uint16_t>((n * 37 + 5) & 0xFFF));
  for (int n = 0; n < cells; ++n) ASSERT_EQ(store.Cell(n), (n * 37 + 5) & 0xFFF) << n;
}

TEST(LevelStore, GrowingZeroesTheNewSampleAndShrinkingKeepsTheFirst) {
  TLevelStore store;
  // 3 cells per sample; after one sample 9 cells, the last byte half used.
  store.Load(std::vector<std::uint8_t>(14, 0xFF), 2, 0, 1);
  store.AppendSample();
  EXPECT_EQ(store.Size(), 18u);
  EXPECT_EQ(store.Cell(8), 0xFFF);
  for (int n = 9; n < 12; ++n) EXPECT_EQ(store.Cell(n), 0) << n;

  // So does what a file left beyond its samples.
  TLevelStore junk;
  junk.Load(std::vector<std::uint8_t>(20, 0xFF), 2, 0, 1);
  junk.AppendSample();
  EXPECT_EQ(junk.Size(), 18u);
  for (int n = 9; n < 12; ++n) EXPECT_EQ(junk.Cell(n), 0) << n;

  store.ShrinkSamples(1);
  EXPECT_EQ(store.SampleCount(), 1);
  EXPECT_EQ(store.Size(), 14u);
  EXPECT_EQ(store.Bytes().back(), 0x0F);  // the unused half byte is cleared
  EXPECT_EQ(store.Cell(8), 0xFFF);
}

TEST(LevelStore, AShortStoreFromAFileReadsZeroAndIgnoresWrites) {
  TLevelStore store;
  store.Load(std::vector<std::uint8_t>(4, 0xFF), 2, 0, 3);
  EXPECT_EQ(store.Cell(1), 0xFFF);
  EXPECT_EQ(store.Cell(2), 0);  // needs bytes 3 and 4
  store.SetCell(10, 0x123);
  EXPECT_EQ(store.Size(), 4u);
}

// The sums over the samples of a (ch, band) follow every write: the rows of
// the means and deviations take no part, a no-value cell counts only in the
// energy of every sample, and zeroing, shortening and loading leave what a
// fresh count gives.
TEST(LevelStore, SumsOverSamplesFollowEveryWrite) {
  TLevelStore store;
  store.Reset(1, 0);
  for (int s = 0; s < 3; ++s) store.AppendSample();
  const auto sums = [&store] { return store.SampleSums(0, -1); };
  const auto energy = [](TLevelStore::TEnergySum sum) { return TLevelStore::EnergyOf(sum); };
  const auto write = [&store](int s, int tenths, bool included) {
    store.SetCell(store.CellIndex(0, -1, s),
                  static_cast<std::uint16_t>(tenths | (included ? TLevelStore::kIncludedBit : 0)));
  };
  EXPECT_EQ(sums().count, 0);
  EXPECT_EQ(energy(sums().allEnergy), 3.0);  // three zeroed samples at 0.0 dB

  write(0, 800, true);
  write(1, 900, true);
  write(2, TLevelStore::kNoValue, true);
  write(-1, 850, true);
  write(-2, 30, true);
  EXPECT_EQ(sums().count, 2);
  EXPECT_EQ(sums().tenths, 1700);
  EXPECT_EQ(sums().squares, 800 * 800 + 900 * 900);
  EXPECT_DOUBLE_EQ(energy(sums().energy), 1e8 + 1e9);
  EXPECT_DOUBLE_EQ(energy(sums().allEnergy), 1e8 + 1e9 + std::pow(10.0, 20.47));

  write(0, 800, false);  // excluded: it leaves the included sums only
  EXPECT_EQ(sums().count, 1);
  EXPECT_EQ(sums().tenths, 900);
  EXPECT_DOUBLE_EQ(energy(sums().energy), 1e9);
  EXPECT_DOUBLE_EQ(energy(sums().allEnergy), 1e8 + 1e9 + std::pow(10.0, 20.47));

  store.ShrinkSamples(2);
  EXPECT_DOUBLE_EQ(energy(sums().allEnergy), 1e8 + 1e9);
  TLevelStore loaded;
  loaded.Load(store.Bytes(), 1, 0, 2);
  EXPECT_TRUE(loaded.SampleSums(0, -1) == sums());
  // A cell written after loading, before any sum was read, counts once.
  TLevelStore written;
  written.Load(store.Bytes(), 1, 0, 2);
  written.SetCell(written.CellIndex(0, -1, 0), 700 | TLevelStore::kIncludedBit);
  store.SetCell(store.CellIndex(0, -1, 0), 700 | TLevelStore::kIncludedBit);
  EXPECT_TRUE(written.SampleSums(0, -1) == sums());
  EXPECT_EQ(sums().count, 2);

  store.ZeroPosition(0);
  EXPECT_TRUE(sums() == TLevelStore::TSampleSums{.allEnergy = TLevelStore::TEnergySum{2}
                                                              << TLevelStore::kEnergyBits});
  EXPECT_EQ(store.SampleSums(-1, -1).count, 0);  // the other position never held a sample
}

TEST(FlagArray, CountsInTotalAndPerPosition) {
  TFlagArray flags;
  flags.Resize(12, 3);  // 3 positions, 4 cells each
  flags.Set(0, true);
  flags.Set(3, true);
  flags.Set(4, true);
  flags.Set(4, true);   // already set
  flags.Set(12, true);  // outside
  flags.Set(-1, true);
  EXPECT_EQ(flags.Count(), 3);
  EXPECT_EQ(flags.CountAt(0), 2);
  EXPECT_EQ(flags.CountAt(1), 1);
  EXPECT_EQ(flags.CountAt(2), 0);

  flags.Resize(4, 3);  // keeps the first elements
  EXPECT_EQ(flags.Count(), 2);
  EXPECT_TRUE(flags.Get(3));
  flags.Resize(9, 3);
  EXPECT_FALSE(flags.Get(4));
  flags.ClearPosition(0);
  EXPECT_EQ(flags.Count(), 0);

  flags.Load({0, 0xFF, 1, 0, 7}, 2);
  EXPECT_EQ(flags.Count(), 3);
  EXPECT_EQ(flags.CountAt(0), 2);
  EXPECT_EQ(flags.Bytes()[1], 0xFF);  // kept byte for byte

  // Changed after loading, before any count was read.
  for (const auto& change : std::vector<std::function<void(TFlagArray&)>>{
           [](TFlagArray& f) { f.Set(0, true); },
           [](TFlagArray& f) { f.Resize(6, 2); f.Set(5, true); },
           [](TFlagArray& f) { f.ClearPosition(1); f.Set(0, true); },
           [](TFlagArray& f) { f.Clear(); f.Set(3, true); f.Set(1, true); f.Set(0, true); },
       }) {
    TFlagArray loaded, counted;
    loaded.Load({0, 0xFF, 1, 0, 7}, 2);
    counted.Load({0, 0xFF, 1, 0, 7}, 2);
    counted.Count();
    change(loaded);
    change(counted);
    EXPECT_EQ(loaded.Count(), counted.Count());
    for (int p = 0; p < 2; ++p) EXPECT_EQ(loaded.CountAt(p), counted.CountAt(p));
  }

  flags.Resize(70000, 1);
  EXPECT_EQ(flags.Length(), TFlagArray::kMaxLength);
}

}  // namespace
}  // namespace phonix
