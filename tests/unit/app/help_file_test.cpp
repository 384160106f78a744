#include "app/help_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace phonix {
namespace {

// A build keeps the help beside the program; the package puts the program in
// bin/ and the help in share/phonix-station/help.
TEST(HelpFileTest, FindsTheHelpBesideTheProgramOrInTheSharedDataFolder) {
  struct Case {
    const char* name;
    QStringList present;  // help files made under the prefix
    QString expected;     // relative to the prefix
  };
  const QString beside = "bin/help/index.html";
  const QString installed = "share/phonix-station/help/index.html";
  const Case cases[] = {
      {"build", {beside}, beside},
      {"installed", {installed}, installed},
      {"both: the build wins", {beside, installed}, beside},
      {"none: the build's path for the message", {}, beside},
  };
  for (const Case& c : cases) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath("bin"));
    for (const QString& file : c.present) {
      ASSERT_TRUE(root.mkpath(QFileInfo(root.filePath(file)).path()));
      QFile html(root.filePath(file));
      ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(HelpIndex(root.filePath("bin")), root.filePath(c.expected)) << c.name;
  }
}

}  // namespace
}  // namespace phonix
