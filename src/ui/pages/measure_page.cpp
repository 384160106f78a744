/*
 * Builds the measurement page and keeps its chart, table and buttons in step with grid_, which
 * holds the element, cursor, show type and band. User actions go into the grid or the station's
 * sequencer first, and the widgets are then repainted from the grid. In the other direction the
 * sequencer calls the page as its view while a run goes on, and each stored reading repaints only
 * the spots it touched where possible. The flags placing_, fullRefreshPending_ and running_ keep
 * these two directions from disturbing each other. Exports are made from the same grid data.
 */
#include "ui/pages/measure_page.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/measure_station.h"
#include "app/window/exports.h"
#include "core/bands.h"
#include "ui/pages/measure_chart.h"
#include "ui/pages/measure_table.h"
#include "ui/widgets/band_acoustic.h"
#include "ui/widgets/spoken_names.h"

namespace phonix::ui {
namespace {

constexpr int kButtonPanelHeight = 44;
constexpr const char* kStartHint = "Rozpocznij/kontynuuj pomiar";
constexpr int kTopBorder = 4;
constexpr int kChartMinimum = 78;

// A splitter handle with a dotted line along its middle.
class TDottedHandle : public QSplitterHandle {
 public:
  using QSplitterHandle::QSplitterHandle;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::DotLine));
    const int y = height() / 2;
    painter.drawLine(0, y, width(), y);
  }
};

class TDottedSplitter : public QSplitter {
 public:
  using QSplitter::QSplitter;

 protected:
  // QSplitter calls this for each handle it needs, which is the way to get the dotted one in; the
  // splitter owns it as parent.
  QSplitterHandle* createHandle() override { return new TDottedHandle(orientation(), this); }
};

QToolButton* SaveButton(const QString& name, const QString& hint, QStyle::StandardPixmap icon,
                        QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAccessibleName(hint);
  button->setToolTip(hint);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setAutoRaise(true);
  return button;
}

// A negative column in a spot stands for the whole row.
void Repaint(TMeasureTableModel& model, const TGridSpot& spot) {
  if (spot.col < 0) {
    model.RowChanged(spot.row);
  } else {
    model.CellChanged(spot.row, spot.col);
  }
}

// The size is passed explicitly, so the text is not cut at a zero byte.
QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The widgets are built first, then the page registers with the sequencer, and Rebuild fills
// everything last. The station and the dialogs are kept in use after construction, so both must
// outlive the page.
TFrMeasure::TFrMeasure(TMeasureStation& station, TFileDialogs& dialogs,
                       std::function<void()> follow, QWidget* parent)
    : QWidget(parent),
      station_(station),
      follow_(std::move(follow)),
      grid_(station.workspace, *this),
      export_(dialogs) {
  setAccessibleName("Pomiar");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  PanelTop = new QFrame;
  PanelTop->setObjectName("PanelTop");
  auto* top = new QVBoxLayout(PanelTop);
  top->setContentsMargins(kTopBorder, kTopBorder, kTopBorder, kTopBorder);
  top->setSpacing(0);
  PanelButtons = new QWidget;
  PanelButtons->setFixedHeight(kButtonPanelHeight);
  auto* buttons = new QHBoxLayout(PanelButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  PanelStartStop = new QWidget;
  BuildStartStop(PanelStartStop);
  buttons->addWidget(PanelStartStop);
  BtnGoCurrentMeas = new QPushButton("Idź do aktualnie\nmierzonego");
  BtnGoCurrentMeas->setObjectName("BtnGoCurrentMeas");
  BtnGoCurrentMeas->setAccessibleName(Spoken(BtnGoCurrentMeas->text()));
  BtnGoCurrentMeas->hide();
  connect(BtnGoCurrentMeas, &QPushButton::clicked, this,
          [this] { station_.sequencer.BtnGoCurrentMeasClick(); });
  buttons->addWidget(BtnGoCurrentMeas);
  BuildShowType(PanelButtons);
  top->addWidget(PanelButtons);

  ImChart = new TMeasureChart(grid_);
  top->addWidget(ImChart, 1);

  SGData = new TMeasureTableView(grid_);
  model_ = new TMeasureTableModel(grid_, this);
  delegate_ = new TMeasureCellDelegate(grid_, this);
  SGData->setModel(model_);
  SGData->setItemDelegate(delegate_);
  delegate_->OnArrowLeave = [this](int key) { ArrowLeft(key); };
  // An edited value can affect other cells, the chart and whether a start is allowed, so all are
  // refreshed when the editor closes. The focus returns to the table so that the keyboard goes on
  // working there.
  connect(delegate_, &QAbstractItemDelegate::closeEditor, this, [this] {
    RefreshCells();
    SGData->setFocus();
    station_.sequencer.RefreshStartButton();
  });
  connect(SGData, &TMeasureTableView::CheckClicked, this, &TFrMeasure::CheckClicked);
  connect(SGData->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            // While ShowCursor places the cursor itself, placing_ is set and the change is not
            // reported back to the grid.
            if (index.isValid() && !placing_) CursorMoved(index.row(), index.column());
          });

  SplitterData = new TDottedSplitter(Qt::Vertical);
  SplitterData->setObjectName("SplitterData");
  SplitterData->setHandleWidth(3);
  SplitterData->setChildrenCollapsible(false);
  SplitterData->addWidget(PanelTop);
  SplitterData->addWidget(SGData);
  SplitterData->setStretchFactor(1, 1);
  layout->addWidget(SplitterData);
  SplitterLimits();

  BuildSavePanels();
  Timer = new QTimer(this);
  // Once a second is enough here: the timer only backs up the Leave event that normally hides the
  // save panels.
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, &TFrMeasure::CheckSavePanels);
  Timer->start();

  // Registered only after the widgets exist, since the view methods use the buttons and labels
  // without checking for null.
  station_.sequencer.SetView(this);
  Rebuild();
}

