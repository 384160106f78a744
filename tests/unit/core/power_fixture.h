#pragma once
// Objects of the workspace with the statistics and the sound power bound,
// filled the way the measurement fills them, and the ISO formulas the
// expected values are computed with.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/sound_power.h"
#include "core/statistics.h"
#include "core/workspace.h"
#include "scripted_confirmation.h"

namespace phonix::test {

// --- The formulas, independent of the code under test ------------------------------

// The store keeps 0.1 dB steps.
inline double Tenth(double value) {
  return std::round(value * 10) / 10;
}
inline double EnergySum(const std::vector<double>& levels) {
  double sum = 0;
  for (double level : levels) sum += std::pow(10.0, level / 10);
  return 10 * std::log10(sum);
}
inline double EnergyMean(const std::vector<double>& levels) {
  return EnergySum(levels) - 10 * std::log10(static_cast<double>(levels.size()));
}
inline double StdDev(const std::vector<double>& levels, double mean) {
  double squares = 0;
  for (double level : levels) squares += (level - mean) * (level - mean);
  return std::sqrt(squares / static_cast<double>(levels.size() - 1));
}
// ISO 3744 background correction.
inline double IsoK1(double dL) {
  return -10 * std::log10(1 - std::pow(10.0, -dL / 10));
}
inline double TenLgS(double area) {
  return 10 * std::log10(area);
}
inline double Hemisphere(double radius) {
  return 2 * std::numbers::pi * radius * radius;
}

// Level of (p, b, s) of the element to fill; b is -1 for A-only data.
using TLevelOf = std::function<double(int p, int b, int s)>;

class PowerFixture : public ::testing::Test {
 protected:
  TScriptedConfirmation script;
  TWorkspace ws;
  TLevelStatistics stats{ws};
  TSoundPower power{ws, stats};

  struct TLayout {
    int bandType = btLevelA;
    int bandMin = 0;
    int bandCount = 0;
    int positions = 4;
    int seconds = 3;
    int cycles = 1;
    TStandard standard = ts3744_2011;
    int areaType = 0;
    float radius = 2;
    std::string countedTwice;
  };

  TData* NewObject(const TLayout& layout, bool pattern = false) {
    TDefault& d = ws.Defaults();
    d.SetStandard(layout.standard);
    d.BandType = layout.bandType;
    d.BandMin = layout.bandMin;
    d.BandCount = layout.bandCount;
    d.ChannelCount = layout.positions;
    d.NeedMeasureTime = layout.seconds;
    d.Cycle = layout.cycles;
    d.AreaType = layout.areaType;
    d.SphereRadius = layout.radius;
    d.CountedTwice = layout.countedTwice;
    return pattern ? ws.NewPattern() : ws.NewObject();
  }
  TData* Series(TData* root, int i) const { return ws.SeriesOf(root).at(i); }

  // One reading as the measurement stores it: an A level goes in with
  // PutLevel and the bound events do the rest; a spectrum goes in band by band
  // with the handlers called by hand, a cycle's means passed on to its series,
  // and the band totals updated once the whole spectrum is in.
  void StoreReading(TData& element, int p, int s, const std::vector<double>& levels) {
    if (element.BandType() == btLevelA) {
      element.PutLevel(p, -1, levels.at(0), s);
      return;
    }
    TData* parent = element.Kind() == kindCycle ? ws.ParentOf(&element) : nullptr;
    const int c = parent ? ws.IndexOf(&element) - ws.IndexOf(parent) - 1 : 0;
    TNotifySetMeasure handler = std::exchange(element.OnSetMeasure, nullptr);
    TNotifySetMeasure parentHandler =
        parent ? std::exchange(parent->OnSetMeasure, nullptr) : TNotifySetMeasure();
    for (int b = 0; b < element.BandCount(); ++b) {
      element.PutLevel(p, b, levels.at(b), s);
      handler(&element, p, b, s);
      if (parent) {
        parent->PutLevel(p, b, element.GetLevel(p, b, -1), c);
        parentHandler(parent, p, b, c);
      }
    }
    element.OnSetMeasure = handler;
    if (parent) parent->OnSetMeasure = parentHandler;
    handler(&element, p, -1, s);
    if (parent) parentHandler(parent, p, -1, c);
    if (s == element.NeedMeasureTime() - 1) {
      handler(&element, p, -1, -1);
      if (parent) parentHandler(parent, p, -1, -1);
    }
  }

  // Every reading of an element, position by position, second by second.
  void Fill(TData& element, const TLevelOf& level) {
    for (int p = 0; p < element.ChannelCount(); ++p) {
      if (element.IsSingleChannelBackground() && p != element.NumSingleChannel()) continue;
      for (int s = 0; s < element.NeedMeasureTime(); ++s) {
        std::vector<double> levels;
        if (element.BandType() == btLevelA) levels.push_back(level(p, -1, s));
        for (int b = 0; b < element.BandCount(); ++b) levels.push_back(level(p, b, s));
        StoreReading(element, p, s, levels);
      }
    }
  }

  // A series, or each cycle of it in turn (c = the cycle's index, 0 without cycles).
  void FillSeries(TData& series, const std::function<double(int c, int p, int b, int s)>& level) {
    const std::vector<TData*> cycles = ws.CyclesOf(&series);
    if (cycles.empty()) {
      Fill(series, [&](int p, int b, int s) { return level(0, p, b, s); });
      return;
    }
    for (std::size_t c = 0; c < cycles.size(); ++c) {
      Fill(*cycles[c], [&](int p, int b, int s) { return level(static_cast<int>(c), p, b, s); });
    }
  }
};

}  // namespace phonix::test
