/*
 * Keeps the settings fields consistent while they are edited. A new standard can replace the area
 * type and drop the bands, a new area type refills the size texts from the loaded sizes, and a new
 * band choice resets the band range. texts_ holds what is shown and remembered_ what a cancelled
 * or unreadable edit returns to. Load has to run first, as it fills both.
 */
#include "measure/settings_edits.h"

#include <algorithm>

#include "core/bands.h"
#include "core/surfaces.h"
#include "measure/settings_rules.h"

namespace phonix {

void TSettingsEdits::Load(TStandard standard, int areaType, const TSurfaceSizes& sizes,
                          double devMax, int bandType, int bandMin, int bandMax) {
  standard_ = standard;
  areaType_ = areaType;
  sizes_ = sizes;
  FillSizes();
  texts_[dfDevMax] = FormatDevMax(devMax);
  // Lets a cancel restore the loaded text even for a field whose editing was never begun.
  for (int f = 0; f < kDecimalFieldCount; ++f) remembered_[f] = texts_[f];
  bandChoice_ = bandType;
  if (bandType == btLevelA) {
    const TBandRange range = DefaultBandRange(btLevelA);
    bandMin_ = range.min;
    bandMax_ = range.max;
  } else {
    bandMin_ = bandMin;
    bandMax_ = bandMax;
  }
}

// The first field shows the radius or the X dimension, depending on the area type. Typed sizes
// never reach sizes_, so a change of type discards them. remembered_ is not updated here, so
// BeginDecimal must precede the next edit of a field.
void TSettingsEdits::FillSizes() {
  texts_[dfRadius] = FormatSize(AreaTypeUsesRadius(areaType_) ? sizes_.radius : sizes_.dimX);
  texts_[dfDimY] = FormatSize(sizes_.dimY);
  texts_[dfDimZ] = FormatSize(sizes_.dimZ);
}

bool TSettingsEdits::UsesRadius() const {
  return AreaTypeUsesRadius(areaType_);
}

std::string TSettingsEdits::SizeCaption() const {
  return SizeCaptionOf(areaType_);
}

std::optional<double> TSettingsEdits::DecimalValue(TDecimalField field) const {
  // Size fields refuse zero, while DevMax may be 0.
  return CleanDecimal(texts_[field], field != dfDevMax);
}

std::string TSettingsEdits::AreaText() const {
  const auto value = [this](TDecimalField f) { return DecimalValue(f).value_or(0); };
  const double radius = value(dfRadius);
  // The same number is passed as radius and as X dimension, because one field serves both;
  // unreadable fields count as 0.
  return FormatAreaText(SurfaceAreaOf(areaType_, radius, radius, value(dfDimY), value(dfDimZ)));
}

int TSettingsEdits::BandCount() const {
  return NewBandCount(bandChoice_, bandMin_, bandMax_);
}

bool TSettingsEdits::SetStandard(int index) {
  const TStandard standard = StandardFromIndex(index);
  const int areaType = AreaTypeForStandard(standard, areaType_);
  // Compared before the members are overwritten. Dropping the bands counts as a change even if
  // standard and area type stay the same.
  const bool changed = standard != standard_ || areaType != areaType_ ||
                       (!StandardAllowsBands(standard) && bandChoice_ != btLevelA);
  standard_ = standard;
  if (!StandardAllowsBands(standard_)) bandChoice_ = btLevelA;
  if (areaType != areaType_) {
    areaType_ = areaType;
    FillSizes();
  }
  return changed;
}

bool TSettingsEdits::AreaTypeAllowed(int areaType) const {
  return areaType >= 0 && areaType <= kAreaTypeMax && AreaTypeFitsStandard(standard_, areaType);
}

bool TSettingsEdits::SetAreaType(int areaType) {
  if (!AreaTypeAllowed(areaType) || areaType == areaType_) return false;
  areaType_ = areaType;
  FillSizes();
  return true;
}

void TSettingsEdits::BeginDecimal(TDecimalField field) {
  remembered_[field] = texts_[field];
}

bool TSettingsEdits::EndDecimal(TDecimalField field, const std::string& text) {
  const std::optional<double> value = CleanDecimal(text, field != dfDevMax);
  texts_[field] = !value              ? remembered_[field]
                  : field == dfDevMax ? FormatDevMax(*value)
                                      : FormatSize(*value);
  // Compares formatted texts, so input that formats to the remembered text is no change.
  if (texts_[field] == remembered_[field]) return false;
  remembered_[field] = texts_[field];
  return true;
}

void TSettingsEdits::CancelDecimal(TDecimalField field) {
  texts_[field] = remembered_[field];
}

bool TSettingsEdits::SetBandChoice(int choice) {
  if (choice < btLevelA || choice > btThirdOctave || choice == bandChoice_) return false;
  if (choice != btLevelA && !StandardAllowsBands(standard_)) return false;
  bandChoice_ = choice;
  // The previous range is discarded, since the limits belong to the chosen kind of band.
  const TBandRange range = DefaultBandRange(choice);
  bandMin_ = range.min;
  bandMax_ = range.max;
  return true;
}

bool TSettingsEdits::SetBandMin(int band) {
  // The lower limit cannot pass the upper one: with bandMax_ at 4, a request for 6 gives 4.
  // std::clamp needs ordered bounds, so bandMax_ must not lie below kBandIndexMin.
  band = std::clamp(band, static_cast<int>(kBandIndexMin), bandMax_);
  if (band == bandMin_) return false;
  bandMin_ = band;
  return true;
}

bool TSettingsEdits::SetBandMax(int band) {
  // Mirrors SetBandMin: with bandMin_ at 2, a request for 0 gives 2.
  band = std::clamp(band, bandMin_, static_cast<int>(kBandIndexMax));
  if (band == bandMax_) return false;
  bandMax_ = band;
  return true;
}

}  // namespace phonix
