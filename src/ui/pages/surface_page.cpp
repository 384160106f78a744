/*
 * Shows microphone positions and their multiplexer channels in a two-column grid, with a text
 * field for the doubled positions and three command buttons beside it. The texts, edit sessions
 * and permissions live in the TSpherePage model_; the widget is at once its host, answering from
 * the station, and its view. A channel edit runs through the delegate to the page, a list edit
 * through the field's signals and eventFilter. Results come back by ShowValues and ShowStates,
 * which use the child widgets unchecked, so these must exist before model_.Load() ends the
 * constructor.
 */
#include "ui/pages/surface_page.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/measure_station.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The program's read-only colour: the window colour a little darker.
QColor ReadOnlyColour(const QPalette& palette) {
  const QColor w = palette.color(QPalette::Active, QPalette::Base);
  // Lowers each channel by 15 and stops at 0: 255 becomes 240, 10 becomes 0.
  return QColor(std::max(w.red() - 15, 0), std::max(w.green() - 15, 0), std::max(w.blue() - 15, 0));
}

// Sets the colour for the active, inactive and disabled groups alike, so a disabled field shows it
// too.
void SetBase(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
}

}  // namespace

// The grid's cells as the page holds them.
class TSphereGridModel : public QAbstractTableModel {
 public:
  TSphereGridModel(const TSpherePage& page, QObject* parent)
      : QAbstractTableModel(parent), page_(page) {}

  // A valid parent is a cell, and cells of a flat table have no children.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : page_.Rows();
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 2;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole || role == Qt::EditRole)
      return Q(page_.CellText(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QString("pozycja mikrofonu") : QString::fromUtf8("kanał multipleksera");
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the channel column can be edited; the position column is fixed.
    if (index.column() == 1) f |= Qt::ItemIsEditable;
    return f;
  }
  // The page changed its texts: the rows follow the strip, the cells the page.
  void Update() {
    // rows_ is the count last announced to the view. A change, say 0 to 6, resets the model; an
    // equal count of 6 just repaints cells (0,0) to (5,1) and keeps the current cell. With 0 rows
    // before and after nothing is sent, as there is no last row to name.
    if (rows_ != page_.Rows()) {
      beginResetModel();
      rows_ = page_.Rows();
      endResetModel();
    } else if (rows_ > 0) {
      emit dataChanged(index(0, 0), index(rows_ - 1, 1));
    }
  }

 private:
  const TSpherePage& page_;
  int rows_ = 0;
};

namespace {

// Paints the cells as the page says and runs the channel edit through it.
class TSphereDelegate : public QStyledItemDelegate {
 public:
  TSphereDelegate(TSpherePage& page, QTableView* grid)
      : QStyledItemDelegate(grid), page_(page), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool current = option.state & QStyle::State_HasFocus;
    const bool focusedSelected =
        current && grid_->hasFocus() && (option.state & QStyle::State_Selected);
    // The page gets focusedSelected as true only when the cell is current, the grid has the focus
    // and the cell is selected.
    const TCellLook look = page_.CellLook(index.row(), index.column(), focusedSelected);
    const QPalette& p = option.palette;
    // The plain background is the grid's own Base, which ShowStates switches with editability; the
    // page's look may override it.
    QColor background = grid_->palette().color(QPalette::Base);
    if (look.background == TCellBackground::ReadOnly) background = ReadOnlyColour(p);
    if (look.background == TCellBackground::Highlight) background = p.color(QPalette::Highlight);
    QColor text = p.color(QPalette::Text);
    switch (look.text) {
      case TCellText::WindowText: break;
      case TCellText::Grey: text = Qt::gray; break;
      case TCellText::HighlightText: text = p.color(QPalette::HighlightedText); break;
      case TCellText::InactiveCaptionText: text = QColor(212, 208, 200); break;
    }
    // The view uses one painter for many cells, so the pen set here must not leak into the next.
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
    if (current) {
      // The dotted frame of the current cell, in the inverse of its background.
      QPen dots(QColor(255 - background.red(), 255 - background.green(), 255 - background.blue()));
      dots.setStyle(Qt::DotLine);
      painter->setPen(dots);
      // An outline one pixel wide reaches a pixel past its rectangle on the right and below.
      // Taking 1 off both sides keeps a 100 by 20 cell's frame inside its 100 by 20 pixels.
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    // BeginEdit is asked for the channel column only, and its refusal means no editor opens. Once
    // it agrees, the page's session has to be closed by setModelData or destroyEditor.
    if (index.column() != 1 || !page_.BeginEdit(index.row())) return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFrame(false);
    edit->setAccessibleName(QString::fromUtf8("kanał multipleksera"));
    editor_ = edit;
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The cast holds because createEditor makes nothing but QLineEdit.
    static_cast<QLineEdit*>(editor)->setText(index.data().toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
    // The view closes this editor itself once the commit is done.
    editor_ = nullptr;
    // The text goes to the page, not to the item model. editor_ is already null, so a ShowValues
    // during this call finds no editor to drop.
    page_.EndEdit(static_cast<QLineEdit*>(editor)->text().toStdString());
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // Cleared before CancelEdit for the same reason as in setModelData. The view comes here after
    // a commit as well, hence the check of Editing().
    editor_ = nullptr;
    // Closed without a commit: Escape.
    if (page_.Editing()) page_.CancelEdit();
    QStyledItemDelegate::destroyEditor(editor, index);
  }
  // A reload while a cell is open closes its editor without a commit.
  void DropEditor() {
    // The pointer is copied and cleared first, because closeEditor leads back into destroyEditor.
    // NoHint keeps the view from opening a neighbouring cell.
    if (QWidget* editor = editor_) {
      editor_ = nullptr;
      emit closeEditor(editor, NoHint);
    }
  }

 private:
  TSpherePage& page_;
  QTableView* grid_;
  // Mutable because the delegate's const overrides set it; QPointer turns null by itself if the
  // view deletes the editor.
  mutable QPointer<QWidget> editor_;
};

// Enter opens the cell editor as F2 does.
class TSphereGrid : public QTableView {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // edit() is not bound by the edit triggers that ShowStates sets, so for Enter it is the item
    // flags and BeginEdit that can refuse. While an editor is open the key takes its normal path.
    if (enter && state() != EditingState && currentIndex().isValid()) {
      edit(currentIndex());
      return;
    }
    QTableView::keyPressEvent(event);
  }
};

}  // namespace

