#pragma once
// The logic of the object page (TFrObject): the description of the object,
// the grid "Moc akustyczna:" with the computed sound power per band and in
// total, and for an RSS pattern the calibrated (nominal) sound power the user
// enters and the correction found with it.

#include <optional>
#include <string>
#include <vector>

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
  bool red = false;        // the correction exceeds CorK2Max
  bool grey = false;       // a non-octave row of octave data
};

class TObjectPage {
 public:
  static constexpr int kTotalRow = 30;

  TObjectPage(TWorkspace& workspace, TSoundPower& power, TObjectPageHost& host,
              TObjectPageView& view);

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

  // A nominal cell left: kept, formatted, or back to its previous text.
  void EditNominal(int row, const std::string& text);
  void Apply();               // "Zastosuj"
  void Refresh() { Load(); }  // "Odśwież"
  void Calculate();           // "Oblicz moc akustyczną"

 private:
  void ShowNominalTotal();

  TWorkspace& workspace_;
  TSoundPower& power_;
  TObjectPageHost& host_;
  TObjectPageView& view_;
  TData* object_ = nullptr;
  std::vector<TPowerRow> rows_;
  bool modified_ = false;
};

// The nominal text as a level: digits, ",", "." and "-" kept, the first
// separator the decimal one, later non-digits dropped; nothing when empty or
// unreadable.
std::optional<double> NominalValue(const std::string& text);
// "25Hz" -> "25 Hz", "1,25kHz" -> "1,25 kHz".
std::string GridBandLabel(int band);

}  // namespace phonix
