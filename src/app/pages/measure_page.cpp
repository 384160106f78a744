/*
 * Presents one measurement element as a grid, a chart and an export table, and carries the user's
 * edits back into it. The show type, the band and the cursor are the shared state: they decide
 * what a row and column stand for, and Address translates these into the channel, band and sample
 * the element is asked for. Cell builds texts, colours and check boxes on top of that, and the
 * export reads its cells through Cell, so it follows the screen. Toggle and CommitEdit change the
 * element first and then tell the host, which refreshes what depends on it. A change of element or
 * show type has to end in SetCursor, because the grid's size changes with them.
 */
#include "app/pages/measure_page.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/bands.h"
#include "core/detached_handlers.h"
#include "core/element_kind.h"
#include "core/level_means.h"
#include "core/number_format.h"
#include "core/workspace.h"

namespace phonix {
namespace {

constexpr const char* kMeanText = "średnia";

// Levels are compared in tenths: 204.6 gives 2046 and is a value, 204.7 gives 2047 and counts as
// none.
bool HasValue(double level) {
  return std::lround(level * 10) < 2047;
}

// Restores OnCloseResAver when the scope ends, also on failure.
class TDetachedCloseResAver {
 public:
  // The handler is moved out of the element, so the element has none until the destructor puts it
  // back. The element must outlive this object.
  explicit TDetachedCloseResAver(TData& element)
      : element_(element), handler_(std::exchange(element.OnCloseResAver, nullptr)) {}
  ~TDetachedCloseResAver() { element_.OnCloseResAver = std::move(handler_); }
  TDetachedCloseResAver(const TDetachedCloseResAver&) = delete;
  TDetachedCloseResAver& operator=(const TDetachedCloseResAver&) = delete;

 private:
  TData& element_;
  TNotifyEvent handler_;
};

// Rows are parted by CR LF with none after the last. With `quote`, a cell is wrapped only if it
// holds the separator or a quotation mark, and inner marks are doubled: a;"b" becomes "a;""b""".
std::string JoinCells(const std::vector<std::vector<std::string>>& rows, const std::string& sep,
                      bool quote) {
  std::string out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += "\r\n";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) out += sep;
      const std::string& cell = rows[r][c];
      if (quote && cell.find_first_of(sep + "\"") != std::string::npos) {
        out += '"';
        for (char ch : cell) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        out += '"';
      } else {
        out += cell;
      }
    }
  }
  return out;
}

}  // namespace

std::string ShowTypeText(int showType) {
  switch (showType) {
    case stTime: return "Pokaż w funkcji czasu / cykli";
    case stPositions: return "Pokaż w funkcji pozycji mikrofonu";
    case stBands: return "Pokaż w funkcji pasm widmowych";
    case stBandTime: return "Pasma w funkcji czasu / cykli";
    case stBandPositions: return "Pasma w funkcji pozycji mikrofonu";
    default: return {};
  }
}

TMeasureGrid::TMeasureGrid(const TWorkspace& workspace, TMeasureGridHost& host)
    : workspace_(workspace), host_(host) {}

// --- Element, show type and band -------------------------------------------------------------

void TMeasureGrid::LoadFromCurrent() {
  SetElement(workspace_.CurrentElement());
  host_.Rebuild();
}

void TMeasureGrid::SetElement(TData* element) {
  element_ = element;
  // The show type is corrected before the cursor, since the column count that SetCursor clamps to
  // depends on it. An element without bands cannot keep one of the band views.
  if (!HasBands() && showType_ > stPositions) showType_ = stTime;
  // A band within the new element's range is kept, so the choice survives switching between
  // similar elements.
  if (element_ && (band_ < FirstBand() || band_ > LastBand())) band_ = FirstBand();
  SetCursor(row_, col_);
}

bool TMeasureGrid::HasBands() const {
  return element_ && element_->BandType() != btLevelA && element_->BandCount() > 0;
}

// A cycle holds its own samples, and so does a series of a single cycle. Check boxes, toggling and
// typing in are offered for these elements only.
bool TMeasureGrid::HoldsSamples() const {
  return element_ && (element_->Kind() == kindCycle ||
                      (element_->Kind() == kindSeries && element_->Cycle() == 1));
}

