/*
 * Builds the page with an object's description and its sound power table and ties both to model_,
 * which holds the data and is given the page itself to call back. User input goes from the widgets
 * to the model; ShowValues and ShowStates carry texts and permissions the other way. Both set
 * showing_ meanwhile, because the widgets signal program changes just like typed ones and these
 * must not return as edits. The total row appears in a second view on the same cells, whose
 * columns have to be aligned after each change of width or visibility.
 */
#include "ui/pages/object_data_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/measure_station.h"
#include "core/bands.h"
#include "ui/widgets/memo_edit.h"

namespace phonix::ui {

namespace {

// The order must match the header labels in the constructor and the texts array in ShowValues;
// kColumnCount stays last so that it equals the number of columns.
enum TColumn { colBand, colComputed, colNominal, colCorrection, colMeteo, kColumnCount };

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

TFrObject::TFrObject(TMeasureStation& station, std::function<void()> changed,
                     std::function<TSigmaR0()> sigmaR0, QWidget* parent)
    : QWidget(parent),
      station_(station),
      changed_(std::move(changed)),
      sigmaR0_(std::move(sigmaR0)),
      model_(station.workspace, station.power, *this, *this) {
  setAccessibleName("Dane obiektu");
  auto* layout = new QVBoxLayout(this);
  LabelHeader = new QLabel;
  MemoDescription = new TMemoEdit;
  MemoDescription->setAccessibleName("Opis obiektu");
  LabelHeader->setBuddy(MemoDescription);
  connect(MemoDescription, &QPlainTextEdit::textChanged, this, [this] {
    // setPlainText in ShowValues fires this signal too. Typed text is stored with "\r\n" breaks,
    // and ShowValues turns them back before it compares.
    if (showing_) return;
    model_.SetDescription(MemoDescription->toPlainText().replace('\n', "\r\n").toStdString());
  });
  layout->addWidget(LabelHeader);
  layout->addWidget(MemoDescription, 1);

  auto* group = new QGroupBox("Moc akustyczna:");
  auto* groupLayout = new QVBoxLayout(group);
  // kTotalRow is the index of the last row, hence the one added; the rows above it are the bands.
  GridPower = new QTableWidget(TObjectPage::kTotalRow + 1, kColumnCount);
  GridPower->setAccessibleName("Moc akustyczna:");
  GridPower->setHorizontalHeaderLabels({"pasmo", "obliczona moc akustyczna",
                                        "nominalna moc akustyczna", "obliczona poprawka",
                                        "moc akustyczna + C1 + C2"});
  GridPower->verticalHeader()->hide();
  // The arrows walk the cells; Tab goes on to the next control instead of round the grid.
  GridPower->setTabKeyNavigation(false);
  GridPower->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  GridPower->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  for (int row = 0; row <= TObjectPage::kTotalRow; ++row) {
    for (int col = 0; col < kColumnCount; ++col) {
      // Each cell gets its item here, once; ShowValues and ShowStates use the items without a null
      // test.
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(col == colBand ? Qt::AlignLeft | Qt::AlignVCenter
                                            : Qt::AlignRight | Qt::AlignVCenter);
      GridPower->setItem(row, col, item);
    }
  }
  connect(GridPower, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // The signal also reports changes of colour and flags, so showing_ is tested besides the
    // column.
    if (showing_ || item->column() != colNominal) return;
    model_.EditNominal(item->row(), item->text().toStdString());
  });
  groupLayout->addWidget(GridPower);
  // The total "zakres A" stays in view below the bands however they are
  // scrolled: the same row of the same cells, in a strip of its own.
  GridPower->setRowHidden(TObjectPage::kTotalRow, true);
  GridTotal = new QTableView;
  GridTotal->setObjectName("GridTotal");
  GridTotal->setAccessibleName("Moc akustyczna: zakres A");
  // With a shared model, an edit in the strip arrives through GridPower's itemChanged as well.
  // Hidden rows belong to a view, so each view can hide what the other shows.
  GridTotal->setModel(GridPower->model());
  GridTotal->horizontalHeader()->hide();
  GridTotal->verticalHeader()->hide();
  GridTotal->setTabKeyNavigation(false);
  GridTotal->verticalHeader()->setDefaultSectionSize(
      GridPower->verticalHeader()->defaultSectionSize());
  for (int row = 0; row < TObjectPage::kTotalRow; ++row) GridTotal->setRowHidden(row, true);
  GridTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GridTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GridTotal->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Exactly one row plus the frame above and below; both scroll bars are off and take no space.
  GridTotal->setFixedHeight(GridTotal->verticalHeader()->defaultSectionSize() +
                            2 * GridTotal->frameWidth());
  // GridTotal is the context object, so these connections end with it and the lambda cannot run
  // after the destructor has deleted it.
  connect(GridPower->horizontalHeader(), &QHeaderView::geometriesChanged, GridTotal,
          [this] { AlignTotalColumns(); });
  connect(GridPower->horizontalHeader(), &QHeaderView::sectionResized, GridTotal,
          [this] { AlignTotalColumns(); });
  // The strip has no scroll bar of its own on show and follows the bands sideways.
  connect(GridPower->horizontalScrollBar(), &QScrollBar::valueChanged,
          GridTotal->horizontalScrollBar(), &QScrollBar::setValue);
  groupLayout->addWidget(GridTotal);
  LabelMeteo = new QLabel;
  LabelMeteo->setObjectName("LabelMeteo");
  LabelUncertainty = new QLabel;
  LabelUncertainty->setObjectName("LabelUncertainty");
  for (QLabel* label : {LabelMeteo, LabelUncertainty}) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    groupLayout->addWidget(label);
  }
  auto* buttons = new QHBoxLayout;
  BtnApply = new QPushButton("Zastosuj");
  BtnRefresh = new QPushButton("Odśwież");
  BtnCalculate = new QPushButton("Oblicz moc akustyczną");
  connect(BtnApply, &QPushButton::clicked, this, [this] { model_.Apply(); });
  connect(BtnRefresh, &QPushButton::clicked, this, [this] { model_.Reload(); });
  connect(BtnCalculate, &QPushButton::clicked, this, [this] {
    model_.Calculate();
    // The notice comes after the calculation, so whoever follows it reads the new values.
    ObjectChanged(model_.Object());
  });
  buttons->addWidget(BtnCalculate);
  buttons->addStretch(1);
  buttons->addWidget(BtnApply);
  buttons->addWidget(BtnRefresh);
  groupLayout->addLayout(buttons);
  layout->addWidget(group, 2);
}

