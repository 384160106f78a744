// Failed writes leave the previous file whole and no scraps behind. Every
// failure here is made in a way that stops root as well: a folder that is a
// file, a path under /proc, and a file size limit standing in for a full disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "file_size_limit.h"
#include "file_test_support.h"
#include "files/correction_library.h"
#include "files/defaults_file.h"
#include "files/pattern_file.h"
#include "files/record_file.h"
#include "files/tdata_file.h"

namespace phonix {
namespace {

namespace fs = std::filesystem;

using test::TFileSizeLimit;

// Makes saves fail and compares the files byte for byte with what they held before. Two objects go
// through SaveToFile and the pattern writer: `small`, a root with a text, and `big`, a series with
// 30 third-octave bands. The third argument of SaveToFile chooses between replacing the file and
// appending to it. Folder listings are checked as well, since a failed write must leave no
// temporary file. The remaining tests cover which leftovers a save clears away and what a
// successful replacement keeps.
class SafeWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FillData(big, btThirdOctave, 30, -16);
    small.SetObjectDescription("pierwsza wersja");
  }

  test::TTempDir dir;
  TData big{kindSeries};
  TData small{kindObject};
};

TEST_F(SafeWriteTest, FullDiskKeepsThePreviousFile) {
  const std::string path = dir / "pomiar.apm";
  ASSERT_TRUE(SaveToFile(small, path, true, 0));
  const test::TFileBytes before = test::ReadAll(path);
  // Guards the test itself: if the record fitted under the limit, the writes below could succeed
  // and nothing would be tested.
  ASSERT_GT(RecordSize(big), 2048u);
  {
    TFileSizeLimit limit(2048);
    EXPECT_FALSE(SaveToFile(big, path, true, 0));
    EXPECT_FALSE(SaveToFile(big, path, false, 0));  // appending
  }
  EXPECT_EQ(test::ReadAll(path), before);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"pomiar.apm"});
}

TEST_F(SafeWriteTest, FullDiskKeepsPatternAndLibraryFiles) {
  TPatternFile patterns(dir / kPatternFileName, {});
  TBytes records;
  AppendRecord(small, records);
  AppendRecord(big, records);
  ASSERT_TRUE(patterns.WritePattern(records, 0));
  ASSERT_TRUE(patterns.WritePattern(records, 0));
  TCorrectionLibrary library(dir / kCorrectionLibraryName, {});
  TCorrectionValues values;
  values.fill(1.0);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(library.WriteCorrectionTable("tabela", values, 0));
  const test::TFileBytes patternsBefore = test::ReadAll(patterns.Path());
  const test::TFileBytes libraryBefore = test::ReadAll(library.Path());
  // Both patterns are the same bytes, so the second starts one header and one pattern into the
  // file.
  const std::uint64_t second = test::kPatternHeader.size() + records.size();
  {
    TFileSizeLimit limit(2048);
    EXPECT_FALSE(patterns.SetPatternNameAt("Nowa nazwa", second));
    // Even a removal has to fail here: the pattern that stays contains `big`, which alone is over
    // 2048 bytes.
    EXPECT_FALSE(patterns.RemovePatternAt(test::kPatternHeader.size()));
    EXPECT_FALSE(patterns.WritePattern(records, second));
    EXPECT_FALSE(library.SetCorrectionNameAt("inna", 100));
    EXPECT_FALSE(library.WriteCorrectionTable("tabela", values, 0));
  }
  EXPECT_EQ(test::ReadAll(patterns.Path()), patternsBefore);
  EXPECT_EQ(test::ReadAll(library.Path()), libraryBefore);
  EXPECT_EQ(dir.Names().size(), 2u);
}

