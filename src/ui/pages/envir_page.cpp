/*
 * Builds the environment page's widgets and keeps them in step with TEnvirPage, which holds the
 * values and decides what may be edited. User actions reach page_ through signals, the cell
 * delegate and the event filter; ShowPage goes the other way, reading the state from page_ and
 * rewriting the controls. While it does so showing_ is set, so grid signals caused by the redraw
 * are not taken for the user's. Column widths are computed here, and the check boxes above the
 * table are placed by hand to match them. The widgets must exist before the first load, because
 * ShowPage uses them without null tests.
 */
#include "ui/pages/envir_page.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/dialogs/file_dialogs.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

const QColor kNavy(0, 0, 128);
const QColor kRed(Qt::red);
const QColor kGrey(Qt::gray);

// Groups of three rows tinted in turn, so that octaves stand out.
QColor RowTint(int row) {
  // Rows 0 to 2 give 0 and stay white, rows 3 to 5 give 1 and are tinted, rows 6 to 8 give 2 and
  // are white again.
  return (row / 3) % 2 ? QColor(240, 244, 250) : QColor(Qt::white);
}

// The grid's cell editor goes through the page: it opens only where the page
// allows, and its text is committed or dropped by the page's rules.
class TCellDelegate : public QStyledItemDelegate {
 public:
  TCellDelegate(TEnvirPage& page, QObject* parent) : QStyledItemDelegate(parent), page_(page) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    // The cell is selected in the model first, because BeginCellEdit is given no position.
    // Returning nullptr is how a delegate tells the view to open no editor.
    page_.SelectCell(index.column(), index.row());
    std::string text;
    if (!page_.BeginCellEdit(text)) return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("CellEditor"));
    editor->setText(Q(text));
    return editor;
  }
  // Left empty on purpose: createEditor has already filled the editor with the model's text, and
  // the base method would replace it with the item's.
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  // The text goes to the model and not into the item, which ShowPage fills. The cast holds because
  // createEditor makes no other kind of editor.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
    page_.CommitCell(static_cast<QLineEdit*>(editor)->text().toStdString());
  }

 private:
  TEnvirPage& page_;
};

}  // namespace

