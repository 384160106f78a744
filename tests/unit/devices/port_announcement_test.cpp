/*
 * Checks that an announcement line is split at its first tab into a UTF-8 sender and a port, and
 * is refused when either side is empty or no tab exists.
 */
#include "devices/links/port_announcement.h"

#include <gtest/gtest.h>

namespace phonix {
namespace {

TEST(PortAnnouncementTest, LineNeedsSenderTabAndPort) {
  struct Case {
    QByteArray line;
    std::optional<std::pair<QString, QString>> expected;  // sender, port
  };
  // The last line passes its length of 3, because QByteArray would otherwise stop at the first NUL
  // and hold nothing.
  const Case cases[] = {
      {"12/0x55\t/dev/ttyUSB0", std::pair{QString("12/0x55"), QString("/dev/ttyUSB0")}},
      {"a\tport\twith tab", std::pair{QString("a"), QString("port\twith tab")}},
      {"\xc5\xbc\tttyS0", std::pair{QString::fromUtf8("ż"), QString("ttyS0")}},
      {"\t/dev/ttyS0", std::nullopt},
      {"sender\t", std::nullopt},
      {"no tab", std::nullopt},
      {"", std::nullopt},
      {QByteArray("\0\t\0", 3), std::pair{QString(QChar(0)), QString(QChar(0))}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseAnnouncement(c.line);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.line.toStdString();
    if (parsed) {
      EXPECT_EQ(parsed->sender, c.expected->first);
      EXPECT_EQ(parsed->port, c.expected->second);
    }
  }
}

}  // namespace
}  // namespace phonix