TFrMeasure::~TFrMeasure() {
  // Detached so that the sequencer does not keep a pointer to a destroyed page.
  station_.sequencer.SetView(nullptr);
}

void TFrMeasure::BuildStartStop(QWidget* panel) {
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  LabelPomiar = new QLabel("Pomiar");
  LabelPomiar->setObjectName("LabelPomiar");
  QFont bold = LabelPomiar->font();
  bold.setBold(true);
  LabelPomiar->setFont(bold);
  // A QLabel has no clicked signal, so eventFilter picks up the press.
  LabelPomiar->installEventFilter(this);
  LProgress = new QLabel("0%");
  LProgress->setObjectName("LProgress");
  LProgress->setToolTip("Postęp procesu pomiaru");
  // Room for the widest text is reserved up front, so the buttons beside it do not shift as the
  // progress grows.
  LProgress->setMinimumWidth(QFontMetrics(bold).horizontalAdvance("100,0%") + 4);
  LProgress->setFont(bold);
  BtnSTART = new QPushButton("START");
  BtnSTART->setObjectName("BtnSTART");
  BtnSTART->setToolTip(kStartHint);
  BtnSTART->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  BtnSTOP = new QPushButton("STOP");
  BtnSTOP->setObjectName("BtnSTOP");
  BtnSTOP->setToolTip("Zatrzymaj pomiar");
  BtnSTOP->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  BtnSTOP->setEnabled(false);
  connect(BtnSTART, &QPushButton::clicked, this, [this] {
    station_.sequencer.BtnSTARTClick();
    RefreshStates();
  });
  connect(BtnSTOP, &QPushButton::clicked, this, [this] { station_.sequencer.BtnSTOPClick(); });
  layout->addWidget(LabelPomiar);
  layout->addWidget(LProgress);
  layout->addWidget(BtnSTART);
  layout->addWidget(BtnSTOP);
}

void TFrMeasure::BuildShowType(QWidget* panel) {
  // The cast relies on the constructor having given this panel a QHBoxLayout; another layout type
  // there would break it.
  auto* layout = static_cast<QHBoxLayout*>(panel->layout());
  CBShowType = new TSpokenCombo;
  CBShowType->setObjectName("CBShowType");
  CBShowType->setAccessibleName("Tryb prezentacji");
  CBShowType->setToolTip("Wybór trybu prezentacji");
  QFont bold = CBShowType->font();
  bold.setBold(true);
  CBShowType->setFont(bold);
  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so the
  // refill in Rebuild does not lead back here.
  connect(CBShowType, &QComboBox::activated, this, [this](int index) {
    grid_.SetShowType(index);
    Rebuild();
  });
  LabelBand = new QLabel("Pasmo:");
  Band = new TBandAcoustic(nullptr, LabelBand->text());
  Band->setObjectName("Band");
  LabelBand->setBuddy(Band);
  Band->setToolTip("Wybór pasma");
  // A new band changes the values but not the rows and columns, so refreshing the cells is enough
  // and the model is not rebuilt.
  connect(Band, &TBandAcoustic::OnChange, this, [this] {
    grid_.SetBand(Band->BandRange());
    RefreshCells();
  });
  PExclamation = new QLabel;
  PExclamation->setObjectName("PExclamation");
  PExclamation->setToolTip("Przekroczony zakres pomiarowy");
  PExclamation->setAccessibleName(PExclamation->toolTip());
  PExclamation->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
  PExclamation->hide();
  layout->addSpacing(8);
  layout->addWidget(CBShowType);
  layout->addWidget(LabelBand);
  layout->addWidget(Band);
  layout->addWidget(PExclamation);
  layout->addStretch(1);
}