// page_ receives this object as both its view and its host at a point where the widget pointers,
// declared after it, are not set yet. It must therefore not call back from its own constructor.
TFrEnvir::TFrEnvir(TWorkspace& workspace, TSoundPower& power, TQtFileDialogs& dialogs,
                   std::function<void()> applied, QWidget* parent)
    : QWidget(parent),
      workspace_(workspace),
      power_(power),
      dialogs_(dialogs),
      applied_(std::move(applied)),
      page_(*this, *this) {
  setObjectName(QStringLiteral("TFrEnvir"));
  setAccessibleName(QStringLiteral("Środowisko"));
  auto* layout = new QVBoxLayout(this);

  // Meteorological conditions and the corrections of the total level.
  auto* top = new QHBoxLayout;
  auto* meteo = new QGroupBox(QStringLiteral("Warunki meteorologiczne:"));
  auto* grid = new QGridLayout(meteo);
  // The order must follow TEnvirField, as f indexes these arrays and is cast to that enum
  // elsewhere. The captions and units are one shorter than the names, since efEnvir gets neither
  // here.
  const char* names[] = {"ETemp", "EPress", "EHumin", "EEnvir"};
  const char* captions[] = {"Temperatura:", "Ciśnienie:", "Wilgotność:"};
  const char* units[] = {"°C", "hPa", "%"};
  for (int f = 0; f < kEnvirFieldCount; ++f) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(names[f]));
    edit->setMaximumWidth(90);
    edit->setAlignment(Qt::AlignRight);
    // No signal of the line edits is connected; focus changes and keys reach the model through
    // eventFilter.
    edit->installEventFilter(this);
    fields_[f] = edit;
    // The K2A field is created here but placed in the level panel further down. The break also
    // ends the loop, so efEnvir has to stay the last field, or those after it would remain null.
    if (f == efEnvir) break;
    auto* caption = new QLabel(QString::fromUtf8(captions[f]));
    caption->setBuddy(edit);
    edit->setAccessibleName(caption->text());
    grid->addWidget(caption, f, 0);
    grid->addWidget(edit, f, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(units[f])), f, 2);
  }
  top->addWidget(meteo);

  PanelLevel = new QGroupBox(QStringLiteral("Poprawki poziomu A:"));
  auto* level = new QGridLayout(PanelLevel);
  LabelK1 = new QLabel(QStringLiteral("K<sub>1A</sub> ="));
  LabelK1Value = new QLabel;
  LabelK1Value->setObjectName(QStringLiteral("LabelK1A"));
  LabelK1Unit = new QLabel(QStringLiteral("dB"));
  LabelK2 = new QLabel(QStringLiteral("K<sub>2A</sub> ="));
  LabelK2->setBuddy(Field(efEnvir));
  Field(efEnvir)->setAccessibleName(QStringLiteral("K2A"));
  LabelK2Unit = new QLabel(QStringLiteral("dB"));
  BtnGetCorr = new QPushButton(QStringLiteral("Z wzorca"));
  BtnGetCorr->setObjectName(QStringLiteral("BtnGetCorr"));
  level->addWidget(LabelK1, 0, 0);
  level->addWidget(LabelK1Value, 0, 1);
  level->addWidget(LabelK1Unit, 0, 2);
  level->addWidget(LabelK2, 1, 0);
  level->addWidget(Field(efEnvir), 1, 1);
  level->addWidget(LabelK2Unit, 1, 2);
  level->addWidget(BtnGetCorr, 1, 3);
  top->addWidget(PanelLevel);
  top->addStretch(1);
  layout->addLayout(top);

  // The spectral correction table.
  GroupCorr = new QGroupBox(QStringLiteral("Tabela poprawek widmowych:"));
  auto* corr = new QVBoxLayout(GroupCorr);
  PanelBoxes = new QWidget;
  // The boxes lie in no layout, as PlaceBoxes sets their geometry, so the panel has no height from
  // its contents and needs a fixed one.
  PanelBoxes->setFixedHeight(22);
  for (int column = 1; column < TEnvirPage::kColumns; ++column) {
    auto* box = new QCheckBox(QStringLiteral("użyj tej poprawki"), PanelBoxes);
    // Kept before FitCaption alters the font, so that each fitting starts from the same size. A 10
    // point font gives 8.5.
    baseCaptionSize_ = box->font().pointSizeF() * 0.85;
    box->setObjectName(QStringLiteral("ChB%1").arg(column));
    box->setAccessibleName(QStringLiteral("użyj tej poprawki: ") +
                           Q(TEnvirPage::ColumnHeader(column, nullptr)));
    boxes_[column] = box;
    // The clicked signal is not raised by setChecked, so ShowPage can set the boxes without coming
    // back here. The box's column becomes the current one first, with the row kept.
    connect(box, &QCheckBox::clicked, this, [this, column](bool checked) {
      page_.SelectCell(column, page_.CurrentRow());
      page_.SetChecked(column, checked);
    });
  }
  SGCorr = new QTableWidget(TEnvirPage::kRows, TEnvirPage::kColumns);
  SGCorr->setObjectName(QStringLiteral("SGCorr"));
  SGCorr->setAccessibleName(GroupCorr->title());
  SGCorr->verticalHeader()->hide();
  SGCorr->setSelectionMode(QAbstractItemView::SingleSelection);
  SGCorr->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  // setItemDelegate takes no ownership; the delegate is deleted with the grid because the grid is
  // its parent.
  SGCorr->setItemDelegate(new TCellDelegate(page_, SGCorr));
  // The widths are set here (FitColumns), not stretched by the header, so the
  // boxes above always match the columns as they are shown.
  QHeaderView* header = SGCorr->horizontalHeader();
  header->setMinimumSectionSize(kMinColumnWidth);
  header->setSectionResizeMode(QHeaderView::Fixed);
  // Height for three lines of caption, since ShowPage turns the spaces of the headers into line
  // breaks.
  header->setFixedHeight(3 * header->fontMetrics().height() + 8);
  SGCorr->setColumnWidth(0, kMinColumnWidth);
  // Two filters are needed: keys and focus arrive at the grid itself, while the resize that
  // decides the column widths arrives at its viewport.
  SGCorr->installEventFilter(this);
  SGCorr->viewport()->installEventFilter(this);
  // Each cell gets its item once, here. ShowPage then changes the items in place and relies on
  // item() not being null.
  for (int row = 0; row < TEnvirPage::kRows; ++row) {
    for (int column = 0; column < TEnvirPage::kColumns; ++column) {
      auto* item = new QTableWidgetItem;
      item->setBackground(RowTint(row));
      item->setTextAlignment(column ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
      SGCorr->setItem(row, column, item);
    }
    QTableWidgetItem* band = SGCorr->item(row, 0);
    band->setText(Q(TEnvirPage::BandRowLabel(row)));
    // Enabled alone, so a band label can be neither selected nor edited.
    band->setFlags(Qt::ItemIsEnabled);
    if (TEnvirPage::OctaveCentre(row)) band->setForeground(kNavy);
  }
  // A row of -1 means that the grid has no current cell. The showing_ test stops the
  // setCurrentCell call in ShowPage from being handed back to the model as a user's choice.
  connect(SGCorr, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (!showing_ && row >= 0) page_.SelectCell(column, row);
  });
  connect(SGCorr->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { page_.SelectCell(column, page_.CurrentRow()); });
  // An accepted edit has passed through setModelData before the editor closes. If the model still
  // counts the cell as being edited here, as after Escape, the edit is dropped; otherwise ShowPage
  // would go on leaving the current cell alone.
  connect(SGCorr->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    if (page_.CellEditing()) page_.CancelCellEdit();
  });
  // The boxes are not children of the table, so they don't scroll with it and have to be moved.
  connect(SGCorr->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceBoxes(); });
  connect(SGCorr->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceBoxes(); });
  corr->addWidget(PanelBoxes);
  corr->addWidget(SGCorr, 1);
  LabelHint = new QLabel;
  corr->addWidget(LabelHint);
  auto* corrButtons = new QHBoxLayout;
  BtnCorrErase = new QPushButton(QStringLiteral("Wyczyść"));
  BtnCorrOpen = new QPushButton(QStringLiteral("Otwórz"));
  BtnCorrSave = new QPushButton(QStringLiteral("Zachowaj"));
  BtnCorrErase->setObjectName(QStringLiteral("BtnCorrErase"));
  BtnCorrOpen->setObjectName(QStringLiteral("BtnCorrOpen"));
  BtnCorrSave->setObjectName(QStringLiteral("BtnCorrSave"));
  // The window's tool bar has its own "Otwórz" and "Zachowaj".
  BtnCorrOpen->setAccessibleName(QStringLiteral("Otwórz tabelę poprawek"));
  BtnCorrSave->setAccessibleName(QStringLiteral("Zachowaj tabelę poprawek"));
  corrButtons->addWidget(BtnCorrErase);
  corrButtons->addWidget(BtnCorrOpen);
  corrButtons->addWidget(BtnCorrSave);
  corrButtons->addStretch(1);
  corr->addLayout(corrButtons);
  layout->addWidget(GroupCorr, 1);

  auto* buttons = new QHBoxLayout;
  BtnRefresh = new QPushButton(QStringLiteral("Odśwież"));
  BtnApply = new QPushButton(QStringLiteral("Zastosuj"));
  BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
  BtnApply->setObjectName(QStringLiteral("BtnApply"));
  buttons->addStretch(1);
  buttons->addWidget(BtnRefresh);
  buttons->addWidget(BtnApply);
  layout->addLayout(buttons);

  connect(BtnGetCorr, &QPushButton::clicked, this, [this] { page_.GetK2AFromPattern(); });
  connect(BtnCorrErase, &QPushButton::clicked, this, [this] { page_.EraseColumn(); });
  connect(BtnCorrOpen, &QPushButton::clicked, this, [this] { ShowOpenMenu(); });
  connect(BtnCorrSave, &QPushButton::clicked, this, [this] { ShowSaveMenu(); });
  connect(BtnRefresh, &QPushButton::clicked, this, [this] {
    page_.LoadFromObject();
    page_.UpdateControls();
  });
  connect(BtnApply, &QPushButton::clicked, this, [this] {
    // A field still being edited counts.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) {
      for (int f = 0; f < kEnvirFieldCount; ++f)
        if (edit == fields_[f])
          page_.EditExit(static_cast<TEnvirField>(f), edit->text().toStdString());
    }
    page_.Apply();
  });
  // Kept last, since a load that leads to ShowPage uses the widgets and item table built above.
  page_.LoadFromCurrent();
}

