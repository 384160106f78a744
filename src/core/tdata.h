#pragma once
// TData: one node of a data file (the measured object, a series or a cycle)
// with its level store, settings, scalars, correction table and texts.
//
// Public setters obey ReadOnly, set Modified and raise OnChange. The Load*
// members are raw: they copy a field as the files hold it, obey nothing and
// neither raise events nor ask questions. A file reader creates TData(kind),
// calls LoadSettings first (it fixes the store's layout), then LoadStoreImage,
// LoadState and the other Load* members, and finally SetReadOnly and
// SetLoadedFromFile.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/bands.h"
#include "core/correction_table.h"
#include "core/date_time.h"
#include "core/element_kind.h"
#include "core/flag_array.h"
#include "core/level_store.h"
#include "core/standards.h"

namespace phonix {

class TData;

using TNotifyEvent = std::function<void(TData* sender)>;
using TNotifySetMeasure = std::function<void(TData* sender, int channel, int band, int sample)>;

constexpr double kNoLevel = 204.7;           // level meaning "no value"
constexpr std::int16_t kRangeNone = -32768;  // RangeLow/RangeHigh not met yet
constexpr int kChannelMapSize = 32;

// The published settings, as the files carry them.
struct TDataSettings {
  bool Reference = false;
  bool Background = false;
  TStandard Standard = ts3744_2011;
  int AreaType = 0;
  int BandType = btLevelA;
  int BandCount = 0;
  TTypeBandRange BandMin = kBandIndexMin;
  int ChannelCount = 10;
  int Cycle = 1;
  int NeedMeasureTime = 30;
  bool UseSingleChannel = false;
  int NumSingleChannel = 9;
  float SphereRadius = 4;
  float Dim_X = 4;
  float Dim_Y = 4;
  float Dim_Z = 2;
  double DevMax = 2.0;
  double dLbkgMin = StandardDefaults(ts3744_2011).dLbkgMin;
  double dLbkgMax = StandardDefaults(ts3744_2011).dLbkgMax;
  double dLbkgMinCr1 = StandardDefaults(ts3744_2011).dLbkgMinCr1;
  double dLbkgMinCr2 = StandardDefaults(ts3744_2011).dLbkgMinCr2;
  double DifBkg1_2 = StandardDefaults(ts3744_2011).DifBkg1_2;
  double CorK2Max = StandardDefaults(ts3744_2011).CorK2Max;
};

struct TDataTexts {
  std::string ObjectDescription;
  std::string PlaceDescription;
  std::string ReportHeader;
  std::string ReportAutoText;
  std::string ReportUserText;
};

// Scalar inputs and results, held in tenths (core/tenths.h).
enum TScalar : int {
  scLwA,          // sound power level, A-weighted or total, dB
  scTemperature,  // °C
  scPressure,     // hPa
  scHumidity,     // %
  scK1A,          // background correction; may hold the invalid marker
  scK2A,          // environmental correction
  scRssDiffA,     // RSS: measured minus calibrated sound power
  scRssLwA,       // RSS: calibrated sound power
  kScalarCount
};

// The store with its flags and sample count: what the files carry and what is
// moved between a series and its first cycle.
struct TStoreImage {
  std::vector<std::uint8_t> levels;
  std::vector<std::uint8_t> measured;
  std::vector<std::uint8_t> overload;
  std::vector<std::uint8_t> overloadIncluded;
  int sampleCount = 0;
};

class TData {
 public:
  explicit TData(int kind);
  TData(const TData&) = delete;
  TData& operator=(const TData&) = delete;

  // Events. OnSetMeasure's band is -1 for A-only data and for band totals.
  TNotifyEvent OnChange;
  TNotifyEvent OnEndMemory;
  TNotifySetMeasure OnSetMeasure;
  TNotifyEvent OnCloseResult;
  TNotifyEvent OnCloseResAver;

