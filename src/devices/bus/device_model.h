#pragma once
// Model names of the maker's instruments by their bus device code.

#include <string>

namespace phonix {

enum TDeviceCode : int {
  devQlm5 = 2,
  devKmx20 = 3,
  devQlm9 = 26,
};

struct TDeviceModel {
  std::string name;  // "Nieznane urządzenie" when the code is not listed
  bool known = false;
};

TDeviceModel DeviceModelName(int code);

}  // namespace phonix
