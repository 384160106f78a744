/*
 * Checks that program settings survive a round trip through an INI file and that absent or
 * unusable entries leave the caller's values alone. The reading tests start from a copy of the
 * defaults for the folder /base, let ReadConfiguration write over it, and compare the result field
 * by field. The returned flag is checked apart from the fields, because a value can be refused
 * while the read as a whole still succeeds. The file history and the fitting of a window into the
 * work area have tests of their own.
 */
#include "app/program_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace phonix {
namespace {

class ProgramSettingsTest : public ::testing::Test {
 protected:
  // Each call opens a new QSettings on the same file, so one object can write and the next read.
  // In `*Store()` the object lives to the end of the full expression, and its destructor saves
  // what is pending.
  std::unique_ptr<QSettings> Store() {
    return std::make_unique<QSettings>(dir_.filePath("settings.ini"), QSettings::IniFormat);
  }
  TProgramSettings defaults_ = TProgramSettings::Defaults("/base");
  QTemporaryDir dir_;
};

TEST_F(ProgramSettingsTest, EmptyStoreKeepsDefaultsAndReportsMissingKey) {
  TProgramSettings s = defaults_;
  EXPECT_FALSE(ReadConfiguration(*Store(), s));
  EXPECT_EQ(s.DataFolder, "/base/Dane pomiarowe");
  EXPECT_EQ(s.CopyFolder, "/base/Kopie zapasowe");
  EXPECT_EQ(s.MeterType, 0);
  EXPECT_EQ(s.Qlm9PortParam, (std::array<std::uint8_t, 4>{8, 0, 4, 0}));
  EXPECT_EQ(s.SvanBaudRate, 9600);
  EXPECT_DOUBLE_EQ(s.CalibrateNominal, 94.0);
  EXPECT_EQ(s.SigmaR0, (TSigmaR0{1.5, 1.5, 3.0}));
}

TEST_F(ProgramSettingsTest, WrittenValuesReadBack) {
  TProgramSettings written = defaults_;
  written.MeterType = 3;
  written.MplxCOM = "/dev/ttyUSB0";
  written.Qlm9COMPort = QString::fromUtf8("żaden");  // no port is stored as empty
  written.Qlm9PortParam = {10, 2, 3, 1};
  written.SvanBaudRate = 115200;
  written.DataFolder = QString::fromUtf8("/dane/pomiary ąę");
  written.AutoSave = false;
  written.CalibrateNominal = 114.0;
  written.CalibrateCorrection = -0.3;
  written.WinPos = TWinPos{800, 600, 10, 20, true};
  written.SigmaR0 = {1.2, 0.8, 2.5};
  WriteConfiguration(*Store(), written);

  TProgramSettings read = defaults_;
  EXPECT_TRUE(ReadConfiguration(*Store(), read));
  EXPECT_EQ(read.MeterType, 3);
  EXPECT_EQ(read.MplxCOM, "/dev/ttyUSB0");
  EXPECT_EQ(read.Qlm9COMPort, "");
  EXPECT_EQ(read.Qlm9PortParam, written.Qlm9PortParam);
  EXPECT_EQ(read.SvanBaudRate, 115200);
  EXPECT_EQ(read.DataFolder, written.DataFolder);
  EXPECT_FALSE(read.AutoSave);
  EXPECT_DOUBLE_EQ(read.CalibrateNominal, 114.0);
  EXPECT_DOUBLE_EQ(read.CalibrateCorrection, -0.3);
  EXPECT_EQ(read.WinPos, written.WinPos);
  EXPECT_EQ(read.SigmaR0, written.SigmaR0);
}

TEST_F(ProgramSettingsTest, InvalidValuesKeepDefaults) {
  {
    auto store = Store();
    store->setValue("MeterType", "qlm-9");         // letter case ignored
    // The length 4 is needed because the data holds zero bytes; without it the array would end
    // after the first byte.
    store->setValue("Qlm9PortParam", QByteArray("\x06\x00\x04\x00", 4));  // 14400 not accepted
    store->setValue("SvanBaudRate", 12345);        // not a listed speed
    store->setValue("DataFolder", "");             // empty keeps the default
    const double negative = -1.0;                  // a deviation is never negative
    store->setValue("SigmaR0_3746_2011",
                    QByteArray(reinterpret_cast<const char*>(&negative), sizeof negative));
  }
  TProgramSettings s = defaults_;
  // Refused values do not fail the read, so true does not mean that each stored value was taken.
  EXPECT_TRUE(ReadConfiguration(*Store(), s));
  // The default is 0, so 2 shows that the name was matched.
  EXPECT_EQ(s.MeterType, 2);
  EXPECT_EQ(s.Qlm9PortParam, (std::array<std::uint8_t, 4>{8, 0, 4, 0}));
  EXPECT_EQ(s.SvanBaudRate, 9600);
  EXPECT_EQ(s.DataFolder, "/base/Dane pomiarowe");
  EXPECT_EQ(s.SigmaR0.iso3746_2011, 3.0);
}

TEST_F(ProgramSettingsTest, WrongTypeStopsReadingButKeepsEarlierValues) {
  {
    auto store = Store();
    store->setValue("MplxCOM", "/dev/ttyS1");
    store->setValue("AutoSave", "tak");  // not a number
    store->setValue("CreateBackup", 0);
  }
  TProgramSettings s = defaults_;
  // Nothing is rolled back on failure: the caller is left with a mix of stored values and earlier
  // ones.
  EXPECT_FALSE(ReadConfiguration(*Store(), s));
  EXPECT_EQ(s.MplxCOM, "/dev/ttyS1");
  EXPECT_TRUE(s.CreateBackup);  // after the failing value: not read
}

TEST_F(ProgramSettingsTest, HistorySplitsAtLineBreaksSkippingEmptyParts) {
  WriteHistory(*Store(), {"/a/x.apm", "/b/y.apm"});
  EXPECT_EQ(ReadHistory(*Store()), QStringList({"/a/x.apm", "/b/y.apm"}));
  Store()->setValue("History", "/a.apm\r\n\r\n/b.apm\r\n");
  EXPECT_EQ(ReadHistory(*Store()), QStringList({"/a.apm", "/b.apm"}));
}

TEST(WinPosFit, SizeLimitedAndMovedInsideWorkArea) {
  // Size is limited first, then position: a width of 2000 becomes 1280, which leaves only x = 0.
  // For 800x600 at (1000, 900) the far edges give x = 1280 - 800 = 480 and y = 1000 - 600 = 400. A
  // zero width gives no position at all.
  const QRect area(0, 0, 1280, 1000);
  struct Case {
    TWinPos in;
    std::optional<TWinPos> out;
  } cases[] = {
      {{2000, 600, 100, 50, false}, TWinPos{1280, 600, 0, 50, false}},
      {{800, 600, 1000, 900, true}, TWinPos{800, 600, 480, 400, true}},
      {{800, 600, -30, -5, false}, TWinPos{800, 600, 0, 0, false}},
      {{0, 600, 10, 10, false}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FitWinPos(c.in, area), c.out);
}

}  // namespace
}  // namespace phonix
