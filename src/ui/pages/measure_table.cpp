/*
 * Shows one TMeasureGrid as a Qt table; model, delegate and view share a reference to it and keep
 * no cell values, so the grid must stay alive while they are in use. Painting takes text, check
 * mark and background straight from the grid. An edit starts in the view, which asks the grid for
 * permission, passes through the delegate's line editor and ends in the model's setData, which
 * commits it and repaints. Clicks on a check picture and Space only leave as a signal; the mark is
 * not changed here. A changed layout needs Rebuild, since the other notifications assume the same
 * rows and columns.
 */
#include "ui/pages/measure_table.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace phonix::ui {
namespace {

constexpr int kCheckSize = 11;
constexpr int kPadding = 2;

// Only the first sigma marker is replaced. Each '|' becomes a line break, so "a|b" takes two
// lines, the height the view's constructor reserves for the header.
QString HeaderText(std::string text) {
  const std::string sigma = "_SigmaR_";
  if (const auto at = text.find(sigma); at != std::string::npos)
    text.replace(at, sigma.size(), "σ omc");
  return QString::fromStdString(text).replace('|', '\n');
}

// Each channel stops at 0, because QColor is invalid with a negative component: (10, 20, 30) less
// 15 gives (0, 5, 15).
QColor Darker(const QColor& color, int by) {
  return QColor(std::max(color.red() - by, 0), std::max(color.green() - by, 0),
                std::max(color.blue() - by, 0));
}

// The gray marks differ from the plain ones by a red frame; the tick is black in both. Save and
// restore keep the caller's pen, brush and hints.
void DrawCheck(QPainter& painter, const QRect& box, TCheckMark mark) {
  const bool gray = mark == ckGrayCheck || mark == ckGrayNoCheck;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(gray ? QColor(255, 0, 0) : QColor(0, 0, 0));
  painter.setBrush(Qt::white);
  // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the frame is
  // shrunk by one to stay inside the box.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  if (mark == ckCheck || mark == ckGrayCheck) {
    QPen pen(QColor(0, 0, 0), 2);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // For a box at (0, 0) with side 11 the tick runs (2.5, 5.5), (4.5, 7.5), (8, 2.5).
    const QPointF a(box.left() + 2.5, box.center().y() + 0.5);
    const QPointF b(box.left() + 4.5, box.bottom() - 2.5);
    const QPointF c(box.right() - 2, box.top() + 2.5);
    painter.drawPolyline(QPolygonF({a, b, c}));
  }
  painter.restore();
}

}  // namespace

// --- Model ---------------------------------------------------------------------------------

TMeasureTableModel::TMeasureTableModel(TMeasureGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

int TMeasureTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table has no children, so a valid parent must report no rows.
  return parent.isValid() ? 0 : grid_.RowCount();
}

int TMeasureTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColumnCount();
}

QVariant TMeasureTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    return QString::fromStdString(grid_.Cell(index.row(), index.column()).text);
  }
  if (role == Qt::EditRole)
    return QString::fromStdString(grid_.EditText(index.row(), index.column()));
  return {};
}

QVariant TMeasureTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Bold for both headers, the weight with which the view's constructor measures their sizes.
  if (role == Qt::FontRole) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return bold;
  }
  if (role != Qt::DisplayRole) return {};
  return orientation == Qt::Horizontal ? HeaderText(grid_.ColumnHeader(section))
                                       : QString::fromStdString(grid_.RowHeader(section));
}

Qt::ItemFlags TMeasureTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Whether a reading may be typed in is asked when the editor is to open.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TMeasureTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  // When the grid refuses the text, nothing is repainted and false tells Qt that the value was not
  // taken.
  if (!grid_.CommitEdit(index.row(), index.column(), value.toString().toStdString())) return false;
  // The whole table is fetched anew, so other cells that the commit altered show up too.
  AllChanged();
  return true;
}

// The grid has already changed when this is called. The reset makes the view drop its current
// cell, selection and open editor and ask for counts and headers again.
void TMeasureTableModel::Rebuild() {
  beginResetModel();
  endResetModel();
}

