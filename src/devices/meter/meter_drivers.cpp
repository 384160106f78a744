// The registry of meter drivers: a new meter type is its folder and a line here.
#include <algorithm>

#include "devices/meter/meter_driver.h"
#include "devices/meter/meter_state.h"
#include "devices/qlm5/qlm5_driver.h"
#include "devices/qlm9/qlm9_driver.h"
#include "devices/svan/svan_driver.h"

namespace phonix {
namespace {

// One shared object of each driver, kept for the whole run, so the references and pointers handed
// out below stay valid.
const TQlm5UsbDriver kQlm5Usb;
const TQlm5SerialDriver kQlm5Serial;
const TQlm9Driver kQlm9;
const TSvanDriver kSvan;

// The lookups below go by Type() and Word(), not by position in this table.
constexpr const TMeterDriver* kDrivers[] = {&kQlm5Usb, &kQlm5Serial, &kQlm9, &kSvan};

}  // namespace

bool TMeterDriver::SpectrumInOctaves(const TMeterState& /*state*/, int mode) const {
  return mode == mmOctave;
}

std::span<const TMeterDriver* const> MeterDrivers() {
  return kDrivers;
}

const TMeterDriver& MeterDriver(TMeterType type) {
  const auto found = std::find_if(std::begin(kDrivers), std::end(kDrivers),
                                  [&](const TMeterDriver* d) { return d->Type() == type; });
  // An unknown type is looked up again as the default type. The table must hold a driver for
  // kDefaultMeterType, or this call would repeat without end.
  return found != std::end(kDrivers) ? **found : MeterDriver(kDefaultMeterType);
}

const TMeterDriver* MeterDriverNamed(std::string_view word) {
  const auto found = std::find_if(std::begin(kDrivers), std::end(kDrivers),
                                  [&](const TMeterDriver* d) { return d->Word() == word; });
  // There is no default here, unlike in MeterDriver: the word must match exactly, case included,
  // and the caller has to handle null.
  return found != std::end(kDrivers) ? *found : nullptr;
}

}  // namespace phonix
