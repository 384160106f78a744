// The spectral correction library: entries by position, edits through a
// complete new file, and files it must not touch.
#include "files/correction_library.h"

#include <gtest/gtest.h>

#include "core/tenths.h"
#include "file_test_support.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

// The trailing space belongs to the header, which is 41 bytes long, so the first entry starts at
// offset 41.
const std::string kLibraryHeader = "Phonix Station POPRAWKI WIDMOWE ver. 4.2 ";

// Sets indexes 5 to 24 and leaves the other ten unset, so tests can check both kinds. Values(2)
// gives 2.5 at index 5 and 4.4 at index 24.
TCorrectionValues Values(double base) {
  TCorrectionValues values;
  values.fill(kUnsetValue);
  for (int i = 5; i < 25; ++i) values[i] = base + 0.1 * i;
  return values;
}

class CorrectionLibraryTest : public ::testing::Test {
 protected:
  std::vector<TCorrectionEntry> List() {
    std::vector<TCorrectionEntry> list;
    EXPECT_TRUE(library.ListCorrectionTables(list));
    return list;
  }

  test::TScriptedConfirmation script;
  test::TTempDir dir;
  // Must stay below dir: members are initialised in declaration order, and the path is built from
  // dir.
  TCorrectionLibrary library{dir / kCorrectionLibraryName, {}};
};

TEST_F(CorrectionLibraryTest, FileLayout) {
  // Position 0 adds a new entry. It cannot mean an existing one, because the header fills the
  // start of the file. This first write also creates the file.
  ASSERT_TRUE(library.WriteCorrectionTable("Mikrofon ż", Values(-1), 0));
  test::THandBytes expected;
  expected.Raw(kLibraryHeader);
  expected.Text("Mikrofon \xBF");
  // Values are stored as tenths in 32-bit integers: -1 + 0.1 × 5 becomes -5, and an unset value
  // becomes INT32_MIN.
  for (int i = 0; i < 30; ++i) expected.I32(i < 5 || i >= 25 ? INT32_MIN : -10 + i);
  EXPECT_EQ(test::ReadAll(library.Path()), expected.bytes);
}

TEST_F(CorrectionLibraryTest, ListReadRenameRemove) {
  ASSERT_TRUE(library.WriteCorrectionTable("Mikrofon", Values(1), 0));
  ASSERT_TRUE(library.WriteCorrectionTable("Osłona", Values(2), 0));
  auto list = List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Position, kLibraryHeader.size());
  // An entry is a 4-byte length, the name and 30 four-byte values, so the second starts at 41 + 4
  // + 8 + 120 = 173.
  EXPECT_EQ(list[1].Entry(), "Osłona¦" + std::to_string(kLibraryHeader.size() + 4 + 8 + 120));

  TCorrectionValues read{};
  ASSERT_TRUE(library.ReadCorrectionTable(list[1].Position, read));
  EXPECT_EQ(read[0], kUnsetValue);
  EXPECT_DOUBLE_EQ(read[5], 2.5);

  // Replacing an entry under a longer name keeps the next one whole.
  ASSERT_TRUE(library.WriteCorrectionTable("Mikrofon 4190", Values(3), list[0].Position));
  // The new name has 13 bytes instead of 8, which moves the second entry from 173 to 178, so
  // positions must be listed again after an edit.
  list = List();
  ASSERT_EQ(list.size(), 2u);
  ASSERT_TRUE(library.ReadCorrectionTable(list[1].Position, read));
  EXPECT_DOUBLE_EQ(read[5], 2.5);

  // The later entry is changed first: its growth does not move the one before it, so
  // list[0].Position still holds for the removal. In the other order list[1].Position would be
  // stale.
  ASSERT_TRUE(library.SetCorrectionNameAt("Osłona wiatrowa", list[1].Position));
  ASSERT_TRUE(library.RemoveCorrectionAt(list[0].Position));
  list = List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Name, "Osłona wiatrowa");
  EXPECT_EQ(list[0].Position, kLibraryHeader.size());
  ASSERT_TRUE(library.ReadCorrectionTable(list[0].Position, read));
  EXPECT_DOUBLE_EQ(read[24], 4.4);
}

TEST_F(CorrectionLibraryTest, CutEntryIsNotListedAndBadReadsAreShown) {
  ASSERT_TRUE(library.WriteCorrectionTable("A", Values(1), 0));
  ASSERT_TRUE(library.WriteCorrectionTable("B", Values(1), 0));
  test::TFileBytes bytes = test::ReadAll(library.Path());
  bytes.resize(bytes.size() - 1);
  test::WriteAll(library.Path(), bytes);
  const auto list = List();
  ASSERT_EQ(list.size(), 1u);

  TCorrectionValues read{};
  script.Then(ansYes);
  // Each entry takes 4 + 1 + 120 = 125 bytes, so this is the start of "B", which is now one byte
  // short.
  EXPECT_FALSE(library.ReadCorrectionTable(list[0].Position + 125, read));
  EXPECT_EQ(script.Last().text, "Wystąpił błąd podczas odczytu pliku:\r\n" + library.Path());
  EXPECT_EQ(script.Last().caption, "BŁĄD");
}

TEST_F(CorrectionLibraryTest, OtherFilesAreLeftAlone) {
  std::vector<TCorrectionEntry> list;
  EXPECT_FALSE(library.ListCorrectionTables(list));  // missing
  const test::TFileBytes other(test::kDataHeader.begin(), test::kDataHeader.end());
  test::WriteAll(library.Path(), other);
  EXPECT_FALSE(library.ListCorrectionTables(list));
  EXPECT_TRUE(list.empty());
  // A file with a foreign marker must be neither extended nor replaced; the byte comparison below
  // proves it.
  EXPECT_FALSE(library.WriteCorrectionTable("A", Values(1), 0));
  EXPECT_FALSE(library.RemoveCorrectionAt(kLibraryHeader.size()));
  EXPECT_EQ(test::ReadAll(library.Path()), other);

  const std::string newer = "Phonix Station POPRAWKI WIDMOWE ver. 5.0 ";
  test::WriteAll(library.Path(), test::TFileBytes(newer.begin(), newer.end()));
  EXPECT_FALSE(library.ListCorrectionTables(list));
  EXPECT_FALSE(library.WriteCorrectionTable("A", Values(1), 0));
}

TEST_F(CorrectionLibraryTest, DeleteKeepsABackup) {
  library = TCorrectionLibrary(dir / kCorrectionLibraryName, {true, dir / "Kopie", dir / "Dane"});
  ASSERT_TRUE(library.WriteCorrectionTable("A", Values(1), 0));
  const test::TFileBytes bytes = test::ReadAll(library.Path());
  // Delete has to succeed on a read-only file too, and the copy must match the bytes taken before
  // it.
  std::filesystem::permissions(library.Path(), std::filesystem::perms::owner_read);
  ASSERT_TRUE(library.Delete());
  EXPECT_FALSE(std::filesystem::exists(library.Path()));
  EXPECT_EQ(test::ReadAll(dir / "Kopie" / kCorrectionLibraryName), bytes);
}

}  // namespace
}  // namespace phonix