void TMeasureTableModel::CellChanged(int row, int col) {
  // Positions outside the grid are ignored, so a caller may pass -1 for a cell that does not
  // exist.
  if (row < 0 || col < 0 || row >= grid_.RowCount() || col >= grid_.ColumnCount()) return;
  const QModelIndex cell = index(row, col);
  // Naming the text role is enough: the view repaints the cell, and the delegate then reads mark
  // and colours from the grid as well.
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void TMeasureTableModel::RowChanged(int row) {
  for (int col = 0; col < grid_.ColumnCount(); ++col) CellChanged(row, col);
}

void TMeasureTableModel::AllChanged() {
  // An empty grid has no first or last cell to form the range from.
  if (grid_.RowCount() == 0 || grid_.ColumnCount() == 0) return;
  emit dataChanged(index(0, 0), index(grid_.RowCount() - 1, grid_.ColumnCount() - 1),
                   {Qt::DisplayRole});
}

// --- Delegate ----------------------------------------------------------------------------------

TMeasureCellDelegate::TMeasureCellDelegate(TMeasureGrid& grid, QObject* parent)
    : QStyledItemDelegate(parent), grid_(grid) {}

// Painting, hit testing and editor placement share this rectangle, so the clickable area matches
// the picture. In a cell 21 high the box starts (21 - 11) / 2 = 5 below the top.
QRect TMeasureCellDelegate::CheckRect(const QRect& cell) {
  return QRect(cell.left() + kPadding, cell.top() + (cell.height() - kCheckSize) / 2, kCheckSize,
               kCheckSize);
}

QColor TMeasureCellDelegate::BackgroundOf(TGridBackground background, bool grayBack,
                                          const QPalette& palette) {
  QColor color;
  switch (background) {
    case bgCurrent: color = palette.color(QPalette::Highlight); break;
    case bgMean: color = QColor(208, 255, 255); break;
    case bgLine: {
      const QColor base = palette.color(QPalette::Base);
      color = QColor(base.red(), base.green(), std::max(base.blue() - 15, 0));
      break;
    }
    case bgGrid: color = palette.color(QPalette::Base); break;
  }
  // The gray shade is applied last and works on any background: the mean colour (208, 255, 255)
  // becomes (193, 240, 240).
  return grayBack ? Darker(color, 15) : color;
}

// The base class paint is not called, so the highlight follows the grid's idea of the current cell
// and not the view's selection.
void TMeasureCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const int row = index.row();
  const int col = index.column();
  const TGridCell cell = grid_.Cell(row, col);
  const TGridBackground background = grid_.Background(row, col);
  const bool current = background == bgCurrent;
  const QColor back = BackgroundOf(background, cell.grayBack, option.palette);
  painter->save();
  painter->fillRect(option.rect, back);

  QRect textRect = option.rect.adjusted(kPadding, 0, -kPadding, 0);
  if (cell.check != ckNone) {
    // ckNoCheckAver gets no picture, yet its text is still moved right to line up with cells that
    // have one: with the cell's left at 0 the box covers 2 to 12 and the text starts at 15.
    if (cell.check != ckNoCheckAver) DrawCheck(*painter, CheckRect(option.rect), cell.check);
    textRect.setLeft(CheckRect(option.rect).right() + 1 + kPadding);
  }
  QFont font = option.font;
  font.setBold(true);
  font.setItalic(cell.grayText);
  painter->setFont(font);
  // Later tests win: red overrides gray, and gray overrides the normal ink. Red on the current
  // cell uses the inverse of the background, so (0, 120, 215) gives (255, 135, 40).
  QColor ink = current ? option.palette.color(QPalette::HighlightedText) : QColor(0, 0, 0);
  if (cell.grayText) ink = current ? QColor(224, 224, 224) : QColor(128, 128, 128);
  if (cell.red)
    ink = current ? QColor(255 - back.red(), 255 - back.green(), 255 - back.blue())
                  : QColor(255, 0, 0);
  painter->setPen(ink);
  if (!cell.text.empty()) {
    const QString text = QString::fromStdString(cell.text);
    if (cell.rightAligned) {
      // Right-aligned text ends at the width of "100,0" from the text's left edge, not at the
      // cell's edge, so readings line up beside the checks. The minimum keeps the field inside a
      // narrow cell.
      const int field = QFontMetrics(font).horizontalAdvance(QStringLiteral("100,0"));
      textRect.setWidth(std::min(field, textRect.width()));
      painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, text);
    } else {
      painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
  }
  if (current) {
    QPen dotted(QColor(255 - back.red(), 255 - back.green(), 255 - back.blue()), 1, Qt::DotLine);
    painter->setPen(dotted);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QWidget* TMeasureCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName("EditCell");
  edit->setMaxLength(5);
  edit->setToolTip("<Esc> - przywróć poprzednią wartość");
  edit->setFrame(false);
  QFont bold = edit->font();
  bold.setBold(true);
  edit->setFont(bold);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, BackgroundOf(bgLine, false, palette));
  edit->setPalette(palette);
  // textEdited comes from typing and not from setText, so the correction below cannot call itself.
  // Text that passes the filter is left alone; otherwise setText moves the caret to the end and it
  // has to be put back.
  connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
    int caret = edit->cursorPosition();
    const std::string kept = FilterEditText(typed.toStdString(), caret);
    if (QString::fromStdString(kept) == typed) return;
    edit->setText(QString::fromStdString(kept));
    edit->setCursorPosition(caret);
  });
  return edit;
}

void TMeasureCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* edit = static_cast<QLineEdit*>(editor);
  edit->setText(QString::fromStdString(grid_.EditText(index.row(), index.column())));
  // With everything selected the first typed character replaces the reading, and eventFilter
  // counts the caret as at the end, so Right leaves at once.
  edit->selectAll();
}

void TMeasureCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
  model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

void TMeasureCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const {
  QRect rect = option.rect;
  // The editor starts right of the check picture, which therefore stays visible during editing.
  rect.setLeft(CheckRect(option.rect).right() + 1);
  editor->setGeometry(rect);
}

// Up and Down leave the editor at once; Left and Right leave only at the text's ends, otherwise
// they move the caret. In "45,3" Right leaves with the caret at 4 but not at 2.
bool TMeasureCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (edit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool atStart = edit->cursorPosition() == 0 && !edit->hasSelectedText();
    const bool atEnd = edit->cursorPosition() == edit->text().size() ||
                       edit->selectedText().size() == edit->text().size();
    const bool leave = key == Qt::Key_Up || key == Qt::Key_Down ||
                       (key == Qt::Key_Left && atStart) || (key == Qt::Key_Right && atEnd);
    if (leave) {
      // The order matters: the text is committed before the editor closes, and the handler moves
      // on only after both, when the grid has already been given the reading.
      emit commitData(edit);
      emit closeEditor(edit, QAbstractItemDelegate::NoHint);
      if (OnArrowLeave) OnArrowLeave(key);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// --- View
// ------------------------------------------------------------------------------------------

TMeasureTableView::TMeasureTableView(TMeasureGrid& grid, QWidget* parent)
    : QTableView(parent), grid_(grid) {
  setObjectName("SGData");
  setAccessibleName("Tabela wyników");
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The arrows walk the cells; Tab goes on to the next control instead of round the grid.
  setTabKeyNavigation(false);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Room for the check picture, three paddings, the widest reading in bold and four spare pixels.
  // It must follow the layout used in paint.
  horizontalHeader()->setDefaultSectionSize(kCheckSize + 3 * kPadding +
                                            metrics.horizontalAdvance(QStringLiteral("100,0")) + 4);
  horizontalHeader()->setMinimumHeight(2 * metrics.height() + 6);
  verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
  verticalHeader()->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("mikrofonu")) + 8);
}

// The base class overload calls the virtual edit with AllEditTriggers, so the grid's permission is
// asked here too.
void TMeasureTableView::EditCurrent() {
  if (currentIndex().isValid()) QAbstractItemView::edit(currentIndex());
}

bool TMeasureTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!index.isValid()) return false;
  if (trigger == DoubleClicked || trigger == EditKeyPressed || trigger == AllEditTriggers) {
    if (!grid_.CanEdit(index.row(), index.column())) return false;
    if (trigger == DoubleClicked && event && event->type() == QEvent::MouseButtonDblClick) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      // A double click on the check picture belongs to the mark and must not open the editor.
      if (TMeasureCellDelegate::CheckRect(visualRect(index)).contains(at)) return false;
    }
  }
  return QTableView::edit(index, trigger, event);
}

void TMeasureTableView::mousePressEvent(QMouseEvent* event) {
  // The base class goes first, so the clicked cell is already current when CheckClicked is
  // emitted.
  QTableView::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  const QRect box = TMeasureCellDelegate::CheckRect(visualRect(index));
  if (box.contains(event->position().toPoint()) &&
      grid_.Cell(index.row(), index.column()).check != ckNone) {
    emit CheckClicked(index.row(), index.column());
  }
}

void TMeasureTableView::keyPressEvent(QKeyEvent* event) {
  if (state() != EditingState && currentIndex().isValid()) {
    if (event->key() == Qt::Key_Space) {
      // Unlike the mouse, Space emits for a cell without a mark too, so the receiver has to cope
      // with ckNone.
      emit CheckClicked(currentIndex().row(), currentIndex().column());
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      EditCurrent();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

}  // namespace phonix::ui