void TMeasureGrid::SetShowType(int showType) {
  showType_ = showType >= 0 && showType < ShowTypeCount() ? showType : stTime;
  SetCursor(row_, col_);
}

int TMeasureGrid::ShowTypeCount() const {
  return HasBands() ? kShowTypeCount : 2;
}

int TMeasureGrid::FirstBand() const {
  return element_ ? element_->BandMin() : 0;
}

int TMeasureGrid::LastBand() const {
  if (!HasBands()) return FirstBand();
  // The last band is found from its ordinal, because neighbouring bands of the element may lie
  // more than one band index apart.
  return BandIndexOf(element_->BandType(), element_->BandMin(), element_->BandCount() - 1);
}

int TMeasureGrid::BandStepOf() const {
  return element_ ? BandStep(element_->BandType()) : 1;
}

void TMeasureGrid::SetBand(int band) {
  band_ = std::clamp(band, FirstBand(), LastBand());
}

// Converts the band index in band_ into the element's own band ordinal. With a step of 3, an
// offset of 6 from the first band gives 2, and an offset of 7 rounds to 2 as well.
int TMeasureGrid::BandIndex() const {
  const int step = BandStepOf();
  return static_cast<int>(std::lround(static_cast<double>(band_ - FirstBand()) / step));
}

// --- Layout ------------------------------------------------------------------------------------

int TMeasureGrid::Positions() const {
  return element_ ? element_->ChannelCount() : 0;
}

int TMeasureGrid::RowCount() const {
  // The extra row is the mean over the positions; it comes last.
  return element_ ? Positions() + 1 : 0;
}

bool TMeasureGrid::SamplesAreCycles() const {
  return element_ && element_->SamplesAreCycles();
}

int TMeasureGrid::SampleColumns() const {
  if (!element_) return 0;
  return SamplesAreCycles() ? element_->Cycle() : element_->NeedMeasureTime();
}

// The band view has one column per band and then the A column. The other views have the samples,
// then the mean, then the deviation: with 10 samples, columns 0 to 9 are data, 10 is the mean and
// 11 the deviation.
int TMeasureGrid::ColumnCount() const {
  if (!element_) return 0;
  return showType_ == stBands ? element_->BandCount() + 1 : SampleColumns() + 2;
}

bool TMeasureGrid::IsMeanColumn(int col) const {
  return showType_ == stBands ? col == ColumnCount() - 1 : col == SampleColumns();
}

bool TMeasureGrid::IsSigmaColumn(int col) const {
  return showType_ != stBands && col == SampleColumns() + 1;
}

bool TMeasureGrid::IsDataColumn(int col) const {
  return col >= 0 && col < ColumnCount() && !IsMeanColumn(col) && !IsSigmaColumn(col);
}

std::string TMeasureGrid::BandText(int band) const {
  return BandLabel(BandIndexOf(element_->BandType(), element_->BandMin(), band));
}

std::string TMeasureGrid::SampleText(int sample) const {
  return std::to_string(sample + 1) + (SamplesAreCycles() ? " cykl" : " s");
}

std::string TMeasureGrid::ColumnHeader(int col) const {
  if (showType_ == stBands) return (IsMeanColumn(col) ? "A" : BandText(col)) + "|[dB]";
  if (IsMeanColumn(col)) return std::string(kMeanText) + "|[dB]";
  if (IsSigmaColumn(col)) return "_SigmaR_|[dB]";
  return SampleText(col) + "|[dB]";
}

std::string TMeasureGrid::RowHeader(int row) const {
  return IsMeanRow(row) ? kMeanText : std::to_string(row + 1);
}