// The total's strip goes first: it borrows the cells of GridPower.
TFrObject::~TFrObject() {
  // Left to QWidget, the children would go in the order they were added, GridPower and its model
  // before the strip.
  delete GridTotal;
}

TSigmaR0 TFrObject::SigmaR0() {
  // Without a supplier the model gets a default-constructed value.
  return sigmaR0_ ? sigmaR0_() : TSigmaR0{};
}

bool TFrObject::Busy() {
  return station_.sequencer.MeasurementRunning();
}

void TFrObject::ObjectChanged(TData*) {
  if (changed_) changed_();
}

void TFrObject::ShowValues() {
  // The rollback puts back the earlier value on every way out, so a nested call does not clear the
  // flag too soon.
  const QScopedValueRollback guard(showing_, true);
  LabelHeader->setText(Q(model_.DescriptionHeader()));
  const QString description = Q(model_.Description()).replace("\r\n", "\n");
  // Setting the text would reset the caret and the undo history, so an unchanged description is
  // left alone.
  if (MemoDescription->toPlainText() != description) MemoDescription->setPlainText(description);
  const std::vector<TPowerRow>& rows = model_.Rows();
  // The model must not give more rows than the grid has, since item() returns null beyond them.
  // Rows it does not give keep their former text.
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const TPowerRow& r = rows[static_cast<std::size_t>(row)];
    const std::string texts[kColumnCount] = {r.band, r.computed, r.nominal, r.correction, r.meteo};
    for (int col = 0; col < kColumnCount; ++col) {
      GridPower->item(row, col)->setText(Q(texts[col]));
    }
    QTableWidgetItem* correction = GridPower->item(row, colCorrection);
    // Red wins over grey when both are set.
    correction->setForeground(r.red    ? QBrush(Qt::red)
                              : r.grey ? palette().placeholderText()
                                       : palette().text());
  }
  GridPower->setColumnHidden(colNominal, !model_.Pattern());
  GridPower->setColumnHidden(colCorrection, !model_.Pattern());
  GridPower->setColumnHidden(colMeteo, !model_.MeteoShown());
  AlignTotalColumns();
  // Only a change of object scrolls; a refresh of the same one keeps the place the user scrolled
  // to.
  if (model_.Object() != shownObject_) {
    shownObject_ = model_.Object();
    ScrollToMeasuredBands();
  }
  LabelMeteo->setText(Q(model_.MeteoText()));
  const std::string& note = model_.UncertaintyNote();
  // A text "t" with the note "n" shows as "t  (n)". A label left empty is hidden below.
  LabelUncertainty->setText(Q(model_.UncertaintyText() + (note.empty() ? "" : "  (" + note + ")")));
  for (QLabel* label : {LabelMeteo, LabelUncertainty}) {
    label->setAccessibleName(label->text());
    label->setVisible(!label->text().isEmpty());
  }
}