void TFrMeasure::BuildSavePanels() {
  const auto panel = [this](const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    // Lets eventFilter hide the panel as soon as the mouse leaves it.
    frame->installEventFilter(this);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    frame->hide();
    return frame;
  };
  PanelChartSave = panel("PanelChartSave", ImChart);
  QToolButton* chartClip = SaveButton("BtnSaveClp", "Kopiuj wykres do schowka",
                                      QStyle::SP_FileDialogContentsView, PanelChartSave);
  QToolButton* chartDisk = SaveButton("BtnSaveDisk", "Zapisz wykres na dysk",
                                      QStyle::SP_DialogSaveButton, PanelChartSave);
  PanelChartSave->layout()->addWidget(chartClip);
  PanelChartSave->layout()->addWidget(chartDisk);
  connect(chartClip, &QToolButton::clicked, this, [this] { Export(true, false); });
  connect(chartDisk, &QToolButton::clicked, this, [this] { Export(true, true); });

  PanelTableSave = panel("PanelTableSave", SGData);
  QToolButton* tableClip = SaveButton("BtnSaveClp", "Kopiuj tabelę do schowka",
                                      QStyle::SP_FileDialogContentsView, PanelTableSave);
  QToolButton* tableDisk = SaveButton("BtnSaveDisk", "Zapisz tabelę na dysk",
                                      QStyle::SP_DialogSaveButton, PanelTableSave);
  BtnCoord = SaveButton("BtnCoord", "Zamień współrzędne", QStyle::SP_BrowserReload, PanelTableSave);
  BtnCoord->setCheckable(true);
  for (QToolButton* button : {tableClip, tableDisk, BtnCoord})
    PanelTableSave->layout()->addWidget(button);
  connect(tableClip, &QToolButton::clicked, this, [this] { Export(false, false); });
  connect(tableDisk, &QToolButton::clicked, this, [this] { Export(false, true); });
  // The button and the menu action mirror each other. Here the button's state goes to the action,
  // if one was set; SetSwapAction connects the way back.
  connect(BtnCoord, &QToolButton::toggled, this, [this](bool on) {
    if (swap_) swap_->setChecked(on);
  });

  connect(ImChart, &TMeasureChart::CornerHovered, this, [this] {
    // Without something to export the panel stays hidden, so its buttons cannot be reached.
    if (!Exportable(true)) return;
    PanelChartSave->adjustSize();
    PanelChartSave->move(ImChart->width() - PanelChartSave->width() - 2, 2);
    PanelChartSave->show();
    PanelChartSave->raise();
  });
  // The table's top-left corner.
  if (auto* corner = SGData->findChild<QAbstractButton*>()) {
    // The corner button is a direct child of the table, and findChild prefers it to the save
    // buttons nested deeper in PanelTableSave. WA_Hover makes it receive the HoverEnter events
    // that eventFilter waits for.
    corner->setAttribute(Qt::WA_Hover);
    corner->installEventFilter(this);
  }
  SGData->horizontalHeader()->setMouseTracking(true);
  SGData->verticalHeader()->setMouseTracking(true);
}

// The action may be null, and then the button alone holds the state. Otherwise the button takes
// over the action's present state and follows it from then on.
void TFrMeasure::SetSwapAction(QAction* action) {
  swap_ = action;
  if (!swap_) return;
  BtnCoord->setChecked(swap_->isChecked());
  connect(swap_, &QAction::toggled, BtnCoord, [this](bool on) {
    // The action already has this state; blocking the button keeps its toggled signal from sending
    // it back.
    const QSignalBlocker block(BtnCoord);
    BtnCoord->setChecked(on);
  });
}

