// Starting the instrument simulator: a start that cannot work says so at
// once instead of waiting out its patience, and leaves no terminals named.
#include "app/sim_process.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "sim_process.h"

namespace phonix {
namespace {

TEST(SimProcessTest, StartsAndNamesBothTerminals) {
  test::EnsureApplication();
  TSimProcess sim({"--meter", "qlm9"});
  ASSERT_TRUE(sim.Start(qEnvironmentVariable("PHONIX_BIN_DIR")));
  EXPECT_TRUE(sim.MplxPort().startsWith("/dev/"));
  EXPECT_TRUE(sim.MeterPort().startsWith("/dev/"));
  EXPECT_NE(sim.MplxPort(), sim.MeterPort());
}

TEST(SimProcessTest, FailedStartNamesNoTerminal) {
  test::EnsureApplication();
  const QTemporaryDir empty;
  const std::pair<QString, QStringList> cases[] = {
      {empty.path(), {"--meter", "qlm9"}},                               // no simulator there
      {qEnvironmentVariable("PHONIX_BIN_DIR"), {"--meter", "no-such"}},  // it ends at once
  };
  for (const auto& [folder, options] : cases) {
    TSimProcess sim(options);
    // A patience no start here needs: a process that ended must not be waited for.
    EXPECT_FALSE(sim.Start(folder, 600000)) << options.join(' ').toStdString();
    EXPECT_FALSE(sim.Ready());
    EXPECT_TRUE(sim.MplxPort().isEmpty());
  }
}

}  // namespace
}  // namespace phonix
