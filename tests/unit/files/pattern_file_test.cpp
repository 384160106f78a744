// The RSS pattern file: listing, renaming, removing, gaps and writing patterns
// in place, with the positions every later pattern moves to.
#include "files/pattern_file.h"

#include <gtest/gtest.h>

#include "file_test_support.h"
#include "files/record_file.h"
#include "files/tdata_file.h"

namespace phonix {
namespace {

// Edits a pattern file and reads it back after each change, both as a list of roots and record by
// record. A pattern is a reference root followed by its series, and its byte position serves as
// its handle: listing gives positions out, while renaming, removing, replacing and reserving take
// them in. Position 0 given to WritePattern appends instead. An edit that changes a pattern's size
// moves the patterns behind it, so positions listed earlier may no longer hold and the tests list
// again.
class PatternFileTest : public ::testing::Test {
 protected:
  // Appends a pattern of a root and `series` series records.
  void AddPattern(const std::string& name, bool complete, bool hasData, int series = 2) {
    TData root(kindObject);
    root.SetReference(true);
    root.SetDataName(name);
    if (hasData) test::FillData(root, btLevelA, 0, 0);
    // Taking positions away leaves a root that has data but is not complete; a root that is
    // incomplete already is left as it is.
    if (!complete && root.Complete()) root.ErasePositions(0, 0);
    TBytes records;
    AppendRecord(root, records);
    for (int i = 0; i < series; ++i) {
      TData child(kindSeries);
      // The text names the pattern and the series, so a test can tell which record it reached
      // after bytes have moved.
      child.SetObjectDescription(name + " seria " + std::to_string(i));
      AppendRecord(child, records);
    }
    ASSERT_TRUE(patterns.WritePattern(records, 0));
  }

  std::vector<TPatternEntry> List() {
    std::vector<TPatternEntry> list;
    EXPECT_TRUE(patterns.ListPatterns(list));
    return list;
  }

  // The index counts records from the position, 0 being the root, and runs on into the next
  // pattern. With two series in A, index 3 from A is the root of B and index 4 is "B seria 0".
  std::string Description(std::uint64_t position, int index) {
    TDataRecord record;
    EXPECT_EQ(TryReadRecord(patterns.Path(), index, TFileKind::Pattern, position, record), rcOk);
    return record.Texts.ObjectDescription;
  }

  test::TTempDir dir;
  TPatternFile patterns{dir / kPatternFileName, {}};
};

TEST_F(PatternFileTest, ListsRootsWithPositionsAndImages) {
  std::vector<TPatternEntry> list;
  EXPECT_FALSE(patterns.ListPatterns(list));  // no file yet
  AddPattern("Pusty", false, false);
  AddPattern("Pełny", true, true, 0);
  AddPattern("Częściowy", false, true, 1);
  list = List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Name, "Pusty");
  EXPECT_EQ(list[0].Position, test::kPatternHeader.size());
  // The image follows the state of the root: 4 without data, 8 when complete, 5 with data but
  // incomplete.
  EXPECT_EQ(list[0].Image, 4);
  EXPECT_EQ(list[1].Image, 8);
  EXPECT_EQ(list[2].Image, 5);
  EXPECT_EQ(list[1].Entry(), "Pełny¦" + std::to_string(list[1].Position));
  EXPECT_EQ(Description(list[2].Position, 1), "Częściowy seria 0");

  TData loaded(kindObject);
  ASSERT_TRUE(LoadFromPattern(loaded, patterns.Path(), 0, list[1].Position));
  EXPECT_EQ(loaded.DataName(), "Pełny");
  EXPECT_EQ(loaded.PatternName(), "Pełny");
  // An object loaded from a pattern is read-only and carries the name both as its data name and as
  // its pattern name.
  EXPECT_TRUE(loaded.ReadOnly());
}

TEST_F(PatternFileTest, PatternOfAnUnknownStandardIsPassedOver) {
  AddPattern("Pierwszy", false, false);
  test::THandRecord unknown;
  unknown.reference = true;
  unknown.patternName = "Z nowszego programu";
  unknown.standard = 9;
  // The series inherits the unknown standard, so listing has to get past two such records to reach
  // the next pattern.
  test::THandRecord series = unknown;
  series.kind = kindSeries;
  series.patternName.clear();
  TBytes file = test::ReadAll(patterns.Path());
  const std::uint64_t unknownAt = file.size();
  for (const test::THandRecord& record : {unknown, series}) {
    const test::TFileBytes bytes = record.Bytes().bytes;
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  test::WriteAll(patterns.Path(), file);
  AddPattern("Ostatni", true, true);

  const std::vector<TPatternEntry> list = List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "Pierwszy");
  EXPECT_EQ(list[1].Name, "Ostatni");
  // The new pattern was appended behind the unknown one, not written over it.
  EXPECT_GT(list[1].Position, unknownAt);
  EXPECT_EQ(Description(list[1].Position, 2), "Ostatni seria 1");
}

TEST_F(PatternFileTest, RenamingShiftsLaterPatterns) {
  AddPattern("A", false, false);
  AddPattern("B", false, true);
  AddPattern("C", false, false, 0);
  const auto before = List();
  ASSERT_TRUE(patterns.SetPatternNameAt("Źródło wzorcowe B&K 4204", before[1].Position));
  const auto after = List();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[1].Name, "Źródło wzorcowe B&K 4204");
  EXPECT_EQ(after[0].Position, before[0].Position);
  EXPECT_EQ(after[1].Position, before[1].Position);
  // The new name has 24 characters, one byte each in cp1250, and "B" had one: 24 - 1 = 23. Its
  // UTF-8 form is three bytes longer, because Ź, ó and ł take two each, and would give a wrong
  // shift.
  const std::uint64_t grown = 23;  // cp1250 bytes of the new name minus one
  EXPECT_EQ(after[2].Position, before[2].Position + grown);
  EXPECT_EQ(after[2].Name, "C");
  EXPECT_EQ(Description(after[1].Position, 2), "B seria 1");
  // The root's length field follows its name, so records after it are still found.
  EXPECT_EQ(Description(after[0].Position, 4), "B seria 0");

