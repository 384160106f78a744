#pragma once
// TFrMeasure, the page of the category "Pomiar": the start/stop panel of the
// automatic measurement, the show type, the chart and the table of the
// selected element, the hover panels that export them. It is the view the
// sequencer drives during a run.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/pages/measure_export.h"
#include "app/pages/measure_page.h"
#include "measure/measure_view.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;

namespace phonix {
class TFileDialogs;
class TMeasureStation;
}  // namespace phonix

namespace phonix::ui {

class TBandAcoustic;
class TMeasureCellDelegate;
class TMeasureChart;
class TMeasureTableModel;
class TMeasureTableView;

class TFrMeasure : public QWidget, public TMeasureView, private TMeasureGridHost {
  Q_OBJECT

 public:
  // follow: the window's tree, status and commands follow a change of data.
  TFrMeasure(TMeasureStation& station, TFileDialogs& dialogs, std::function<void()> follow,
             QWidget* parent = nullptr);
  ~TFrMeasure() override;

  TMeasureGrid& Grid() { return grid_; }
  TMeasureTableView* Table() const { return SGData; }
  TMeasureChart* Chart() const { return ImChart; }
  // Why START is disabled, in one line; empty while it may be pressed or a run
  // goes on. OnStartRefusalChanged follows it.
  QString StartRefusal() const;
  std::function<void()> OnStartRefusalChanged;
  // "Zamień współrzędne" of the window's menu, kept in step with BtnCoord.
  void SetSwapAction(QAction* action);
  bool Swapped() const;

  // --- Exports (the "Wyniki" menu and the hover buttons) -------------------------------------
  bool Exportable(bool chart) const;
  void Export(bool chart, bool toFile);
  std::string TableText() const { return grid_.TableText(Swapped()); }
  QImage ChartPicture() const;

  // TMeasureView
  void ShowRunning(bool running) override;
  void SetStartEnabled(bool enabled) override;
  void ShowRefused(bool refused) override;
  void ShowProgress(const std::string& text) override;
  void HideSaveButtons() override;
  void RefreshStart(const TData& element) override;
  void RefreshData(const TData& element) override;
  void ReadingStored(const TRunCursor& previous, const TRunCursor& stored) override;
  void PlaceCursor(const TData& element, int row, int sample) override;
  bool PageShown() const override;
  void RefreshStop() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // TMeasureGridHost
  bool StartPossible() override;
  void GatherCycle(TData& cycle) override;
  void SeriesResults(TData& series) override;
  void NodeChanged(TData& element) override;
  void Rebuild() override;
  void RefreshView() override;

  void BuildStartStop(QWidget* panel);
  void ShowStartRefusal();
  void BuildShowType(QWidget* panel);
  void BuildSavePanels();
  // Everything shown of the same layout.
  void RefreshCells();
  void RefreshStates();
  void ForgetClosed();
  void ShowCursor();
  void CursorMoved(int row, int col);
  // Repaints the cells of the cursor's line (row or column).
  void RefreshLine(int row, int col);
  void CheckClicked(int row, int col);
  void ArrowLeft(int key);
  void CheckSavePanels();
  void SplitterLimits();

  TMeasureStation& station_;
  std::function<void()> follow_;
  TMeasureGrid grid_;
  TMeasureExport export_;
  QAction* swap_ = nullptr;
  bool running_ = false;
  bool fullRefreshPending_ = false;
  bool placing_ = false;
  bool splitPlaced_ = false;

  QSplitter* SplitterData = nullptr;
  QWidget* PanelTop = nullptr;
  QWidget* PanelButtons = nullptr;
  QWidget* PanelStartStop = nullptr;
  QLabel* LabelPomiar = nullptr;
  QLabel* LProgress = nullptr;
  QPushButton* BtnSTART = nullptr;
  QPushButton* BtnSTOP = nullptr;
  QPushButton* BtnGoCurrentMeas = nullptr;
  QComboBox* CBShowType = nullptr;
  QLabel* LabelBand = nullptr;
  TBandAcoustic* Band = nullptr;
  QLabel* PExclamation = nullptr;
  TMeasureChart* ImChart = nullptr;
  TMeasureTableView* SGData = nullptr;
  TMeasureTableModel* model_ = nullptr;
  TMeasureCellDelegate* delegate_ = nullptr;
  QFrame* PanelChartSave = nullptr;
  QFrame* PanelTableSave = nullptr;
  QToolButton* BtnCoord = nullptr;
  QTimer* Timer = nullptr;
};

}  // namespace phonix::ui
