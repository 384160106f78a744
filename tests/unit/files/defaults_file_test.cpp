// The new-object defaults file.
#include "files/defaults_file.h"

#include <gtest/gtest.h>

#include "core/cp1250.h"
#include "file_test_support.h"
#include "files/record_file.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

// Writes a set of defaults with values changed from the built-in ones, checks the file's marker,
// exact size and range bytes, then reads it into a fresh object. The size check catches a field
// added or dropped on both sides, which the round trip alone would miss.
TEST(DefaultsFile, RoundTripAndLayout) {
  test::TScriptedConfirmation script;
  test::TTempDir dir;
  TDefault defaults;
  defaults.SetStandard(ts60076_2017);
  defaults.AreaType = 6;
  defaults.BandType = btThirdOctave;
  defaults.BandMin = -10;
  defaults.BandCount = 21;
  defaults.Dim_Z = 3.5f;
  defaults.CountedTwice = "2, 4";
  defaults.ReportHeader = "Laboratorium Akustyki – sprawozdanie";
  const std::string path = dir / kDefaultsFileName;
  ASSERT_TRUE(WriteDefaults(path, defaults, {}));

  // Header, version, standard ... CorK2Max, positions counted twice, no range, five texts.
  const test::TFileBytes bytes = test::ReadAll(path);
  // \x8C is Ś in code page 1250. The escape ends by itself at L, which is not a hexadecimal digit.
  const std::string marker = "Phonix Station DOMY\x8CLNY OBIEKT ver. 4.2 ";
  // Guards the next line, which would otherwise run past the end of a short file.
  ASSERT_GT(bytes.size(), marker.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + marker.size()), marker);
  // Five 4-byte lengths plus the texts that are not empty. Sizes are taken after conversion, since
  // a Polish letter or the dash in the header needs several bytes in UTF-8 but one in the file.
  const std::size_t textsSize = 4 * 5 + Utf8ToCp1250(defaults.ObjectDescription).size() +
                                Utf8ToCp1250(defaults.PlaceDescription).size() +
                                Utf8ToCp1250(defaults.ReportHeader).size();
  const std::size_t settingsSize = 4 + 3 + 4 * 4 + 1 + 4 * 3 + 4 + 12 + 4 * 3 + 12 + 4 + 4 + 4 + 4;
  EXPECT_EQ(bytes.size(), marker.size() + settingsSize + textsSize);
  // The two 16-bit range limits stand just before the texts. -32768 is 0x8000, stored low byte
  // first as 00 80.
  EXPECT_EQ(bytes[bytes.size() - textsSize - 4], 0x00);  // RangeLow -32768
  EXPECT_EQ(bytes[bytes.size() - textsSize - 3], 0x80);

  TDefault read;
  ASSERT_TRUE(ReadDefaults(path, read));
  EXPECT_EQ(read.Standard, ts60076_2017);
  EXPECT_EQ(read.AreaType, 6);
  EXPECT_EQ(read.BandCount, 21);
  EXPECT_EQ(read.BandMin, -10);
  EXPECT_FLOAT_EQ(read.Dim_Z, 3.5f);
  // The file keeps a 32-bit float, so both sides are narrowed before comparing.
  EXPECT_FLOAT_EQ(static_cast<float>(read.CorK2Max), static_cast<float>(defaults.CorK2Max));
  EXPECT_EQ(read.CountedTwice, "2, 4");
  EXPECT_EQ(read.ObjectDescription, defaults.ObjectDescription);
  EXPECT_EQ(read.PlaceDescription, defaults.PlaceDescription);
  EXPECT_EQ(read.ReportHeader, defaults.ReportHeader);
}

TEST(DefaultsFile, UnreadableFiles) {
  test::TScriptedConfirmation script;
  test::TTempDir dir;
  TDefault read;
  // An arbitrary value that a failed read must leave untouched.
  read.ChannelCount = 17;
  // The program's own file fails silently and leaves the built-in values.
  test::WriteAll(dir / kDefaultsFileName, {'x'});
  EXPECT_FALSE(ReadDefaults(dir / kDefaultsFileName, read));
  EXPECT_EQ(read.ChannelCount, 17);
  // One chosen on the defaults page says so.
  script.Then(ansYes, false);
  // This file does not exist. The unticked answer declines a retry, so one message is enough.
  EXPECT_FALSE(ReadDefaults(dir / "inne.dat", read));
  EXPECT_EQ(script.Last().text, "Wystąpił błąd podczas odczytu pliku:\r\n" + (dir / "inne.dat").string());
}

}  // namespace
}  // namespace phonix
