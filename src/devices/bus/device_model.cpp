#include "devices/bus/device_model.h"

#include <array>

namespace phonix {
namespace {

// Codes 0-8 and 10-27; only QLM-5, KMX-20 and QLM-9 are driven by this program.
constexpr std::array<const char*, 28> kModelNames = {
    "VLR-0",  "VLR-1",  "QLM-5",  "KMX-20", "VLR-4",  "VLR-5",  "VLR-6",
    "VLR-7",  "VLR-8",  nullptr,  "VLR-10", "VLR-11", "VLR-12", "VLR-13",
    "VLR-14", "VLR-15", "VLR-16", "VLR-17", "VLR-18", "VLR-19", "VLR-20",
    "VLR-21", "VLR-22", "VLR-23", "VLR-24", "VLR-25", "QLM-9",  "VLR-27",
};

}  // namespace

TDeviceModel DeviceModelName(int code) {
  if (code < 0 || code >= static_cast<int>(kModelNames.size()) || kModelNames[code] == nullptr) {
    return {"Nieznane urządzenie", false};
  }
  return {kModelNames[code], true};
}

}  // namespace phonix
