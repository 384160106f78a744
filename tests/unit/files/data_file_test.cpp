// Data, pattern and defaults records on files: layouts by version, round
// trips of every record kind, and the reader's errors and messages.
#include <gtest/gtest.h>

#include "core/tenths.h"
#include "file_test_support.h"
#include "files/record_file.h"
#include "files/tdata_file.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

using test::kDataHeader;
using test::THandBytes;
using test::THandRecord;
using test::TTempDir;

// Checks the record reader and writer against bytes laid out independently by THandRecord.
// WriteFile puts such records on disk, Read parses one into a TDataRecord, LoadFromRecord turns
// that into a TData, and Written serialises it again for comparison with the hand-made bytes. A
// mistake made alike in the program's reader and writer would pass a plain round trip but not this
// comparison.
class DataFileTest : public ::testing::Test {
 protected:
  test::TScriptedConfirmation script;
  TTempDir dir;

  // Records follow the header directly, with nothing between them, so a record's position is the
  // header size plus the sizes of the records before it. Loops reuse one name, and each case then
  // replaces the file of the last.
  std::string WriteFile(const std::string& name, const std::string& header,
                        const std::vector<THandRecord>& records) {
    THandBytes file;
    file.Raw(header);
    for (const THandRecord& record : records) file.Append(record.Bytes());
    const std::string path = dir / name;
    test::WriteAll(path, file.bytes);
    return path;
  }

  // Uses TryReadRecord, which reports failure by its code alone, so these tests need no scripted
  // answers. ReadRecord is the variant that shows messages.
  int Read(const std::string& path, int index, TDataRecord& record) {
    return TryReadRecord(path, index, TFileKind::Data, 0, record);
  }

  // The bytes the program writes for `data`.
  static TBytes Written(const TData& data) {
    // Holds the record alone, without a file header, so it can be compared directly with
    // THandRecord::Bytes().
    TBytes bytes;
    AppendRecord(data, bytes);
    return bytes;
  }
};

TEST_F(DataFileTest, CurrentRecordReadsEveryFieldAndWritesBackByteForByte) {
  THandRecord hand;
  hand.kind = kindSeries;
  const std::string path = WriteFile("a.apm", kDataHeader, {hand});
  TDataRecord record;
  ASSERT_EQ(Read(path, 0, record), rcOk);
  EXPECT_EQ(record.Kind, kindSeries);
  EXPECT_EQ(record.Settings.Standard, ts3744_2011);
  EXPECT_EQ(record.Settings.AreaType, 2);
  EXPECT_EQ(record.Settings.ChannelCount, 2);
  EXPECT_FLOAT_EQ(record.Settings.Dim_Y, 5);
  EXPECT_DOUBLE_EQ(record.Settings.dLbkgMax, 12);
  EXPECT_EQ(record.RangeLow, 400);
  EXPECT_EQ(record.Scalars[scPressure], 10130);
  EXPECT_EQ(record.UsedChannels, 15);
  EXPECT_EQ(record.Texts.ObjectDescription, "Sprężarka");
  EXPECT_EQ(record.Texts.PlaceDescription, "Hala ładunku");

  TData data(kindSeries);
  LoadFromRecord(data, record);
  EXPECT_TRUE(data.LoadedFromFile());
  EXPECT_FALSE(data.ReadOnly());
  EXPECT_FALSE(data.Modified());
  EXPECT_DOUBLE_EQ(data.GetLevel(-1, -1, 0), 84.4);
  EXPECT_DOUBLE_EQ(data.GetCorrection(0, -6), -1.5);  // cell 100 = row 0, band -6
  EXPECT_TRUE(data.GetCorrectionUsed(0));
  EXPECT_EQ(data.GetChannelMap(0), 31);
  EXPECT_EQ(data.CountedTwicePositions(), (std::vector<int>{0, 1}));
  EXPECT_EQ(data.ExtraData(), (TBytes{1, 2, 3}));
  // The strongest check here: a field that was read wrongly, dropped or written in another order
  // shows up as a difference, even if no line above names it.
  EXPECT_EQ(Written(data), hand.Bytes().bytes);
}