// Negative numbers select summaries: channel -1 is the mean over positions, band -1 the A level,
// sample -1 the mean and sample -2 the deviation. In the band view every cell is a mean over
// samples, hence sample -1 throughout. The row and column must lie inside the grid.
TCellAddress TMeasureGrid::Address(int row, int col) const {
  TCellAddress a;
  a.ch = IsMeanRow(row) ? -1 : row;
  if (showType_ == stBands) {
    a.band = IsMeanColumn(col) ? -1 : col;
    a.sample = -1;
    return a;
  }
  a.band = showType_ == stBandTime || showType_ == stBandPositions ? BandIndex() : -1;
  a.sample = IsMeanColumn(col) ? -1 : IsSigmaColumn(col) ? -2 : col;
  return a;
}

// --- Cells ---------------------------------------------------------------------------------------

std::string TMeasureGrid::ValueText(const TCellAddress& a) const {
  const double level = element_->GetLevel(a.ch, a.band, a.sample);
  if (!HasValue(level)) return {};
  // Band data of PN-EN 60076-10 shows its zeros too.
  const bool zeros = HasBands() && element_->Standard() == ts60076_2017;
  // A level that rounds to 0.0 is left blank like a missing one, except where zeros are to be
  // shown.
  if (std::lround(level * 10) == 0 && !zeros) return {};
  return FormatFixed(level, 1);
}

int TMeasureGrid::IncludedSamples(int ch, int band) const {
  int count = 0;
  for (int s = 0; s < element_->SampleCount(); ++s) count += element_->IsIncluded(ch, band, s);
  return count;
}

// Lists the measured samples behind a data cell. In the band view these are all samples of that
// band; in an A view of a band element, all bands of that sample; otherwise the one sample itself.
// Unmeasured samples are left out, so an empty list also means there is nothing to include or
// exclude.
std::vector<TCellAddress> TMeasureGrid::Readings(int row, int col) const {
  std::vector<TCellAddress> cells;
  if (!element_ || IsMeanRow(row) || !IsDataColumn(col)) return cells;
  const TCellAddress a = Address(row, col);
  const auto add = [&](int band, int sample) {
    if (element_->IsMeasured(a.ch, band, sample)) cells.push_back({a.ch, band, sample});
  };
  if (showType_ == stBands) {
    for (int s = 0; s < element_->SampleCount(); ++s) add(a.band, s);
  } else if (HasBands() && a.band == -1) {
    for (int b = 0; b < element_->BandCount(); ++b) add(b, a.sample);
  } else {
    add(a.band, a.sample);
  }
  return cells;
}

const TData* TMeasureGrid::ObjectSeries() const {
  for (const TData* series : workspace_.SeriesOf(element_)) {
    if (series->DataName() == SeriesName(false)) return series;
  }
  return nullptr;
}

// Applies only to a series whose name begins with the background series' name, and compares it
// with the object series at the same channel and band. With a required margin of 3.0, an object
// mean of 60.0 over a background of 58.0 leaves 2.0 and is too close. If either level is missing
// or not positive, nothing is marked.
bool TMeasureGrid::BackgroundTooClose(const TCellAddress& a) const {
  if (element_->Kind() != kindSeries || element_->DataName().rfind(SeriesName(true), 0) != 0) {
    return false;
  }
  const TData* object = ObjectSeries();
  if (!object || object == element_) return false;
  const double background = element_->GetLevel(a.ch, a.band, -1);
  const double measured = object->GetLevel(a.ch, a.band, -1);
  if (!HasValue(background) || !HasValue(measured) || background <= 0 || measured <= 0) {
    return false;
  }
  return measured - background < element_->dLbkgMin();
}

