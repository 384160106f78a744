#pragma once
// Element kinds of a data file's tree and the names shown for them.

#include <string>

namespace phonix {

enum TKind : int {
  kindObject = 0,  // root: the measured object
  kindSeries = 1,  // background or object-with-background series
  kindCycle = 2,   // one cycle of a series
};

// "tło" for a background series, "obiekt+tło" for the object series.
std::string SeriesName(bool background);
// Background series of ts60076_2017: "tło#1" (before) and "tło#2" (after).
std::string BackgroundName(int number);
// "cykl#1", "cykl#2", ... for the 0-based cycle index.
std::string CycleName(int index);

}  // namespace phonix