TEST_F(DataFileTest, RecordsOfEveryKindAndBandTypeRoundTrip) {
  struct TCase {
    int kind, bandType, bandCount, bandMin;
    TStandard standard;
    bool background;
  };
  // A-level records have no bands, so count and lowest band are 0. Octave bands lie three indexes
  // apart and third-octave bands one, which is why 10 octaves from -15 and 30 thirds from -16
  // cover nearly the same range.
  const TCase cases[] = {
      {kindObject, btLevelA, 0, 0, ts3744_2011, false},
      {kindSeries, btOctave, 10, -15, ts3744_1995, true},
      {kindCycle, btThirdOctave, 30, -16, ts3744_2011, false},
      {kindSeries, btLevelA, 0, 0, ts3746_2011, true},
      {kindObject, btThirdOctave, 21, -10, ts60076_2017, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " bands " << c.bandType);
    TData data(c.kind);
    data.SetStandard(c.standard);
    data.SetBackground(c.background);
    test::FillData(data, c.bandType, c.bandCount, c.bandMin);
    // Set for every case, though only a ts60076_2017 record has room for it. The others must load
    // it back as 0, as checked below.
    data.SetdLbkgMinCr1(2.5);
    const std::string path = dir / "r.apm";
    ASSERT_TRUE(SaveToFile(data, path, true, 0));

    TData loaded(c.kind);
    ASSERT_TRUE(LoadFromFile(loaded, path, 0));
    // Comparing the serialised forms covers the whole record at once; the checks after it pin
    // single values, so that a loss on both sides cannot go unnoticed.
    EXPECT_EQ(Written(loaded), Written(data));
    EXPECT_EQ(loaded.Complete(), data.Complete());
    EXPECT_EQ(loaded.MeasuredCount(), data.MeasuredCount());
    // Band -1 holds the A-weighted level and is the only one in a record without bands; otherwise
    // the test looks at the first band, 0.
    EXPECT_EQ(loaded.IsIncluded(0, c.bandType == 0 ? -1 : 0, 0), false);
    EXPECT_TRUE(loaded.IsOverload(1, c.bandType == 0 ? -1 : 0, 0));
    EXPECT_EQ(loaded.GetLevel(2, c.bandType == 0 ? -1 : 0, 0), 62.0);
    EXPECT_EQ(loaded.ObjectDescription(), "Sprężarka śrubowa ŁÓDŹ");
    EXPECT_EQ(loaded.GetChannelMap(7), 0);
    EXPECT_EQ(loaded.UsedChannels(), 0x3F);
    EXPECT_DOUBLE_EQ(loaded.dLbkgMinCr1(), c.standard == ts60076_2017 ? 2.5 : 0.0);
    // A complete root is kept from changes once saved.
    EXPECT_EQ(loaded.ReadOnly(), c.kind == kindObject && data.Complete());
  }
}

TEST_F(DataFileTest, BooleanBytes) {
  THandRecord hand;
  // The file uses 0x01 for true, which must be accepted on reading. Writing gives 0xFF, hence the
  // change of trueByte before the comparison.
  hand.trueByte = 0x01;
  hand.reference = true;
  hand.patternName = "Wzorzec A";
  const std::string path = WriteFile("b.apm", kDataHeader, {hand});
  TData data(kindObject);
  ASSERT_TRUE(LoadFromFile(data, path, 0));
  EXPECT_TRUE(data.HasData());
  EXPECT_TRUE(data.Reference());
  EXPECT_EQ(data.DataName(), "Wzorzec A");  // a pattern root is named by its pattern
  hand.trueByte = 0xFF;
  EXPECT_EQ(Written(data), hand.Bytes().bytes);
}

TEST_F(DataFileTest, OldVersionsReadWithSubstitutesAndKeepTheirLayout) {
  struct TCase {
    const char* version;
    bool hasStandard, hasDims, hasBkgMax;
  };
  // The flags say which fields a record of that version holds: 1.0 has none of the three groups,
  // 2.3 adds the dimensions, and 3.0 has them all.
  for (const TCase& c : {TCase{"1.0", false, false, false}, TCase{"2.3", false, true, false},
                         TCase{"3.0", true, true, true}}) {
    SCOPED_TRACE(c.version);
    THandRecord hand;
    hand.version = c.version;
    hand.hasStandard = c.hasStandard;
    hand.hasDims = c.hasDims;
    hand.hasBkgMax = c.hasBkgMax;
    hand.extension = 0;
    hand.extensionBytes.clear();
    const std::string path = WriteFile("old.apm", kDataHeader, {hand});

    TData data(kindObject);
    // A value different from the 3 in the file shows where the result came from: 7 survives for
    // version 1.0, while 2.3 and 3.0 bring their own 3.
    data.SetDim_X(7);  // an absent dimension keeps the object's own
    ASSERT_TRUE(LoadFromFile(data, path, 0));
    EXPECT_EQ(data.Version(), c.version);
    // Without an extension block there is no channel mask, and -1, with all bits set, stands in
    // for it.
    EXPECT_EQ(data.UsedChannels(), -1);
    EXPECT_FLOAT_EQ(data.Dim_X(), c.hasDims ? 3.0f : 7.0f);
    if (!c.hasStandard) {
      EXPECT_EQ(data.Standard(), ts3744_1995);
      EXPECT_DOUBLE_EQ(data.dLbkgMax(), 15);
    }

    // Written back in its own layout, with the extension every record now carries.
    hand.extension = 4;
    // These four bytes are the -1 of UsedChannels as a 32-bit integer. The version stays old
    // although the extension is added.
    hand.extensionBytes = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Written(data), hand.Bytes().bytes);
  }
}