TGridCell TMeasureGrid::Cell(int row, int col) const {
  TGridCell cell;
  if (!element_ || row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount()) return cell;
  const TCellAddress a = Address(row, col);
  const bool included = element_->IsIncluded(a.ch, a.band, a.sample);
  const bool summary = IsMeanColumn(col) || IsSigmaColumn(col) || IsMeanRow(row);
  cell.text = ValueText(a);
  cell.rightAligned = IsMeanColumn(col) || IsSigmaColumn(col);
  if (summary && !included) cell.text.clear();
  if (IsSigmaColumn(col)) {
    // A deviation needs at least two included samples. The text is cleared before the colour is
    // chosen, so an empty cell does not turn red.
    if (IncludedSamples(a.ch, a.band) < 2) cell.text.clear();
    const double sigma = element_->GetLevel(a.ch, a.band, -2);
    cell.red = !cell.text.empty() && sigma > element_->DevMax();
  }
  if (showType_ == stBands && !IsMeanColumn(col) && !included && HoldsSamples()) {
    // An excluded band mean shows the mean over all its samples, in grey.
    const double stored = element_->GetLevel(a.ch, a.band, -1);
    // A stored mean that is still usable stays as it is; the mean over all samples is computed
    // only where the stored one is missing or zero.
    if (!HasValue(stored) || std::lround(stored * 10) == 0) {
      double all = kNoLevel;
      MeanOverSamplesAll(*element_, a.ch, a.band, all);
      if (HasValue(all) && all > 0) {
        cell.text = FormatFixed(all, 1);
        cell.grayText = true;
      }
    }
  }
  // In the band view this covers the band cells as well as the A column, since all of them have
  // sample -1.
  if (a.sample == -1 && BackgroundTooClose(a)) cell.red = true;
  if (element_->IsSingleChannelBackground() && !IsMeanRow(row) &&
      row != element_->NumSingleChannel()) {
    cell.grayBack = true;
  }
  if (!IsDataColumn(col)) return cell;
  if (IsMeanRow(row)) {
    if (HoldsSamples()) cell.check = ckNoCheckAver;
    return cell;
  }
  const std::vector<TCellAddress> readings = Readings(row, col);
  // One overloaded reading is enough to turn a cell that stands for several readings red.
  for (const TCellAddress& r : readings) {
    if (element_->IsOverload(r.ch, r.band, r.sample)) cell.red = true;
  }
  if (!HoldsSamples() || readings.empty()) return cell;
  const auto in = std::count_if(readings.begin(), readings.end(), [this](const TCellAddress& r) {
    return element_->IsIncluded(r.ch, r.band, r.sample);
  });
  // With 3 of 5 readings included the box is grey, and whether it is ticked follows the element's
  // own flag for the combined cell. With all or none of them included it is a plain box.
  const bool mixed = in > 0 && in < static_cast<long>(readings.size());
  cell.check = mixed ? (included ? ckGrayCheck : ckGrayNoCheck) : (included ? ckCheck : ckNoCheck);
  if (!included) cell.grayText = true;
  return cell;
}

// The order of the tests sets the precedence: the cursor cell, then the means, then the line drawn
// in the chart, then the rest.
TGridBackground TMeasureGrid::Background(int row, int col) const {
  if (row == row_ && col == col_) return bgCurrent;
  if (IsMeanRow(row) || IsMeanColumn(col)) return bgMean;
  const bool byColumn = showType_ == stPositions || showType_ == stBandPositions;
  if (byColumn ? col == col_ : row == row_) return bgLine;
  return bgGrid;
}

bool TMeasureGrid::OverloadShown() const {
  return element_ && element_->HasIncludedOverload();
}

// --- Cursor
// ----------------------------------------------------------------------------------------

bool TMeasureGrid::SetCursor(int row, int col) {
  // The inner max keeps the upper bound at 0 for an empty grid; std::clamp must not be given an
  // upper bound below the lower one.
  row = std::clamp(row, 0, std::max(RowCount() - 1, 0));
  col = std::clamp(col, 0, std::max(ColumnCount() - 1, 0));
  const bool byColumn = showType_ == stPositions || showType_ == stBandPositions;
  // The deviation is no column of the chart.
  if (byColumn && IsSigmaColumn(col)) col = SampleColumns();
  // The result says whether the chart shows another line, not whether the cursor moved: in a view
  // by positions a change of row alone gives false, in the others a change of column alone does.
  const bool changed = byColumn ? col != col_ : row != row_;
  row_ = row;
  col_ = col;
  return changed;
}