void TFrObject::AlignTotalColumns() {
  for (int col = 0; col < kColumnCount; ++col) {
    // Visibility is set before the width, so a column that comes back gets its real width in the
    // same pass.
    GridTotal->setColumnHidden(col, GridPower->isColumnHidden(col));
    GridTotal->setColumnWidth(col, GridPower->columnWidth(col));
  }
}

void TFrObject::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ScrollToMeasuredBands();
}

// Once the grid has its size: before that it has nothing to scroll.
void TFrObject::ScrollToMeasuredBands() {
  // The zero timer waits for the event loop, and the object is read only then, so the latest one
  // counts.
  QTimer::singleShot(0, GridPower, [this] {
    const TData* object = model_.Object();
    const bool bands = object && object->BandType() != btLevelA && object->BandCount() > 0;
    // The first measured band's distance from kBandIndexMin is its row: three bands above it gives
    // row 3. Without an object, without bands or for level A the grid goes to the top.
    const int first = bands ? object->BandMin() - kBandIndexMin : 0;
    GridPower->scrollTo(GridPower->model()->index(first, colBand),
                        QAbstractItemView::PositionAtTop);
  });
}

void TFrObject::ShowStates() {
  const QScopedValueRollback guard(showing_, true);
  const TData* object = model_.Object();
  MemoDescription->setReadOnly(!object || object->ReadOnly());
  // A nominal value may be typed only with a pattern and an object that is not read-only, and
  // below only where the row is enabled.
  const bool editable = model_.Pattern() && object && !object->ReadOnly();
  for (int row = 0; row <= TObjectPage::kTotalRow; ++row) {
    const bool total = row == TObjectPage::kTotalRow;
    const bool enabled = total ? model_.TotalRowEnabled() : model_.BandGridEnabled();
    for (int col = 0; col < kColumnCount; ++col) {
      Qt::ItemFlags flags = enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
      if (enabled && editable && col == colNominal) flags |= Qt::ItemIsEditable;
      GridPower->item(row, col)->setFlags(flags);
    }
  }
  BtnApply->setEnabled(model_.ApplyEnabled());
  // Refresh shares the condition of Apply.
  BtnRefresh->setEnabled(model_.ApplyEnabled());
  BtnCalculate->setEnabled(model_.CalculateEnabled());
}

}  // namespace phonix::ui