// A record the reader would refuse never reaches a file: data, pattern and
// defaults files stay byte for byte as they were.
TEST_F(SafeWriteTest, RecordsThatWouldNotReadBackAreNotWritten) {
  const std::string data = dir / "pomiar.apm";
  const std::string defaults = dir / "Domyślny obiekt.dat";
  TPatternFile patterns(dir / kPatternFileName, {});
  TBytes good;
  AppendRecord(small, good);
  ASSERT_TRUE(SaveToFile(small, data, true, 0));
  ASSERT_TRUE(patterns.WritePattern(good, 0));
  ASSERT_TRUE(WriteDefaults(defaults, TDefault(), {}));

  const auto unreadable = [](TDataSettings& s) { s.Standard = ts3746_2011; };
  const auto badSurface = [](TDataSettings& s) { s.AreaType = 8; };
  // NaN compares false with every number, so a check for "too small or too large" alone would let
  // it through.
  const auto noLimit = [](TDataSettings& s) { s.dLbkgMin = std::nan(""); };
  // The plus turns each lambda into a plain function pointer; without it the three have different
  // types and cannot share one list.
  for (const auto& damage : {+unreadable, +badSurface, +noLimit}) {
    TDataSettings settings = big.Settings();
    damage(settings);
    TData bad(kindSeries);
    // The object accepts the damaged settings without complaint, so the refusal has to come from
    // the writers below.
    bad.LoadSettings(settings);
    // A sound root comes first and the bad series second: one bad record is enough to refuse the
    // whole batch.
    TBytes records = good;
    AppendRecord(bad, records);
    const test::TFileBytes dataBefore = test::ReadAll(data);
    const test::TFileBytes patternsBefore = test::ReadAll(patterns.Path());
    EXPECT_FALSE(SaveToFile(bad, data, true, 0));
    EXPECT_FALSE(SaveToFile(bad, data, false, 0));
    EXPECT_FALSE(patterns.WritePattern(records, 0));
    EXPECT_FALSE(patterns.WritePattern(records, test::kPatternHeader.size()));
    EXPECT_EQ(test::ReadAll(data), dataBefore);
    EXPECT_EQ(test::ReadAll(patterns.Path()), patternsBefore);
  }

  // The defaults writer applies the same rule: it refuses this standard here with octave bands, as
  // the others did with third-octave ones.
  TDefault octaves;
  octaves.BandType = btOctave;
  octaves.BandCount = 4;
  octaves.Standard = ts3746_2011;
  const test::TFileBytes defaultsBefore = test::ReadAll(defaults);
  EXPECT_FALSE(WriteDefaults(defaults, octaves, {}));
  EXPECT_EQ(test::ReadAll(defaults), defaultsBefore);
  EXPECT_EQ(dir.Names().size(), 3u);
}

