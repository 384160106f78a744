#pragma once
// The modelled sound field: a source of known sound power over a reflecting
// plane, measured on a surface at N positions, with background noise and an
// acoustic calibrator. Levels are per one-third-octave band, from band -28
// (1.6 Hz) to band 13 (20 kHz), band 0 being 1 kHz.

#include <array>
#include <random>
#include <vector>

#include "sim_options.h"

namespace phonix::sim {

constexpr int kLowestBand = -28;
constexpr int kHighestBand = 13;
constexpr int kBandCount = kHighestBand - kLowestBand + 1;

using TSpectrum = std::array<double, kBandCount>;  // dB per band

// A weighting of a one-third-octave band, dB.
double AWeighting(int band);
// 10 lg of the sum of the band energies, A-weighted or not.
double EnergySum(const TSpectrum& levels, bool aWeighted);
// The same for the three bands of an octave around its centre band.
double OctaveLevel(const TSpectrum& levels, int centreBand);
double& At(TSpectrum& levels, int band);
double At(const TSpectrum& levels, int band);

class TSoundField {
 public:
  explicit TSoundField(const TSimOptions& options);

  double Surface() const { return surface_; }
  const TSpectrum& SoundPower() const { return power_; }
  // Offsets of the positions, energy mean 0 dB.
  const std::vector<double>& Directivity() const { return directivity_; }
  // Band levels at the microphone of a channel (0-based) before the
  // multiplexer's gain; -1 (nothing connected) gives the electrical floor.
  TSpectrum AtChannel(int channel) const;
  // A second's random change of every band.
  void Fluctuate(TSpectrum& levels);

 private:
  const TSimOptions& options_;
  double surface_ = 0;
  TSpectrum power_{};
  TSpectrum background_{};
  std::vector<double> directivity_;
  std::mt19937 random_;
  std::normal_distribution<double> normal_{0.0, 1.0};
};

}  // namespace phonix::sim
