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

#include "core/standards.h"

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

// The decimal fields.
enum TDecimalField { dfRadius, dfDimY, dfDimZ, dfDevMax, kDecimalFieldCount };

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

class TMeasSetPage {
 public:
  TMeasSetPage(TWorkspace& workspace, TLevelStatistics& statistics, TSoundPower& power,
               TMeasSetPageHost& host, TMeasSetPageView& view);

  // Fills both groups from the selected element; drops the edits.
  void Load();
  // Re-reads the enabled states (selection, read-only, start and stop of a run).
  void RefreshStates();
  TData* Element() const { return element_; }

  // --- What the widgets show ---------------------------------------------------------
  const TMeasSetCurrent& Current() const { return current_; }
  int StandardIndex() const { return static_cast<int>(standard_); }
  int AreaType() const { return areaType_; }
  bool UsesRadius() const;
  // "Promień sfery:", "2a × 2b × c [m]:" or "h × x × lm [m]:" for the edited type.
  std::string SizeCaption() const;
  const std::string& DecimalText(TDecimalField field) const { return texts_[field]; }
  // The area of the edited surface.
  std::string AreaText() const;
  int BandChoice() const { return bandChoice_; }
  int BandMin() const { return bandMin_; }
  int BandMax() const { return bandMax_; }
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
  bool BandChoiceEnabled() const { return objectEditable_ && standard_ != ts3746_2011; }
  bool BandsEnabled() const { return objectEditable_ && bandChoice_ > 0; }
  bool SeriesEditable() const { return seriesEditable_; }
  bool CyclesEnabled() const { return seriesEditable_ && !single_; }
  bool ChannelsEnabled() const { return objectEditable_ || (channelsEditable_ && single_); }
  bool SingleChannelEnabled() const { return singleEditable_; }
  bool ApplyEnabled() const { return modified_ && seriesEditable_; }
  bool RefreshEnabled() const { return ApplyEnabled(); }

  // --- Edits -------------------------------------------------------------------------------
  void SetStandard(int index);
  // False, keeping the previous type, for a type that does not fit the standard.
  bool SetAreaType(int areaType);
  void BeginDecimal(TDecimalField field);
  // Leaving the field or Enter: cleaned, checked, formatted.
  void EndDecimal(TDecimalField field, const std::string& text);
  // Escape.
  void CancelDecimal(TDecimalField field);
  void SetBandChoice(int choice);
  void SetBandMin(int band);
  void SetBandMax(int band);
  void SetTime(int seconds);
  void SetChannels(int value);
  void SetCycles(int value);
  void SetSingleChannel(bool on);

  // --- Buttons -----------------------------------------------------------------------------
  void Apply();               // "Zastosuj"
  void Refresh() { Load(); }  // "Odśwież"

 private:
  struct TPlan;

  void LoadCurrent();
  void LoadEdits();
  void FillSizes(int areaType);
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

  TStandard standard_ = ts3744_2011;
  int areaType_ = 0;
  std::string texts_[kDecimalFieldCount];
  std::string remembered_[kDecimalFieldCount];
  int bandChoice_ = 0;
  int bandMin_ = -9;
  int bandMax_ = 9;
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