// The action decides when there is one; the button is the fallback.
bool TFrMeasure::Swapped() const {
  return swap_ ? swap_->isChecked() : BtnCoord->isChecked();
}

// --- Splitter -------------------------------------------------------------------------------

void TFrMeasure::SplitterLimits() {
  // The upper part keeps the button panel and a chart; the table at least
  // three scroll arrows and a horizontal scroll bar.
  PanelTop->setMinimumHeight(kButtonPanelHeight + 2 * kTopBorder + kChartMinimum);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  SGData->setMinimumHeight(3 * bar + SGData->horizontalScrollBar()->sizeHint().height());
}

void TFrMeasure::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Done once, at the first resize with a real height, so later resizes keep the position the user
  // gave the splitter.
  if (!splitPlaced_ && height() > 0) {
    // The chart takes about two fifths of the page at first.
    splitPlaced_ = true;
    // At a height of 500 the chart part gets 200 and the table 300. At 300 two fifths would be
    // 120, below the minimum of 44 + 8 + 78 = 130, so the split is 130 to 170.
    const int upper = std::max(PanelTop->minimumHeight(), height() * 2 / 5);
    SplitterData->setSizes({upper, std::max(height() - upper, 1)});
  }
  // The panel is placed by hand, not by a layout, so it has to be moved along with the chart's
  // right edge.
  if (PanelChartSave->isVisible()) {
    PanelChartSave->move(ImChart->width() - PanelChartSave->width() - 2, 2);
  }
}

// --- Page -----------------------------------------------------------------------------------

void TFrMeasure::RefreshView() {
  RefreshCells();
  station_.sequencer.RefreshStartButton();
  RefreshStates();
}

// Brings every widget in line with the grid after a change of element or show type. It copes with
// no element: the show type box is then disabled and the band selector is left as it was.
void TFrMeasure::Rebuild() {
  const TData* element = grid_.Element();
  {
    // Clearing and refilling moves the current index; the blocker keeps listeners from seeing
    // these passing states.
    const QSignalBlocker block(CBShowType);
    CBShowType->clear();
    for (int i = 0; i < grid_.ShowTypeCount(); ++i) {
      CBShowType->addItem(QString::fromStdString(ShowTypeText(i)));
    }
    CBShowType->setCurrentIndex(grid_.ShowType());
  }
  CBShowType->setEnabled(element != nullptr);
  if (element && element->BandCount() > 0) {
    // Type, limits and range are set one after another. Without the blocker OnChange could write a
    // half-set range back into the grid.
    const QSignalBlocker block(Band);
    Band->SetBandType(element->BandType());
    Band->SetBandRangeMin(grid_.FirstBand());
    Band->SetBandRangeMax(grid_.LastBand());
    Band->SetBandRange(grid_.Band());
  }
  LabelBand->setVisible(grid_.BandSelectorVisible());
  Band->setVisible(grid_.BandSelectorVisible());
  // The model must be rebuilt before ShowCursor, which asks it for an index in the new rows and
  // columns.
  model_->Rebuild();
  ShowCursor();
  ImChart->Redraw();
  RefreshStates();
}

void TFrMeasure::RefreshCells() {
  // A full refresh is happening now, so one still queued by RefreshData finds the flag cleared and
  // does nothing.
  fullRefreshPending_ = false;
  model_->AllChanged();
  ImChart->Redraw();
  PExclamation->setVisible(grid_.OverloadShown());
}

void TFrMeasure::ForgetClosed() {
  // The element's file was closed while another page was shown.
  if (grid_.Element() && !station_.workspace.Contains(grid_.Element())) {
    // The grid lets go of the element before the model is rebuilt, so the table is laid out
    // without it.
    grid_.SetElement(nullptr);
    model_->Rebuild();
  }
}

void TFrMeasure::RefreshStates() {
  // Has to come first, because the code below reads from the element, which may belong to a file
  // closed meanwhile.
  ForgetClosed();
  const TSequencer& run = station_.sequencer;
  const bool panel = run.StartStopPanelVisible();
  PanelStartStop->setVisible(panel);
  // The start and stop panel and this button take turns: exactly one of them is meant to be
  // visible.
  BtnGoCurrentMeas->setVisible(!panel);
  LProgress->setText(QString::fromStdString(run.ProgressText()));
  PExclamation->setVisible(grid_.OverloadShown());
  const TData* element = grid_.Element();
  const bool hint = element && element->HasData() && grid_.CanEdit(grid_.Row(), grid_.Column());
  SGData->setToolTip(hint ? "Wciśnij <F2> lub <ENTER> aby edytować" : QString());
}

