#pragma once
// The supported standards: names, file codes and default requirement limits.

#include <optional>
#include <string>

namespace phonix {

enum class TStandard : int {
  ts3744_1995 = 0,
  ts3744_2011 = 1,
  ts3746_2011 = 2,
  ts60076_2017 = 3,
};

using enum TStandard;

// Requirement limits in dB, loaded into an object whenever its standard changes.
struct TStandardLimits {
  double dLbkgMin;
  double dLbkgMax;
  double fixedK1;  // background correction used below dLbkgMin; not a property
  double dLbkgMinCr1;
  double dLbkgMinCr2;
  double DifBkg1_2;
  double CorK2Max;
};

// Display name, UTF-8. The two ISO 3744 names join their words with
// non-breaking spaces (U+00A0); the space before ":" is an ordinary one.
std::string StandardName(TStandard standard);
int StandardCode(TStandard standard);
// Fails (nullopt) for a code no standard has.
std::optional<TStandard> StandardFromCode(int code);
TStandardLimits StandardDefaults(TStandard standard);
// Limit of the directivity indices of hemispherical surfaces, dB; none for most.
std::optional<double> DirectivityLimit(TStandard standard);

// ts3746_2011 takes A-weighted data only.
bool StandardAllowsBands(TStandard standard);
// ts60076_2017 measures a second background after the object series.
bool StandardHasSecondBackground(TStandard standard);

}  // namespace phonix
