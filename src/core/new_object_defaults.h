#pragma once
// TDefault: the settings and texts a new measurement object takes. Edited on
// the defaults page and kept in the defaults file; the built-in values stand
// when that file cannot be read.

#include <string>

#include "core/bands.h"
#include "core/standards.h"

namespace phonix {

class TData;

extern const char* const kDefaultObjectDescription;
extern const char* const kDefaultPlaceDescription;

struct TDefault {
  TStandard Standard = ts3744_2011;
  int AreaType = 0;
  float SphereRadius = 4;
  float Dim_X = 4;
  float Dim_Y = 4;
  float Dim_Z = 2;
  int ChannelCount = 10;
  int Cycle = 1;
  int NeedMeasureTime = 15;
  double DevMax = 2.0;
  int BandType = btLevelA;
  TTypeBandRange BandMin = -9;  // 125 Hz
  int BandCount = 0;
  // Requirement limits, always those of Standard.
  double dLbkgMin = StandardDefaults(ts3744_2011).dLbkgMin;
  double dLbkgMax = StandardDefaults(ts3744_2011).dLbkgMax;
  double dLbkgMinCr1 = StandardDefaults(ts3744_2011).dLbkgMinCr1;
  double dLbkgMinCr2 = StandardDefaults(ts3744_2011).dLbkgMinCr2;
  double DifBkg1_2 = StandardDefaults(ts3744_2011).DifBkg1_2;
  double CorK2Max = StandardDefaults(ts3744_2011).CorK2Max;
  std::string CountedTwice;
  std::string ObjectDescription = kDefaultObjectDescription;
  std::string PlaceDescription = kDefaultPlaceDescription;
  std::string ReportHeader;
  std::string ReportUserText;

  // Changes the standard and takes over its requirement limits; an A-only
  // standard drops the bands.
  void SetStandard(TStandard standard);
};

// The settings of a new root: layout, standard, surface, DevMax, the positions
// counted twice and the texts. The root ends unmodified.
void ApplyDefaults(TData& root, const TDefault& defaults);

}  // namespace phonix
