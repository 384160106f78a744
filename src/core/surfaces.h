#pragma once
// Measurement surface types (AreaType) and their areas.

#include <string>

#include "core/standards.h"

namespace phonix {

constexpr int kAreaTypeMax = 7;

// Polish name of a surface type; empty outside 0..7.
std::string AreaTypeName(int areaType);
// True for the types sized by the radius (0, 1, 2, 7), false for the box sizes.
bool AreaTypeUsesRadius(int areaType);
// Types 6 and 7 belong to ts60076_2017, types 0..5 to the other standards.
bool AreaTypeFitsStandard(TStandard standard, int areaType);
// The surface a standard change leaves: 6 for ts60076_2017 when the type does
// not fit, 0 for the others when it does not; otherwise the type itself.
int AreaTypeForStandard(TStandard standard, int areaType);
// Area in m²; types outside 0..7 count as 0 (hemisphere).
double SurfaceAreaOf(int areaType, double radius, double dimX, double dimY, double dimZ);

}  // namespace phonix
