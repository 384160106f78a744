#pragma once
// Energy means, deviations and band sums over the cells of one element's level
// store, and the two writers of derived cells. All means are energy means:
// 10·lg(Σ10^(L/10) / n). Results are in dB; kNoLevel (204.7) means no value and
// a mean that is not positive becomes 0.0.

#include "core/tdata.h"

namespace phonix {

// 10^(L/10).
double Energy(double level);
// 10·lg(sum / count); kNoLevel when there is nothing to average, 0.0 for a
// result that is not positive.
double LevelOfMean(double energySum, int count);

// What one pass over the samples of (p, b) gathers: energy sums of the
// included and of all samples, and the sums the deviation needs.
struct TSampleSums {
  double energy = 0;  // included samples
  int count = 0;
  double allEnergy = 0;  // every sample
  int allCount = 0;
  long long tenths = 0;  // Σ level and Σ level² of the included samples, in tenths
  long long squares = 0;
};
TSampleSums SumOverSamples(const TData& data, int p, int b);
// Mean of the included samples; of every sample (kNoLevel when that is 0).
double MeanOf(const TSampleSums& sums);
double AllMeanOf(const TSampleSums& sums);
// Deviation of the included samples around a mean given in tenths.
double StdDevOf(const TSampleSums& sums, int meanTenths);

// Mean over the included samples of (p, b).
double MeanOverSamples(const TData& data, int p, int b);
// As MeanOverSamples; `all` receives the mean over every sample, included or
// not (kNoLevel without samples or when that mean is 0).
double MeanOverSamplesAll(const TData& data, int p, int b, double& all);
// Arithmetic deviation of the included samples of (p, b) around the stored
// mean (p, b, -1); kNoLevel for fewer than two samples.
double StdDevOverSamples(const TData& data, int p, int b);

// Mean over the included positions of (b, s), positions counted twice adding
// their energy again for every time they are listed; a single-channel
// background uses its one position only.
double MeanOverPositions(const TData& data, int b, int s);
// As MeanOverPositions; `all` receives the same mean over every position.
double MeanOverPositionsAll(const TData& data, int b, int s, double& all);

// Energy sum over the included bands of (p, s); band data only.
double BandSum(const TData& data, int p, int s);
// BandSum; `measured` receives the sum over the cells marked measured with a
// level above 0.
double BandSumMeasured(const TData& data, int p, int s, double& measured);
// Energy sum over the included band means (-1, b, -1) above 0.
double BandSumOfMeans(const TData& data);

// True when a computed level is stored as "no value".
bool IsNoLevel(double value);
// Stores a derived value or a reading; a no-value level also clears the cell's
// Included flag, so it is neither measured nor part of any mean.
void PutStatistic(TData& data, int p, int b, double value, int s);
// Stores a cycle's mean of (p, b) into its series at the cycle's slot. The slot
// is measured only when the cycle holds a measured sample there (for the band
// total of band data: in any band), and included only when the mean is.
void PutCycleMean(const TData& cycle, TData& series, int p, int b, int slot);
// The grand total (-1, -1, -1) of band data: the band sum of the means (for a
// ts60076_2017 object the band sum of the included means).
void PutGrandTotal(TData& data);

}  // namespace phonix
