#pragma once
// The measurement data views of the page TFrMeasure as a model: the table
// SGData (layout per show type, cell texts with their marks and colours), the
// series the chart draws, including and excluding readings, readings typed
// in by hand, the grid cursor following a run, and the table as text.
//
// Rows are the positions, then the row of position means; columns are the
// data columns only (the header row and column are asked for separately).
// Every cell is read from the element's store when asked: a new reading
// changes only the cells that show it.

#include <string>
#include <vector>

#include "app/window/page.h"
#include "core/chart_data.h"
#include "core/tdata.h"
#include "measure/run_cursor.h"

namespace phonix {

class TWorkspace;

enum TShowType : int {
  stTime = 0,          // "Pokaż w funkcji czasu / cykli"
  stPositions = 1,     // "Pokaż w funkcji pozycji mikrofonu"
  stBands = 2,         // "Pokaż w funkcji pasm widmowych"
  stBandTime = 3,      // "Pasma w funkcji czasu / cykli"
  stBandPositions = 4  // "Pasma w funkcji pozycji mikrofonu"
};
inline constexpr int kShowTypeCount = 5;
std::string ShowTypeText(int showType);

// The check picture left of a cell.
enum TCheckMark {
  ckNone,
  ckCheck,
  ckNoCheck,
  ckGrayCheck,    // mixed state, the cell itself included
  ckGrayNoCheck,  // mixed state, the cell itself excluded
  ckNoCheckAver,  // no picture, the text placed as if there were one
};

struct TGridCell {
  std::string text;  // one decimal; empty when nothing is shown
  TCheckMark check = ckNone;
  bool grayText = false;      // an excluded reading, or the mean over all samples
  bool red = false;           // overload, background too close, deviation too large
  bool grayBack = false;      // another position of a single-channel background
  bool rightAligned = false;  // the mean and deviation columns (bands: the A column)
};

enum TGridBackground { bgGrid, bgLine, bgMean, bgCurrent };

// The store cell behind a table cell.
struct TCellAddress {
  int ch = 0;
  int band = -1;
  int sample = 0;
};

// Table cells a change touches: one cell, or the whole row when col < 0.
struct TGridSpot {
  int row = 0;
  int col = -1;
  bool operator==(const TGridSpot&) const = default;
};

// What follows a stored reading on the page besides its cells.
struct TReadingFollow {
  bool moved = false;       // the cursor moved on to the stored reading
  bool wholeChart = false;  // the chart shows another line now (or the bands): drawn anew
  int bar = 0;              // else only this bar and the summary change
};

// What including, excluding and typed readings need around the element.
class TMeasureGridHost {
 public:
  virtual ~TMeasureGridHost() = default;
  // CheckStart(false) of the measurement: a reading may be typed in.
  virtual bool StartPossible() = 0;
  virtual void GatherCycle(TData& cycle) = 0;
  // The sound power results of the series' object, when it is complete.
  virtual void SeriesResults(TData& series) = 0;
  // The element's tree node and the window's status follow.
  virtual void NodeChanged(TData& element) = 0;
  // The grid shows another element: the table's layout, the show types and the
  // band selector are made anew.
  virtual void Rebuild() = 0;
  // The cells of the same layout, START and the enabled states follow the element.
  virtual void RefreshView() = 0;
};

class TMeasureGrid : public TPage {
 public:
  TMeasureGrid(const TWorkspace& workspace, TMeasureGridHost& host);

  // --- TPage -----------------------------------------------------------------------------
  void LoadFromCurrent() override;
  void Refresh() override { host_.RefreshView(); }
  bool HasPendingEdits() const override { return false; }
  void DropEdits() override {}
  bool Holds(const TData* element) const override { return element_ == element; }

  // The element shown; the show type falls back to 0 for one without bands,
  // the band selector into its range, the cursor onto the first data cell.
  void SetElement(TData* element);
  TData* Element() const { return element_; }

  // --- Show type and band ------------------------------------------------------------------
  int ShowType() const { return showType_; }
  void SetShowType(int showType);
  // 5 for an element with bands, else 2.
  int ShowTypeCount() const;
  // The selector "Pasmo:" is shown (types 3 and 4).
  bool BandSelectorVisible() const {
    return showType_ == stBandTime || showType_ == stBandPositions;
  }
  // The selector's band range (one-third-octave indexes) and step.
  int FirstBand() const;
  int LastBand() const;
  int BandStepOf() const;
  int Band() const { return band_; }
  void SetBand(int band);
  // The chosen band's index into the store.
  int BandIndex() const;