  // --- Kind, version and state ---------------------------------------------
  int Kind() const { return kind_; }
  const std::string& Version() const { return version_; }
  void SetVersion(const std::string& version) { version_ = version; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  bool LoadedFromFile() const { return loadedFromFile_; }
  void SetLoadedFromFile(bool loaded);
  // Set while a batch recomputation writes the store: LastChangeTime stays.
  bool Recomputing() const { return recomputing_; }
  void SetRecomputing(bool recomputing) { recomputing_ = recomputing; }
  // The close-notify flag: OnCloseResAver fires only while it is set.
  bool CloseNotify() const { return closeNotify_; }
  void SetCloseNotify(bool armed) { closeNotify_ = armed; }

  int SampleCount() const { return store_.SampleCount(); }
  bool HasData() const { return hasData_; }
  bool Complete() const { return complete_; }
  bool CompleteAll() const { return completeAll_; }
  TDayCount StartTime() const { return startTime_; }
  TDayCount LastChangeTime() const { return lastChangeTime_; }

  // --- Published settings ---------------------------------------------------
  const TDataSettings& Settings() const { return settings_; }
  bool Reference() const { return settings_.Reference; }
  void SetReference(bool reference);
  bool Background() const { return settings_.Background; }
  void SetBackground(bool background);
  TStandard Standard() const { return settings_.Standard; }
  // An A-only standard makes band data A-only, after the data-loss question;
  // "no" keeps the standard.
  void SetStandard(TStandard standard);
  int AreaType() const { return settings_.AreaType; }
  void SetAreaType(int areaType);
  int BandType() const { return settings_.BandType; }
  // Every layout change refuses bands while the standard is A-only.
  void SetBandType(int bandType);
  int BandCount() const { return settings_.BandCount; }
  void SetBandCount(int bandCount) { SetBandCountAsk(bandCount, false); }
  void SetBandCountAsk(int bandCount, bool force);
  TTypeBandRange BandMin() const { return settings_.BandMin; }
  void SetBandMin(int bandMin);
  int ChannelCount() const { return settings_.ChannelCount; }
  void SetChannelCount(int channelCount);
  int Cycle() const { return settings_.Cycle; }
  void SetCycle(int cycle) { SetCycleAsk(cycle, false); }
  void SetCycleAsk(int cycle, bool force);
  int NeedMeasureTime() const { return settings_.NeedMeasureTime; }
  void SetNeedMeasureTime(int seconds) { SetNeedMeasureTimeAsk(seconds, false); }
  void SetNeedMeasureTimeAsk(int seconds, bool force);
  bool UseSingleChannel() const { return settings_.UseSingleChannel; }
  void SetUseSingleChannel(bool use);
  int NumSingleChannel() const { return settings_.NumSingleChannel; }
  void SetNumSingleChannel(int position);
  float SphereRadius() const { return settings_.SphereRadius; }
  void SetSphereRadius(float radius) { SetPlain(settings_.SphereRadius, radius); }
  float Dim_X() const { return settings_.Dim_X; }
  void SetDim_X(float value) { SetPlain(settings_.Dim_X, value); }
  float Dim_Y() const { return settings_.Dim_Y; }
  void SetDim_Y(float value) { SetPlain(settings_.Dim_Y, value); }
  float Dim_Z() const { return settings_.Dim_Z; }
  void SetDim_Z(float value) { SetPlain(settings_.Dim_Z, value); }
  double DevMax() const { return settings_.DevMax; }
  void SetDevMax(double value) { SetPlain(settings_.DevMax, value); }
  double dLbkgMin() const { return settings_.dLbkgMin; }
  void SetdLbkgMin(double value) { SetPlain(settings_.dLbkgMin, value); }
  double dLbkgMax() const { return settings_.dLbkgMax; }
  void SetdLbkgMax(double value) { SetPlain(settings_.dLbkgMax, value); }
  double dLbkgMinCr1() const { return settings_.dLbkgMinCr1; }
  void SetdLbkgMinCr1(double value) { SetPlain(settings_.dLbkgMinCr1, value); }
  double dLbkgMinCr2() const { return settings_.dLbkgMinCr2; }
  void SetdLbkgMinCr2(double value) { SetPlain(settings_.dLbkgMinCr2, value); }
  double DifBkg1_2() const { return settings_.DifBkg1_2; }
  void SetDifBkg1_2(double value) { SetPlain(settings_.DifBkg1_2, value); }
  double CorK2Max() const { return settings_.CorK2Max; }
  void SetCorK2Max(double value) { SetPlain(settings_.CorK2Max, value); }

  // Background measured at one position only.
  bool IsSingleChannelBackground() const {
    return settings_.Background && settings_.UseSingleChannel;
  }
  double SurfaceArea() const;

  // --- Names -----------------------------------------------------------------
  // For a root the full file path; for an RSS pattern root its pattern name,
  // kept whole (a "/" in it is no folder). Changes even on a read-only object, marks
  // nothing and raises nothing (it names the element, it is not measured data).
  const std::string& DataName() const { return dataName_; }
  void SetDataName(const std::string& name);
  const std::string& FileName() const { return fileName_; }
  // The name of an RSS pattern root as stored (without "¦"), else empty.
  const std::string& PatternName() const { return patternName_; }
  // Loaded from an existing file: its name on disk without extension; else FileName.
  std::string GetDisplayName() const;

  // --- Layout ----------------------------------------------------------------
  bool ResetStore(int bandType, int channelCount, bool ask, int bandCount);
  bool SetLayout(int bandType, int bandCount, int needMeasureTime, int cycle, int channelCount,
                 int bandMin);
  bool CanChangeLayout(int bandType, int bandCount, bool force, int needMeasureTime, int cycle,
                       int channelCount, int bandMin);
  void ClearMeasurements();
  bool AppendSample();
  bool ErasePositions(int fromCh, int toCh);
  void GetDims(int& positions, int& bands, int& samples) const;
  int ExpectedCount() const;
  int CellCount() const;
  int MeasuredCount() const;
  bool SamplesAreCycles() const;
  void CheckComplete();
  bool NeedsMeasuring() const;

  // --- The data-loss question -------------------------------------------------
  bool ConfirmDataLoss(bool partial);
  void ArmDataLossQuestion(bool enabled);

  // --- Levels and flags -------------------------------------------------------
  double GetLevel(int ch, int band, int sample) const;
  void PutLevel(int ch, int band, double value, int sample);
  void PutLevelFlagged(int ch, int band, bool included, double value, int sample);
  bool IsIncluded(int ch, int band, int sample) const;
  void SetIncluded(int ch, int band, bool included, int sample);
  // The measured flag of a position cell.
  bool IsMeasured(int ch, int band, int sample) const;
  bool IsOverload(int ch, int band, int sample) const;
  void SetOverload(int ch, int band, bool overload, int sample);
  bool HasIncludedOverload() const;

  // --- Positions, channels and ranges ----------------------------------------
  int GetChannelMap(int position) const;
  void SetChannelMap(int position, int channel);
  const std::array<std::uint8_t, kChannelMapSize>& ChannelMap() const { return channelMap_; }
  const std::string& CountedTwice() const { return countedTwice_; }
  const std::vector<int>& CountedTwicePositions() const { return countedTwicePositions_; }
  void SetCountedTwice(const std::string& text);
  std::int32_t UsedChannels() const { return usedChannels_; }
  void SetUsedChannels(std::int32_t mask);
  std::int16_t RangeLow() const { return rangeLow_; }
  std::int16_t RangeHigh() const { return rangeHigh_; }
  // Set with every reading by the measurement; mark Modified, raise nothing.
  void SetRangeLow(std::int16_t level);
  void SetRangeHigh(std::int16_t level);

  // --- Scalars (value in its unit; unset reads -214748364.8) ------------------
  bool HasScalar(TScalar scalar) const;
  double GetScalar(TScalar scalar) const;
  void SetScalar(TScalar scalar, double value);
  std::int32_t ScalarTenths(TScalar scalar) const { return scalars_[scalar]; }

  bool HasLwA() const { return HasScalar(scLwA); }
  double GetLwA() const { return GetScalar(scLwA); }
  void SetLwA(double value) { SetScalar(scLwA, value); }  // raises nothing
  bool HasTemperature() const { return HasScalar(scTemperature); }
  double GetTemperature() const { return GetScalar(scTemperature); }
  void SetTemperature(double value) { SetScalar(scTemperature, value); }
  bool HasPressure() const { return HasScalar(scPressure); }
  double GetPressure() const { return GetScalar(scPressure); }
  void SetPressure(double value) { SetScalar(scPressure, value); }
  bool HasHumidity() const { return HasScalar(scHumidity); }
  double GetHumidity() const { return GetScalar(scHumidity); }
  void SetHumidity(double value) { SetScalar(scHumidity, value); }
  bool HasK1A() const { return HasScalar(scK1A); }  // false also when invalid
  bool IsK1AInvalid() const;
  double GetK1A() const { return GetScalar(scK1A); }
  void SetK1A(double value) { SetScalar(scK1A, value); }
  bool HasK2A() const { return HasScalar(scK2A); }
  double GetK2A() const { return GetScalar(scK2A); }
  void SetK2A(double value) { SetScalar(scK2A, value); }
  bool HasRssDiffA() const { return HasScalar(scRssDiffA); }
  double GetRssDiffA() const { return GetScalar(scRssDiffA); }
  void SetRssDiffA(double value) { SetScalar(scRssDiffA, value); }
  bool HasRssLwA() const { return HasScalar(scRssLwA); }
  double GetRssLwA() const { return GetScalar(scRssLwA); }
  void SetRssLwA(double value) { SetScalar(scRssLwA, value); }

  // --- Correction table (rows -3..4, band indexes -16..13) --------------------
  // Set = neither unset nor invalid.
  bool IsCorrectionSet(int row, int band) const;
  bool IsCorrectionInvalid(int row, int band) const;
  double GetCorrection(int row, int band) const;
  void SetCorrection(int row, int band, double value);
  bool GetCorrectionUsed(int row) const { return corrections_.Used(row); }
  void SetCorrectionUsed(int row, bool used);
  const TCorrectionTable& Corrections() const { return corrections_; }

  // --- Texts --------------------------------------------------------------------
  const TDataTexts& Texts() const { return texts_; }
  const std::string& ObjectDescription() const { return texts_.ObjectDescription; }
  void SetObjectDescription(const std::string& text) { SetText(texts_.ObjectDescription, text); }
  const std::string& PlaceDescription() const { return texts_.PlaceDescription; }
  void SetPlaceDescription(const std::string& text) { SetText(texts_.PlaceDescription, text); }
  const std::string& ReportHeader() const { return texts_.ReportHeader; }
  void SetReportHeader(const std::string& text) { SetText(texts_.ReportHeader, text); }
  const std::string& ReportAutoText() const { return texts_.ReportAutoText; }
  void SetReportAutoText(const std::string& text) { SetText(texts_.ReportAutoText, text); }
  const std::string& ReportUserText() const { return texts_.ReportUserText; }
  void SetReportUserText(const std::string& text) { SetText(texts_.ReportUserText, text); }
  // Kept unchanged through loading and saving.
  const std::vector<std::uint8_t>& ExtraData() const { return extraData_; }

  // --- Raw access for the files ---------------------------------------------------
  TStoreImage StoreImage() const;
  const TLevelStore& Store() const { return store_; }
  const TFlagArray& MeasuredFlags() const { return measured_; }
  const TFlagArray& OverloadFlags() const { return overload_; }
  const TFlagArray& OverloadIncludedFlags() const { return overloadIncluded_; }

  void LoadKind(int kind) { kind_ = kind; }
  // Takes the settings as given; the store becomes empty when its layout differs.
  void LoadSettings(const TDataSettings& settings);
  // Levels and flags byte for byte for the current ChannelCount and BandCount.
  void LoadStoreImage(TStoreImage image);
  void LoadState(bool hasData, bool complete);
  void LoadTimes(TDayCount startTime, TDayCount lastChangeTime);
  // False, leaving the map unchanged, when the bytes are not a permutation of 0..31.
  bool LoadChannelMap(const std::array<std::uint8_t, kChannelMapSize>& map);
  void LoadCountedTwice(const std::string& text);
  void LoadUsedChannels(std::int32_t mask) { usedChannels_ = mask; }
  void LoadRange(std::int16_t low, std::int16_t high);
  void LoadScalarTenths(TScalar scalar, std::int32_t tenths) { scalars_[scalar] = tenths; }
  void LoadCorrectionBlock(std::span<const std::uint8_t, TCorrectionTable::kBlockSize> block) {
    corrections_.LoadBlock(block);
  }
  void LoadTexts(TDataTexts texts) { texts_ = std::move(texts); }
  void LoadExtraData(std::vector<std::uint8_t> data) { extraData_ = std::move(data); }

 private:
  struct TLayout {
    int bandType, bandCount, bandMin, channelCount, needMeasureTime, cycle, numSingleChannel;
  };

  TLayout CurrentLayout() const;
  bool ApplyLayout(const TLayout& layout, bool ask);
  void ResizeFlags();
  // Whether sample i keeps its meaning (a second, or cycle i) with `cycle` cycles.
  bool CycleKeepsSamples(int cycle) const;
  void RefreshCompleteness();
  bool AllExpectedMeasured() const;
  int DimSamples() const;
  bool IsPositionCell(int ch, int band, int sample) const;
  bool InsideDims(int ch, int sample) const;
  int FlagIndex(int ch, int band, int sample) const;
  void StoreLevel(int ch, int band, double value, int sample, bool flagged, bool included);
  void Touch();
  void Changed();
  void Raise(const TNotifyEvent& event);
  bool IsPatternRoot() const;
  void UpdateNames();
  template <typename T>
  void SetPlain(T& field, T value) {
    if (readOnly_ || field == value) return;
    field = value;
    Changed();
  }
  void SetText(std::string& field, const std::string& text);

  int kind_;
  TDataSettings settings_;
  std::string version_ = "4.2";
  bool readOnly_ = false;
  bool modified_ = false;
  bool loadedFromFile_ = false;
  bool recomputing_ = false;
  bool closeNotify_ = false;
  bool hasData_ = false;
  bool complete_ = false;
  bool completeAll_ = false;
  bool storeMade_ = false;
  TDayCount startTime_ = 0;
  TDayCount lastChangeTime_ = 0;
  std::string dataName_;
  std::string fileName_;
  std::string patternName_;

  TLevelStore store_;
  TFlagArray measured_;
  TFlagArray overload_;
  TFlagArray overloadIncluded_;

  std::array<std::uint8_t, kChannelMapSize> channelMap_{};
  std::string countedTwice_;
  std::vector<int> countedTwicePositions_;
  std::int32_t usedChannels_ = -1;
  std::int16_t rangeLow_ = kRangeNone;
  std::int16_t rangeHigh_ = kRangeNone;
  std::array<std::int32_t, kScalarCount> scalars_{};
  TCorrectionTable corrections_;
  TDataTexts texts_;
  std::vector<std::uint8_t> extraData_;

  // The data-loss question: asked once per armed burst of changes.
  bool questionEnabled_ = false;
  bool questionPending_ = false;
  bool lastAnswer_ = true;
  bool force_ = false;  // ask even without data
};

}  // namespace phonix
