/*
 * Checks the arithmetic and texts behind the serial settings: bytes per second from baud rate and
 * character frame, transfer times at that rate, baud rates found in free text, and display names
 * in Polish or English chosen by a language number.
 */
#include "devices/links/serial_settings.h"

#include <gtest/gtest.h>

#include "devices/links/link_status.h"

namespace phonix {
namespace {

struct TTimingCase {
  TLineSettings line;
  int bytesPerSecond;
};

TEST(SerialSettings, BytesPerSecondFollowsTheCharacterFrame) {
  // With one start bit, 8N1 takes 10 bits, so 9600 baud gives 960; even parity and two stop bits
  // make 12, giving 800. With a mark bit, 921600 / 11 is 83781.8, rounded to 83782.
  const TTimingCase cases[] = {
      {{br009600, pbNone, dbEight, sbOne}, 960},
      {{br009600, pbEven, dbEight, sbTwo}, 800},
      {{br009600, pbOdd, dbSeven, sbOnePointFive}, 800},
      {{br038400, pbNone, dbEight, sbOne}, 3840},
      {{br000300, pbNone, dbFour, sbOne}, 25},
      {{br921600, pbMark, dbEight, sbOne}, 83782},
  };
  for (const TTimingCase& c : cases) {
    EXPECT_EQ(BytesPerSecond(c.line), c.bytesPerSecond) << BaudText(c.line.baudRate);
  }
}

TEST(SerialSettings, TransferTimeAndBytesInTimeRoundToNearest) {
  const TLineSettings line;  // 9600 8N1: 960 bytes a second
  EXPECT_EQ(TransferTime(line, 960), 1000);
  EXPECT_EQ(TransferTime(line, 1030), 1073);  // 1072.9
  EXPECT_EQ(TransferTime(line, 0), 0);
  EXPECT_EQ(BytesInTime(line, 50), 48);
  EXPECT_EQ(BytesInTime(line, 1), 1);  // 0.96
}

TEST(SerialSettings, BaudIndexOfTextFindsTheNumberInsideText) {
  // The digits are taken as one run: leading zeros are ignored, 96a00 doesn't join into 9600, and
  // a number too large for an int gives -1 rather than a wrapped match.
  const std::pair<const char*, int> cases[] = {
      {"9600", 5},       {"19200bps", 7},  {"speed 0115200 baud", 10}, {"921600", 13},
      {"12345", -1},     {"96a00", -1},    {"", -1},                   {"bps", -1},
      {"99999999999999", -1},
  };
  for (const auto& [text, index] : cases) EXPECT_EQ(BaudIndexOfText(text), index) << text;
  EXPECT_EQ(BaudIndexOf(300), 0);
  EXPECT_EQ(BaudIndexOf(1), -1);
}

TEST(SerialSettings, DisplayTexts) {
  EXPECT_EQ(BaudText(br115200), "115200bps");
  EXPECT_EQ(BaudNumberText(br000300), "300");
  EXPECT_EQ(ParityName(pbOdd, 0), "nieparzyste");
  EXPECT_EQ(ParityName(pbSpace, 1), "space");
  EXPECT_EQ(ParityLetter(pbMark), "M");
  EXPECT_EQ(StopBitsText(sbOnePointFive), "1.5");
  EXPECT_EQ(DataBitsText(dbFour), "4");
}

TEST(LinkStatus, TextsAndNoPortNames) {
  EXPECT_EQ(LinkStatusText(lsNoResponse, 0), QStringLiteral("Brak komunikacji"));
  EXPECT_EQ(LinkStatusText(lsPortError, 1), QStringLiteral("Port COM error"));
  EXPECT_TRUE(LinkStatusText(10, 0).isEmpty());
  EXPECT_EQ(NoPortName(0), QStringLiteral("żaden"));
  // IsNoPort takes no language, so the names of both must count; matching ŻADEN needs case folding
  // beyond ASCII.
  for (const char* name : {"", "żaden", "ŻADEN", "none", "None"}) {
    EXPECT_TRUE(IsNoPort(QString::fromUtf8(name))) << name;
  }
  EXPECT_FALSE(IsNoPort(QStringLiteral("ttyS0")));
}

}  // namespace
}  // namespace phonix
