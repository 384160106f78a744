#pragma once
// Where the analyser display draws its bars: one per band of the meter's
// mode and a separate bar for the total. Heights follow the level within the
// range top and the dynamic range of the mode.

#include <QRect>
#include <vector>

#include "devices/meter/meter_type.h"

namespace phonix {

struct TSpectrumInput {
  TMeterType type = kDefaultMeterType;
  bool octave = true;
  int barCount = 0;            // bands between the meter's lowest and highest band
  std::vector<double> levels;  // dB; missing bands count as 0
  double total = 0;
  double top = 0;   // range top
  double span = 0;  // dynamic range of the mode
  QSize size;       // of the display
};

struct TSpectrumBars {
  std::vector<QRect> bands;
  QRect total;
};

// Bar count of a mode: octave (round(H/3)*3 - round(L/3)*3)/3 + 1, else H - L + 1.
int SpectrumBarCount(bool octave, int lowestBand, int highestBand);

// Height in pixels of a level in a display of the given height: levels above
// the top are limited to it, except for SVAN, whose overrange reads as 0.
int SpectrumBarHeight(TMeterType type, double level, double top, double span, int height);

TSpectrumBars LayoutSpectrum(const TSpectrumInput& input);

}  // namespace phonix