bool TMeasureGrid::FollowRun(const TRunCursor& previous, const TRunCursor& stored) {
  if (!element_ || showType_ == stBands || previous == stored) return false;
  // The cursor follows the run only while it stands on the run's previous cell, so a user who has
  // moved elsewhere is not pulled back.
  if (row_ != previous.CurPos || col_ != previous.CurSample) return false;
  if (stored.CurSample >= SampleColumns() || stored.CurPos >= Positions()) return false;
  row_ = stored.CurPos;
  col_ = stored.CurSample;
  return true;
}

void TMeasureGrid::PlaceRunCursor(int row, int sample) {
  const bool first = showType_ == stBands || sample < 0 || sample >= SampleColumns();
  SetCursor(row, first ? 0 : sample);
}

std::vector<TGridSpot> TMeasureGrid::LineSpots(int row, int col) const {
  // A row is given as a single spot with column -1, a column as one spot for each row.
  if (!LineIsColumn()) return {{row, -1}};
  std::vector<TGridSpot> spots;
  for (int r = 0; r < RowCount(); ++r) spots.push_back({r, col});
  return spots;
}

std::vector<TGridSpot> TMeasureGrid::ReadingSpots(const TRunCursor& stored) const {
  const int mean = RowCount() - 1;
  if (showType_ == stBands) return {{stored.CurPos, -1}, {mean, -1}};
  const int samples = SampleColumns();
  std::vector<TGridSpot> spots;
  // A new reading alters its own cell, the mean and the deviation in its row, and the same three
  // columns of the mean row: six spots.
  for (int row : {stored.CurPos, mean}) {
    for (int col : {stored.CurSample, samples, samples + 1}) spots.push_back({row, col});
  }
  return spots;
}

TReadingFollow TMeasureGrid::FollowReading(const TRunCursor& previous, const TRunCursor& stored) {
  // FollowRun overwrites the cursor, so the old place is noted first to tell whether the chart's
  // line changed or just one bar.
  const int oldRow = row_;
  const int oldCol = col_;
  TReadingFollow follow;
  follow.moved = FollowRun(previous, stored);
  const bool lineChanged = follow.moved && (LineIsColumn() ? oldCol != col_ : oldRow != row_);
  follow.wholeChart = lineChanged || showType_ == stBands;
  follow.bar = LineIsColumn() ? stored.CurPos : stored.CurSample;
  return follow;
}

// --- Chart
// -----------------------------------------------------------------------------------------

TChartData TMeasureGrid::Chart() const {
  TChartData chart;
  if (!element_) return chart;
  const auto bar = [this](int ch, int band, int sample, std::string label) {
    const double level = element_->GetLevel(ch, band, sample);
    // A missing level is drawn as a bar of height 0, so the bars keep their places.
    return TChartBar{HasValue(level) ? level : 0.0, element_->IsIncluded(ch, band, sample),
                     std::move(label)};
  };
  const int ch = IsMeanRow(row_) ? -1 : row_;
  const std::string position = "pozycja mikrofonu: " + RowHeader(row_);
  if (showType_ == stBands) {
    for (int b = 0; b < element_->BandCount(); ++b)
      chart.bars.push_back(bar(ch, b, -1, BandText(b)));
    chart.bars.push_back(bar(ch, -1, -1, "A"));
    chart.summaryIsTotal = true;
    chart.positionCaption = position;
    return chart;
  }
  const bool bandView = showType_ == stBandTime || showType_ == stBandPositions;
  const int band = bandView ? BandIndex() : -1;
  chart.bandCaption = bandView ? "pasmo: " + BandLabel(band_) : "zakres widmowy: A";
  if (showType_ == stTime || showType_ == stBandTime) {
    for (int s = 0; s < SampleColumns(); ++s)
      chart.bars.push_back(bar(ch, band, s, std::to_string(s + 1)));
    chart.bars.push_back(bar(ch, band, -1, "śr"));
    chart.positionCaption = position;
    return chart;
  }
  // With the cursor on the mean column there is no single sample, and the chart shows each
  // position's mean instead.
  const int sample = col_ < SampleColumns() ? col_ : -1;
  for (int p = 0; p < Positions(); ++p)
    chart.bars.push_back(bar(p, band, sample, std::to_string(p + 1)));
  chart.bars.push_back(bar(-1, band, sample, "śr"));
  if (sample < 0) {
    chart.positionCaption = kMeanText;
  } else if (SamplesAreCycles()) {
    chart.positionCaption = "cykl: " + std::to_string(sample + 1);
  } else {
    chart.positionCaption = "czas: " + std::to_string(sample + 1) + " s";
  }
  return chart;
}

