#pragma once
// The expanded uncertainty of the total sound power level: U = 2·σtot with
// σtot = √(σR0² + σomc²), a coverage of about 95 %. σR0, the reproducibility
// of the method, is the lab's setting per standard; σomc, the repeatability of
// the operating and mounting conditions, is the object's deviation over cycles.

#include <optional>
#include <string>

#include "core/standards.h"

namespace phonix {

class TData;

// σR0 in dB for each standard the uncertainty is given for.
struct TSigmaR0 {
  double iso3744_1995 = 1.5;
  double iso3744_2011 = 1.5;
  double iso3746_2011 = 3.0;

  // Nothing for ts60076_2017, which gives no uncertainty this way.
  std::optional<double> For(TStandard standard) const;
  bool operator==(const TSigmaR0&) const = default;
};

struct TUncertainty {
  double sigmaR0 = 0;
  std::optional<double> sigmaOmc;  // not determined with fewer than two cycles
  double U = 0;                    // k = 2
};

// 2·√(σR0² + σomc²); σomc left out when not determined.
double ExpandedUncertainty(double sigmaR0, std::optional<double> sigmaOmc);
// The standard deviation over cycles of the object's total level, when it was
// measured in two or more cycles and the deviation has a value.
std::optional<double> SigmaOmcOf(const TData& object);
// Nothing for ts60076_2017.
std::optional<TUncertainty> UncertaintyOf(const TData& object, const TSigmaR0& sigmaR0);

// "LwA = 92,5 dB, U = 3,0 dB (k = 2)".
std::string UncertaintyLine(double LwA, double U);
// "nie wyznaczono: nie dotyczy PN-EN 60076-10 :2017".
std::string UncertaintyMissingText(TStandard standard);
// What stands for σomc when it was not determined.
extern const char* const kSigmaOmcMissing;

}  // namespace phonix
