/*
 * Names the measurement surfaces, matches them to a standard and computes their areas from a
 * radius or box dimensions. The functions keep no state. An index outside the table gets an empty
 * name and otherwise counts as a hemisphere sized by the radius, so an odd stored type still
 * yields an area.
 */
#include "core/surfaces.h"

#include <array>
#include <numbers>

namespace phonix {

namespace {

constexpr std::array<const char*, kAreaTypeMax + 1> kNames = {
    "półsferyczna",
    "wycinek półsfery przy ścianie",
    "wycinek półsfery przy dwóch ścianach",
    "prostopadłościenna",
    "prostopadłościenna przy ścianie",
    "prostopadłościenna przy dwóch ścianach",
    "kontur (R<=30m)",
    "kontur (R>30m)",
};

constexpr int kContourNear = 6;
constexpr int kContourFar = 7;

bool IsAreaType(int areaType) {
  return areaType >= 0 && areaType <= kAreaTypeMax;
}

}  // namespace

std::string AreaTypeName(int areaType) {
  return IsAreaType(areaType) ? kNames[areaType] : std::string();
}

bool AreaTypeUsesRadius(int areaType) {
  return !IsAreaType(areaType) || areaType <= 2 || areaType == 7;
}

bool AreaTypeFitsStandard(TStandard standard, int areaType) {
  const bool contour = areaType == kContourNear || areaType == kContourFar;
  return contour == (standard == ts60076_2017);
}

int AreaTypeForStandard(TStandard standard, int areaType) {
  if (AreaTypeFitsStandard(standard, areaType)) return areaType;
  return standard == ts60076_2017 ? kContourNear : 0;
}

// The box cases work with half sides and the full height, then drop the faces against walls. With
// dimX = dimY = 2 and dimZ = 1, a = b = c = 1: type 3 gives 12, type 4 gives 10 and type 5 gives
// 8.
double SurfaceAreaOf(int areaType, double radius, double dimX, double dimY, double dimZ) {
  using std::numbers::pi;
  const double r2 = radius * radius;
  const double a = dimX / 2, b = dimY / 2, c = dimZ;
  switch (IsAreaType(areaType) ? areaType : 0) {
    case 1: return pi * r2;
    case 2: return pi * r2 / 2;
    case 3: return 4 * (a * b + b * c + c * a);
    case 4: return 2 * (2 * a * b + b * c + 2 * c * a);
    case 5: return 2 * (2 * a * b + b * c + c * a);
    case 6: return dimZ * (dimX + dimY);
    default: return 2 * pi * r2;  // 0 and 7
  }
}

}  // namespace phonix