TFrEnvir::~TFrEnvir() {
  // The controls outlive the page model while the widget is torn down.
  for (QLineEdit* edit : fields_) edit->removeEventFilter(this);
  SGCorr->removeEventFilter(this);
  // This object is the context of the lambdas, so disconnecting from it cuts them too. Left
  // connected, they could run while QWidget deletes the children, and use page_ after its end.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

const TFilePlaces& TFrEnvir::Places() {
  return dialogs_.Places();
}

bool TFrEnvir::ChooseLibraryEntry(int mode, std::string& name) {
  return dialogs_.ChooseLibraryEntry(mode, name);
}

void TFrEnvir::ShowOpenMenu() {
  // Without a menu the button does the same as the menu's "Tabelę poprawek" entry.
  if (!page_.OpenShowsMenu()) {
    page_.OpenFromTable();
    return;
  }
  // exec runs until the menu closes, so a menu on the stack lives long enough, and its actions and
  // their connections go with it.
  QMenu menu(this);
  if (page_.OpenOffersPattern())
    connect(menu.addAction(QStringLiteral("Z wzorca RSS")), &QAction::triggered, this,
            [this] { page_.OpenFromPattern(); });
  connect(menu.addAction(QStringLiteral("Tabelę poprawek")), &QAction::triggered, this,
          [this] { page_.OpenFromTable(); });
  QAction* paste = menu.addAction(QStringLiteral("Wklej ze schowka"));
  // Pasting stays in the menu and is greyed when impossible, while the pattern entry above is left
  // out altogether.
  paste->setEnabled(page_.PasteEnabled());
  connect(paste, &QAction::triggered, this, [this] { page_.PasteFromClipboard(); });
  // The point (0, height) is the button's lower left corner, so the menu drops down from it.
  menu.exec(BtnCorrOpen->mapToGlobal(QPoint(0, BtnCorrOpen->height())));
}

void TFrEnvir::ShowSaveMenu() {
  QMenu menu(this);
  connect(menu.addAction(QStringLiteral("Jako tabelę poprawek")), &QAction::triggered, this,
          [this] { page_.SaveAsTable(); });
  connect(menu.addAction(QStringLiteral("Kopiuj do schowka")), &QAction::triggered, this,
          [this] { page_.CopyToClipboard(); });
  menu.exec(BtnCorrSave->mapToGlobal(QPoint(0, BtnCorrSave->height())));
}

void TFrEnvir::FocusK2A() {
  Field(efEnvir)->setFocus();
}

void TFrEnvir::FocusGrid() {
  SGCorr->setFocus();
}

// Redraws the page from the model. A call that arrives while one is running returns at once. The
// flag is cleared by hand on the last line, so a new early return in between would have to clear
// it too, or the page would never redraw again.
void TFrEnvir::ShowPage() {
  if (showing_) return;
  showing_ = true;
  const bool editable = page_.Editable();
  // The read-only tone is the theme's base colour with 15 taken from each channel, not below 0:
  // white (255) becomes 240 and black stays 0.
  const QColor readOnly = [this] {
    QColor c = palette().color(QPalette::Base);
    return QColor(std::max(0, c.red() - 15), std::max(0, c.green() - 15),
                  std::max(0, c.blue() - 15));
  }();
  for (int f = 0; f < kEnvirFieldCount; ++f) {
    QLineEdit* edit = fields_[f];
    const QString text = Q(page_.FieldText(static_cast<TEnvirField>(f)));
    // A field with the focus keeps what is being typed; eventFilter writes the model's text into
    // it once the edit is committed or dropped.
    if (!edit->hasFocus() && edit->text() != text) edit->setText(text);
    edit->setEnabled(editable);
    // Both colours are set on each pass, so the red or the read-only tone of an earlier state does
    // not stay behind.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : readOnly);
    p.setColor(QPalette::Text,
               f == efEnvir && page_.K2ARed() ? kRed : palette().color(QPalette::Text));
    edit->setPalette(p);
  }
  PanelLevel->setVisible(page_.LevelPanelVisible());
  const TK1ALine& k1 = page_.K1A();
  LabelK1Value->setText(Q(k1.value));
  QFont font = LabelK1Value->font();
  font.setBold(k1.bold);
  LabelK1Value->setFont(font);
  LabelK1Value->setStyleSheet(k1.red ? QStringLiteral("color: red") : QString());
  LabelK1->setVisible(k1.labels);
  LabelK1Unit->setVisible(k1.labels);
  const bool k2 = page_.K2AVisible();
  LabelK2->setText(page_.K2ASubscriptVisible() ? QStringLiteral("K<sub>2A</sub> =")
                                               : QStringLiteral("K ="));
  for (QWidget* w : {static_cast<QWidget*>(LabelK2), static_cast<QWidget*>(Field(efEnvir)),
                     static_cast<QWidget*>(LabelK2Unit), static_cast<QWidget*>(BtnGetCorr)})
    w->setVisible(k2);
  BtnGetCorr->setEnabled(editable);

  const bool bands = page_.BandMode();
  SGCorr->setEnabled(bands);
  GroupCorr->setStyleSheet(bands ? QString() : QStringLiteral("QGroupBox { color: gray; }"));
  // Headers wrap at their plain spaces only.
  QStringList headers;
  // A non-breaking space is a different character and is not replaced, so words joined by one stay
  // on the same line.
  for (int column = 0; column < TEnvirPage::kColumns; ++column)
    headers << Q(page_.ColumnHeader(column)).replace(QLatin1Char(' '), QLatin1Char('\n'));
  SGCorr->setHorizontalHeaderLabels(headers);
  for (int column = 1; column < TEnvirPage::kColumns; ++column) {
    for (int row = 0; row < TEnvirPage::kRows; ++row) {
      const TEnvirCell& cell = page_.Cell(column, row);
      QTableWidgetItem* item = SGCorr->item(row, column);
      item->setText(Q(cell.text));
      item->setForeground(cell.colour == TCellColour::Red    ? kRed
                          : cell.colour == TCellColour::Grey ? kGrey
                                                             : palette().color(QPalette::Text));
      // Editable columns keep the tint in threes; the others take the read-only tone over their
      // whole height.
      item->setBackground(page_.CellEditable(column) ? RowTint(row) : readOnly);
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      // The view opens no editor where this flag is missing, and createEditor asks the model
      // again. A locked cell can still be selected.
      if (page_.CellEditable(column)) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
    }
    boxes_[column]->setChecked(page_.Checked(column));
    boxes_[column]->setEnabled(page_.BoxEnabled(column));
  }
  // Moving the current cell would close an open editor, so the grid follows the model's selection
  // only outside a cell edit.
  if (!page_.CellEditing() && (SGCorr->currentRow() != page_.CurrentRow() ||
                               SGCorr->currentColumn() != page_.CurrentColumn()))
    SGCorr->setCurrentCell(page_.CurrentRow(), page_.CurrentColumn());
  LabelHint->setText(SGCorr->hasFocus() ? Q(page_.GridHint()) : QString());
  BtnCorrErase->setEnabled(page_.EraseEnabled());
  BtnCorrOpen->setEnabled(page_.OpenEnabled());
  BtnCorrSave->setEnabled(page_.SaveEnabled());
  BtnRefresh->setEnabled(page_.RefreshEnabled());
  BtnApply->setEnabled(page_.ApplyEnabled());
  PlaceBoxes();
  showing_ = false;
}

// Five equal correction columns fill the width down to their least width;
// below it the table scrolls.
void TFrEnvir::FitColumns() {
  constexpr int kCorrections = TEnvirPage::kColumns - 1;
  // With a viewport of 573 and a first column of 70, room is 503, each is 100 and spare is 3:
  // columns 1 to 3 get 101, the other two 100, and the sum is 503 again. With a room of 300 each
  // would be 60, is raised to 70, and spare is 0 because 350 no longer fits.
  const int room = SGCorr->viewport()->width() - SGCorr->columnWidth(0);
  const int each = std::max(kMinColumnWidth, room / kCorrections);
  const int spare = each * kCorrections <= room ? room - each * kCorrections : 0;
  for (int column = 1; column < TEnvirPage::kColumns; ++column)
    SGCorr->setColumnWidth(column, each + (column <= spare ? 1 : 0));
  // Called even if no width changed, when sectionResized stays silent, because the viewport's
  // width also decides which boxes are shown.
  PlaceBoxes();
}

// A caption shrinks to its column rather than lose letters.
void TFrEnvir::FitCaption(QCheckBox* box, int width) {
  QFont font = box->font();
  // Tries sizes in quarter point steps from the full size, so a caption grows back when its column
  // widens. From 8.5 the limit is 5.95 and the last size tried is 6; if that is still too wide, it
  // stays.
  for (qreal size = baseCaptionSize_; size >= baseCaptionSize_ * 0.7; size -= 0.25) {
    font.setPointSizeF(size);
    box->setFont(font);
    if (box->sizeHint().width() <= width) return;
  }
}

// Each box stands above its column and moves with horizontal scrolling.
void TFrEnvir::PlaceBoxes() {
  // Section positions count from the viewport's left edge, box positions from that of PanelBoxes.
  // The offset joins the two: with both widgets at the same x and a frame of 1 it is 1. The hidden
  // vertical header adds nothing.
  const int offset = SGCorr->geometry().x() - PanelBoxes->geometry().x() + SGCorr->frameWidth();
  for (int column = 1; column < TEnvirPage::kColumns; ++column) {
    const int x = SGCorr->horizontalHeader()->sectionViewportPosition(column);
    const int width = SGCorr->columnWidth(column);
    QCheckBox* box = boxes_[column];
    // Two pixels are left free on either side: with offset 1, x 70 and width 100 the box starts at
    // 73 and is 96 wide.
    box->setGeometry(offset + x + 2, 0, width - 4, PanelBoxes->height());
    FitCaption(box, width - 4);
    // A box is hidden once its column is partly scrolled out, for example at x = -10, since
    // nothing clips it to the table's visible part. One pixel of overhang on the right is allowed.
    box->setVisible(x >= 0 && x + width <= SGCorr->viewport()->width() + 1);
  }
}

void TFrEnvir::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Moving the boxes is enough here; the widths follow from the viewport's own resize event,
  // caught in eventFilter.
  PlaceBoxes();
}