TEST_F(DataFileTest, ExtensionBlock) {
  struct TCase {
    const char* version;
    TBytes extension;
    int code;
    const char* versionAfter;
    std::int32_t usedChannels;
  };
  // A record that carries an extension but a version below 3.1 is taken as 4.2. The part after the
  // dot counts as a decimal fraction, so 3.05 is below 3.1 although 5 is greater than 1, and 3.10
  // is not below it. An empty extension leaves the mask at -1.
  const TCase cases[] = {
      {"4.2", {7, 0, 0, 0}, rcOk, "4.2", 7},
      {"4.2", {7, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9}, rcOk, "4.2", 7},  // rest ignored
      {"4.2", {7, 0}, rcReadError, "", 0},                             // shorter than its field
      {"3.0", {7, 0, 0, 0}, rcOk, "4.2", 7},   // saved by a newer program
      {"3.1", {7, 0, 0, 0}, rcOk, "3.1", 7},
      {"3.05", {7, 0, 0, 0}, rcOk, "4.2", 7},  // 3.05 < 3.1
      {"3.10", {7, 0, 0, 0}, rcOk, "3.10", 7},
      {"4.2", {}, rcOk, "4.2", -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " L=" << c.extension.size());
    THandRecord hand;
    hand.version = c.version;
    hand.extension = static_cast<std::int32_t>(c.extension.size());
    hand.extensionBytes = c.extension;
    TDataRecord record;
    ASSERT_EQ(Read(WriteFile("e.apm", kDataHeader, {hand}), 0, record), c.code);
    // After a failed read the record holds no result worth checking.
    if (c.code != rcOk) continue;
    EXPECT_EQ(record.Version, c.versionAfter);
    EXPECT_EQ(record.UsedChannels, c.usedChannels);
    // The text must come out the same whether the extension has 0, 4 or 12 bytes.
    EXPECT_EQ(record.Texts.ReportUserText, "Uwagi");
  }
}