// A process that has ended: its id names no process any more.
pid_t EndedProcess() {
  // The child must be waited for: until then it stays a zombie, and its id still names a process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A save cut short leaves ".phonix-PID-N.tmp"; the next save into the folder
// takes it away when that process is gone, and nothing else.
TEST_F(SafeWriteTest, SavingRemovesTemporariesOfEndedSaves) {
  const std::string ended = std::to_string(EndedProcess());
  // Both the process and the number vary in the name, so one ended process can leave several
  // files, and all of them must go.
  const std::string stale[] = {".phonix-" + ended + "-0.tmp", ".phonix-" + ended + "-41.tmp"};
  // Near misses, each wrong in one way. The process id must be plain digits without a sign or
  // leading zero, not 0 and not too large for an id; exactly one number follows it, and nothing
  // may come after ".tmp". The order matters: the last three entries are the folder, the link and
  // the link's target, which are made separately below.
  const std::vector<std::string> kept = {
      ".phonix-" + std::to_string(::getpid()) + "-900.tmp",  // this process's own
      ".phonix-1-3.tmp",                                     // init lives, whoever owns it
      ".phonix-" + ended + "-3.tmp~",
      ".phonix-" + ended + "-3.tmp.apm",
      "phonix-" + ended + "-3.tmp",
      ".phonix-0" + ended + "-3.tmp",
      ".phonix-+" + ended + "-3.tmp",
      ".phonix-" + ended + "-.tmp",
      ".phonix-" + ended + ".tmp",
      ".phonix-" + ended + "-3-4.tmp",
      ".phonix-0-3.tmp",
      ".phonix-99999999999-3.tmp",
      ".phonix-" + ended + "-5.tmp",  // a folder
      ".phonix-" + ended + "-6.tmp",  // a link: neither it nor what it names goes
      "cel.apm",
  };
  for (const std::string& name : stale) test::WriteAll(dir / name, {1});
  // Writes the first 12 of the 15 names as files and leaves the last three for the lines that
  // follow.
  for (std::size_t i = 0; i + 3 < kept.size(); ++i) test::WriteAll(dir / kept[i], {2});
  fs::create_directory(dir / kept[kept.size() - 3]);
  test::WriteAll(dir / "cel.apm", {3});
  fs::create_symlink("cel.apm", dir / kept[kept.size() - 2]);

  ASSERT_TRUE(SaveToFile(small, dir / "pomiar.apm", true, 0));
  std::vector<std::string> names = dir.Names();
  std::vector<std::string> expected = kept;
  expected.push_back("pomiar.apm");
  // A folder listing comes in no fixed order, so both lists are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(test::ReadAll(dir / "cel.apm"), test::TFileBytes{3});
}

TEST_F(SafeWriteTest, UnwritablePlaces) {
  const std::string notAFolder = dir / "plik";
  test::WriteAll(notAFolder, {1, 2, 3});
  EXPECT_FALSE(SaveToFile(small, notAFolder + "/pomiar.apm", true, 0));
  EXPECT_EQ(test::ReadAll(notAFolder), (test::TFileBytes{1, 2, 3}));
  // Nothing can be created under /proc, /proc/self/status exists but is no measurement file, and
  // the last path is itself a folder.
  EXPECT_FALSE(SaveToFile(small, "/proc/phonix-pomiar.apm", true, 0));
  EXPECT_FALSE(SaveToFile(small, "/proc/self/status", true, 0));
  EXPECT_FALSE(SaveToFile(small, dir.Path(), true, 0));
}

TEST_F(SafeWriteTest, ReplacingKeepsAttributesAndLinks) {
  const std::string path = dir / ".ukryty.apm";
  ASSERT_TRUE(SaveToFile(small, path, true, 0));
  // Nobody may write to the file now, yet replacing it must succeed and give the new contents the
  // same permissions.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  const std::string link = dir / "skrót.apm";
  fs::create_symlink(".ukryty.apm", link);
  small.SetObjectDescription("druga wersja");
  // Saving through the link changes the file it names. Putting a new file at the link's own path
  // would destroy the link and leave the old text behind it.
  ASSERT_TRUE(SaveToFile(small, link, true, 0));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read);
  TDataRecord record;
  ASSERT_EQ(TryReadRecord(path, 0, TFileKind::Data, 0, record), rcOk);
  EXPECT_EQ(record.Texts.ObjectDescription, "druga wersja");
}

TEST_F(SafeWriteTest, OnlyFilesOfTheKindAreReplacedOrExtended) {
  const std::string notes = dir / "notatki.txt";
  test::WriteAll(notes, {'a', 'b'});
  // The contents decide, not the name: a file without the expected header is neither replaced nor
  // extended.
  EXPECT_FALSE(SaveToFile(small, notes, true, 0));
  EXPECT_FALSE(SaveToFile(small, notes, false, 0));
  EXPECT_EQ(test::ReadAll(notes), (test::TFileBytes{'a', 'b'}));

  // A new file gets the header; appending adds records after the last.
  const std::string path = dir / "a.apm";
  // Appending to a file that does not exist creates it.
  ASSERT_TRUE(SaveToFile(small, path, false, 0));
  ASSERT_TRUE(SaveToFile(big, path, false, 0));
  TDataRecord record;
  ASSERT_EQ(TryReadRecord(path, 1, TFileKind::Data, 0, record), rcOk);
  EXPECT_EQ(record.Settings.BandCount, 30);
  // The size allows for one header only, so the second append added just its record.
  EXPECT_EQ(test::ReadAll(path).size(),
            test::kDataHeader.size() + RecordSize(small) + RecordSize(big));
}

}  // namespace
}  // namespace phonix
