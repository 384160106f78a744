#pragma once
// The value rules of the measurement settings, shared by the settings page of
// an object and the page of the new-object defaults: which surface fits which
// standard, the band range of a band choice, the decimal fields, the limits of
// the measuring time and the cycle count, and the texts they are shown with.

#include <optional>
#include <string>

#include "core/new_object_defaults.h"
#include "core/standards.h"
#include "core/surfaces.h"

namespace phonix {

// An index outside the list becomes ts3744_2011.
TStandard StandardFromIndex(int index);

// "Promień sfery:", "2a × 2b × c [m]:" or, for the near contour, "h × x × lm [m]:".
std::string SizeCaptionOf(int areaType);

// The band range a band choice starts with: 125 Hz..8 kHz, or 100 Hz..10 kHz
// for one-third octaves.
struct TBandRange {
  int min;
  int max;
};
TBandRange DefaultBandRange(int bandChoice);
// "cały zakres słyszalny", "pasma oktawowe", "pasma 1/3 oktawowe".
std::string BandChoiceName(int bandChoice);
// The number of bands of a choice between two band indexes; 0 for A-only.
int NewBandCount(int bandChoice, int bandMin, int bandMax);

// A decimal field's text after leaving it: "," and "." become the separator,
// other characters go, and after the first separator only digits stay.
// Nothing when no number is left, or when zero is refused and the value is 0.
std::optional<double> CleanDecimal(const std::string& text, bool refuseZero);
// Radius and dimensions: three significant digits. DevMax: one decimal.
std::string FormatSize(double value);
std::string FormatDevMax(double value);
// "S=" + four significant digits + "m²".
std::string FormatAreaText(double area);

// The longest time per position the stores hold, and the most cycles: each
// sample of a store costs (positions + 1) × (bands + 1) cells, the same rule
// for seconds and for cycles. At least 1.
int MaxTimeFor(int positions, int bandCount);
int MaxCyclesFor(int positions, int bandCount);
constexpr int kMaxCycles = 99;
constexpr int kMaxPositions = 32;
// Keeps the time, the cycles and the positions of new-object defaults within
// what the stores hold, and the positions counted twice among the positions.
void FitDefaultsToStore(TDefault& defaults);
// "Maksymalny czas pomiaru: " + "1h 2min 3s", each part only when not 0.
std::string MaxTimeText(int seconds);

}  // namespace phonix