TEST_F(DataFileTest, ValidationAndRange) {
  struct TCase {
    const char* name;
    void (*change)(THandRecord&);
    int code;
  };
  // Each case changes one valid record. For octaves the top band is bandMin + 3 × (bandCount - 1):
  // 10 from -15 end at 12 and pass, 11 end at 15 and fail. For thirds the step is 1: 30 from -16
  // end at 13 and pass, from -15 they end at 14 and fail. An octave must also start on a multiple
  // of 3, which -14 is not.
  const TCase cases[] = {
      {"octaves", [](THandRecord& r) { r.bandType = 1, r.bandCount = 10, r.bandMin = -15; }, rcOk},
      {"octaves past 20 kHz", [](THandRecord& r) { r.bandType = 1, r.bandCount = 11, r.bandMin = -15; }, rcReadError},
      {"octave off the grid", [](THandRecord& r) { r.bandType = 1, r.bandCount = 2, r.bandMin = -14; }, rcReadError},
      {"thirds up to 20 kHz", [](THandRecord& r) { r.bandType = 2, r.bandCount = 30, r.bandMin = -16; }, rcOk},
      {"thirds past 20 kHz", [](THandRecord& r) { r.bandType = 2, r.bandCount = 30, r.bandMin = -15; }, rcReadError},
      {"A with a band count", [](THandRecord& r) { r.bandCount = 1; }, rcReadError},
      {"band type 3", [](THandRecord& r) { r.bandType = 3, r.bandCount = 1; }, rcReadError},
      {"ISO 3746 with octaves", [](THandRecord& r) { r.standard = 2, r.bandType = 1, r.bandCount = 1; }, rcReadError},
      {"ISO 3746 A only", [](THandRecord& r) { r.standard = 2; }, rcOk},
      {"unknown standard", [](THandRecord& r) { r.standard = 4; }, rcUnknownStandard},
      {"kind 3", [](THandRecord& r) { r.kind = 3; }, rcReadError},
      {"area type 8", [](THandRecord& r) { r.areaType = 8; }, rcReadError},
      {"no positions", [](THandRecord& r) { r.channels = 0; }, rcReadError},
      {"negative samples", [](THandRecord& r) { r.sampleCount = -1; }, rcReadError},
      {"store beyond 64 KB", [](THandRecord& r) { r.channels = 30000; }, rcReadError},
      {"version 5 record", [](THandRecord& r) { r.version = "5.0"; }, rcReadError},
  };
  for (const TCase& c : cases) {
    THandRecord hand;
    c.change(hand);
    // Set after the change, because the standard decides the layout: only a record of standard 3
    // has these extra limits.
    hand.hasCr = hand.standard == 3;
    TDataRecord record;
    EXPECT_EQ(Read(WriteFile("v.apm", kDataHeader, {hand}), 0, record), c.code) << c.name;
  }

  // A range counts only if low is less than high. Equal or reversed limits are not an error: the
  // record still reads, with both ends set to -32768, meaning no range.
  for (auto [low, high, expectLow, expectHigh] :
       {std::tuple{50, 50, -32768, -32768}, std::tuple{60, 50, -32768, -32768},
        std::tuple{50, 60, 50, 60}}) {
    THandRecord hand;
    hand.rangeLow = static_cast<std::int16_t>(low);
    hand.rangeHigh = static_cast<std::int16_t>(high);
    TDataRecord record;
    ASSERT_EQ(Read(WriteFile("r.apm", kDataHeader, {hand}), 0, record), rcOk);
    EXPECT_EQ(record.RangeLow, expectLow);
    EXPECT_EQ(record.RangeHigh, expectHigh);
  }
}

TEST_F(DataFileTest, Ts60076RecordCarriesItsLimits) {
  THandRecord hand;
  hand.standard = 3;
  // Has to go with standard 3; otherwise the hand-made record would lack fields that the reader
  // expects, and all that follows would be read from the wrong offsets.
  hand.hasCr = true;
  TDataRecord record;
  ASSERT_EQ(Read(WriteFile("t.apm", kDataHeader, {hand}), 0, record), rcOk);
  EXPECT_DOUBLE_EQ(record.Settings.dLbkgMinCr1, 3.5);
  EXPECT_DOUBLE_EQ(record.Settings.dLbkgMinCr2, 8.5);
  EXPECT_DOUBLE_EQ(record.Settings.DifBkg1_2, 2.5);
  TData data(kindObject);
  LoadFromRecord(data, record);
  EXPECT_EQ(Written(data), hand.Bytes().bytes);
}

TEST_F(DataFileTest, HeaderVersionAndMarker) {
  struct TCase {
    std::string header;
    int code;
  };
  // Only the major version decides, compared as a number: 4.99 is accepted, while 10.1 is refused
  // although "10" sorts before "4" as text. A leading zero does no harm. The marker must match in
  // letter case too.
  const TCase cases[] = {
      {"Phonix Station DANE POMIAROWE ver. 3.7 ", rcOk},
      {"Phonix Station DANE POMIAROWE ver. 4.99 ", rcOk},
      {"Phonix Station DANE POMIAROWE ver. 5.0 ", rcNewerVersion},
      {"Phonix Station DANE POMIAROWE ver. 10.1 ", rcNewerVersion},
      {"Phonix Station DANE POMIAROWE ver. 04.2 ", rcOk},
      {"Phonix Station WZORCE RSS ver. 4.2 ", rcWrongMarker},
      {"Phonix Station dane pomiarowe ver. 4.2 ", rcWrongMarker},
  };
  for (const TCase& c : cases) {
    TDataRecord record;
    EXPECT_EQ(Read(WriteFile("h.apm", c.header, {THandRecord()}), 0, record), c.code) << c.header;
  }
  TDataRecord record;
  EXPECT_EQ(Read(dir / "missing.apm", 0, record), rcReadError);
  // A directory can be at the given path as well; it must give the same error as a missing file.
  EXPECT_EQ(Read(dir.Path(), 0, record), rcReadError);
}

