/*
 * Holds the fixed facts of each supported standard: display name, file code, default limits, and
 * whether it takes bands or a second background.
 */
#include "core/standards.h"

namespace phonix {

std::string StandardName(TStandard standard) {
  switch (standard) {
    case ts3744_1995: return "PN-EN\u00A0ISO\u00A03744 :1995";
    case ts3744_2011: return "PN-EN\u00A0ISO\u00A03744 :2011";
    case ts3746_2011: return "PN-EN ISO 3746 :2011";
    case ts60076_2017: return "PN-EN 60076-10 :2017";
  }
  return std::string();
}

int StandardCode(TStandard standard) {
  return static_cast<int>(standard);
}

std::optional<TStandard> StandardFromCode(int code) {
  // A range test is enough because the codes run without gaps from 0 to 3: -1 and 4 fail. A
  // standard added at the end needs the upper bound moved.
  if (code < StandardCode(ts3744_1995) || code > StandardCode(ts60076_2017)) return std::nullopt;
  return static_cast<TStandard>(code);
}

TStandardLimits StandardDefaults(TStandard standard) {
  switch (standard) {
    case ts3744_1995: return {6, 15, 1.3, 0, 0, 0, 2};
    case ts3744_2011: return {6, 15, 1.3, 0, 0, 0, 4};
    case ts3746_2011: return {3, 10, 3, 0, 0, 0, 7};
    case ts60076_2017: return {0, 204.7, 3, 3, 8, 3, 204.7};
  }
  // Reached only for a value outside the enumerators; the defaults of ts3744_2011 are then used.
  return StandardDefaults(ts3744_2011);
}

std::optional<double> DirectivityLimit(TStandard standard) {
  if (standard == ts3744_2011) return 5.0;
  return std::nullopt;
}

bool StandardAllowsBands(TStandard standard) {
  return standard != ts3746_2011;
}

bool StandardHasSecondBackground(TStandard standard) {
  return standard == ts60076_2017;
}

}  // namespace phonix