// Moves the table's current cell to the grid's cursor. The opposite direction is CursorMoved, and
// placing_ stops the two from calling each other in a circle.
void TFrMeasure::ShowCursor() {
  // An empty grid has no cell to select.
  if (grid_.RowCount() == 0) return;
  placing_ = true;
  const QModelIndex index = model_->index(grid_.Row(), grid_.Column());
  SGData->setCurrentIndex(index);
  SGData->scrollTo(index);
  placing_ = false;
}

void TFrMeasure::RefreshLine(int row, int col) {
  for (const TGridSpot& spot : grid_.LineSpots(row, col)) Repaint(*model_, spot);
}

// Takes a cursor move from the table into the grid. The old position is read first, because
// SetCursor overwrites it and the line left behind has to be repainted too.
void TFrMeasure::CursorMoved(int row, int col) {
  const int oldRow = grid_.Row();
  const int oldCol = grid_.Column();
  const bool lineChanged = grid_.SetCursor(row, col);
  // The grid may settle on another cell than the one asked for; the table then follows the grid.
  if (grid_.Row() != row || grid_.Column() != col) ShowCursor();
  if (lineChanged) {
    RefreshLine(oldRow, oldCol);
    RefreshLine(grid_.Row(), grid_.Column());
    ImChart->Redraw();
  } else {
    // Within the same line the chart stays valid, so announcing the cell just left is enough.
    model_->CellChanged(oldRow, oldCol);
  }
  RefreshStates();
}

void TFrMeasure::CheckClicked(int row, int col) {
  // False means that the click changed nothing, so there is nothing to repaint.
  if (!grid_.Toggle(row, col)) return;
  RefreshCells();
  RefreshStates();
}

// Moves the cursor one cell when an arrow key leaves an open editor, and opens the editor there.
// Left in column 0 gives column -1, which is out of range, so the cursor stays and no new editor
// is opened.
void TFrMeasure::ArrowLeft(int key) {
  int row = grid_.Row();
  int col = grid_.Column();
  if (key == Qt::Key_Left) --col;
  if (key == Qt::Key_Right) ++col;
  if (key == Qt::Key_Up) --row;
  if (key == Qt::Key_Down) ++row;
  if (row < 0 || col < 0 || row >= grid_.RowCount() || col >= grid_.ColumnCount()) return;
  // This fires currentChanged, so CursorMoved has updated the grid before the next editor opens.
  SGData->setCurrentIndex(model_->index(row, col));
  // The editor closes first; the next one opens once it is gone.
  QTimer::singleShot(0, SGData, [this] { SGData->EditCurrent(); });
}

// --- Hover panels and exports ------------------------------------------------------------------

bool TFrMeasure::Exportable(bool chart) const {
  return ExportPossible(grid_, station_.workspace, chart);
}

// Hides a save panel that the mouse is no longer over, even if no Leave event arrived, or whose
// content can no longer be exported, for example because its file was closed.
void TFrMeasure::CheckSavePanels() {
  ForgetClosed();
  for (QFrame* panel : {PanelChartSave, PanelTableSave}) {
    if (!panel->isVisible()) continue;
    const bool inside = panel->rect().contains(panel->mapFromGlobal(QCursor::pos()));
    if (!inside || !Exportable(panel == PanelChartSave)) panel->hide();
  }
}

void TFrMeasure::HideSaveButtons() {
  PanelChartSave->hide();
  PanelTableSave->hide();
}

QImage TFrMeasure::ChartPicture() const {
  const QScreen* screen = this->screen();
  // Without a screen the picture is made for 96 dots per inch.
  const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
  const TChartData data = grid_.Chart();
  // Scale and total come from the chart widget, so the picture agrees with what is on screen.
  return MeasureChartPicture(data, ImChart->Scale(), ImChart->ShowTotal(), dpi, font());
}

