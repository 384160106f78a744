#pragma once
// The logic of the object page (TFrObject): the description of the object,
// the grid "Moc akustyczna:" with the computed sound power per band and in
// total, and for an RSS pattern the calibrated (nominal) sound power the user
// enters and the correction found with it. Beside them, additions that leave
// the results as they are: C1 and C2 with the results corrected by them, and the
// expanded uncertainty of the total.

#include <optional>
#include <string>
#include <vector>

#include "app/window/page.h"
#include "core/uncertainty.h"

namespace phonix {

class TData;
class TSoundPower;
class TWorkspace;

class TObjectPageHost {
 public:
  virtual ~TObjectPageHost() = default;
  // A measurement or a device operation is running.
  virtual bool Busy() = 0;
  // The status, the node and the views follow new values of the object.
  virtual void ObjectChanged(TData* object) = 0;
  // The lab's σR0 per standard (the program settings).
  virtual TSigmaR0 SigmaR0() { return {}; }
};

class TObjectPageView {
 public:
  virtual ~TObjectPageView() = default;
  virtual void ShowValues() = 0;
  virtual void ShowStates() = 0;
};

// One row of the grid: a band, or the total "zakres A" (the last row).
struct TPowerRow {
  std::string band;        // "25 Hz" .. "20 kHz", "zakres A"
  std::string computed;    // "90,0 dB" or empty
  std::string nominal;     // as typed or as stored
  std::string correction;  // "-0,4 dB" or empty
  std::string meteo;       // computed + C1 + C2, "89,9 dB" or empty
  bool red = false;        // the correction exceeds CorK2Max
  bool grey = false;       // a non-octave row of octave data
};

class TObjectPage : public TPage {
 public:
  static constexpr int kTotalRow = 30;

  TObjectPage(TWorkspace& workspace, TSoundPower& power, TObjectPageHost& host,
              TObjectPageView& view);

  // --- TPage -----------------------------------------------------------------------------
  // New results for the object keep the nominal values being typed.
  void LoadFromCurrent() override;
  void Refresh() override { RefreshStates(); }
  bool HasPendingEdits() const override { return modified_; }
  void DropEdits() override { Load(); }
  bool Holds(const TData* element) const override { return object_ == element; }

  void Load();
  void RefreshStates();
  TData* Object() const { return object_; }

  // "opis badanego obiektu:" or, for an RSS pattern, "opis źródła dźwięku odniesienia:".
  std::string DescriptionHeader() const;
  std::string Description() const;
  // Goes into the object at once.
  void SetDescription(const std::string& text);

  const std::vector<TPowerRow>& Rows() const { return rows_; }
  bool Pattern() const;
  bool BandGridEnabled() const;
  bool TotalRowEnabled() const;
  bool Modified() const { return modified_; }
  bool ApplyEnabled() const { return modified_; }
  bool CalculateEnabled() const;

  // "C1 = -0,1 dB, C2 = 0,0 dB, LwA + C1 + C2 = 94,1 dB", or why they are missing.
  const std::string& MeteoText() const { return meteoText_; }
  // The column of the results with C1 and C2 is shown.
  bool MeteoShown() const { return meteoShown_; }
  // "LwA = 94,2 dB, U = 3,0 dB (k = 2)", or why it is missing; empty without LwA.
  const std::string& UncertaintyText() const { return uncertaintyText_; }
  // The deviations it is made of; empty when it is missing.
  const std::string& UncertaintyNote() const { return uncertaintyNote_; }

  // A nominal cell left: kept, formatted, or back to its previous text.
  void EditNominal(int row, const std::string& text);
  void Apply();               // "Zastosuj"
  void Reload() { Load(); }  // "Odśwież"
  void Calculate();           // "Oblicz moc akustyczną"

 private:
  void ShowNominalTotal();
  void LoadMeteo();
  void LoadUncertainty();

  TWorkspace& workspace_;
  TSoundPower& power_;
  TObjectPageHost& host_;
  TObjectPageView& view_;
  TData* object_ = nullptr;
  std::vector<TPowerRow> rows_;
  bool modified_ = false;
  std::string meteoText_;
  bool meteoShown_ = false;
  std::string uncertaintyText_;
  std::string uncertaintyNote_;
};

// The nominal text as a level: digits, ",", "." and "-" kept, the first
// separator the decimal one, later non-digits dropped; nothing when empty or
// unreadable.
std::optional<double> NominalValue(const std::string& text);
// "25Hz" -> "25 Hz", "1,25kHz" -> "1,25 kHz".
std::string GridBandLabel(int band);

}  // namespace phonix