  // --- Layout ---------------------------------------------------------------------------
  int RowCount() const;
  int ColumnCount() const;
  // Seconds, or cycles of a series whose samples are cycles.
  int SampleColumns() const;
  bool SamplesAreCycles() const;
  bool IsMeanRow(int row) const { return row == RowCount() - 1; }
  // The column of means over samples (bands view: the A column).
  bool IsMeanColumn(int col) const;
  bool IsSigmaColumn(int col) const;
  bool IsDataColumn(int col) const;
  // "|" splits a header into two lines; the deviation header is "_SigmaR_|[dB]".
  std::string ColumnHeader(int col) const;
  std::string RowHeader(int row) const;
  TCellAddress Address(int row, int col) const;

  // --- Cells ----------------------------------------------------------------------------
  TGridCell Cell(int row, int col) const;
  TGridBackground Background(int row, int col) const;
  // PExclamation: an included reading is overloaded.
  bool OverloadShown() const;

  // --- Cursor ---------------------------------------------------------------------------
  int Row() const { return row_; }
  int Column() const { return col_; }
  // Places the cursor (the positions view leaves the deviation column for the
  // mean column); true when the cursor's line (the chart's series) changed.
  bool SetCursor(int row, int col);
  // A reading of a run was stored: the cursor standing on the previous
  // reading's cell moves on to the stored one. True when it moved.
  bool FollowRun(const TRunCursor& previous, const TRunCursor& stored);
  // The cursor on a run position (the first data column for a sample < 0,
  // beyond the grid, or in the bands view).
  void PlaceRunCursor(int row, int sample);
  // The cursor's line, the chart's series: a column in the positions views, else a row.
  bool LineIsColumn() const { return showType_ == stPositions || showType_ == stBandPositions; }
  std::vector<TGridSpot> LineSpots(int row, int col) const;
  // The cells a stored reading shows in: its own, its position's means and the
  // means' row (the bands view: both rows whole).
  std::vector<TGridSpot> ReadingSpots(const TRunCursor& stored) const;
  // FollowRun, and what the chart redraws after the reading.
  TReadingFollow FollowReading(const TRunCursor& previous, const TRunCursor& stored);

  // --- Chart ----------------------------------------------------------------------------
  TChartData Chart() const;

  // --- Including and excluding ------------------------------------------------------------
  // Only measured readings toggle: an empty cell stays empty.
  bool CanToggle(int row, int col) const;
  bool Toggle(int row, int col);

  // --- Readings typed in ------------------------------------------------------------------
  bool CanEdit(int row, int col) const;
  // The editor's text: one decimal, empty for 0 or no value.
  std::string EditText(int row, int col) const;
  // Enter in the editor; true when the store changed.
  bool CommitEdit(int row, int col, const std::string& text);

  // --- Export -----------------------------------------------------------------------------
  // The table as rows of cells, swapped or not.
  std::vector<std::vector<std::string>> TableCells(bool swapped) const;
  // Cells separated by a tab, lines by "\r\n" (no line break after the last).
  std::string TableText(bool swapped) const;
  // Cells separated by ";", the decimal comma, lines by "\r\n".
  std::string TableCsv(bool swapped) const;

 private:
  bool HasBands() const;
  bool HoldsSamples() const;
  bool Editable() const;
  int Positions() const;
  std::string ValueText(const TCellAddress& a) const;
  int IncludedSamples(int ch, int band) const;
  // Reading cells behind a table cell (bands of a total, samples of a band mean).
  std::vector<TCellAddress> Readings(int row, int col) const;
  const TData* ObjectSeries() const;
  bool BackgroundTooClose(const TCellAddress& a) const;
  std::string BandText(int band) const;
  std::string SampleText(int sample) const;

  const TWorkspace& workspace_;
  TMeasureGridHost& host_;
  TData* element_ = nullptr;
  int showType_ = stTime;
  int band_ = 0;
  int row_ = 0;
  int col_ = 0;
};

// The editor's filter: "," and "." become the decimal comma, only digits and
// one comma are kept; caret is moved with the text it stood behind.
std::string FilterEditText(const std::string& text, int& caret);

}  // namespace phonix
