#pragma once
// The logic of the measurement settings page (TFrMeasSet): the current
// settings of the selected object, series or cycle, the edit fields with their
// couplings and limits, and "Zastosuj", which may restructure the object's
// tree, move readings between a series and its first cycle, clear readings
// after one question, and hand the settings to every element of the branch.
//
// Readings are never lost unasked: before anything changes, every store of the
// file that would be cleared or shortened is found, and one question is asked
// when any of them holds readings. "No" leaves the file as it was.

#include <string>
#include <vector>

#include "app/window/page.h"
#include "core/standards.h"
#include "measure/settings_edits.h"

namespace phonix {

class TData;
class TLevelStatistics;
class TSoundPower;
class TWorkspace;

// What the page needs from the program around it.
class TMeasSetPageHost {
 public:
  virtual ~TMeasSetPageHost() = default;
  // A run is active and the element it measures lies in element's subtree.
  virtual bool ContainsRun(const TData* element) = 0;
  // Channels of the multiplexer strip that can be measured.
  virtual int EnabledChannelCount() = 0;
  // The tree, the status and the commands follow an applied change.
  virtual void SettingsApplied() = 0;
};

// The widgets of the page.
class TMeasSetPageView {
 public:
  virtual ~TMeasSetPageView() = default;
  // Texts and values changed.
  virtual void ShowValues() = 0;
  // Enabled states or the modified mark changed.
  virtual void ShowStates() = 0;
};

// The left group: the settings in force.
struct TMeasSetCurrent {
  std::string standard;
  std::string areaType;
  std::string sizeCaption;  // "Promień sfery:", "2a × 2b × c [m]:", "h × x × lm [m]:"
  std::string size;         // "4,00m" or "4,00 × 4,00 × 2,00"
  std::string area;         // "S=100,5m²"
  std::string positionsCaption;
  std::string positions;
  std::string cyclesCaption;
  std::string cycles;
  std::string time;
  std::string devMax;
  std::string bands;
};

class TMeasSetPage : public TPage, public TSettingsEditor {
 public:
  TMeasSetPage(TWorkspace& workspace, TLevelStatistics& statistics, TSoundPower& power,
               TMeasSetPageHost& host, TMeasSetPageView& view);

  // --- TPage -----------------------------------------------------------------------------
  // Readings or results arriving for the element keep what is being typed.
  void LoadFromCurrent() override;
  void Refresh() override { RefreshStates(); }
  bool HasPendingEdits() const override { return modified_; }
  void DropEdits() override { Load(); }
  bool Holds(const TData* element) const override { return element_ == element; }

  // Fills both groups from the selected element; drops the edits.
  void Load();
  // Re-reads the enabled states (selection, read-only, start and stop of a run).
  void RefreshStates();
  TData* Element() const { return element_; }

  // --- What the widgets show ---------------------------------------------------------
  const TMeasSetCurrent& Current() const { return current_; }
  int StandardIndex() const { return static_cast<int>(edits_.Standard()); }
  int AreaType() const { return edits_.AreaType(); }
  bool UsesRadius() const { return edits_.UsesRadius(); }
  std::string SizeCaption() const { return edits_.SizeCaption(); }
  const std::string& DecimalText(TDecimalField field) const { return edits_.DecimalText(field); }
  std::string AreaText() const { return edits_.AreaText(); }
  int BandChoice() const { return edits_.BandChoice(); }
  int BandMin() const { return edits_.BandMin(); }
  int BandMax() const { return edits_.BandMax(); }
  int Time() const { return time_; }
  int TimeMax() const { return timeMax_; }
  std::string MaxTimeLabel() const;
  int Channels() const { return channels_; }
  int ChannelsMax() const;
  std::string ChannelsCaption() const;
  int Cycles() const { return cycles_; }
  int CyclesMax() const;
  bool SingleChannel() const { return single_; }
  bool SingleChannelVisible() const;
  bool Modified() const { return modified_; }

  // --- States ------------------------------------------------------------------------------
  bool ObjectEditable() const { return objectEditable_; }
  bool BandChoiceEnabled() const {
    return objectEditable_ && StandardAllowsBands(edits_.Standard());
  }
  bool BandsEnabled() const { return objectEditable_ && edits_.BandChoice() > 0; }
  bool SeriesEditable() const { return seriesEditable_; }
  bool CyclesEnabled() const { return seriesEditable_ && !single_; }
  bool ChannelsEnabled() const { return objectEditable_ || (channelsEditable_ && single_); }
  bool SingleChannelEnabled() const { return singleEditable_; }
  bool ApplyEnabled() const { return modified_ && seriesEditable_; }
  bool RefreshEnabled() const { return ApplyEnabled(); }

  // --- Edits -------------------------------------------------------------------------------
  const TSettingsEdits& Edits() const override { return edits_; }
  void SetStandard(int index) override;
  bool SetAreaType(int areaType) override;
  void BeginDecimal(TDecimalField field) override;
  // Leaving the field or Enter: cleaned, checked, formatted.
  void EndDecimal(TDecimalField field, const std::string& text) override;
  // Escape.
  void CancelDecimal(TDecimalField field) override;
  void SetBandChoice(int choice) override;
  void SetBandMin(int band) override;
  void SetBandMax(int band) override;
  void SetTime(int seconds);
  void SetChannels(int value);
  void SetCycles(int value);
  void SetSingleChannel(bool on);

  // --- Buttons -----------------------------------------------------------------------------
  void Apply();               // "Zastosuj"
  void Reload() { Load(); }  // "Odśwież"

 private:
  struct TPlan;

  void LoadCurrent();
  void LoadEdits();
  void UpdateLimits();
  void Changed();
  int StorePositions() const;
  TPlan MakePlan() const;
  std::vector<TData*> TimeTargets(const TPlan& plan) const;
  bool AskAboutLosses(const TPlan& plan) const;
  void ApplyPlan(const TPlan& plan);
  void ChangeCycles(TData& series, int cycles, bool keepReadings);
  void ChangeSecondBackground(TData& root, bool wanted);
  TData* AppendChild(TData& parent, int kind, const std::string& name, bool background);

  TWorkspace& workspace_;
  TLevelStatistics& statistics_;
  TSoundPower& power_;
  TMeasSetPageHost& host_;
  TMeasSetPageView& view_;
  TData* element_ = nullptr;
  TMeasSetCurrent current_;

  TSettingsEdits edits_;
  int time_ = 30;
  int timeMax_ = 1;
  int channels_ = 19;
  int cycles_ = 1;
  bool single_ = false;
  bool modified_ = false;

  bool objectEditable_ = false;
  bool seriesEditable_ = false;
  bool channelsEditable_ = false;
  bool singleEditable_ = false;
};

}  // namespace phonix