  // Back to a one-byte name, so the file shrinks and C returns to its first position.
  ASSERT_TRUE(patterns.SetPatternNameAt("b", after[1].Position));
  EXPECT_EQ(List()[2].Position, before[2].Position);
}

TEST_F(PatternFileTest, RemovingAndReplacingPatterns) {
  AddPattern("A", false, false);
  AddPattern("B", false, false, 3);
  AddPattern("C", false, false, 1);
  const auto before = List();
  // The root goes together with its three series, so C slides down to exactly where B began.
  ASSERT_TRUE(patterns.RemovePatternAt(before[1].Position));
  auto list = List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Name, "C");
  EXPECT_EQ(list[1].Position, before[1].Position);
  EXPECT_EQ(Description(list[1].Position, 1), "C seria 0");

  // A changed pattern goes back in place, however its size changed.
  TData root(kindObject);
  root.SetReference(true);
  root.SetDataName("A2");
  TBytes records;
  AppendRecord(root, records);
  TData child(kindSeries);
  child.SetObjectDescription("nowa seria");
  AppendRecord(child, records);
  // A position other than 0 replaces the whole pattern found there: a root with two series gives
  // way to a root with one.
  ASSERT_TRUE(patterns.WritePattern(records, list[0].Position));
  list = List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "A2");
  EXPECT_EQ(Description(list[0].Position, 1), "nowa seria");
  // C starts right behind the new bytes, so nothing of the old pattern is left between them.
  EXPECT_EQ(list[1].Position, list[0].Position + records.size());
  EXPECT_EQ(Description(list[1].Position, 1), "C seria 0");

  // The gap takes the place of the pattern at that position instead of pushing it back: C was
  // last, and the file now ends 100 zero bytes after its start.
  ASSERT_TRUE(patterns.ReservePatternGap(100, list[1].Position));
  const test::TFileBytes bytes = test::ReadAll(patterns.Path());
  EXPECT_EQ(bytes.size(), list[1].Position + 100);
  EXPECT_TRUE(std::all_of(bytes.end() - 100, bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(PatternFileTest, EditsAtBadPositionsLeaveTheFile) {
  AddPattern("A", false, false);
  const test::TFileBytes before = test::ReadAll(patterns.Path());
  // One position inside the header, one exactly at the end of the file and one beyond it.
  for (std::uint64_t position : {std::uint64_t{3}, before.size(), before.size() + 10}) {
    EXPECT_FALSE(patterns.SetPatternNameAt("X", position)) << position;
    EXPECT_FALSE(patterns.RemovePatternAt(position)) << position;
  }
  EXPECT_EQ(test::ReadAll(patterns.Path()), before);
  // The refused edits leave no temporary file in the folder either.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{kPatternFileName});

  // Another kind of file is never edited.
  test::WriteAll(patterns.Path(), {before.begin(), before.begin() + 10});
  // Ten bytes are only part of the header, so even appending, which needs no valid position, is
  // refused.
  EXPECT_FALSE(patterns.WritePattern({1, 2, 3}, 0));
  EXPECT_EQ(test::ReadAll(patterns.Path()).size(), 10u);
}

TEST_F(PatternFileTest, EveryEditMakesABackupFirst) {
  const TBackupPolicy policy{true, dir / "Kopie zapasowe", dir / "Dane pomiarowe"};
  patterns = TPatternFile(dir / kPatternFileName, policy);
  AddPattern("A", false, false);
  const test::TFileBytes first = test::ReadAll(patterns.Path());
  AddPattern("B", false, false);
  const std::string backup = dir / "Kopie zapasowe" / kPatternFileName;
  // The copy was taken before B was added, so it holds A alone; the rename below replaces it with
  // one that holds A and B.
  EXPECT_EQ(test::ReadAll(backup), first);
  ASSERT_TRUE(patterns.SetPatternNameAt("C", List()[1].Position));
  EXPECT_NE(test::ReadAll(backup), first);  // each backup replaces the previous one
  // Deleting removes the pattern file but leaves its backup.
  ASSERT_TRUE(patterns.Delete());
  EXPECT_FALSE(std::filesystem::exists(patterns.Path()));
  EXPECT_TRUE(std::filesystem::exists(backup));
}

}  // namespace
}  // namespace phonix
