/*
 * Shows the settings of the selected object, series or cycle, collects edits to them and carries
 * the edits into the element tree. Loading fills a read-only group and the edit fields from the
 * element; each accepted edit then marks the page modified, clamps time and cycles to what the
 * store can hold and redraws the view. Applying runs in a fixed order: a plan is made from the
 * edits, the user is asked once if readings would go, the tree is changed, and the page loads
 * again. The plan is complete before the first setter runs, because the setters change the very
 * values it is compared with. Throughout, the root's first series is the background, the second
 * the object's own and an optional third the second background.
 */
#include "app/pages/object_settings_page.h"

#include <algorithm>
#include <optional>

#include "core/bands.h"
#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/file_tree.h"
#include "core/sound_power.h"
#include "core/statistics.h"
#include "core/surfaces.h"
#include "core/tdata.h"
#include "core/tenths.h"
#include "core/workspace.h"
#include "measure/settings_rules.h"

namespace phonix {

namespace {

// Index of the highest band in use, found by stepping BandCount() - 1 bands of the element's band
// type up from BandMin().
int LastBandOf(const TData& e) {
  return BandIndexOf(e.BandType(), e.BandMin(), e.BandCount() - 1);
}

// The store of seconds keeps samples of an element that a shorter time would cut.
bool LosesSeconds(const TData& e, int seconds) {
  // When samples are cycles their number says nothing about seconds, so such an element never
  // counts as shortened. Otherwise 30 stored samples lose some at 20 seconds and none at 30.
  return e.HasData() && !e.SamplesAreCycles() && e.SampleCount() > seconds;
}

}  // namespace

// What "Zastosuj" is about to do, decided before anything changes.
struct TMeasSetPage::TPlan {
  // The top element of the file. Layout, standard and dimensions are changed only when it is
  // itself the selected element.
  TData* root = nullptr;
  TData* element = nullptr;
  bool onRoot = false;
  TStandard standard = ts3744_2011;
  int areaType = 0;
  // Empty means the field was not changed and the stored value stays; the index is a
  // TDecimalField. The first slot holds the radius or the X dimension, depending on the area type.
  std::optional<double> sizes[kDecimalFieldCount];
  int bandType = btLevelA;
  int bandMin = 0;
  int bandCount = 0;
  int channels = 1;
  int time = 1;
  int cycles = 1;
  bool single = false;
  // Bands or positions differ from the stored ones. Readings cannot survive this, so they are
  // neither kept nor moved between a series and its first cycle.
  bool layoutChanged = false;
  bool standardChanged = false;
  // Whether the planned standard works with two backgrounds. Filled in only for a plan on the
  // root; elsewhere it stays false and must not be read as a wish to drop one.
  bool secondBackground = false;
  // The series that gets or loses cycle elements, or null.
  TData* cycleSeries = nullptr;
  // Also true when only the number of cycles changes, so that the time is handed to newly made
  // cycles as well.
  bool timeChanged = false;
};

TMeasSetPage::TMeasSetPage(TWorkspace& workspace, TLevelStatistics& statistics, TSoundPower& power,
                           TMeasSetPageHost& host, TMeasSetPageView& view)
    : workspace_(workspace), statistics_(statistics), power_(power), host_(host), view_(view) {}

// --- Loading ---------------------------------------------------------------------------

void TMeasSetPage::LoadFromCurrent() {
  // Typed edits survive only while the same element stays selected; the enabled states are still
  // read again, since a run may have started or ended. Selecting another element drops the edits.
  if (modified_ && element_ == workspace_.CurrentElement()) {
    RefreshStates();
    return;
  }
  Load();
}

// With no element selected the current group is emptied and the edit fields keep their last
// values. Limits are computed before the view draws, so it never shows a time or cycle count
// outside them.
void TMeasSetPage::Load() {
  element_ = workspace_.CurrentElement();
  current_ = {};
  if (element_) {
    LoadCurrent();
    LoadEdits();
  }
  modified_ = false;
  UpdateLimits();
  view_.ShowValues();
  RefreshStates();
}

void TMeasSetPage::LoadCurrent() {
  const TData& e = *element_;
  TMeasSetCurrent& c = current_;
  c.standard = StandardName(e.Standard());
  c.areaType = AreaTypeName(e.AreaType());
  c.sizeCaption = SizeCaptionOf(e.AreaType());
  c.size =
      AreaTypeUsesRadius(e.AreaType())
          ? FormatSize(e.SphereRadius()) + "m"
          : FormatSize(e.Dim_X()) + " × " + FormatSize(e.Dim_Y()) + " × " + FormatSize(e.Dim_Z());
  c.area = FormatAreaText(e.SurfaceArea());
  if (e.IsSingleChannelBackground()) {
    c.positionsCaption = "Pozycja mikrofonu:";
    c.positions = std::to_string(e.NumSingleChannel() + 1) + " (pojedynczy kanał)";
  } else {
    c.positionsCaption = "Ilość pozycji:";
    c.positions = std::to_string(e.ChannelCount());
  }
  if (e.Kind() == kindCycle) {
    // A cycle shows its place among its siblings, counted from 1, instead of a number of cycles:
    // the second cycle of a series shows "2".
    const std::vector<TData*> cycles = workspace_.CyclesOf(workspace_.ParentOf(&e));
    const auto at = std::find(cycles.begin(), cycles.end(), &e);
    c.cyclesCaption = "Kolejny cykl:";
    c.cycles = std::to_string(at - cycles.begin() + 1);
  } else {
    c.cyclesCaption = "Ilość cykli:";
    c.cycles = std::to_string(e.Cycle());
  }
  c.time = std::to_string(e.NeedMeasureTime()) + "s";
  c.devMax = FormatDevMax(e.DevMax()) + "dB";
  c.bands = BandChoiceName(e.BandType());
  // A plain A-level has no band range to show, so only its name is given.
  if (e.BandType() != btLevelA) {
    c.bands += " " + BandLabel(e.BandMin()) + "÷" + BandLabel(LastBandOf(e));
  }
}

void TMeasSetPage::LoadEdits() {
  const TData& e = *element_;
  edits_.Load(e.Standard(), e.AreaType(), {e.SphereRadius(), e.Dim_X(), e.Dim_Y(), e.Dim_Z()},
              e.DevMax(), e.BandType(), e.BandMin(), LastBandOf(e));
  time_ = e.NeedMeasureTime();
  single_ = e.IsSingleChannelBackground();
  // The stored position counts from 0 and the field from 1, so a stored 4 is shown as 5. If the
  // element has only 3 positions, the field shows 3.
  channels_ = single_ ? std::min(e.NumSingleChannel() + 1, e.ChannelCount()) : e.ChannelCount();
  cycles_ = single_ ? 1 : e.Cycle();
}

void TMeasSetPage::RefreshStates() {
  const TData* e = element_;
  // Nothing can be edited without an element, in a read-only one, or while a run measures inside
  // its subtree.
  const bool free = e && !e->ReadOnly() && !host_.ContainsRun(e);
  objectEditable_ = free && e->Kind() == kindObject;
  // A cycle has no settings of its own to edit; it follows its series. This flag also gates the
  // apply button, so a cycle is never the element of a plan.
  seriesEditable_ = free && e->Kind() != kindCycle;
  // Positions belong to the whole file: only its root sets them. A
  // single-channel background picks its one position.
  channelsEditable_ = objectEditable_ || (free && e->Kind() == kindSeries && e->Background());
  singleEditable_ = free && e->Kind() == kindSeries && e->Background();
  view_.ShowStates();
}

// --- What the widgets show -------------------------------------------------------------

std::string TMeasSetPage::MaxTimeLabel() const {
  return MaxTimeText(timeMax_);
}

int TMeasSetPage::ChannelsMax() const {
  // For a single-channel background the field picks one of the existing positions, so their count
  // is the limit. Otherwise it sets how many positions there are, up to the program's maximum.
  return single_ && element_ ? element_->ChannelCount() : kMaxPositions;
}

std::string TMeasSetPage::ChannelsCaption() const {
  return single_ ? "Numer pozycji:" : "Ilość pozycji:";
}

int TMeasSetPage::CyclesMax() const {
  return MaxCyclesFor(StorePositions(), edits_.BandCount());
}

bool TMeasSetPage::SingleChannelVisible() const {
  return element_ && element_->Kind() == kindSeries && element_->Background();
}

// The positions every store of the element keeps: a single-channel background
// measures one of them, but its store holds them all.
int TMeasSetPage::StorePositions() const {
  if (single_ && element_) return element_->ChannelCount();
  return channels_;
}

// More positions or bands leave room for less time and fewer cycles. Both values are pulled back
// into range whenever either of the others changes, and never fall below 1.
void TMeasSetPage::UpdateLimits() {
  timeMax_ = MaxTimeFor(StorePositions(), edits_.BandCount());
  time_ = std::clamp(time_, 1, timeMax_);
  cycles_ = std::clamp(cycles_, 1, CyclesMax());
}

// The common end of every accepted edit. It sets the modified mark, so callers that can detect an
// unchanged value return before reaching it.
void TMeasSetPage::Changed() {
  modified_ = true;
  UpdateLimits();
  view_.ShowValues();
  view_.ShowStates();
}

// --- Edits -----------------------------------------------------------------------------

void TMeasSetPage::SetStandard(int index) {
  edits_.SetStandard(index);
  Changed();
}

bool TMeasSetPage::SetAreaType(int areaType) {
  if (!edits_.AreaTypeAllowed(areaType)) {
    // A refused choice is undone on screen by drawing the values again, as the widget already
    // shows the new one.
    view_.ShowValues();
    return false;
  }
  if (edits_.SetAreaType(areaType)) Changed();
  return true;
}

void TMeasSetPage::BeginDecimal(TDecimalField field) {
  edits_.BeginDecimal(field);
}

void TMeasSetPage::EndDecimal(TDecimalField field, const std::string& text) {
  if (edits_.EndDecimal(field, text)) {
    Changed();
    return;
  }
  // Drawn even without a change, so that the typed text gives way to the text the edits hold.
  view_.ShowValues();
}

void TMeasSetPage::CancelDecimal(TDecimalField field) {
  edits_.CancelDecimal(field);
  view_.ShowValues();
}

void TMeasSetPage::SetBandChoice(int choice) {
  if (edits_.SetBandChoice(choice)) Changed();
}

void TMeasSetPage::SetBandMin(int band) {
  if (edits_.SetBandMin(band)) Changed();
}

void TMeasSetPage::SetBandMax(int band) {
  if (edits_.SetBandMax(band)) Changed();
}

void TMeasSetPage::SetTime(int seconds) {
  if (seconds == time_) return;
  time_ = seconds;
  Changed();
}

void TMeasSetPage::SetChannels(int value) {
  // Clamped before the comparison: typing 99 while the field is already at its maximum changes
  // nothing and does not mark the page modified.
  value = std::clamp(value, 1, ChannelsMax());
  if (value == channels_) return;
  channels_ = value;
  Changed();
}

void TMeasSetPage::SetCycles(int value) {
  if (value == cycles_) return;
  cycles_ = value;
  Changed();
}

void TMeasSetPage::SetSingleChannel(bool on) {
  if (!element_ || on == single_) return;
  single_ = on;
  const TData& e = *element_;
  // The field changes its meaning with the switch, from a count to a position number and back, so
  // it is filled again from the element and not converted. A number typed before the switch is
  // dropped.
  channels_ = on ? std::min(e.NumSingleChannel() + 1, e.ChannelCount()) : e.ChannelCount();
  cycles_ = on ? 1 : e.Cycle();
  Changed();
}

// --- Zastosuj ----------------------------------------------------------------------------

TMeasSetPage::TPlan TMeasSetPage::MakePlan() const {
  TPlan plan;
  TData& e = *element_;
  plan.element = element_;
  plan.root = workspace_.RootOf(element_);
  plan.onRoot = element_ == plan.root;
  // Only the root may change the standard; a series keeps its own even if the edit field says
  // otherwise.
  plan.standard = plan.onRoot ? edits_.Standard() : e.Standard();
  plan.areaType = edits_.AreaType();
  // A field that still shows the element's value keeps the exact value.
  const double shown[kDecimalFieldCount] = {edits_.UsesRadius() ? e.SphereRadius() : e.Dim_X(),
                                            e.Dim_Y(), e.Dim_Z(), e.DevMax()};
  for (int f = 0; f < kDecimalFieldCount; ++f) {
    // The comparison is made on the displayed text. A size of 4.004 m shown as "4,00" and left
    // alone stays 4.004, where reading the field back would round it.
    const std::string unchanged = f == dfDevMax ? FormatDevMax(shown[f]) : FormatSize(shown[f]);
    const auto field = static_cast<TDecimalField>(f);
    if (edits_.DecimalText(field) != unchanged) plan.sizes[f] = edits_.DecimalValue(field);
  }

  plan.single = e.Background() && single_;
  plan.time = time_;
  // A single-channel background is measured in one cycle, whatever the field held before.
  plan.cycles = plan.single ? 1 : cycles_;
  plan.bandType = e.BandType();
  plan.bandMin = e.BandMin();
  plan.bandCount = e.BandCount();
  plan.channels = e.ChannelCount();
  if (plan.onRoot) {
    const int bandMin = edits_.BandMin();
    // A standard that allows no bands forces the A-level, even if a band type is still chosen in
    // the edits.
    plan.bandType = StandardAllowsBands(plan.standard) ? edits_.BandChoice() : btLevelA;
    plan.bandMin = plan.bandType == btOctave ? NearestOctave(bandMin) : bandMin;
    plan.bandCount = NewBandCount(plan.bandType, bandMin, edits_.BandMax());
    plan.channels = channels_;
    // Band limits count as a change only when bands are in use; for an A-level they have no effect
    // on the store and must not cost readings.
    plan.layoutChanged = plan.bandType != e.BandType() || plan.channels != e.ChannelCount() ||
                         (plan.bandType != btLevelA &&
                          (plan.bandMin != e.BandMin() || plan.bandCount != e.BandCount()));
    plan.standardChanged = plan.standard != e.Standard();
    plan.secondBackground = StandardHasSecondBackground(plan.standard);
  }

  const std::vector<TData*> series = workspace_.SeriesOf(plan.root);
  // The second series is the object's own. Cycles set on the root are meant for it, not for the
  // backgrounds.
  TData* objectSeries = series.size() > 1 ? series[1] : nullptr;
  TData* cycleSeries = plan.onRoot ? objectSeries : element_;
  // Left null when the count is already right, so the tree is restructured only when it has to be.
  if (cycleSeries && cycleSeries->Kind() == kindSeries && plan.cycles != cycleSeries->Cycle()) {
    plan.cycleSeries = cycleSeries;
  }

  plan.timeChanged = plan.time != e.NeedMeasureTime() || plan.cycleSeries;
  return plan;
}

// The elements that take the measuring time, in the tree as it stands.
std::vector<TData*> TMeasSetPage::TimeTargets(const TPlan& plan) const {
  if (!plan.timeChanged) return {};
  // A change made on the root reaches every element of the file; one made on a series reaches that
  // series and its cycles.
  if (plan.onRoot) return workspace_.FileElements(plan.root);
  std::vector<TData*> targets{plan.element};
  for (TData* cycle : workspace_.CyclesOf(plan.element)) targets.push_back(cycle);
  const std::vector<TData*> series = workspace_.SeriesOf(plan.root);
  // The root carries the same time as the object's series, so it follows when that series is
  // changed. A background leaves the root alone.
  if (series.size() > 1 && series[1] == plan.element) targets.push_back(plan.root);
  return targets;
}

bool TMeasSetPage::AskAboutLosses(const TPlan& plan) const {
  // Every series and cycle of the file with readings: all gone, part gone, or kept.
  bool anyLoss = false;
  bool anyKept = false;
  const std::vector<TData*> timeTargets = TimeTargets(plan);
  const std::vector<TData*> series = workspace_.SeriesOf(plan.root);
  for (std::size_t s = 0; s < series.size(); ++s) {
    TData* one = series[s];
    const std::vector<TData*> cycles = workspace_.CyclesOf(one);
    // The third series is the second background, which is removed when the planned standard has no
    // use for it.
    const bool dropped = plan.onRoot && s == 2 && !plan.secondBackground;
    std::vector<TData*> branch{one};
    branch.insert(branch.end(), cycles.begin(), cycles.end());
    for (std::size_t i = 0; i < branch.size(); ++i) {
      TData& e = *branch[i];
      if (!e.HasData()) continue;
      // A series with cycles holds their means, which follow the cycles.
      if (i == 0 && !cycles.empty()) continue;
      bool cleared = plan.layoutChanged || dropped;
      if (one == plan.cycleSeries && i > 0) {
        // Here i counts cycles from 1. Going from 4 cycles to 2 clears the third and fourth; going
        // to 1 still keeps the first, because its readings move into the series.
        const int kept = plan.cycles > 1 ? plan.cycles : 1;
        cleared = cleared || static_cast<int>(i) > kept;
      }
      const bool timed = std::find(timeTargets.begin(), timeTargets.end(), &e) != timeTargets.end();
      // A shortened store loses its tail but keeps the rest, so it counts as a loss and as kept
      // readings alike. With both flags set the question is put as a partial loss.
      const bool shortened = timed && LosesSeconds(e, plan.time);
      anyLoss = anyLoss || cleared || shortened;
      anyKept = anyKept || !cleared;
    }
  }
  if (!anyLoss) return true;
  TData& e = *plan.element;
  // The question is armed only around this one call, so the check asks here and stays silent
  // afterwards.
  e.ArmDataLossQuestion(true);
  // Forced, as partial when readings stay: an unchanged layout with a new time.
  const bool go =
      e.CanChangeLayout(e.BandType(), e.BandCount(), true, e.NeedMeasureTime() + (anyKept ? 1 : 0),
                        e.Cycle(), -1, e.BandMin());
  e.ArmDataLossQuestion(false);
  return go;
}

void TMeasSetPage::Apply() {
  if (!ApplyEnabled() || !element_) return;
  // Limits come first, since the plan copies time and cycles as they stand.
  UpdateLimits();
  const TPlan plan = MakePlan();
  if (!plan.root || !AskAboutLosses(plan)) return;
  // Answered: no setter asks again.
  for (TData* e : workspace_.FileElements(plan.root)) e->ArmDataLossQuestion(false);
  ApplyPlan(plan);
  Load();
  host_.SettingsApplied();
  // The element is still in the tree: applying removes only cycles, which are never the plan's
  // element, and the second background, which goes only when the plan is on the root.
  const TData& e = *plan.element;
  if (!e.IsSingleChannelBackground() && host_.EnabledChannelCount() < e.ChannelCount()) {
    ShowMessage(
        "Użyto więcej pozycji mikrofonu niż\r\njest dostępnych kanałów multipleksera.\r\n"
        "Uruchomienie pomiaru nie będzie możliwe.",
        "UWAGA", styleInformation);
  }
}

void TMeasSetPage::ApplyPlan(const TPlan& plan) {
  TData& root = *plan.root;
  TData& e = *plan.element;
  bool dataChanged = plan.layoutChanged || plan.timeChanged;
  bool resultsChanged = false;

  if (plan.onRoot) {
    const std::vector<TData*> file = workspace_.FileElements(&root);
    for (TData* x : file) {
      // The standard first: an A-only standard takes the bands away by itself.
      x->SetStandard(plan.standard);
      // The modified flag is borrowed to learn whether any setter below really changed a value. It
      // is cleared, read after the setters and then joined with its old state, so an earlier
      // unsaved change is not forgotten.
      const bool before = x->Modified();
      x->SetModified(false);
      x->SetAreaType(plan.areaType);
      const std::optional<double>& first = plan.sizes[dfRadius];
      if (AreaTypeUsesRadius(plan.areaType)) {
        if (first) x->SetSphereRadius(static_cast<float>(*first));
      } else {
        if (first) x->SetDim_X(static_cast<float>(*first));
        if (plan.sizes[dfDimY]) x->SetDim_Y(static_cast<float>(*plan.sizes[dfDimY]));
        if (plan.sizes[dfDimZ]) x->SetDim_Z(static_cast<float>(*plan.sizes[dfDimZ]));
      }
      if (plan.sizes[dfDevMax]) x->SetDevMax(*plan.sizes[dfDevMax]);
      resultsChanged = resultsChanged || x->Modified();
      x->SetModified(before || x->Modified());
      if (plan.layoutChanged) {
        x->SetLayout(plan.bandType, plan.bandCount, x->NeedMeasureTime(), x->Cycle(), plan.channels,
                     plan.bandMin);
        // Positions above the new count leave the list.
        x->SetCountedTwice(x->CountedTwice());
      }
    }
    if (plan.standardChanged) {
      // Done after the loop, because the loop walks a list of elements taken earlier and this step
      // may remove some of them.
      ChangeSecondBackground(root, plan.secondBackground);
      dataChanged = true;
    }
  }

  // Comes after the layout, so that added cycles are made from a parent that already has the new
  // one. Readings move only if the layout stayed the same, as a store image fits just the layout
  // it was taken from.
  if (plan.cycleSeries) ChangeCycles(*plan.cycleSeries, plan.cycles, !plan.layoutChanged);

  if (e.Kind() == kindSeries && e.Background()) {
    const bool singleChanged = e.UseSingleChannel() != plan.single ||
                               (plan.single && e.NumSingleChannel() != channels_ - 1);
    std::vector<TData*> branch{&e};
    for (TData* cycle : workspace_.CyclesOf(&e)) branch.push_back(cycle);
    for (TData* x : branch) {
      x->SetUseSingleChannel(plan.single);
      // Back from the field's count to the stored one: position 5 is kept as 4. The cycles get the
      // same choice as their series.
      if (plan.single) x->SetNumSingleChannel(channels_ - 1);
    }
    dataChanged = dataChanged || singleChanged;
  }

  // After the cycles changed: new cycles take the time too.
  for (TData* x : TimeTargets(plan)) x->SetNeedMeasureTime(plan.time);

  // Changed readings or tree need the statistics of the whole file again. If only area, dimensions
  // or the deviation limit changed, the statistics still hold and just the sound power is computed
  // anew.
  if (dataChanged) {
    root.ClearMeasurements();
    root.SetCloseNotify(false);
    statistics_.RecalcFileStatistics(&root);
  } else if (resultsChanged) {
    power_.RecalcResultsIfComplete(&root);
  }
}

TData* TMeasSetPage::AppendChild(TData& parent, int kind, const std::string& name,
                                 bool background) {
  // The tree is a flat list in which children follow their parent with a higher kind. Skipping
  // everything of a higher kind finds the end of the parent's subtree, so the new child becomes
  // its last.
  int index = workspace_.IndexOf(&parent) + 1;
  while (workspace_.Element(index) && workspace_.Element(index)->Kind() > parent.Kind()) ++index;
  return workspace_.InsertElement(index, NewChildElement(parent, kind, name, background));
}

void TMeasSetPage::ChangeCycles(TData& series, int cycles, bool keepReadings) {
  const int old = series.Cycle();
  std::vector<TData*> elements = workspace_.CyclesOf(&series);
  // The readings that stay: a series' seconds become its first cycle, and back.
  TData* source = nullptr;
  // Readings move only when crossing between one cycle and several: from 1 to 3 the series is the
  // source, from 3 to 1 the first cycle. From 3 to 5 nothing moves, as the first cycle stays where
  // it is.
  if (keepReadings && (old == 1) != (cycles == 1)) {
    source = old == 1 ? &series : (elements.empty() ? nullptr : elements.front());
  }
  std::optional<TStoreImage> image;
  std::int16_t low = kRangeNone;
  std::int16_t high = kRangeNone;
  if (source && source->HasData()) {
    // Taken before any element is removed, because the source may be the very cycle that goes. The
    // range is read along with it, as it is loaded separately.
    image = source->StoreImage();
    low = source->RangeLow();
    high = source->RangeHigh();
  }

  // A single cycle is kept in the series itself, with no cycle element: a count of 1 wants 0
  // elements, a count of 3 wants 3.
  const std::size_t wanted = cycles > 1 ? static_cast<std::size_t>(cycles) : 0;
  // Removed from the end, so the earlier cycles keep their readings and their order.
  while (elements.size() > wanted) {
    workspace_.TakeElement(elements.back());
    elements.pop_back();
  }
  series.SetCycle(cycles);
  while (elements.size() < wanted) {
    elements.push_back(
        AppendChild(series, kindCycle, CycleName(static_cast<int>(elements.size())), false));
  }
  TData* root = workspace_.RootOf(&series);
  const std::vector<TData*> allSeries = workspace_.SeriesOf(&series);
  // The root repeats the cycle count of the object's series only, so a change in a background must
  // not reach it.
  if (root && allSeries.size() > 1 && allSeries[1] == &series) root->SetCycle(cycles);

  if (image) {
    // With several cycles at least two elements exist by now, so the first can be taken without a
    // check.
    TData& target = cycles > 1 ? *elements.front() : series;
    target.LoadStoreImage(std::move(*image));
    target.LoadRange(low, high);
    target.CheckComplete();
    target.SetModified(true);
  }
}

void TMeasSetPage::ChangeSecondBackground(TData& root, bool wanted) {
  const std::vector<TData*> series = workspace_.SeriesOf(&root);
  if (series.empty()) return;
  TData& first = *series.front();
  // The count is tested in both branches, so a change between two standards with the same need
  // leaves the tree alone.
  if (wanted && series.size() == 2) {
    first.SetDataName(BackgroundName(1));
    first.SetModified(true);
    // Added at the end of the root's subtree, which makes it the third series, the place where the
    // rest of the page looks for the second background.
    AppendChild(root, kindSeries, BackgroundName(2), true);
    // The two backgrounds decide K1 by their own criterion.
    for (int band = kBandIndexMin; band <= kBandIndexMax; ++band) {
      root.SetCorrection(0, band, static_cast<double>(kTenthsUnset));
    }
    root.SetCorrectionUsed(0, false);
  } else if (!wanted && series.size() > 2) {
    // The cycles go before their series, as they are looked up through it while it is still in the
    // tree.
    for (TData* cycle : workspace_.CyclesOf(series[2])) workspace_.TakeElement(cycle);
    workspace_.TakeElement(series[2]);
    first.SetDataName(SeriesName(true));
    first.SetModified(true);
    root.SetCorrectionUsed(0, true);
  }
}

}  // namespace phonix
