#pragma once
// Whether a correction may be taken from its source into an object: the
// findings that compare the source's measurement surface and bands with the
// target's, and the question or refusal each one gives.

#include <array>
#include <cstdint>
#include <string>

#include "core/bands.h"

namespace phonix {

class TData;

// The measurement surface and bands of a source object.
struct TSourceGeometry {
  int AreaType = 0;
  float SphereRadius = 0;
  float Dim_X = 0;
  float Dim_Y = 0;
  float Dim_Z = 0;
  int BandType = btLevelA;
};
TSourceGeometry GeometryOf(const TData& object);

// The page's own copy of one correction column.
struct TCorrectionClipboard {
  bool valid = false;
  std::array<std::int32_t, kBandIndexCount> values{};  // tenths, markers kept
  bool fromEnvironmentalColumn = false;
  TSourceGeometry geometry;
};

enum class TSourceKind { Pattern, Clipboard, Table };

enum TSourceFinding : int {
  sfNone = 0,
  sfNotEnvironmental = 1,  // the clipboard was not copied from column 2
  sfTable = 2,             // a library table need not be environmental
  sfArea = 4,              // other kind of measurement surface
  sfRadius = 8,            // other hemisphere radius
  sfSize = 16,             // other box sizes
  sfBands = 32,            // other band type
  sfNotAnalyser = 256,     // the pattern holds A-weighted totals only: refused
};

// The finding for taking a correction into `target` (column `column` of the
// grid; for the K2A field any column). `source` is null for a table.
int CorrectionFinding(const TData& target, int column, TSourceKind kind,
                      const TSourceGeometry* source, bool fromEnvironmentalColumn);

// Shows the finding's refusal or question; true when the correction may be taken.
bool ConfirmCorrectionSource(int finding, TSourceKind kind);

}  // namespace phonix
