/*
 * Turns levels into bar rectangles for an analyser display. LayoutSpectrum asks the meter's driver
 * for its bar style, then either splits the width into equal shares with the total last, or puts
 * the total first and the bands after it at a fixed, scaled pitch. SpectrumBarHeight gives the
 * heights for both.
 */
#include "devices/panel/analyser_bars.h"

#include <algorithm>
#include <cmath>

#include "devices/meter/band_words.h"
#include "devices/meter/meter_driver.h"

namespace phonix {
namespace {

// Left edge of the total bar of the QLM-9 and SVAN; their bands follow it.
constexpr int kTotalLeft = 50;

struct TBarPitch {
  int width;
  int gap;
};

TBarPitch PitchOf(const TSpectrumBarStyle& style, bool octave) {
  return octave ? TBarPitch{style.octaveWidth, style.octaveGap} : TBarPitch{1, 1};
}

QRect Bar(int left, int width, int barHeight, int height) {
  return QRect(left, height - barHeight, width, barHeight);
}

}  // namespace

int SpectrumBarCount(bool octave, int lowestBand, int highestBand) {
  return octave ? OctaveBandCount(lowestBand, highestBand)
                : ThirdOctaveBandCount(lowestBand, highestBand);
}

// Top 100, span 80 and height 200 put the bottom at 20, so level 60 gives (60 - 20) / 80 * 200 =
// 100 pixels.
int SpectrumBarHeight(TMeterType type, double level, double top, double span, int height) {
  if (span <= 0 || height <= 0) return 0;
  if (level > top) {
    if (MeterDriver(type).SpectrumBars().overTopHidden) return 0;
    level = top;
  }
  const double bottom = top - span;
  if (level <= bottom) return 0;
  return static_cast<int>(std::lround((level - bottom) / span * height));
}

TSpectrumBars LayoutSpectrum(const TSpectrumInput& in) {
  TSpectrumBars out;
  const int n = std::max(in.barCount, 0);
  const int w = in.size.width();
  const int h = in.size.height();
  auto heightOf = [&](double level) {
    return SpectrumBarHeight(in.type, level, in.top, in.span, h);
  };
  auto levelOf = [&](int i) {
    return i < static_cast<int>(in.levels.size()) ? in.levels[static_cast<std::size_t>(i)] : 0.0;
  };
  if (n == 0 || w <= 0) return out;
  const TSpectrumBarStyle style = MeterDriver(in.type).SpectrumBars();
  if (style.equalShares) {
    // Equal shares of the width; the last one is the total's, at the right edge.
    const int gap = in.octave ? 2 : 1;
    // There are n + 1 shares, and the total also takes the remainder: width 100 with 10 octave
    // bands gives shares of 9, bars 7 wide and a total 10 wide from 90.
    const int share = w / (n + 1);
    for (int i = 0; i < n; ++i)
      out.bands.push_back(Bar(i * share, std::max(share - gap, 1), heightOf(levelOf(i)), h));
    const int totalLeft = n * share;
    out.total = Bar(totalLeft, std::max(w - totalLeft, 1), heightOf(in.total), h);
    return out;
  }
  // Fixed pitches, widened by a whole factor as far as the display allows.
  const TBarPitch pitch = PitchOf(style, in.octave);
  const int step = pitch.width + pitch.gap;
  const int room = w - kTotalLeft;
  // The total counts as one more bar. With room 400, 10 bands and a step of 8, 400 / 88 gives
  // scale 4.
  const int scale = std::max(1, room / ((n + 1) * step));
  out.total = Bar(kTotalLeft, pitch.width * scale, heightOf(in.total), h);
  const int first = kTotalLeft + step * scale;
  for (int i = 0; i < n; ++i)
    out.bands.push_back(
        Bar(first + i * step * scale, pitch.width * scale, heightOf(levelOf(i)), h));
  return out;
}

}  // namespace phonix