// --- Including and excluding
// -------------------------------------------------------------------------

bool TMeasureGrid::CanToggle(int row, int col) const {
  // Requires the element to be the current one and not the one being measured. The readings come
  // last: a cell with nothing measured behind it cannot be toggled.
  return HoldsSamples() && !element_->ReadOnly() && element_ == workspace_.CurrentElement() &&
         element_ != workspace_.MeasuredElement() && !Readings(row, col).empty();
}

bool TMeasureGrid::Toggle(int row, int col) {
  if (!CanToggle(row, col)) return false;
  const TCellAddress a = Address(row, col);
  // Read once before the loop, so all readings of the cell end in the same state. A partly
  // included cell whose combined flag is set is thus excluded as a whole.
  const bool include = !element_->IsIncluded(a.ch, a.band, a.sample);
  {
    const TDetachedCloseResAver detached(*element_);
    for (const TCellAddress& r : Readings(row, col)) {
      element_->SetIncluded(r.ch, r.band, include, r.sample);
    }
  }
  // Runs after the inner scope has closed, when OnCloseResAver is back in place and all readings
  // have their new flag.
  element_->CheckComplete();
  if (element_->Kind() == kindCycle) {
    host_.GatherCycle(*element_);
  } else {
    // CanToggle has let through only cycles and series of one cycle, so this branch is the series.
    host_.SeriesResults(*element_);
  }
  host_.NodeChanged(*element_);
  return true;
}

// --- Readings typed in ---------------------------------------------------------------------------

bool TMeasureGrid::Editable() const {
  // The band view shows means, and the first two views of a band element show A levels made up of
  // several bands; neither cell is one reading that could be typed over.
  return HoldsSamples() && !element_->ReadOnly() && element_ != workspace_.MeasuredElement() &&
         showType_ != stBands && !(HasBands() && showType_ <= stPositions);
}

bool TMeasureGrid::CanEdit(int row, int col) const {
  // Column SampleCount() is allowed, so that the next sample can be added, but nothing beyond it:
  // with 5 samples, columns 0 to 5 can be edited and no gap can arise.
  return Editable() && row >= 0 && !IsMeanRow(row) && col >= 0 && col < SampleColumns() &&
         col <= element_->SampleCount() && host_.StartPossible();
}

std::string TMeasureGrid::EditText(int row, int col) const {
  if (!element_) return {};
  const TCellAddress a = Address(row, col);
  const double level = element_->GetLevel(a.ch, a.band, a.sample);
  if (!HasValue(level) || std::lround(level * 10) == 0) return {};
  return FormatFixed(level, 1);
}

bool TMeasureGrid::CommitEdit(int row, int col, const std::string& text) {
  if (!CanEdit(row, col)) return false;
  const TCellAddress a = Address(row, col);
  const std::optional<double> value = ParseDecimal(text);
  // Text that is no number counts as 0, and so does anything that rounds to 0 tenths, such as
  // 0.04; both erase the reading.
  const long tenths = value ? std::lround(*value * 10) : 0;
  if (tenths <= 0) {
    // Erased: no longer measured, so completeness and the means miss it.
    if (a.sample >= element_->SampleCount() || !element_->IsMeasured(a.ch, a.band, a.sample)) {
      return false;
    }
    {
      const TDetachedHandlers detached(*element_);
      element_->SetOverload(a.ch, a.band, false, a.sample);
      element_->PutLevel(a.ch, a.band, kNoLevel, a.sample);
      element_->SetIncluded(a.ch, a.band, false, a.sample);
    }
    if (TData* root = workspace_.RootOf(element_)) root->ClearMeasurements();
    // Called once by hand after the three changes, when the sample is already empty.
    if (element_->OnSetMeasure) element_->OnSetMeasure(element_, a.ch, a.band, a.sample);
    if (element_->Kind() == kindCycle) {
      element_->CheckComplete();
      host_.GatherCycle(*element_);
    }
    host_.NodeChanged(*element_);
    return true;
  }
  const double old = element_->GetLevel(a.ch, a.band, a.sample);
  // Retyping the displayed value changes nothing, because the comparison is made in tenths: a
  // stored 61.23 equals a typed 61.2.
  const bool same = element_->IsMeasured(a.ch, a.band, a.sample) && std::lround(old * 10) == tenths;
  if (tenths >= 2047 || same) return false;
  element_->SetOverload(a.ch, a.band, false, a.sample);
  element_->PutLevel(a.ch, a.band, static_cast<double>(tenths) / 10, a.sample);
  host_.NodeChanged(*element_);
  return true;
}

