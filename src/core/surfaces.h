#pragma once
// Measurement surface types (AreaType) and their areas.

#include <string>

namespace phonix {

constexpr int kAreaTypeMax = 7;

// Polish name of a surface type; empty outside 0..7.
std::string AreaTypeName(int areaType);
// True for the types sized by the radius (0, 1, 2, 7), false for the box sizes.
bool AreaTypeUsesRadius(int areaType);
// Area in m²; types outside 0..7 count as 0 (hemisphere).
double SurfaceAreaOf(int areaType, double radius, double dimX, double dimY, double dimZ);

}  // namespace phonix
