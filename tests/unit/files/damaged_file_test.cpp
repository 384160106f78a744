// Damaged files: every truncation point, byte counts set too large and single
// garbled bytes must give a reader error, never a crash, a hang or a huge
// allocation. Worth running under AddressSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "file_test_support.h"
#include "files/pattern_file.h"
#include "files/record_file.h"
#include "files/tdata_file.h"

namespace phonix {
namespace {

using test::THandBytes;
using test::THandRecord;

class DamagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    THandRecord root;
    THandRecord series;
    series.kind = kindSeries;
    series.bandType = 2, series.bandCount = 3, series.bandMin = -16;
    file.Raw(test::kDataHeader);
    file.Append(root.Bytes());
    recordEnd[0] = file.bytes.size();
    file.Append(series.Bytes());
    recordEnd[1] = file.bytes.size();
  }

  int Read(const test::TFileBytes& bytes, int index) {
    test::WriteAll(path, bytes);
    TDataRecord record;
    const int code = TryReadRecord(path, index, TFileKind::Data, 0, record);
    if (code == rcOk) {
      // Whatever a damaged file lets through must be safe to use.
      TData data(record.Kind);
      LoadFromRecord(data, record);
      for (int s = -2; s <= data.SampleCount(); ++s) {
        for (int b = -1; b <= data.BandCount(); ++b) {
          for (int ch = -1; ch <= data.ChannelCount(); ++ch) data.GetLevel(ch, b, s);
        }
      }
      data.SetReadOnly(false);
      data.PutLevel(0, data.BandType() == btLevelA ? -1 : 0, 50.0, data.SampleCount());
    }
    return code;
  }

  test::TTempDir dir;
  std::string path = dir / "uszkodzony.apm";
  THandBytes file;
  std::size_t recordEnd[2] = {};
};

TEST_F(DamagedFileTest, ValidFileReads) {
  EXPECT_EQ(Read(file.bytes, 0), rcOk);
  EXPECT_EQ(Read(file.bytes, 1), rcOk);
}

TEST_F(DamagedFileTest, EveryTruncationIsAReadError) {
  for (std::size_t cut = 0; cut < file.bytes.size(); ++cut) {
    const test::TFileBytes bytes(file.bytes.begin(), file.bytes.begin() + cut);
    for (int index = 0; index < 2; ++index) {
      EXPECT_EQ(Read(bytes, index), cut >= recordEnd[index] ? rcOk : rcReadError)
          << "cut at " << cut << ", record " << index;
    }
  }
}

TEST_F(DamagedFileTest, CountsSetTooLarge) {
  for (std::size_t at : file.counts32) {
    const int record = at < recordEnd[0] ? 0 : 1;
    const bool lengthField = at == test::kDataHeader.size() || at == recordEnd[0];
    for (std::uint32_t value : {0x7FFFFFFFu, 0x40000000u, 0x80000000u, 0xFFFFFFFFu, 0x00100000u}) {
      test::TFileBytes bytes = file.bytes;
      for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
      if (lengthField) {
        // Only a record that must be skipped uses its length.
        if (record == 0) {
          EXPECT_EQ(Read(bytes, 1), rcReadError) << "length " << value;
        }
      } else {
        EXPECT_EQ(Read(bytes, record), rcReadError) << "count at " << at << " = " << value;
      }
    }
  }
  for (std::size_t at : file.counts16) {
    test::TFileBytes bytes = file.bytes;
    bytes[at] = bytes[at + 1] = 0xFF;
    EXPECT_EQ(Read(bytes, at < recordEnd[0] ? 0 : 1), rcReadError) << "size at " << at;
  }
}