// The viewport's resize seen before the page first shows may be of a width
// already gone: the columns fit again to the one it shows with.
void TFrEnvir::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitColumns();
}

bool TFrEnvir::eventFilter(QObject* watched, QEvent* event) {
  // The null test counts while the constructor runs: the fields already have this filter before
  // the grid is created.
  if (SGCorr && watched == SGCorr->viewport()) {
    if (event->type() == QEvent::Resize) FitColumns();
    return QWidget::eventFilter(watched, event);
  }
  if (watched == SGCorr) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && !page_.CellEditing()) {
      // Consuming the key keeps the grid from taking Delete as a key press that opens an editor.
      page_.DeleteCell();
      return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      LabelHint->setText(event->type() == QEvent::FocusIn ? Q(page_.GridHint()) : QString());
    return QWidget::eventFilter(watched, event);
  }
  for (int f = 0; f < kEnvirFieldCount; ++f) {
    if (watched != fields_[f]) continue;
    const auto field = static_cast<TEnvirField>(f);
    QLineEdit* edit = fields_[f];
    if (event->type() == QEvent::FocusIn) {
      page_.EditEnter(field);
    } else if (event->type() == QEvent::FocusOut) {
      // The model gets the raw text first, then the field is set to what the model made of it.
      // ShowPage can't be relied on for this, because it passes over a field that still has the
      // focus.
      page_.EditExit(field, edit->text().toStdString());
      edit->setText(Q(page_.FieldText(field)));
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        page_.EditEscape(field);
        edit->setText(Q(page_.FieldText(field)));
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down ||
          key == Qt::Key_Up) {
        // Up steps back, while Enter and Down step forward. When NextField returns the same field
        // no focus moves, so the text is committed here; otherwise setFocus raises FocusOut on
        // this field, and that branch commits it.
        const TEnvirField next = page_.NextField(field, key == Qt::Key_Up ? -1 : 1);
        if (next == field) {
          page_.EditExit(field, edit->text().toStdString());
          edit->setText(Q(page_.FieldText(field)));
        } else {
          fields_[next]->setFocus();
        }
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace phonix::ui