TEST_F(DataFileTest, RecordsAreFoundByIndexAndPosition) {
  THandRecord root, series, cycle;
  series.kind = kindSeries;
  series.description = "seria";
  cycle.kind = kindCycle;
  cycle.description = "cykl";
  const std::string path = WriteFile("i.apm", kDataHeader, {root, series, cycle});
  TDataRecord record;
  ASSERT_EQ(Read(path, 2, record), rcOk);
  EXPECT_EQ(record.Texts.ObjectDescription, "cykl");
  EXPECT_EQ(Read(path, 3, record), rcReadError);
  // Offset of the second record. The index counts from the given position, so index 1 from here is
  // the third record, "cykl", not the second.
  const auto second = kDataHeader.size() + root.Bytes().bytes.size();
  ASSERT_EQ(TryReadRecord(path, 1, TFileKind::Data, second, record), rcOk);
  EXPECT_EQ(record.Texts.ObjectDescription, "cykl");
}

TEST_F(DataFileTest, ReaderMessages) {
  const std::string missing = dir / "brak.apm";
  TDataRecord record;
  // The retry box starts ticked; confirming with it ticked reads again.
  script.Then(ansYes, true).Then(ansYes, false);
  // The first answer leaves the box ticked and causes another read; the second clears it and ends
  // the loop, so exactly two questions are asked.
  EXPECT_FALSE(ReadRecord(missing, 0, TFileKind::Data, 0, record));
  ASSERT_EQ(script.Asked().size(), 2u);
  const TConfirmRequest& asked = script.Asked()[0];
  EXPECT_EQ(asked.text, "Wystąpił błąd podczas odczytu pliku:\r\n" + missing);
  EXPECT_EQ(asked.caption, "Phonix Station");
  EXPECT_EQ(asked.checkBoxText, "Spróbuj ponownie");
  EXPECT_TRUE(asked.checked);
  // Comes after the checks on asked, which refers to an entry of the script's list.
  script.Clear();

  {
    // The file turns up while the message is shown (a disc put in, say).
    struct TFixWhileAsked : TConfirmation {
      std::string from, to;
      TConfirmReply Ask(const TConfirmRequest&) override {
        // Runs between the failed read and the retry, so the second read finds the file. A further
        // question would throw here, as the source name is gone after the first rename.
        std::filesystem::rename(from, to);
        return {ansYes, true};
      }
    } fix;
    fix.from = WriteFile("dobry.apm", kDataHeader, {THandRecord()});
    fix.to = missing;
    // Takes the place of the script only within this block; the cases below need the script again.
    TScopedConfirmation scoped(&fix);
    EXPECT_TRUE(ReadRecord(missing, 0, TFileKind::Data, 0, record));
  }

  struct TCase {
    std::string header;
    TFileKind kind;
    std::string text;
  };
  const std::string path = dir / "x.dat";
  const std::string newer = "Sprawdź, czy jest dostępna nowsza wersja programu Phonix Station.";
  // Wrong marker, by the kind of file asked for, and newer version. Reading again could not help
  // with either, so these messages must come without the retry box.
  const TCase cases[] = {
      {"Phonix Station WZORCE RSS ver. 4.2 ", TFileKind::Data,
       path + "\r\nnie jest plikiem danych pomiarowych."},
      {kDataHeader, TFileKind::Pattern, path + "\r\nnie jest plikiem wzorców RSS."},
      {kDataHeader, TFileKind::Defaults,
       path + "\r\nnie jest plikiem ustawień domyślnych obiektu pomiarowego."},
      {"Phonix Station DANE POMIAROWE ver. 5.0 ", TFileKind::Data,
       "Niewłaściwa wersja pliku danych:\r\n" + path + "\r\n" + newer},
  };
  for (const TCase& c : cases) {
    WriteFile("x.dat", c.header, {THandRecord()});
    script.Then(ansYes);
    EXPECT_FALSE(ReadRecord(path, 0, c.kind, 0, record));
    EXPECT_EQ(script.Last().text, c.text);
    EXPECT_TRUE(script.Last().checkBoxText.empty());
  }
  THandRecord unknown;
  // Not a known standard, so the message points to a newer program, as it does for a newer file
  // version.
  unknown.standard = 9;
  WriteFile("x.dat", kDataHeader, {unknown});
  script.Then(ansYes);
  EXPECT_FALSE(ReadRecord(path, 0, TFileKind::Data, 0, record));
  EXPECT_EQ(script.Last().text,
            "Niewłaściwie określone wymagania normy w pliku danych:\r\n" + path + "\r\n" + newer);

  // The defaults file of the program fails silently; it is written anew.
  EXPECT_FALSE(ReadRecord(dir / kDefaultsFileName, 0, TFileKind::Defaults, 0, record));
}

}  // namespace
}  // namespace phonix
