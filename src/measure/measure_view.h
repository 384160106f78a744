#pragma once
// The measurement page ("Pomiar") as the sequencer drives it: its start and
// stop buttons, the refusal label, the progress label, the measurement views
// (grid and chart) and what the main window must follow during a run. The
// page implements it; headless runs may leave it out.

#include <string>

namespace phonix {

class TData;
struct TRunCursor;

class TMeasureView {
 public:
  virtual ~TMeasureView() = default;

  // BtnSTART/BtnSTOP, the configuration button and menu, the pop-up start
  // and stop items, for a run that starts (true) or ends.
  virtual void ShowRunning(bool running) = 0;
  virtual void SetStartEnabled(bool enabled) = 0;
  // LabelPomiar: the hand cursor and the hint "Dlaczego nie można
  // uruchomić pomiaru?" while a start is refused.
  virtual void ShowRefused(bool refused) = 0;
  virtual void ShowProgress(const std::string& text) = 0;
  // The save buttons of the views are hidden when a start is asked for.
  virtual void HideSaveButtons() = 0;
  // The main window's commands, the tree node and the settings page after the
  // measured object was cleared.
  virtual void RefreshStart(const TData& element) = 0;
  // The grid and the chart show new data of the element.
  virtual void RefreshData(const TData& element) = 0;
  // A reading was stored at the cursor `stored`; the grid cursor follows the
  // run when it stood on the previous reading (`previous`), as far as the
  // view's show type lets it.
  virtual void ReadingStored(const TRunCursor& previous, const TRunCursor& stored) = 0;
  // The grid cursor on row `row`, column `sample` (the first data column
  // when sample < 0 or beyond the grid), scrolled into view and focused;
  // only while the measurement page shows the element.
  virtual void PlaceCursor(const TData& element, int row, int sample) = 0;
  // The measurement page is the page shown.
  virtual bool PageShown() const = 0;
  // After a stop: the views, the start/stop panel and the page shown.
  virtual void RefreshStop() = 0;
};

}  // namespace phonix
