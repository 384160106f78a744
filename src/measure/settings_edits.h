#pragma once
// The edit fields of the object-level measurement settings and their
// couplings, shared by the settings page of an object and the page of the
// new-object defaults: standard, surface type and sizes, DevMax and the
// spectral range. The pages decide when the edits take effect.

#include <optional>
#include <string>

#include "core/standards.h"

namespace phonix {

// The decimal fields.
enum TDecimalField { dfRadius, dfDimY, dfDimZ, dfDevMax, kDecimalFieldCount };

// The stored surface sizes the fields are filled from when the type changes.
struct TSurfaceSizes {
  double radius = 0;
  double dimX = 0;
  double dimY = 0;
  double dimZ = 0;
};

class TSettingsEdits {
 public:
  // Starts from stored settings. `bandMax` is ignored for A-only (the range
  // a band choice starts with is shown then).
  void Load(TStandard standard, int areaType, const TSurfaceSizes& sizes, double devMax,
            int bandType, int bandMin, int bandMax);

  TStandard Standard() const { return standard_; }
  int AreaType() const { return areaType_; }
  bool UsesRadius() const;
  // "Promień sfery:", "2a × 2b × c [m]:" or "h × x × lm [m]:" for the edited type.
  std::string SizeCaption() const;
  const std::string& DecimalText(TDecimalField field) const { return texts_[field]; }
  // Nothing when the text cannot be read (or is 0 in a size field).
  std::optional<double> DecimalValue(TDecimalField field) const;
  // The area of the edited surface.
  std::string AreaText() const;
  int BandChoice() const { return bandChoice_; }
  int BandMin() const { return bandMin_; }
  int BandMax() const { return bandMax_; }
  int BandCount() const;

  // Each edit gives true when a value changed.
  // ts3746_2011 drops the bands; the surface follows the standard.
  bool SetStandard(int index);
  // A type that does not fit the standard is refused.
  bool AreaTypeAllowed(int areaType) const;
  bool SetAreaType(int areaType);
  void BeginDecimal(TDecimalField field);
  // Leaving the field or Enter: cleaned, checked, formatted; an unreadable
  // text takes back the remembered one.
  bool EndDecimal(TDecimalField field, const std::string& text);
  // Escape.
  void CancelDecimal(TDecimalField field);
  bool SetBandChoice(int choice);
  bool SetBandMin(int band);
  bool SetBandMax(int band);

 private:
  void FillSizes();

  TStandard standard_ = ts3744_2011;
  int areaType_ = 0;
  TSurfaceSizes sizes_;
  std::string texts_[kDecimalFieldCount];
  std::string remembered_[kDecimalFieldCount];
  int bandChoice_ = 0;
  int bandMin_ = -9;
  int bandMax_ = 9;
};

// A page that edits the object-level settings through TSettingsEdits: what
// the shared edit controls call.
class TSettingsEditor {
 public:
  virtual ~TSettingsEditor() = default;
  virtual const TSettingsEdits& Edits() const = 0;
  virtual void SetStandard(int index) = 0;
  // False, keeping the previous type, for a type that does not fit the standard.
  virtual bool SetAreaType(int areaType) = 0;
  virtual void BeginDecimal(TDecimalField field) = 0;
  virtual void EndDecimal(TDecimalField field, const std::string& text) = 0;
  virtual void CancelDecimal(TDecimalField field) = 0;
  virtual void SetBandChoice(int choice) = 0;
  virtual void SetBandMin(int band) = 0;
  virtual void SetBandMax(int band) = 0;
};

}  // namespace phonix