// model_ receives this object as host and view while it is still being built, so nothing may make
// the page call back before the widgets exist.
TFrSphere::TFrSphere(TMeasureStation& station, std::function<void(TData*)> refreshNode,
                     QWidget* parent)
    : QWidget(parent),
      station_(station),
      refreshNode_(std::move(refreshNode)),
      model_(station.strip, *this, *this) {
  setAccessibleName("Powierzchnia");

  SGPosSphere = new TSphereGrid;
  SGPosSphere->setObjectName("SGPosSphere");
  SGPosSphere->setAccessibleName(QString::fromUtf8("Kanały multipleksera pozycji mikrofonu"));
  cells_ = new TSphereGridModel(model_, this);
  SGPosSphere->setModel(cells_);
  // The view does not own its delegate; the grid is passed as the parent that deletes it.
  SGPosSphere->setItemDelegate(new TSphereDelegate(model_, SGPosSphere));
  // Just the platform's edit key opens a cell, besides Enter in TSphereGrid; a double click or
  // typing does not.
  SGPosSphere->setEditTriggers(QAbstractItemView::EditKeyPressed);
  SGPosSphere->setSelectionMode(QAbstractItemView::SingleSelection);
  SGPosSphere->verticalHeader()->hide();
  SGPosSphere->horizontalHeader()->setHighlightSections(false);
  SGPosSphere->horizontalHeader()->setStretchLastSection(true);
  SGPosSphere->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  SGPosSphere->installEventFilter(this);

  LabelDoubleMic = new QLabel("Powielone pozycje mikrofonu:");
  EDoubleMic = new QLineEdit;
  EDoubleMic->setObjectName("EDoubleMic");
  EDoubleMic->setAccessibleName(LabelDoubleMic->text());
  LabelDoubleMic->setBuddy(EDoubleMic);
  EDoubleMic->installEventFilter(this);
  // editingFinished covers leaving the field, which is why eventFilter has no focus-out branch for
  // it.
  connect(EDoubleMic, &QLineEdit::editingFinished, this,
          [this] { model_.EndListEdit(EDoubleMic->text().toStdString()); });
  // Enter emits returnPressed and then editingFinished, so EndListEdit gets the text twice in a
  // row and must tolerate that.
  connect(EDoubleMic, &QLineEdit::returnPressed, this, [this] {
    model_.EndListEdit(EDoubleMic->text().toStdString());
    EDoubleMic->selectAll();
  });

  const auto button = [this](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    return b;
  };
  BtnDefault = button("BtnDefault", "Domyślne", "Wpisuje ustawienia domyślne");
  BtnRefresh = button("BtnRefresh", "Odśwież", "Przywraca ostatnio ustawione");
  BtnApply = button("BtnApply", "Zastosuj", "Zatwierdza ustawienia");
  connect(BtnDefault, &QPushButton::clicked, this, [this] { model_.Default(); });
  connect(BtnRefresh, &QPushButton::clicked, this, [this] { model_.Reload(); });
  connect(BtnApply, &QPushButton::clicked, this, [this] { model_.Apply(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnDefault);
  buttons->addWidget(BtnRefresh);
  buttons->addWidget(BtnApply);
  buttons->addStretch(1);
  auto* side = new QVBoxLayout;
  side->addWidget(LabelDoubleMic);
  side->addWidget(EDoubleMic);
  side->addSpacing(fontMetrics().height());
  side->addLayout(buttons);
  side->addStretch(1);
  // The grid is as wide as its two headers and as high as its rows, no larger.
  QHeaderView* header = SGPosSphere->horizontalHeader();
  header->resizeSection(0, header->sectionSizeHint(0));
  SGPosSphere->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Header hints of 120 and 140 with a frame of 1 give 120 + 140 + 2 = 262. The stretched last
  // section takes what the first leaves.
  SGPosSphere->setFixedWidth(header->sectionSizeHint(0) + header->sectionSizeHint(1) +
                             2 * SGPosSphere->frameWidth());
  SGPosSphere->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  // Maximum lets the grid shrink and scroll in a low window, but not grow past its rows.
  SGPosSphere->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(SGPosSphere, 0, Qt::AlignTop);
  layout->addLayout(side, 1);

  // Must stay last, after the widgets, the delegate and the cell model are in place.
  model_.Load();
}

TFrSphere::~TFrSphere() = default;

TData* TFrSphere::SelectedElement() {
  return station_.workspace.CurrentElement();
}

// Lists each series directly before its own cycles, as in series 1, its cycles, series 2, its
// cycles. The object itself is not included.
std::vector<TData*> TFrSphere::ElementsOf(TData* object) {
  std::vector<TData*> elements;
  for (TData* series : station_.workspace.SeriesOf(object)) {
    elements.push_back(series);
    for (TData* cycle : station_.workspace.CyclesOf(series)) elements.push_back(cycle);
  }
  return elements;
}

bool TFrSphere::MeasuresObject(TData* object) {
  // Both must hold: a measurement running on another object does not count.
  return station_.sequencer.MeasurementRunning() && station_.workspace.IsBeingMeasured(object);
}

bool TFrSphere::MplxLinkOK() {
  return station_.panel.Mplx().State().linkOK;
}

void TFrSphere::RefreshNode(TData* element) {
  // The callback may be empty, and calling an empty std::function throws.
  if (refreshNode_) refreshNode_(element);
}

void TFrSphere::RecalcPositionMeans(TData* object) {
  station_.statistics.RecalcPositionMeans(object);
}

void TFrSphere::ShowValues() {
  // An open cell editor survives a refresh while the page is still editing; otherwise it is out of
  // date and closes. The cast relies on the delegate set in the constructor.
  if (!model_.Editing()) static_cast<TSphereDelegate*>(SGPosSphere->itemDelegate())->DropEditor();
  cells_->Update();
  const QString list = Q(model_.CountedTwiceText());
  // setText moves the cursor and clears the selection even for equal text, so an unchanged list is
  // left alone.
  if (EDoubleMic->text() != list) EDoubleMic->setText(list);
}

void TFrSphere::ShowStates() {
  SGPosSphere->setEditTriggers(model_.GridEditable() ? QAbstractItemView::EditKeyPressed
                                                     : QAbstractItemView::NoEditTriggers);
  // Both colours come from the page's palette, which SetBase never touches. Repeated calls
  // therefore give 240 from 255 every time instead of darkening further.
  const QColor window = palette().color(QPalette::Active, QPalette::Base);
  SetBase(SGPosSphere, model_.GridEditable() ? window : ReadOnlyColour(palette()));
  EDoubleMic->setEnabled(model_.ListEnabled());
  SetBase(EDoubleMic, model_.ListEnabled() ? window : ReadOnlyColour(palette()));
  BtnDefault->setEnabled(model_.DefaultEnabled());
  BtnApply->setEnabled(model_.ApplyEnabled());
  BtnRefresh->setEnabled(model_.RefreshEnabled());
  ShowGridHint();
  // The look of a cell can change with the state although no text did, so the grid is repainted in
  // full.
  SGPosSphere->viewport()->update();
}

// The hint depends on the focus as well as on the page, so both ShowStates and the focus events
// refresh it.
void TFrSphere::ShowGridHint() {
  SGPosSphere->setToolTip(Q(model_.GridHint(SGPosSphere->hasFocus())));
}

bool TFrSphere::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == SGPosSphere && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
    ShowGridHint();
  } else if (watched == EDoubleMic) {
    if (type == QEvent::FocusIn) model_.BeginListEdit();
    // Escape is consumed here, so it cancels the list edit without also reaching a parent such as
    // a dialog.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      model_.CancelListEdit();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace phonix::ui
