#pragma once
// SGData, the measurement table: a table model over TMeasureGrid, the
// delegate that draws its cells (check pictures, marks, colours) and edits a
// reading, and the view that lets only editable cells open the editor.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "app/pages/measure_page.h"

namespace phonix::ui {

class TMeasureTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TMeasureTableModel(TMeasureGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The layout changed (element, show type, band): rebuilds the columns.
  void Rebuild();
  // Cells of the same layout changed.
  void CellChanged(int row, int col);
  void RowChanged(int row);
  void AllChanged();

 private:
  TMeasureGrid& grid_;
};

// Draws a cell the way the grid describes it.
class TMeasureCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TMeasureCellDelegate(TMeasureGrid& grid, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  // The check picture's place in a cell.
  static QRect CheckRect(const QRect& cell);
  // The cell's background colour.
  static QColor BackgroundOf(TGridBackground background, bool grayBack, const QPalette& palette);

  // An arrow key left the editor: commit, move that way, edit there.
  std::function<void(int key)> OnArrowLeave;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  TMeasureGrid& grid_;
};

class TMeasureTableView : public QTableView {
  Q_OBJECT

 public:
  TMeasureTableView(TMeasureGrid& grid, QWidget* parent = nullptr);

  // Opens the editor on the current cell when it may be edited.
  void EditCurrent();

 signals:
  // A click on a cell's check picture, or Space on the current cell.
  void CheckClicked(int row, int col);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TMeasureGrid& grid_;
};

}  // namespace phonix::ui