// Counts whose range checks would overflow: 3 × 0x55555556 wraps round to 2.
TEST_F(DamagedFileTest, BandAndChannelCountsBeyondAnyLayoutAreReadErrors) {
  struct Case {
    std::int32_t bandType, bandCount, channels;
  };
  const Case cases[] = {
      {btOctave, 0x55555556, 2}, {btOctave, 0x7FFFFFFF, 2}, {btThirdOctave, 0x7FFFFFFF, 2},
      {btOctave, 31, 2},         {btLevelA, 0, 0x7FFFFFFF}, {btThirdOctave, 3, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    THandRecord record;
    record.bandType = c.bandType, record.bandCount = c.bandCount, record.channels = c.channels;
    THandBytes damaged;
    damaged.Raw(test::kDataHeader);
    damaged.Append(record.Bytes());
    EXPECT_EQ(Read(damaged.bytes, 0), rcReadError)
        << c.bandType << " " << c.bandCount << " " << c.channels;
  }
}

// No writer makes a NaN or an infinity, nor a day count outside the calendar:
// in a file they are damage, refused before a limit check or a report line
// can take them.
TEST_F(DamagedFileTest, RealsBeyondAnyValueAreReadErrors) {
  const auto put = [](test::TFileBytes& bytes, std::size_t at, auto value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
  };
  const float inf32 = std::numeric_limits<float>::infinity();
  const double inf64 = std::numeric_limits<double>::infinity();
  ASSERT_EQ(file.reals32.size(), 16u);  // radius, box, DevMax, dLbkgMin, dLbkgMax, CorK2Max
  ASSERT_EQ(file.reals64.size(), 4u);   // StartTime, LastChangeTime
  for (std::size_t at : file.reals32) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf32, -inf32}) {
      test::TFileBytes bytes = file.bytes;
      put(bytes, at, bad);
      EXPECT_EQ(Read(bytes, at < recordEnd[0] ? 0 : 1), rcReadError) << "float at " << at;
    }
  }
  const std::pair<double, int> days[] = {
      {std::numeric_limits<double>::quiet_NaN(), rcReadError},
      {inf64, rcReadError},
      {-inf64, rcReadError},
      {1e300, rcReadError},
      {2958466.0, rcReadError},     // 1 January 10000
      {-693594.0, rcReadError},     // the day before 1 January of year 1
      {2958465.999, rcOk},          // the last moment of 9999
      {-693593.0, rcOk},
  };
  for (std::size_t at : file.reals64) {
    for (const auto& [day, code] : days) {
      test::TFileBytes bytes = file.bytes;
      put(bytes, at, day);
      EXPECT_EQ(Read(bytes, at < recordEnd[0] ? 0 : 1), code) << day << " at " << at;
    }
  }
}

TEST_F(DamagedFileTest, GarbledBytesNeverCrash) {
  for (std::size_t at = 0; at < file.bytes.size(); ++at) {
    for (std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
      test::TFileBytes bytes = file.bytes;
      bytes[at] = value;
      for (int index = 0; index < 2; ++index) {
        const int code = Read(bytes, index);
        EXPECT_TRUE(code <= rcOk && code >= rcUnknownStandard) << code;
      }
    }
  }
}

TEST_F(DamagedFileTest, DamagedPatternFileListsWhatPrecedesTheDamage) {
  test::TFileBytes pattern(test::kPatternHeader.begin(), test::kPatternHeader.end());
  const std::size_t second = pattern.size() + recordEnd[0] - test::kDataHeader.size();
  pattern.insert(pattern.end(), file.bytes.begin() + test::kDataHeader.size(), file.bytes.end());
  pattern.insert(pattern.end(), file.bytes.begin() + test::kDataHeader.size(),
                 file.bytes.begin() + recordEnd[0]);
  const std::size_t third = second + recordEnd[1] - recordEnd[0];
  TPatternFile patterns(dir / "Wzorce RSS.dat", {});
  for (std::size_t cut = 0; cut <= pattern.size(); ++cut) {
    test::WriteAll(patterns.Path(), test::TFileBytes(pattern.begin(), pattern.begin() + cut));
    std::vector<TPatternEntry> list;
    const bool ok = patterns.ListPatterns(list);
    // A cut between records leaves a shorter file that is whole.
    const bool whole = cut == test::kPatternHeader.size() || cut == second || cut == third ||
                       cut == pattern.size();
    EXPECT_EQ(ok, whole) << cut;
    EXPECT_EQ(list.size(), cut >= pattern.size() ? 2u : (cut >= second ? 1u : 0u)) << cut;
  }
}

}  // namespace
}  // namespace phonix
