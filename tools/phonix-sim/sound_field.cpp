/*
 * The constructor works out everything that stays fixed: the surface area, the source and
 * background spectra scaled to their A-weighted totals, and the offsets of the positions. The
 * levels at a channel are then summed as energies without any randomness. Random change is a
 * separate step that advances one seeded generator, so a run repeats only if the calls come in the
 * same order.
 */
#include "sound_field.h"

#include <cmath>
#include <numbers>

namespace phonix::sim {
namespace {

// A weighting of the nominal bands 10 Hz .. 20 kHz (bands -20 .. 13).
constexpr double kAWeighting[] = {-70.4, -63.4, -56.7, -50.5, -44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1,
                                  -13.4, -10.9, -8.6,  -6.6,  -4.8,  -3.2,  -1.9,  -0.8,  0.0,   0.6,   1.0,   1.2,
                                  1.3,   1.2,   1.0,   0.5,   -0.1,  -1.1,  -2.5,  -4.3,  -6.6,  -9.3};
// Band of the first table entry; 1 kHz (band 0) is therefore at index 20, where the weighting is
// 0.0.
constexpr int kFirstTabled = -20;

double Energy(double level) { return std::pow(10.0, 0.1 * level); }
double Level(double energy) { return 10.0 * std::log10(energy); }

// Band levels with a slope per octave around 1 kHz, falling away below 20 Hz
// as a real machine's infrasound does.
TSpectrum Shape(double slopePerOctave) {
  TSpectrum shape{};
  for (int band = kLowestBand; band <= kHighestBand; ++band) {
    // Band -17 is 20 Hz. Each band below it loses 6 dB more, so band -18 is lowered by 6 dB and
    // band -28 by 66 dB.
    const double rolloff = band < -17 ? 6.0 * (-17 - band) : 0.0;
    // Three bands make an octave: a slope of -3 raises band -6, two octaves below 1 kHz, by 6 dB.
    At(shape, band) = slopePerOctave * band / 3.0 - rolloff;
  }
  return shape;
}

// The shape moved so that its A-weighted total is the given level.
TSpectrum WithATotal(TSpectrum shape, double aTotal) {
  // Adding the same number of dB to each band moves the total by that number, so one step is
  // exact: a shape with a total of 95 dB is moved by -5 to reach 90.
  const double shift = aTotal - EnergySum(shape, true);
  for (double& level : shape) level += shift;
  return shape;
}

// Offsets that vary over the surface; their energy mean is made exactly 0 dB.
std::vector<double> MakeDirectivity(int positions, double spread) {
  std::vector<double> offsets;
  double mean = 0;
  for (int p = 0; p < positions; ++p) {
    const double x = 2 * std::numbers::pi * (p + 0.5) / positions;
    offsets.push_back(spread * (std::sin(x + 0.4) + 0.5 * std::cos(3 * x)));
    mean += Energy(offsets.back()) / positions;
  }
  // The mean is taken over energies, not dB. Offsets of 0 and 3 dB have an energy mean of about
  // 1.75 dB and become -1.75 and 1.25.
  for (double& offset : offsets) offset -= Level(mean);
  return offsets;
}

double SurfaceOf(const TSimOptions& o) {
  if (!o.box) return 2 * std::numbers::pi * o.radius * o.radius;
  const double a = (*o.box)[0] / 2 + o.distance;
  const double b = (*o.box)[1] / 2 + o.distance;
  const double c = (*o.box)[2] + o.distance;
  return 4 * (a * b + b * c + c * a);
}

}  // namespace

// The band is not checked; it must lie between kLowestBand and kHighestBand.
double& At(TSpectrum& levels, int band) { return levels[static_cast<std::size_t>(band - kLowestBand)]; }
double At(const TSpectrum& levels, int band) { return levels[static_cast<std::size_t>(band - kLowestBand)]; }

double AWeighting(int band) {
  if (band >= kFirstTabled) return kAWeighting[band - kFirstTabled];
  // Below the table: the analytic curve at the exact mid-band frequency.
  const double f2 = std::pow(1000.0 * std::pow(10.0, band / 10.0), 2);
  const double ra = 12194.0 * 12194.0 * f2 * f2 /
                    ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
  // The added 2.0 dB brings the curve to about 0 dB at 1 kHz, in line with the table.
  return 20 * std::log10(ra) + 2.0;
}

double EnergySum(const TSpectrum& levels, bool aWeighted) {
  double energy = 0;
  for (int band = kLowestBand; band <= kHighestBand; ++band) {
    energy += Energy(At(levels, band) + (aWeighted ? AWeighting(band) : 0.0));
  }
  return Level(energy);
}

double OctaveLevel(const TSpectrum& levels, int centreBand) {
  double energy = 0;
  for (int band = centreBand - 1; band <= centreBand + 1; ++band) {
    // Bands beyond the spectrum are left out, so an octave at its edge sums fewer than three.
    // Three bands of 70 dB give 74.8 dB.
    if (band >= kLowestBand && band <= kHighestBand) energy += Energy(At(levels, band));
  }
  return Level(energy);
}

TSoundField::TSoundField(const TSimOptions& options)
    : options_(options),
      surface_(SurfaceOf(options)),
      power_(WithATotal(Shape(options.spectrumSlope), options.lwa)),
      background_(WithATotal(Shape(-3.0), options.backgroundLevel)),
      directivity_(MakeDirectivity(options.positions, options.directivity)),
      random_(options.seed) {}

TSpectrum TSoundField::AtChannel(int channel) const {
  TSpectrum levels{};
  // Has to return before the offset lookup below, which needs a channel of 0 or more.
  if (channel < 0) {
    levels.fill(0.0);
    return levels;
  }
  const bool calibrator = options_.calibratorChannel == -1 || options_.calibratorChannel == channel + 1;
  // Turns sound power into the mean level on the surface: 25.1 m2 takes off 14 dB, so a 90 dB band
  // arrives as 76 dB.
  const double spread = 10 * std::log10(surface_);
  const double offset = directivity_[static_cast<std::size_t>(channel % options_.positions)];
  for (int band = kLowestBand; band <= kHighestBand; ++band) {
    double energy;
    if (calibrator) {
      // The calibrator seals the microphone: its tone and little else.
      energy = Energy(At(background_, band) - 40) + (band == 0 ? Energy(options_.calibratorLevel) : 0.0);
    } else {
      energy = Energy(At(background_, band));
      if (!options_.backgroundOnly) energy += Energy(At(power_, band) - spread + offset);
    }
    At(levels, band) = Level(energy);
  }
  return levels;
}

// Draws one random number per band on each call. With no fluctuation the generator is left
// untouched.
void TSoundField::Fluctuate(TSpectrum& levels) {
  if (options_.fluctuation <= 0) return;
  for (double& level : levels) level += options_.fluctuation * normal_(random_);
}

}  // namespace phonix::sim
