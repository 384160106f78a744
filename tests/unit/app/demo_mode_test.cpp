// Demo mode's command line and its settings store apart from the user's.

#include "app/demo_mode.h"

#include <gtest/gtest.h>

#include "devices/meter/meter_type.h"

namespace phonix {
namespace {

// TakeDemoRequest works on the list it is given: it takes out --demo and the meter word after it,
// if that word is one, and leaves the other parameters in their order.
TEST(DemoRequest, MeterWordIsTakenFromTheParameters) {
  struct Case {
    QStringList parameters;
    bool demo;
    int meterType;
    QStringList rest;
    bool error;
  };
  const Case cases[] = {
      {{"a.apm"}, false, 0, {"a.apm"}, false},
      {{"--demo"}, true, mtQlm9, {}, false},
      {{"--demo", "svan", "a.apm"}, true, mtSvan, {"a.apm"}, false},
      {{"a.apm", "--demo", "qlm5"}, true, mtQlm5Serial, {"a.apm"}, false},
      {{"--demo", "qlm5-usb"}, true, mtQlm5Usb, {}, false},
      // A file after --demo is a file, not a meter.
      {{"--demo", "b.apm"}, true, mtQlm9, {"b.apm"}, false},
      {{"--demo", "--page", "Aparatura"}, true, mtQlm9, {"--page", "Aparatura"}, false},
      {{"--demo", "qlm7"}, false, 0, {}, true},
  };
  for (const Case& c : cases) {
    // The call changes its argument, so it gets a copy and the row stays whole for the failure
    // message.
    QStringList parameters = c.parameters;
    QString error;
    const auto request = TakeDemoRequest(parameters, error);
    const std::string what = c.parameters.join(' ').toStdString();
    EXPECT_EQ(request.has_value(), c.demo) << what;
    EXPECT_EQ(!error.isEmpty(), c.error) << what;
    if (request) {
      EXPECT_EQ(request->meter.meterType, c.meterType) << what;
    }
    // Only an error is expected of "qlm7", so what is left in the list after a refusal is not
    // compared.
    if (!c.error) {
      EXPECT_EQ(parameters, c.rest) << what;
    }
  }
}

// Opening both stores and comparing their file names shows that demo mode writes to another file
// than the program does.
TEST(DemoRequest, SettingsAreKeptApart) {
  EXPECT_NE(OpenDemoSettings()->fileName(), OpenProgramSettings()->fileName());
}

}  // namespace
}  // namespace phonix
