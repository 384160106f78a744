#include "devices/meter/meter_driver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devices/meter/meter_state.h"

namespace phonix {
namespace {

// The words name the types on the command lines of phonix-tool and --demo.
TEST(MeterDrivers, RegistryFindsEveryTypeByValueAndWord) {
  const struct {
    const char* word;
    TMeterType type;
  } cases[] = {{"qlm5-usb", mtQlm5Usb}, {"qlm5", mtQlm5Serial}, {"qlm9", mtQlm9}, {"svan", mtSvan}};
  ASSERT_EQ(MeterDrivers().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.word);
    // Links and remembered ports are kept in the order of the types.
    EXPECT_EQ(MeterDrivers()[i]->Type(), c.type);
    EXPECT_EQ(&MeterDriver(c.type), MeterDrivers()[i]);
    EXPECT_EQ(MeterDriverNamed(c.word), MeterDrivers()[i]);
  }
  EXPECT_EQ(MeterDriverNamed("qlm7"), nullptr);
  EXPECT_EQ(MeterDriverNamed(""), nullptr);
  EXPECT_EQ(&MeterDriver(static_cast<TMeterType>(7)), &MeterDriver(kDefaultMeterType));
  EXPECT_EQ(&MeterDriver(static_cast<TMeterType>(-1)), &MeterDriver(kDefaultMeterType));
}

// A port search sends the probe of the one driver of its kind; a USB meter
// is chosen from its device list and never searched for.
TEST(MeterDrivers, EverySearchKindBelongsToOneSerialMeter) {
  std::set<int> kinds;
  for (const TMeterDriver* driver : MeterDrivers()) {
    SCOPED_TRACE(std::string(driver->Word()));
    if (driver->LinkKind() == lkUsbDevice) {
      EXPECT_LT(driver->SearchKind(), 0);
      continue;
    }
    EXPECT_GE(driver->SearchKind(), 0);
    EXPECT_TRUE(kinds.insert(driver->SearchKind()).second) << "kind searched for twice";
    EXPECT_FALSE(driver->SearchProbeFrame().empty());
  }
}

// The panel tells the choices of its range list apart by their texts, and a
// choice goes out as the range number at its place in the list.
TEST(MeterDrivers, RangeListsRiseAndStayWithinTheRangeTable) {
  for (const TMeterDriver* driver : MeterDrivers()) {
    for (int mode = mmLevel; mode <= kMeterModeOther; ++mode) {
      SCOPED_TRACE(std::string(driver->Word()) + " mode " + std::to_string(mode));
      const int first = driver->FirstRange(mode);
      const int last = driver->LastRange(mode);
      ASSERT_LE(first, last);
      EXPECT_GE(first, 0);
      for (int r = first + 1; r <= last; ++r)
        EXPECT_LT(driver->RangeTop(mode, r - 1), driver->RangeTop(mode, r)) << "range " << r;
    }
  }
}

}  // namespace
}  // namespace phonix
