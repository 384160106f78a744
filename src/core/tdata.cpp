/*
 * Holds one element's settings, levels and per-cell flags, and keeps them consistent as either
 * changes. Setters that alter the shape of the store go through ApplyLayout(), which may ask about
 * data loss, then rebuilds the store and clears the flags. Levels enter through StoreLevel(),
 * which grows the store, sets the flags, lets OnSetMeasure derive further cells and raises the
 * closing events once the expected cells are measured. Completeness follows from counting measured
 * flags against the dimensions in settings_, so a change to those must be followed by
 * ResizeFlags() and a new check. The Load functions bypass the read-only test and the change
 * events; settings must be loaded before the parts that read them.
 */
#include "core/tdata.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>
#include <tuple>

#include "core/confirmation.h"
#include "core/counted_twice.h"
#include "core/surfaces.h"
#include "core/tenths.h"
#include "core/version_text.h"

namespace phonix {

namespace {

constexpr const char* kNewObjectName = "Nowy obiekt";
constexpr const char* kCaptionWarning = "UWAGA!";
// Separates a name from its key in the library lists.
constexpr std::string_view kListSeparator = "\u00A6";

// The first band and count a band type allows from a requested first band and
// count: octaves start at a multiple of 3, and no band lies above 20 kHz.
std::pair<int, int> AlignBands(int bandType, int bandMin, int bandCount) {
  // A count of zero or less becomes one band before the range is checked. For octaves each band
  // takes three indices, hence the factor 3 below; for thirds the cut count makes the last band
  // land exactly on kBandIndexMax. A-only data has no bands and gets {0, 0}.
  if (bandCount <= 0) bandCount = 1;
  if (bandType == btLevelA) return {0, 0};
  bandMin = ClampBandIndex(bandMin);
  if (bandType == btOctave) {
    bandMin = NearestOctave(bandMin);
    if (bandMin + 3 * bandCount - 1 > kBandIndexMax) {
      bandCount = static_cast<int>(std::lround((kBandIndexMax + 1 - bandMin) / 3.0));
    }
  } else if (bandMin + bandCount - 1 > kBandIndexMax) {
    bandCount = kBandIndexMax + 1 - bandMin;
  }
  return {bandMin, bandCount};
}

// Callers multiply in long long and come here last, so a huge layout saturates at the largest int
// instead of overflowing.
int ClampToInt(long long value) {
  return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

}  // namespace

// The map starts as the identity, because SetChannelMap() relies on it being a permutation.
// ApplyLayout() ends in Changed(), so modified_ is cleared last; otherwise a new element would
// already count as edited.
TData::TData(int kind) : kind_(kind) {
  std::iota(channelMap_.begin(), channelMap_.end(), 0);
  scalars_.fill(kTenthsUnset);
  ApplyLayout(CurrentLayout(), false);
  modified_ = false;
}

// --- State ----------------------------------------------------------------------

void TData::SetLoadedFromFile(bool loaded) {
  loadedFromFile_ = loaded;
  UpdateNames();
}

void TData::Touch() {
  // While recomputing_ is set, storing derived values leaves the time of the last change alone.
  if (!recomputing_) lastChangeTime_ = NowDays();
}

void TData::Changed() {
  modified_ = true;
  Raise(OnChange);
}

void TData::Raise(const TNotifyEvent& event) {
  if (event) event(this);
}

// --- Settings -------------------------------------------------------------------

void TData::SetReference(bool reference) {
  if (settings_.Reference == reference) return;
  settings_.Reference = reference;
  // The flag decides IsPatternRoot(), so the names are rebuilt: an object called "a/b" shows "b"
  // as an ordinary element and "a/b" as a pattern.
  UpdateNames();
  if (!readOnly_) Changed();
}

void TData::SetBackground(bool background) {
  SetPlain(settings_.Background, background);
}

// The layout change comes first because ApplyLayout() can refuse, for instance when the user
// answers no. The old standard and its band data then both stay.
void TData::SetStandard(TStandard standard) {
  if (readOnly_ || settings_.Standard == standard) return;
  if (!StandardAllowsBands(standard) && settings_.BandType != btLevelA) {
    // Band data under an A-only standard could not be read back.
    TLayout layout = CurrentLayout();
    layout.bandType = btLevelA;
    layout.bandCount = 0;
    if (!ApplyLayout(layout, true)) return;
  }
  settings_.Standard = standard;
  // Only ts3744_1995 may keep a version with a major number below 3; another standard lifts it to
  // 4.2.
  if (standard != ts3744_1995 && VersionMajor(version_) < 3) version_ = "4.2";
  // The limits are replaced with the new standard's defaults, so values set by hand before the
  // switch do not survive it.
  const TStandardLimits limits = StandardDefaults(standard);
  settings_.dLbkgMin = limits.dLbkgMin;
  settings_.dLbkgMax = limits.dLbkgMax;
  settings_.dLbkgMinCr1 = limits.dLbkgMinCr1;
  settings_.dLbkgMinCr2 = limits.dLbkgMinCr2;
  settings_.DifBkg1_2 = limits.DifBkg1_2;
  settings_.CorK2Max = limits.CorK2Max;
  Changed();
}

void TData::SetAreaType(int areaType) {
  // A negative type would make the saved record unreadable: it counts as 0 anyway.
  areaType = std::clamp(areaType, 0, kAreaTypeMax);
  if (readOnly_ || settings_.AreaType == areaType) return;
  settings_.AreaType = areaType;
  if (areaType > 0 && VersionMajor(version_) == 1) version_ = "4.2";
  Changed();
}

void TData::SetBandType(int bandType) {
  if (readOnly_ || bandType < btLevelA || bandType > btThirdOctave ||
      bandType == settings_.BandType) {
    return;
  }
  // The new type goes into a copy of the layout and reaches settings_ only inside ApplyLayout(),
  // so a refusal leaves the element as it was.
  TLayout layout = CurrentLayout();
  layout.bandType = bandType;
  if (bandType == btLevelA) layout.bandCount = 0;
  ApplyLayout(layout, true);
}

void TData::SetBandCountAsk(int bandCount, bool force) {
  if (readOnly_) return;
  // The count is compared after alignment, so a request that is cut back to the present count does
  // not clear anything. If just the first band moves, the levels stay.
  const auto [bandMin, count] = AlignBands(settings_.BandType, settings_.BandMin, bandCount);
  if (count != settings_.BandCount) {
    TLayout layout = CurrentLayout();
    layout.bandMin = bandMin;
    layout.bandCount = count;
    // force_ makes the question appear even without stored data. It must be reset straight after
    // the call, or later changes would ask needlessly.
    force_ = force;
    ApplyLayout(layout, true);
    force_ = false;
  } else if (bandMin != settings_.BandMin) {
    settings_.BandMin = bandMin;
    Changed();
  }
}

void TData::SetBandMin(int bandMin) {
  bandMin = ClampBandIndex(bandMin);
  if (readOnly_ || bandMin == settings_.BandMin) return;
  // The stored levels stay when only the range moves: callers that change the
  // range clear the measurements themselves.
  const auto [aligned, count] = AlignBands(settings_.BandType, bandMin, settings_.BandCount);
  // Moving the range up can push its end past the highest band. The count then shrinks, which
  // changes the store's shape and clears the levels after the question.
  if (count != settings_.BandCount) {
    TLayout layout = CurrentLayout();
    layout.bandMin = aligned;
    layout.bandCount = count;
    ApplyLayout(layout, true);
  } else if (aligned != settings_.BandMin) {
    settings_.BandMin = aligned;
    Changed();
  }
}

void TData::SetChannelCount(int channelCount) {
  channelCount = std::max(channelCount, 1);
  if (readOnly_ || channelCount == settings_.ChannelCount) return;
  TLayout layout = CurrentLayout();
  layout.channelCount = channelCount;
  // The single position must stay among the positions.
  if (IsSingleChannelBackground() && layout.numSingleChannel >= channelCount) {
    layout.numSingleChannel = channelCount - 1;
  }
  ApplyLayout(layout, true);
}

void TData::SetCycleAsk(int cycle, bool force) {
  const int old = settings_.Cycle;
  if (readOnly_ || cycle <= 0 || cycle == old) return;
  // Must be worked out before settings_.Cycle is overwritten, since CycleKeepsSamples() compares
  // the new count with the stored one.
  const bool sameMeaning = CycleKeepsSamples(cycle);
  force_ = force;
  bool go = true;
  // Three cases: samples that change their meaning are all lost, a smaller count below the stored
  // samples loses some of them, and a larger count loses none and asks nothing. With 4 cycles
  // stored, going from 5 to 3 asks about a partial loss.
  if (!sameMeaning) {
    go = ConfirmDataLoss(false);  // every measurement is about to be cleared
  } else if (cycle < old && (cycle < SampleCount() || force)) {
    go = ConfirmDataLoss(true);
  }
  force_ = false;
  if (!go) return;

  settings_.Cycle = cycle;
  ResizeFlags();
  if (sameMeaning) {
    // SamplesAreCycles() already sees the new count here. A kindCycle element holds seconds, so a
    // different number of cycles does not shorten its store.
    if (SamplesAreCycles() && cycle < SampleCount()) store_.ShrinkSamples(cycle);
    Changed();
    CheckComplete();
  } else {
    measured_.Clear();
    overload_.Clear();
    overloadIncluded_.Clear();
    complete_ = completeAll_ = false;
    // Seconds cannot be reread as cycles or the reverse, so the store is rebuilt empty under the
    // new count. The question was already answered above, and ClearMeasurements() does not ask
    // again.
    ClearMeasurements();
  }
  hasData_ = measured_.Count() > 0;
}

void TData::SetNeedMeasureTimeAsk(int seconds, bool force) {
  const int old = settings_.NeedMeasureTime;
  if (readOnly_ || seconds <= 0 || seconds == old) return;
  // For an object, or a series of several cycles, the question is asked even when its own samples
  // are not cut, because they are cycles rather than seconds.
  const bool ask = seconds < SampleCount() || (kind_ == kindObject && (hasData_ || force)) ||
                   (kind_ == kindSeries && settings_.Cycle > 1 && hasData_);
  if (ask) {
    force_ = force;
    const bool go = ConfirmDataLoss(true);
    force_ = false;
    if (!go) return;
  }
  settings_.NeedMeasureTime = seconds;
  if (seconds > old) complete_ = false;
  // Only a store of seconds loses its late samples; a store of cycles keeps them.
  if (!SamplesAreCycles() && seconds < SampleCount()) store_.ShrinkSamples(seconds);
  ResizeFlags();
  Changed();
  // A shorter time can complete the element. With one position and A-only data, going from 30 s to
  // 20 s lowers the expected count from 30 to 20, so 20 measured cells are enough and
  // OnCloseResult is raised.
  CheckComplete();
  hasData_ = measured_.Count() > 0;
}

void TData::SetUseSingleChannel(bool use) {
  if (readOnly_ || !settings_.Background || use == settings_.UseSingleChannel) return;
  settings_.UseSingleChannel = use;
  if (use) {
    // The stored number may lie beyond the present channel count, because it is only kept in range
    // while the single position is in use.
    settings_.NumSingleChannel =
        std::clamp(settings_.NumSingleChannel, 0, settings_.ChannelCount - 1);
  }
  // For a series of several cycles the switch also changes what a sample is: with a single
  // position they are seconds, otherwise cycles. DimSamples() follows, and with it the length of
  // the flag arrays.
  ResizeFlags();
  hasData_ = measured_.Count() > 0;
  Changed();
  CheckComplete();
}

void TData::SetNumSingleChannel(int position) {
  if (readOnly_ || !settings_.Background) return;
  position = std::clamp(position, 0, settings_.ChannelCount - 1);
  if (position == settings_.NumSingleChannel) return;
  settings_.NumSingleChannel = position;
  Changed();
  // completeAll_ records that the positions were all measured, so whichever one is chosen is
  // complete without counting. Otherwise the new position's own flags decide.
  if (completeAll_) {
    complete_ = true;
    Raise(OnCloseResult);
  } else {
    CheckComplete();
  }
}

double TData::SurfaceArea() const {
  return SurfaceAreaOf(settings_.AreaType, settings_.SphereRadius, settings_.Dim_X, settings_.Dim_Y,
                       settings_.Dim_Z);
}

// --- Names ----------------------------------------------------------------------

void TData::SetDataName(const std::string& name) {
  if (name == dataName_) return;
  dataName_ = name;
  UpdateNames();
}

bool TData::IsPatternRoot() const {
  return settings_.Reference && kind_ == kindObject;
}

std::string TData::GetDisplayName() const {
  // A pattern's name is no path, and a series' name must not be looked up in
  // the working folder: only a root's path to an existing file is.
  if (loadedFromFile_ && !IsPatternRoot()) {
    const std::filesystem::path path(dataName_);
    std::error_code error;
    // The overload with an error code returns false for a path that cannot be examined, where the
    // other would throw. The name then falls back to fileName_.
    if (path.is_absolute() && std::filesystem::is_regular_file(path, error)) {
      return path.stem().string();
    }
  }
  return fileName_;
}

void TData::UpdateNames() {
  if (IsPatternRoot()) {
    // Whole, "/" included; only the list separator "¦" cannot be part of it.
    fileName_ = dataName_;
    // The search resumes at the place of the erasure, since the rest of the text has moved there;
    // neighbouring separators are thus all found. The separator is longer than one byte in UTF-8,
    // so its size is used for the cut.
    for (std::size_t at = fileName_.find(kListSeparator); at != std::string::npos;
         at = fileName_.find(kListSeparator, at)) {
      fileName_.erase(at, kListSeparator.size());
    }
  } else {
    // Names below a root are paths within it: "a/b/c" shows as "c", and a name without a slash is
    // kept whole.
    const std::size_t slash = dataName_.find_last_of('/');
    fileName_ = slash == std::string::npos ? dataName_ : dataName_.substr(slash + 1);
  }
  patternName_ = IsPatternRoot() ? fileName_ : std::string();
}

// --- Layout ---------------------------------------------------------------------

TData::TLayout TData::CurrentLayout() const {
  // The values are matched to TLayout's members by position, so this order must follow their
  // declaration.
  return {settings_.BandType,        settings_.BandCount,       settings_.BandMin,
          settings_.ChannelCount,    settings_.NeedMeasureTime, settings_.Cycle,
          settings_.NumSingleChannel};
}

bool TData::ApplyLayout(const TLayout& layout, bool ask) {
  // The checks that can refuse, namely standard, memory and the user's answer, stand before the
  // first write to the layout, so a refusal leaves levels and settings intact.
  if (layout.bandType != btLevelA && !StandardAllowsBands(settings_.Standard)) return false;
  // Only the fixed part of the store is tested here, with zero samples. AppendSample() repeats the
  // test as the store grows.
  if (TLevelStore::BytesFor(layout.channelCount, layout.bandCount, 0) > TLevelStore::kMaxBytes) {
    ShowMessage("Wymagany jest zbyt duży obszar pamięci.\r\nZmiana nie może być dokonana.",
                kCaptionWarning, styleExclamation);
    return false;
  }
  // The question quotes the element's name, so a nameless element gets one before it is asked.
  if (dataName_.empty()) SetDataName(kNewObjectName);
  if (ask && !ConfirmDataLoss(false)) return false;

  hasData_ = complete_ = closeNotify_ = completeAll_ = false;
  startTime_ = lastChangeTime_ = NowDays();
  settings_.BandType = layout.bandType;
  settings_.BandCount = layout.bandCount;
  settings_.BandMin = layout.bandMin;
  settings_.ChannelCount = layout.channelCount;
  settings_.NeedMeasureTime = layout.needMeasureTime;
  settings_.Cycle = layout.cycle;
  settings_.NumSingleChannel = layout.numSingleChannel;
  // The settings must already hold the new layout, because ResizeFlags() takes the array lengths
  // from them. The flags are then cleared, since the rebuilt store has no levels they could
  // describe.
  store_.Reset(layout.channelCount, layout.bandCount);
  ResizeFlags();
  measured_.Clear();
  overload_.Clear();
  overloadIncluded_.Clear();
  rangeLow_ = rangeHigh_ = kRangeNone;
  // Only the first store sets the mask to -1, which is all bits set. Later layout changes keep the
  // channels chosen since.
  if (!storeMade_) usedChannels_ = -1;
  storeMade_ = true;
  texts_.ReportAutoText.clear();
  // These rows and scalars are results of the levels just dropped and would be stale. Other
  // correction rows are left as they are; a reference also loses its row -3 and scRssDiffA.
  corrections_.ClearRow(-1);
  corrections_.ClearRow(0);
  scalars_[scLwA] = scalars_[scK1A] = kTenthsUnset;
  if (settings_.Reference) {
    corrections_.ClearRow(-3);
    scalars_[scRssDiffA] = kTenthsUnset;
  }
  Changed();
  return true;
}

bool TData::ResetStore(int bandType, int channelCount, bool ask, int bandCount) {
  if (readOnly_ || bandType < btLevelA || bandType > btThirdOctave) return false;
  TLayout layout = CurrentLayout();
  layout.bandType = bandType;
  layout.channelCount = std::max(channelCount, 1);
  layout.bandCount = std::max(bandCount, 0);
  // Unlike SetLayout(), the band count is passed on without alignment, and the caller decides
  // whether the question may be asked.
  return ApplyLayout(layout, ask);
}

bool TData::SetLayout(int bandType, int bandCount, int needMeasureTime, int cycle, int channelCount,
                      int bandMin) {
  if (readOnly_ || bandType < btLevelA || bandType > btThirdOctave) return false;
  TLayout layout = CurrentLayout();
  std::tie(layout.bandMin, layout.bandCount) = AlignBands(bandType, bandMin, bandCount);
  // All six are set at once: an A-only layout keeps the first band asked for.
  if (bandType == btLevelA) layout.bandMin = ClampBandIndex(bandMin);
  layout.bandType = bandType;
  layout.channelCount = std::max(channelCount, 1);
  // Zero or a negative time or cycle count means that the present value is kept.
  if (needMeasureTime > 0) layout.needMeasureTime = needMeasureTime;
  if (cycle > 0) layout.cycle = cycle;
  if (IsSingleChannelBackground()) {
    layout.numSingleChannel = std::min(layout.numSingleChannel, layout.channelCount - 1);
  }
  return ApplyLayout(layout, true);
}

bool TData::CycleKeepsSamples(int cycle) const {
  // Does sample i still mean the same thing (a second, or cycle i)?
  const int old = settings_.Cycle;
  // A series going from 2 to 5 cycles keeps its samples, while 1 to 3 turns seconds into cycles
  // and does not. In a kindCycle element or a single background position the samples are seconds
  // under either count.
  return cycle == old || (cycle > 1 && old > 1) ||
         (kind_ != kindObject && (kind_ == kindCycle || IsSingleChannelBackground()));
}

bool TData::CanChangeLayout(int bandType, int bandCount, bool force, int needMeasureTime, int cycle,
                            int channelCount, int bandMin) {
  if (channelCount < 0) channelCount = settings_.ChannelCount;
  const bool layoutChanges = bandType != settings_.BandType || bandCount != settings_.BandCount ||
                             channelCount != settings_.ChannelCount || bandMin != settings_.BandMin;
  const bool timingChanges =
      needMeasureTime != settings_.NeedMeasureTime || cycle != settings_.Cycle;
  if (!layoutChanges && !timingChanges && !force) return true;
  // This only asks and changes nothing. The answer is kept by ConfirmDataLoss(), so the setters
  // called afterwards act on it without asking a second time.
  force_ = true;
  const bool go = ConfirmDataLoss(!layoutChanges && timingChanges && CycleKeepsSamples(cycle));
  force_ = false;
  return go;
}

void TData::ClearMeasurements() {
  if (!readOnly_) ApplyLayout(CurrentLayout(), false);
}

bool TData::AppendSample() {
  if (readOnly_) return false;
  const int samples = SampleCount();
  // The size is tested with the new sample included, before the store grows. On refusal the store
  // stays as it is and OnEndMemory tells the owner.
  if (TLevelStore::BytesFor(settings_.ChannelCount, settings_.BandCount, samples + 1) >
      TLevelStore::kMaxBytes) {
    Touch();
    Raise(OnEndMemory);
    return false;
  }
  store_.AppendSample();
  if (samples == 0) startTime_ = NowDays();
  Touch();
  // The new sample has no measured cells yet. StoreLevel() works out completeness again once its
  // level is in.
  complete_ = false;
  Changed();
  return true;
}

bool TData::ErasePositions(int fromCh, int toCh) {
  if (readOnly_ || !hasData_) return false;
  const int last = settings_.ChannelCount - 1;
  // The end is never below the start: with 4 positions, 2 to 9 erases 2 and 3, while 3 to 1 erases
  // only 3.
  fromCh = std::clamp(fromCh, 0, last);
  toCh = std::max(std::clamp(toCh, 0, last), fromCh);
  if (fromCh == 0 && toCh == last) rangeLow_ = rangeHigh_ = kRangeNone;
  complete_ = closeNotify_ = false;
  if (settings_.NumSingleChannel >= fromCh && settings_.NumSingleChannel <= toCh) {
    completeAll_ = false;
  }
  // The positions are zeroed in place, so the sample count does not change. OnSetMeasure is not
  // raised, so the means over positions need RecalcElementPositionMeans() afterwards.
  for (int ch = fromCh; ch <= toCh; ++ch) {
    store_.ZeroPosition(ch);
    measured_.ClearPosition(ch);
    overload_.ClearPosition(ch);
    overloadIncluded_.ClearPosition(ch);
  }
  // Not an event, but the change must still be saved.
  hasData_ = measured_.Count() > 0;
  modified_ = true;
  return true;
}

// The dimensions that must be measured, not those of the store. A single background position
// counts as one, and A-only data as one band although its BandCount is 0.
void TData::GetDims(int& positions, int& bands, int& samples) const {
  positions = IsSingleChannelBackground() ? 1 : settings_.ChannelCount;
  bands = settings_.BandType > btLevelA ? settings_.BandCount : 1;
  samples = DimSamples();
}

int TData::DimSamples() const {
  return SamplesAreCycles() ? settings_.Cycle : settings_.NeedMeasureTime;
}

// With 6 positions, 10 bands and 30 seconds this is 1800, but 300 for a single background
// position. CellCount() stays at 1800 in both cases, so the flags of the other positions keep
// their place.
int TData::ExpectedCount() const {
  int positions, bands, samples;
  GetDims(positions, bands, samples);
  return ClampToInt(1LL * positions * bands * samples);
}

int TData::CellCount() const {
  int positions, bands, samples;
  GetDims(positions, bands, samples);
  return ClampToInt(1LL * settings_.ChannelCount * bands * samples);
}

int TData::MeasuredCount() const {
  return IsSingleChannelBackground() ? measured_.CountAt(settings_.NumSingleChannel)
                                     : measured_.Count();
}

bool TData::SamplesAreCycles() const {
  return kind_ == kindObject ||
         (kind_ == kindSeries && settings_.Cycle > 1 && !IsSingleChannelBackground());
}

void TData::ResizeFlags() {
  const int length = CellCount();
  measured_.Resize(length, settings_.ChannelCount);
  overload_.Resize(length, settings_.ChannelCount);
  overloadIncluded_.Resize(length, settings_.ChannelCount);
}

bool TData::AllExpectedMeasured() const {
  const int expected = ExpectedCount();
  // Without the test for zero, an element that expects nothing would count as complete with
  // nothing measured.
  return expected > 0 && MeasuredCount() == expected;
}

void TData::RefreshCompleteness() {
  hasData_ = measured_.Count() > 0;
  complete_ = AllExpectedMeasured();
  if (complete_) closeNotify_ = true;
  // A single position says nothing about the rest, so in that mode completeAll_ keeps its earlier
  // value for SetNumSingleChannel() to use.
  if (!IsSingleChannelBackground()) completeAll_ = complete_;
}

void TData::CheckComplete() {
  RefreshCompleteness();
  if (complete_) Raise(OnCloseResult);
}

bool TData::NeedsMeasuring() const {
  if (IsSingleChannelBackground()) return MeasuredCount() == 0;
  // A lower bar than completeness for several positions or cycles: 30 seconds and 10 bands need
  // 300 measured cells, however many positions there are. Elements made of cycles need one value
  // per position and band. With A-only data BandCount is 0, so having data is enough.
  const int n = settings_.Cycle == 1 || kind_ == kindCycle ? settings_.NeedMeasureTime
                                                           : settings_.ChannelCount;
  return !(hasData_ && MeasuredCount() >= 1LL * n * settings_.BandCount);
}

// --- The data-loss question -------------------------------------------------------

bool TData::ConfirmDataLoss(bool partial) {
  // The question needs an armed burst and something to lose, or force_. It is asked once; clearing
  // questionPending_ leaves lastAnswer_ to speak for the changes that follow.
  if (questionEnabled_ && questionPending_ && (hasData_ || force_)) {
    const std::string text =
        "W '" + GetDisplayName() + "' zapisane są dane pomiarowe.\r\n" + "Zmiana spowoduje, że " +
        (partial ? "część z nich zostanie utracona." : "zostaną one utracone.") + "\r\n" +
        "Czy mimo to kontynuować?";
    lastAnswer_ = AskYesNo(text, kCaptionWarning, styleExclamation);
    questionPending_ = false;
  }
  // Within an answered burst the answer holds for every further change.
  return lastAnswer_;
}

void TData::ArmDataLossQuestion(bool enabled) {
  questionEnabled_ = questionPending_ = enabled;
  // Resetting the answer to yes lets changes pass when the question is disabled, and stops an
  // earlier no from blocking the next burst.
  lastAnswer_ = true;
}

// --- Levels and flags -------------------------------------------------------------

bool TData::IsPositionCell(int ch, int band, int sample) const {
  // Negative positions and samples address derived cells, which have no flags. In band data so
  // does band -1, while in A-only data that is where the measured level itself lies.
  return ch >= 0 && sample >= 0 && (settings_.BandType == btLevelA ? band == -1 : band >= 0);
}

bool TData::InsideDims(int ch, int sample) const {
  return ch >= 0 && ch < settings_.ChannelCount && sample >= 0 && sample < DimSamples();
}

// Index into the flag arrays of a position cell given by its store address.
int TData::FlagIndex(int ch, int band, int sample) const {
  // Positions run fastest, then bands, then samples. With 4 positions and 3 bands, position 1,
  // band 2, sample 5 gives 1 + 4 * (2 + 3 * 5) = 69. The sample has no upper limit here, so a
  // caller may have to check the array's length.
  const bool levelOnly = settings_.BandType == btLevelA;
  const int b = levelOnly ? 0 : band;
  const int bands = levelOnly ? 1 : settings_.BandCount;
  if (ch < 0 || ch >= settings_.ChannelCount || b < 0 || b >= bands || sample < 0) return -1;
  return ClampToInt(ch + 1LL * settings_.ChannelCount * (b + 1LL * bands * sample));
}

double TData::GetLevel(int ch, int band, int sample) const {
  if (!store_.Contains(ch, band, sample)) return 0;
  // A cell holds tenths together with the included bit, so the mask must come before the division:
  // 653 tenths read as 65.3. A cell outside the store reads as 0.
  return (store_.Cell(store_.CellIndex(ch, band, sample)) & TLevelStore::kLevelMask) / 10.0;
}

void TData::PutLevel(int ch, int band, double value, int sample) {
  StoreLevel(ch, band, value, sample, false, true);
}

void TData::PutLevelFlagged(int ch, int band, bool included, double value, int sample) {
  StoreLevel(ch, band, value, sample, true, included);
}

void TData::StoreLevel(int ch, int band, double value, int sample, bool flagged, bool included) {
  if (std::isnan(value)) value = kNoLevel;
  if (value < 0) value = 0;
  if (readOnly_) return;
  // The cells the statistics derive from this one are stored within it.
  const TClockReading clock;
  const bool levelBand = settings_.BandType == btLevelA ? band == -1 : band >= 0;
  // Writing exactly one sample past the end appends it. A write further out appends nothing, fails
  // the Contains() test below and is dropped, so no gaps arise.
  if (sample == SampleCount() && ch >= 0 && ch < settings_.ChannelCount && levelBand &&
      band < settings_.BandCount && !AppendSample()) {
    return;
  }
  if (!store_.Contains(ch, band, sample)) return;

  // Halves go to the even tenth: 65.25 becomes 652. The cap at kNoLevel comes before the cast,
  // which keeps large values from wrapping.
  auto tenths = static_cast<std::uint16_t>(RoundHalfEven(std::min(value, kNoLevel) * 10));
  bool measured;
  // The two entry points treat a missing level differently. A flagged write keeps kNoValue in the
  // cell and marks it not included; a plain write stores 0 with the included bit and leaves the
  // cell unmeasured. In a flagged write a level of 0 also counts as unmeasured.
  if (flagged) {
    measured = value > 0;
    included = included && tenths != TLevelStore::kNoValue;
  } else {
    measured = tenths != TLevelStore::kNoValue;
    if (!measured) tenths = 0;
    included = true;
  }
  store_.SetCell(store_.CellIndex(ch, band, sample),
                 tenths | (included ? TLevelStore::kIncludedBit : 0));

  // Flags and completeness are brought up to date before OnSetMeasure, so its handler sees the
  // state that includes this reading.
  if (IsPositionCell(ch, band, sample)) {
    const int flag = FlagIndex(ch, band, sample);
    overloadIncluded_.Set(flag, overload_.Get(flag) && included);
    measured_.Set(flag, measured);
    RefreshCompleteness();
  }
  // The handler stores its results through this function too. Cells at position -1 or sample -1
  // fail InsideDims() and do not call it again, which ends the recursion; a band total at a real
  // position and sample does call it.
  if (InsideDims(ch, sample)) {
    if (OnSetMeasure) OnSetMeasure(this, ch, band, sample);
    if (AllExpectedMeasured()) {
      complete_ = closeNotify_ = true;
      Raise(OnCloseResult);
    }
  }
  // The mean over positions, bands and samples is the last cell to settle, so storing it in a
  // complete element announces the finished average.
  if (complete_ && closeNotify_ && ch == -1 && band == -1 && sample == -1) Raise(OnCloseResAver);
  if (flagged) {
    lastChangeTime_ = NowDays();
  } else {
    Touch();
  }
  Changed();
}

bool TData::IsIncluded(int ch, int band, int sample) const {
  if (!store_.Contains(ch, band, sample)) return false;
  const std::uint16_t cell = store_.Cell(store_.CellIndex(ch, band, sample));
  return (cell & TLevelStore::kLevelMask) != TLevelStore::kNoValue &&
         (cell & TLevelStore::kIncludedBit) != 0;
}

void TData::SetIncluded(int ch, int band, bool included, int sample) {
  if (readOnly_ || !store_.Contains(ch, band, sample)) return;
  const int n = store_.CellIndex(ch, band, sample);
  const std::uint16_t cell = store_.Cell(n);
  if (included) {
    // Including a cell writes its level again through PutLevel(), which updates flags, statistics
    // and events. Excluding it below just clears the bit: the level stays, and the cell still
    // counts as measured.
    PutLevel(ch, band, (cell & TLevelStore::kLevelMask) / 10.0, sample);
    return;
  }
  if ((cell & TLevelStore::kLevelMask) == TLevelStore::kNoValue) return;
  store_.SetCell(n, cell & ~TLevelStore::kIncludedBit);
  if (IsPositionCell(ch, band, sample)) overloadIncluded_.Set(FlagIndex(ch, band, sample), false);
  if (InsideDims(ch, sample) && OnSetMeasure) OnSetMeasure(this, ch, band, sample);
  Changed();
  // The measured count has not changed, so a complete element stays complete, but its results rest
  // on a different set of cells and are announced anew.
  if (complete_) {
    closeNotify_ = true;
    Raise(OnCloseResult);
    if (ch == -1 && band == -1 && sample == -1) Raise(OnCloseResAver);
  }
}

bool TData::IsMeasured(int ch, int band, int sample) const {
  return IsPositionCell(ch, band, sample) && measured_.Get(FlagIndex(ch, band, sample));
}

bool TData::IsOverload(int ch, int band, int sample) const {
  return IsPositionCell(ch, band, sample) && overload_.Get(FlagIndex(ch, band, sample));
}

void TData::SetOverload(int ch, int band, bool overload, int sample) {
  if (readOnly_) return;
  // A-only data keeps its level at band -1; its flags at band 0.
  if (settings_.BandType == btLevelA) band = -1;
  if (!IsPositionCell(ch, band, sample)) return;
  const int flag = FlagIndex(ch, band, sample);
  if (flag < 0 || flag >= overload_.Length()) return;
  const bool withIncluded = overload && IsIncluded(ch, band, sample);
  // Both flags are compared, because the cell may have been included or excluded since the
  // overload was recorded.
  if (overload_.Get(flag) == overload && overloadIncluded_.Get(flag) == withIncluded) return;
  overload_.Set(flag, overload);
  overloadIncluded_.Set(flag, withIncluded);
  modified_ = true;
}

bool TData::HasIncludedOverload() const {
  return IsSingleChannelBackground() ? overloadIncluded_.CountAt(settings_.NumSingleChannel) > 0
                                     : overloadIncluded_.Count() > 0;
}

// --- Positions, channels and ranges ---------------------------------------------

int TData::GetChannelMap(int position) const {
  return channelMap_[std::clamp(position, 0, kChannelMapSize - 1)];
}

void TData::SetChannelMap(int position, int channel) {
  if (readOnly_) return;
  position = std::clamp(position, 0, kChannelMapSize - 1);
  channel = std::clamp(channel, 0, kChannelMapSize - 1);
  if (channelMap_[position] == channel) return;
  // Swap with the position that held the channel, so the map stays a permutation.
  auto holder = std::find(channelMap_.begin(), channelMap_.end(), channel);
  *holder = channelMap_[position];
  channelMap_[position] = static_cast<std::uint8_t>(channel);
  Changed();
}

void TData::SetCountedTwice(const std::string& text) {
  if (readOnly_) return;
  // The text is normalised before the comparison, so another spelling of the same list is no
  // change. LoadCountedTwice() then renews the parsed positions together with the text.
  const std::string normalised = NormaliseCountedTwice(text, settings_.ChannelCount);
  if (normalised == countedTwice_) return;
  LoadCountedTwice(normalised);
  Changed();
}

void TData::SetUsedChannels(std::int32_t mask) {
  SetPlain(usedChannels_, mask);
}

void TData::SetRangeLow(std::int16_t level) {
  // The range limits only mark the element for saving; OnChange is not raised.
  if (readOnly_ || rangeLow_ == level) return;
  rangeLow_ = level;
  modified_ = true;
}

void TData::SetRangeHigh(std::int16_t level) {
  if (readOnly_ || rangeHigh_ == level) return;
  rangeHigh_ = level;
  modified_ = true;
}

// --- Scalars and the correction table ---------------------------------------------

bool TData::HasScalar(TScalar scalar) const {
  const std::int32_t tenths = scalars_[scalar];
  // K1A can also be marked invalid, which IsK1AInvalid() reports separately, so it takes the
  // stricter test.
  return scalar == scK1A ? IsTenthsSet(tenths) : tenths != kTenthsUnset;
}

bool TData::IsK1AInvalid() const {
  return scalars_[scK1A] == kTenthsInvalid;
}

double TData::GetScalar(TScalar scalar) const {
  return FromTenths(scalars_[scalar]);
}

void TData::SetScalar(TScalar scalar, double value) {
  // The comparison is made in tenths, so a difference lost in rounding is no change. A new scLwA
  // marks the element as modified but does not raise OnChange.
  const std::int32_t tenths = ToTenths(value);
  if (readOnly_ || scalars_[scalar] == tenths) return;
  scalars_[scalar] = tenths;
  modified_ = true;
  if (scalar != scLwA) Raise(OnChange);
}

bool TData::IsCorrectionSet(int row, int band) const {
  return IsTenthsSet(corrections_.Tenths(row, band));
}

bool TData::IsCorrectionInvalid(int row, int band) const {
  return corrections_.Tenths(row, band) == kTenthsInvalid;
}

double TData::GetCorrection(int row, int band) const {
  return FromTenths(corrections_.Tenths(row, band));
}

void TData::SetCorrection(int row, int band, double value) {
  const std::int32_t tenths = ToTenths(value);
  if (readOnly_ || !corrections_.Contains(row, band) || corrections_.Tenths(row, band) == tenths) {
    return;
  }
  corrections_.SetTenths(row, band, tenths);
  Changed();
}

void TData::SetCorrectionUsed(int row, bool used) {
  if (readOnly_ || row < TCorrectionTable::kRowMin || row > TCorrectionTable::kRowMax ||
      corrections_.Used(row) == used) {
    return;
  }
  corrections_.SetUsed(row, used);
  Changed();
}

void TData::SetText(std::string& field, const std::string& text) {
  if (readOnly_ || field == text) return;
  field = text;
  Changed();
}

// --- Raw access for the files -------------------------------------------------------

TStoreImage TData::StoreImage() const {
  return {store_.Bytes(), measured_.Bytes(), overload_.Bytes(), overloadIncluded_.Bytes(),
          store_.SampleCount()};
}

void TData::LoadSettings(const TDataSettings& settings) {
  settings_ = settings;
  // A store that already has the right shape is left alone; otherwise it is rebuilt empty. Load
  // the settings first, since the store image, the completeness state and the list of positions
  // counted twice all read them.
  if (store_.ChannelCount() != settings_.ChannelCount ||
      store_.BandCount() != settings_.BandCount) {
    store_.Reset(std::max(settings_.ChannelCount, 1), std::max(settings_.BandCount, 0));
  }
  ResizeFlags();
  UpdateNames();
}

void TData::LoadStoreImage(TStoreImage image) {
  // The buffers are moved out of the image, which was taken by value. Their shape comes from
  // settings_, and a negative sample count is read as none.
  store_.Load(std::move(image.levels), settings_.ChannelCount, settings_.BandCount,
              std::max(image.sampleCount, 0));
  measured_.Load(std::move(image.measured), settings_.ChannelCount);
  overload_.Load(std::move(image.overload), settings_.ChannelCount);
  overloadIncluded_.Load(std::move(image.overloadIncluded), settings_.ChannelCount);
  storeMade_ = true;
}

void TData::LoadState(bool hasData, bool complete) {
  hasData_ = hasData;
  complete_ = complete;
  // A single background position can be complete while others are not, so the stored state is not
  // extended to all positions in that case.
  completeAll_ = complete && !IsSingleChannelBackground();
}

void TData::LoadTimes(TDayCount startTime, TDayCount lastChangeTime) {
  startTime_ = startTime;
  lastChangeTime_ = lastChangeTime;
}

bool TData::LoadChannelMap(const std::array<std::uint8_t, kChannelMapSize>& map) {
  // With in-range entries and no repeats, a full array must be a permutation, which
  // SetChannelMap() depends on. A map that fails is refused and the present one stays.
  std::array<bool, kChannelMapSize> seen{};
  for (std::uint8_t channel : map) {
    if (channel >= kChannelMapSize || seen[channel]) return false;
    seen[channel] = true;
  }
  channelMap_ = map;
  return true;
}

void TData::LoadCountedTwice(const std::string& text) {
  countedTwice_ = text;
  // The positions are parsed against the present channel count, so the settings must be in place
  // before this call.
  countedTwicePositions_ = ParseCountedTwice(text, settings_.ChannelCount);
}

void TData::LoadRange(std::int16_t low, std::int16_t high) {
  rangeLow_ = low;
  rangeHigh_ = high;
}

}  // namespace phonix
