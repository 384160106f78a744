/*
 * Puts an object's description and its sound power table on screen and passes the user's edits on
 * to model_, which holds the values. Typing and buttons go from the widgets to the model;
 * ShowValues and ShowStates bring texts, colours and enabled states back. The widget is also
 * handed to the model as its host, so Busy and ObjectChanged link it to the sequencer and the
 * window. The flag showing_ is shared by both directions: it is set while widgets are being
 * filled, and the edit handlers then do nothing.
 */
#include "ui/pages/object_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/measure_station.h"

namespace phonix::ui {

namespace {

// The order must match the header labels and the texts array in ShowValues. kColumnCount stands
// last, so it equals the number of columns, 4.
enum TColumn { colBand, colComputed, colNominal, colCorrection, kColumnCount };

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// The model gets this page as host and view before any widget exists; the body then builds the
// widgets but loads nothing, so the grid has empty cells until ShowValues runs.
TFrObject::TFrObject(TMeasureStation& station, std::function<void()> changed, QWidget* parent)
    : QWidget(parent),
      station_(station),
      changed_(std::move(changed)),
      model_(station.workspace, station.power, *this, *this) {
  setAccessibleName("Dane obiektu");
  auto* layout = new QVBoxLayout(this);
  LabelHeader = new QLabel;
  MemoDescription = new QPlainTextEdit;
  MemoDescription->setAccessibleName("Opis obiektu");
  LabelHeader->setBuddy(MemoDescription);
  connect(MemoDescription, &QPlainTextEdit::textChanged, this, [this] {
    // setPlainText in ShowValues emits textChanged too; without this test the shown text would go
    // back to the model as an edit.
    if (showing_) return;
    // The memo gives lines ending in \n while the model keeps \r\n; ShowValues converts the other
    // way.
    model_.SetDescription(MemoDescription->toPlainText().replace('\n', "\r\n").toStdString());
  });
  layout->addWidget(LabelHeader);
  layout->addWidget(MemoDescription, 1);

  auto* group = new QGroupBox("Moc akustyczna:");
  auto* groupLayout = new QVBoxLayout(group);
  // The total row has the highest index, kTotalRow, hence one more row than that number.
  GridPower = new QTableWidget(TObjectPage::kTotalRow + 1, kColumnCount);
  GridPower->setAccessibleName("Moc akustyczna:");
  GridPower->setHorizontalHeaderLabels(
      {"pasmo", "obliczona moc akustyczna", "nominalna moc akustyczna", "obliczona poprawka"});
  GridPower->verticalHeader()->hide();
  GridPower->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  GridPower->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Every cell needs its item here, because ShowValues and ShowStates use item(row, col) without a
  // null test. itemChanged is connected after the loop, so filling the grid does not reach the
  // model.
  for (int row = 0; row <= TObjectPage::kTotalRow; ++row) {
    for (int col = 0; col < kColumnCount; ++col) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(col == colBand ? Qt::AlignLeft | Qt::AlignVCenter
                                            : Qt::AlignRight | Qt::AlignVCenter);
      GridPower->setItem(row, col, item);
    }
  }
  connect(GridPower, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // itemChanged also reports new colours and flags, not just text, so changes made while showing
    // and those outside the nominal column are dropped.
    if (showing_ || item->column() != colNominal) return;
    model_.EditNominal(item->row(), item->text().toStdString());
  });
  groupLayout->addWidget(GridPower);
  auto* buttons = new QHBoxLayout;
  BtnApply = new QPushButton("Zastosuj");
  BtnRefresh = new QPushButton("Odśwież");
  BtnCalculate = new QPushButton("Oblicz moc akustyczną");
  connect(BtnApply, &QPushButton::clicked, this, [this] { model_.Apply(); });
  connect(BtnRefresh, &QPushButton::clicked, this, [this] { model_.Refresh(); });
  connect(BtnCalculate, &QPushButton::clicked, this, [this] {
    model_.Calculate();
    ObjectChanged(model_.Object());
  });
  buttons->addWidget(BtnCalculate);
  buttons->addStretch(1);
  buttons->addWidget(BtnApply);
  buttons->addWidget(BtnRefresh);
  groupLayout->addLayout(buttons);
  layout->addWidget(group, 2);
}

// With edits pending on the object that is still current, only the states are refreshed. Load runs
// in the other cases, also when another object became current while edits were pending.
void TFrObject::LoadFromCurrent() {
  // New results for the object keep the nominal values being typed.
  if (model_.Modified() && model_.Object() == station_.workspace.CurrentObject()) {
    model_.RefreshStates();
    return;
  }
  model_.Load();
}

bool TFrObject::Busy() {
  return station_.sequencer.MeasurementRunning();
}

// The argument is not used. changed_ may be empty, and calling an empty std::function would throw.
void TFrObject::ObjectChanged(TData*) {
  if (changed_) changed_();
}

void TFrObject::ShowValues() {
  const QScopedValueRollback guard(showing_, true);
  LabelHeader->setText(Q(model_.DescriptionHeader()));
  const QString description = Q(model_.Description()).replace("\r\n", "\n");
  // Setting the text again would move the cursor to the start and clear the undo history, so an
  // unchanged description is left alone.
  if (MemoDescription->toPlainText() != description) MemoDescription->setPlainText(description);
  const std::vector<TPowerRow>& rows = model_.Rows();
  // Rows() may hold at most kTotalRow + 1 entries, since item() returns null beyond the grid.
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const TPowerRow& r = rows[static_cast<std::size_t>(row)];
    const std::string texts[kColumnCount] = {r.band, r.computed, r.nominal, r.correction};
    for (int col = 0; col < kColumnCount; ++col) {
      GridPower->item(row, col)->setText(Q(texts[col]));
    }
    // Red takes precedence over grey when a row has both marks.
    QTableWidgetItem* correction = GridPower->item(row, colCorrection);
    correction->setForeground(r.red    ? QBrush(Qt::red)
                              : r.grey ? palette().placeholderText()
                                       : palette().text());
  }
  GridPower->setColumnHidden(colNominal, !model_.Pattern());
  GridPower->setColumnHidden(colCorrection, !model_.Pattern());
}

// Sets what can be edited and pressed without touching the texts. The guard is needed here as
// well, because setFlags emits itemChanged.
void TFrObject::ShowStates() {
  const QScopedValueRollback guard(showing_, true);
  const TData* object = model_.Object();
  MemoDescription->setReadOnly(!object || object->ReadOnly());
  const bool editable = model_.Pattern() && object && !object->ReadOnly();
  for (int row = 0; row <= TObjectPage::kTotalRow; ++row) {
    const bool total = row == TObjectPage::kTotalRow;
    // The total row has its own condition, so it can be enabled while the bands are not, and the
    // reverse.
    const bool enabled = total ? model_.TotalRowEnabled() : model_.BandGridEnabled();
    for (int col = 0; col < kColumnCount; ++col) {
      Qt::ItemFlags flags = enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
      // An enabled nominal cell of a writable pattern object becomes editable, in the total row
      // too; EditNominal then receives kTotalRow as its row.
      if (enabled && editable && col == colNominal) flags |= Qt::ItemIsEditable;
      GridPower->item(row, col)->setFlags(flags);
    }
  }
  BtnApply->setEnabled(model_.ApplyEnabled());
  BtnRefresh->setEnabled(model_.ApplyEnabled());
  BtnCalculate->setEnabled(model_.CalculateEnabled());
}

}  // namespace phonix::ui
