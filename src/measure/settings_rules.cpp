/*
 * Turns raw settings input into values a measurement can hold, and values into the Polish texts
 * shown for them. The functions keep no state. FitDefaultsToStore ties the limits together by
 * applying MaxTimeFor and MaxCyclesFor to defaults it edits in place; both limits come from
 * MaxMeasureTime, with a floor of 1.
 */
#include "measure/settings_rules.h"

#include <algorithm>

#include "core/bands.h"
#include "core/counted_twice.h"
#include "core/number_format.h"
#include "core/surfaces.h"
#include "measure/measure_time.h"

namespace phonix {

namespace {
constexpr int kContourNear = 6;
}  // namespace

TStandard StandardFromIndex(int index) {
  return StandardFromCode(index).value_or(ts3744_2011);
}

std::string SizeCaptionOf(int areaType) {
  if (AreaTypeUsesRadius(areaType)) return "Promień sfery:";
  return areaType == kContourNear ? "h × x × lm [m]:" : "2a × 2b × c [m]:";
}

TBandRange DefaultBandRange(int bandChoice) {
  // Indexes count one-third octaves from 1 kHz at 0, so -9 is 125 Hz, three octaves down at three
  // steps each.
  return bandChoice == btThirdOctave ? TBandRange{-10, 10} : TBandRange{-9, 9};
}

std::string BandChoiceName(int bandChoice) {
  switch (bandChoice) {
    case btOctave: return "pasma oktawowe";
    case btThirdOctave: return "pasma 1/3 oktawowe";
    default: return "cały zakres słyszalny";
  }
}

int NewBandCount(int bandChoice, int bandMin, int bandMax) {
  return BandCountBetween(bandChoice, bandMin, bandMax);
}

// A minus sign is dropped with the other characters, so "-1,2.5 m" gives "1.25".
std::optional<double> CleanDecimal(const std::string& text, bool refuseZero) {
  std::string number;
  bool separator = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      number += c;
    } else if ((c == ',' || c == '.') && !separator) {
      number += '.';
      separator = true;
    }
  }
  const std::optional<double> value = ParseDecimal(number);
  // An empty optional does not equal 0, so a failed parse passes to the return below and stays
  // empty.
  if (refuseZero && value == 0) return std::nullopt;
  return value;
}

std::string FormatSize(double value) {
  return FormatS(value, 3);
}

std::string FormatDevMax(double value) {
  return FormatFixed(value, 1);
}

std::string FormatAreaText(double area) {
  return "S=" + FormatS(area, 4) + "m\u00B2";
}

int MaxTimeFor(int positions, int bandCount) {
  return std::max(MaxMeasureTime(positions, bandCount), 1);
}

int MaxCyclesFor(int positions, int bandCount) {
  return std::clamp(MaxMeasureTime(positions, bandCount), 1, kMaxCycles);
}

void FitDefaultsToStore(TDefault& defaults) {
  TDefault& d = defaults;
  // The channel count is clamped first because the limits below and the counted-twice positions
  // depend on it. The floor of 1 in both limits keeps the bounds of std::clamp in order.
  d.ChannelCount = std::clamp(d.ChannelCount, 1, kMaxPositions);
  d.NeedMeasureTime = std::clamp(d.NeedMeasureTime, 1, MaxTimeFor(d.ChannelCount, d.BandCount));
  d.Cycle = std::clamp(d.Cycle, 1, MaxCyclesFor(d.ChannelCount, d.BandCount));
  d.CountedTwice = NormaliseCountedTwice(d.CountedTwice, d.ChannelCount);
}

std::string MaxTimeText(int seconds) {
  std::string text = "Maksymalny czas pomiaru: ";
  const int hours = seconds / 3600;
  // Minutes beyond full hours: 3723 s gives 62 % 60 = 2, so the text ends in "1h 2min 3s".
  const int minutes = seconds / 60 % 60;
  if (hours) text += std::to_string(hours) + "h ";
  if (minutes) text += std::to_string(minutes) + "min ";
  if (seconds % 60) text += std::to_string(seconds % 60) + "s";
  return text;
}

}  // namespace phonix
