#pragma once
// Levels made up for a measurement in service mode without instruments: a
// slow walk between two bounds, or random values while the main window's
// Random button is pressed. Kept in tenths of a dB as the walk is defined.

#include <functional>

namespace phonix {

class TData;

class TSimulatedLevels {
 public:
  // random(n): a uniform integer in 0..n-1.
  using TRandom = std::function<int(int n)>;

  // For the element's layout; a background element walks 5 dB lower.
  TSimulatedLevels(const TData& element, bool background, TRandom random);

  // The next level, dB. bandIndex: the band's one-third-octave index for an
  // analyser element (its A-weighting is added to random values), ignored
  // for A levels.
  double Next(bool randomPressed, int bandIndex);

  // The share of one band in the total, dB (0 for A levels): an overload is a
  // value whose total would exceed the range.
  double BandShare() const { return share_ / 10.0; }

 private:
  TRandom random_;
  bool analyser_;
  int lower_ = 800;
  int upper_ = 1050;
  int span_ = 251;
  int share_ = 0;
  int offset_ = 0;
  double level_ = 80.0;
  bool up_ = true;
  bool first_ = true;
};

}  // namespace phonix