// Copies the chart or table to the clipboard, or hands it to export_ for saving. The element is
// brought up to date before Exportable is asked, since the answer depends on what the grid holds.
void TFrMeasure::Export(bool chart, bool toFile) {
  // The menu exports from any page: the current element, as the page would show it.
  if (grid_.Element() != station_.workspace.CurrentElement()) grid_.LoadFromCurrent();
  if (!Exportable(chart)) return;
  HideSaveButtons();
  if (!toFile) {
    if (chart) {
      QGuiApplication::clipboard()->setImage(ChartPicture());
    } else {
      QGuiApplication::clipboard()->setText(QString::fromStdString(TableText()));
    }
    return;
  }
  const TData* element = grid_.Element();
  const TData* root = station_.workspace.RootOf(element);
  // The suggested name is the root's name without folder and last extension, followed by the
  // element's name unless the root itself is exported. A root "hall.2.dat" with an element "Cycle
  // 1" gives "hall.2 Cycle 1". Without a root only the element's name remains.
  std::string name = root ? QFileInfo(QString::fromStdString(root->GetDisplayName()))
                                .completeBaseName()
                                .toStdString()
                          : std::string();
  if (root != element) name += (name.empty() ? "" : " ") + element->DataName();
  // The bytes are made inside the callback because the format is known only there: kind 0 gives
  // BMP or plain text, any other kind PNG or CSV.
  export_.Save(chart, name, [this, chart](int kind) {
    QByteArray bytes;
    if (chart) {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      // QBuffer has no file name to tell the format from, so it is named here.
      ChartPicture().save(&buffer, kind == 0 ? "BMP" : "PNG");
    } else if (kind == 0) {
      bytes = Bytes(TableText() + "\r\n");
    } else {
      // The byte order mark tells spreadsheets the text is UTF-8.
      bytes = "\xEF\xBB\xBF" + Bytes(grid_.TableCsv(Swapped()) + "\r\n");
    }
    return TBytes(bytes.begin(), bytes.end());
  });
}

// Handles the three things watched without signals: a press on the label, the mouse leaving a save
// panel, and the mouse entering the table's corner. Only the press is consumed; the other events
// go on to their widgets.
bool TFrMeasure::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabelPomiar && event->type() == QEvent::MouseButtonPress) {
    station_.sequencer.LabelPomiarClick();
    return true;
  }
  if ((watched == PanelChartSave || watched == PanelTableSave) && event->type() == QEvent::Leave) {
    static_cast<QWidget*>(watched)->hide();
  }
  // The parent check singles out the corner button: the save buttons are children of their panel,
  // not of the table.
  if (qobject_cast<QAbstractButton*>(watched) && watched->parent() == SGData &&
      (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) &&
      Exportable(false)) {
    PanelTableSave->adjustSize();
    PanelTableSave->move(0, 0);
    PanelTableSave->show();
    PanelTableSave->raise();
  }
  return QWidget::eventFilter(watched, event);
}

// --- The view the sequencer drives -------------------------------------------------------------

void TFrMeasure::ShowRunning(bool running) {
  // Set before the calls below, since StartRefusal reads it and gives no reason while a run is on.
  running_ = running;
  BtnSTART->setEnabled(!running);
  BtnSTOP->setEnabled(running);
  ShowStartRefusal();
  if (running) HideSaveButtons();
  RefreshStates();
}

void TFrMeasure::SetStartEnabled(bool enabled) {
  // Even if a start is allowed in principle, START stays disabled until the run has ended.
  BtnSTART->setEnabled(enabled && !running_);
  ShowStartRefusal();
}

// Empty while a run is on or START is enabled. Otherwise simplified() folds the reason's line
// breaks and repeated spaces into single spaces, giving one line.
QString TFrMeasure::StartRefusal() const {
  if (running_ || BtnSTART->isEnabled()) return {};
  return QString::fromStdString(station_.sequencer.RefusalText()).simplified();
}

// A disabled START says why in its hint.
void TFrMeasure::ShowStartRefusal() {
  // The hint keeps the line breaks of the reason, unlike the one-line form from StartRefusal,
  // which only serves as the test here.
  BtnSTART->setToolTip(
      !StartRefusal().isEmpty() ? QString::fromStdString(station_.sequencer.RefusalText()).replace("\r\n", "\n")
              : QString::fromUtf8(kStartHint));
  // The callback is optional. It is called on every pass, even if the text is the same as before.
  if (OnStartRefusalChanged) OnStartRefusalChanged();
}

void TFrMeasure::ShowRefused(bool refused) {
  LabelPomiar->setCursor(refused ? Qt::PointingHandCursor : Qt::ArrowCursor);
  LabelPomiar->setToolTip(refused ? "Dlaczego nie można uruchomić pomiaru?" : QString());
}

