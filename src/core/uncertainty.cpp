/*
 * Combines σR0, chosen by the object's standard, with the deviation over cycles read from the
 * object's level store. Without σR0 there is no result at all, while a missing σomc still gives
 * one.
 */
#include "core/uncertainty.h"

#include <cmath>

#include "core/level_means.h"
#include "core/number_format.h"
#include "core/tdata.h"

namespace phonix {

const char* const kSigmaOmcMissing = "nie wyznaczono (mniej niż dwa cykle pomiarowe)";

std::optional<double> TSigmaR0::For(TStandard standard) const {
  switch (standard) {
    case ts3744_1995: return iso3744_1995;
    case ts3744_2011: return iso3744_2011;
    case ts3746_2011: return iso3746_2011;
    case ts60076_2017: break;
  }
  return std::nullopt;
}

double ExpandedUncertainty(double sigmaR0, std::optional<double> sigmaOmc) {
  // A missing σomc counts as 0: σR0 = 1.5 alone gives U = 3.0, and with σomc = 2.0 the root is 2.5
  // and U = 5.0.
  const double omc = sigmaOmc.value_or(0);
  return 2 * std::sqrt(sigmaR0 * sigmaR0 + omc * omc);
}

std::optional<double> SigmaOmcOf(const TData& object) {
  if (object.Cycle() < 2 || !object.IsIncluded(-1, -1, -2)) return std::nullopt;
  const double deviation = object.GetLevel(-1, -1, -2);
  // The no-value level is itself a number and would otherwise enter the root as a huge deviation.
  if (IsNoLevel(deviation)) return std::nullopt;
  return deviation;
}

std::optional<TUncertainty> UncertaintyOf(const TData& object, const TSigmaR0& sigmaR0) {
  const std::optional<double> r0 = sigmaR0.For(object.Standard());
  if (!r0) return std::nullopt;
  const std::optional<double> omc = SigmaOmcOf(object);
  return TUncertainty{*r0, omc, ExpandedUncertainty(*r0, omc)};
}

std::string UncertaintyLine(double LwA, double U) {
  return "LwA = " + FormatF1(LwA) + " dB, U = " + FormatF1(U) + " dB (k = 2)";
}

std::string UncertaintyMissingText(TStandard standard) {
  return "nie wyznaczono: nie dotyczy " + StandardName(standard);
}

}  // namespace phonix