// Keeps digits and the first separator, written as a comma, and moves the caret to stand behind
// the same kept characters. "1a2.5" with the caret at 3 becomes "12,5" with the caret at 2. A
// minus sign is dropped too.
std::string FilterEditText(const std::string& text, int& caret) {
  std::string out;
  int newCaret = 0;
  bool comma = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<int>(i) == caret) newCaret = static_cast<int>(out.size());
    if (c >= '0' && c <= '9') {
      out += c;
    } else if ((c == ',' || c == '.') && !comma) {
      out += ',';
      comma = true;
    }
  }
  // A caret at or past the end meets no index in the loop, so it is set to the end of the result
  // here.
  if (caret >= static_cast<int>(text.size())) newCaret = static_cast<int>(out.size());
  caret = newCaret;
  return out;
}

// --- Export
// ----------------------------------------------------------------------------------------

std::vector<std::vector<std::string>> TMeasureGrid::TableCells(bool swapped) const {
  std::vector<std::vector<std::string>> rows;
  if (!element_) return rows;
  // The header row and the header column, then the cells: what is shown and included.
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header{"pozycja mikrofonu"};
  for (int c = 0; c < ColumnCount(); ++c) {
    if (showType_ == stBands) {
      header.push_back(IsMeanColumn(c) ? "A" : BandText(c));
    } else {
      header.push_back(IsMeanColumn(c) ? kMeanText : IsSigmaColumn(c) ? "s_omc" : SampleText(c));
    }
  }
  table.push_back(std::move(header));
  for (int r = 0; r < RowCount(); ++r) {
    std::vector<std::string> line{RowHeader(r)};
    for (int c = 0; c < ColumnCount(); ++c) {
      const TGridCell cell = Cell(r, c);
      // Grey text marks excluded readings and the substitute means of excluded bands; they are
      // exported as empty cells.
      line.push_back(cell.grayText ? std::string() : cell.text);
    }
    table.push_back(std::move(line));
  }
  if (swapped) {
    // Rows and columns change places. Each line has as many cells as the header, which is what
    // keeps turned[c] in range: 6 lines of 13 cells become 13 lines of 6.
    std::vector<std::vector<std::string>> turned(table.front().size());
    for (const auto& line : table) {
      for (std::size_t c = 0; c < line.size(); ++c) turned[c].push_back(line[c]);
    }
    turned.front().front() = "pozycja mikrofonu:";
    table = std::move(turned);
  }
  // The title line is added after the turn, so it stays a single cell on top in both layouts. The
  // band view needs none, as its header names the bands.
  if (showType_ != stBands) {
    const bool bandView = showType_ == stBandTime || showType_ == stBandPositions;
    rows.push_back({bandView ? "pasmo " + BandLabel(band_) : "zakres widmowy A"});
  }
  rows.insert(rows.end(), table.begin(), table.end());
  return rows;
}

std::string TMeasureGrid::TableText(bool swapped) const {
  return JoinCells(TableCells(swapped), "\t", false);
}

// Semicolons part the cells, so the decimal commas of the levels need no quoting.
std::string TMeasureGrid::TableCsv(bool swapped) const {
  return JoinCells(TableCells(swapped), ";", true);
}

}  // namespace phonix