void TFrMeasure::ShowProgress(const std::string& text) {
  LProgress->setText(QString::fromStdString(text));
}

void TFrMeasure::RefreshStart(const TData&) {
  if (follow_) follow_();
  RefreshStates();
}

// Other elements are ignored, and so are repeated calls while a refresh is queued: ten changes in
// a row lead to one full redraw.
void TFrMeasure::RefreshData(const TData& element) {
  if (&element != grid_.Element() || fullRefreshPending_) return;
  // A reading announces its own cells next; anything else (clearing,
  // erasing) redraws everything once the event loop comes round.
  fullRefreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // If ReadingStored or RefreshCells ran in the meantime, the flag is down and the redraw is
    // skipped.
    if (fullRefreshPending_) RefreshCells();
  });
}

// Shows a new reading at low cost: it repaints the cells the reading touched, lets the cursor
// follow, then updates the chart. Nothing is painted unless the grid shows the measured element.
void TFrMeasure::ReadingStored(const TRunCursor& previous, const TRunCursor& stored) {
  const TData* measured = station_.workspace.MeasuredElement();
  // The next cycle of a run is selected when the page shows the run.
  if (measured && measured != grid_.Element() && measured == station_.workspace.CurrentElement() &&
      PageShown()) {
    grid_.LoadFromCurrent();
  }
  if (!measured || measured != grid_.Element()) return;
  // Cancels the full redraw queued by RefreshData, since the affected spots are repainted one by
  // one here.
  fullRefreshPending_ = false;
  for (const TGridSpot& spot : grid_.ReadingSpots(stored)) Repaint(*model_, spot);
  // Saved before FollowReading moves the cursor, so that the line it leaves can be repainted as
  // well as the new one.
  const int oldRow = grid_.Row();
  const int oldCol = grid_.Column();
  const TReadingFollow step = grid_.FollowReading(previous, stored);
  if (step.moved) {
    RefreshLine(oldRow, oldCol);
    RefreshLine(grid_.Row(), grid_.Column());
    ShowCursor();
  }
  // The reading's own bar and the summary, unless the chart shows another line now.
  if (step.wholeChart) {
    ImChart->Redraw();
  } else {
    ImChart->RedrawBar(step.bar);
  }
  PExclamation->setVisible(grid_.OverloadShown());
  LProgress->setText(QString::fromStdString(station_.sequencer.ProgressText()));
}

void TFrMeasure::PlaceCursor(const TData& element, int row, int sample) {
  // If the user has selected another element, the run must not pull the page away from it.
  if (station_.workspace.CurrentElement() != &element) return;
  if (grid_.Element() != &element) grid_.LoadFromCurrent();
  grid_.PlaceRunCursor(row, sample);
  ShowCursor();
  // Follows ShowCursor, so the table already has its new current cell when everything is
  // repainted.
  RefreshCells();
  SGData->setFocus();
}

// True only if the page sits directly in a QStackedWidget and is its current page; with any other
// parent the answer is false.
bool TFrMeasure::PageShown() const {
  const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
  return stack && stack->currentWidget() == this;
}

void TFrMeasure::RefreshStop() {
  // The selection may have moved on during the run; the grid then loads the current element,
  // otherwise its cells are just redrawn.
  if (grid_.Element() != station_.workspace.CurrentElement()) {
    grid_.LoadFromCurrent();
  } else {
    RefreshCells();
  }
  RefreshStates();
  if (follow_) follow_();
}

// --- Host of the grid -------------------------------------------------------------------------

bool TFrMeasure::StartPossible() {
  TSequencer& run = station_.sequencer;
  // The result is kept before the second call, so the answer given is the one from
  // CheckStart(false).
  const bool possible = run.CheckStart(false);
  // The refusal shown stays the one with the instruments.
  run.CheckStart(true);
  return possible;
}

void TFrMeasure::GatherCycle(TData& cycle) {
  station_.statistics.GatherCycle(&cycle, false);
}

void TFrMeasure::SeriesResults(TData& series) {
  // The hook may be unset, and then the series is left as it is.
  if (station_.statistics.ResultsIfCompleteHook) station_.statistics.ResultsIfCompleteHook(&series);
}

void TFrMeasure::NodeChanged(TData&) {
  // The changed node itself is not looked at; the window is simply told to follow, if it gave a
  // callback.
  if (follow_) follow_();
}

}  // namespace phonix::ui
