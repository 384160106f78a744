/*
 * Builds a fixed two-level category list and routes arrow keys, clicks and Select through Request,
 * which asks OnChanging before a move is kept. Rows are addressed by position, counted from 0 down
 * the expanded tree, and current_ holds the accepted one. While changing_ is set, the tree's own
 * selection signal starts no further request. Bold and navy are worked out from current_ at paint
 * time, so a change needs a viewport repaint.
 */
#include "ui/window/category_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/window/category_tree.h"
#include "ui/window/node_images.h"

namespace phonix::ui {

namespace {

constexpr QColor kNavy(0, 0, 128);

class TCategoryDelegate : public QStyledItemDelegate {
 public:
  explicit TCategoryDelegate(TCategoryView* view) : QStyledItemDelegate(view), view_(view) {}

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const int position = view_->PositionOf(view_->itemFromIndex(index));
    const int selected = view_->PositionOf(view_->currentItem());
    option->font.setBold(CategoryBold(position, view_->Current()));
    if (CategoryNavy(position, view_->Current(), selected))
      option->palette.setColor(QPalette::Text, kNavy);
  }

 private:
  TCategoryView* view_;
};

}  // namespace

TCategoryView::TCategoryView(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setToolTip(QStringLiteral("Wybierz kategorię prezentacji"));
  setAccessibleName(QStringLiteral("Kategoria"));
  // The view does not own a delegate set this way; the parent passed to its constructor frees it.
  setItemDelegate(new TCategoryDelegate(this));
  QTreeWidgetItem* group = nullptr;
  for (const TCategoryNode& node : kCategoryNodes) {
    auto* item = new QTreeWidgetItem(
        QStringList(QString::fromUtf8(node.text.data(), static_cast<int>(node.text.size()))));
    // A negative subIndex starts a group and later entries hang under it, so the table must open
    // with a group: the pointer is null until then. This order also keeps table index and tree
    // position equal.
    if (node.subIndex < 0) {
      addTopLevelItem(item);
      group = item;
    } else {
      group->addChild(item);
    }
  }
  expandAll();
  // The tree is never collapsed.
  connect(this, &QTreeWidget::itemCollapsed, this,
          [](QTreeWidgetItem* item) { item->setExpanded(true); });
  // Keys and clicks come through Request; anything else that moves the
  // selection (accessibility actions) is put through the same rules.
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (changing_ || !item) return;
            Request(PositionOf(item));
          });
}

// Walks parents before children: 0 is the first group, 1 its first child. A position out of range,
// -1 included, gives null.
QTreeWidgetItem* TCategoryView::Node(int position) const {
  int i = 0;
  for (QTreeWidgetItemIterator it(const_cast<TCategoryView*>(this)); *it; ++it, ++i)
    if (i == position) return *it;
  return nullptr;
}

int TCategoryView::PositionOf(const QTreeWidgetItem* item) const {
  int i = 0;
  for (QTreeWidgetItemIterator it(const_cast<TCategoryView*>(this)); *it; ++it, ++i)
    if (*it == item) return i;
  return -1;
}

void TCategoryView::Select(int position) {
  Request(position);
}

void TCategoryView::SetCurrent(int position) {
  // Only the nodes whose image changes are touched: each icon set repaints its row.
  for (int i = 0; i < kCategoryCount; ++i) {
    const int image = CategoryImage(i, position);
    // Compares against the old current_, so it must run before the assignment below; while that is
    // still -1, every icon is set.
    if (current_ < 0 || image != CategoryImage(i, current_))
      Node(i)->setIcon(0, NodeImage(image));
  }
  current_ = position;
  changing_ = true;
  setCurrentItem(Node(position));
  changing_ = false;
  viewport()->update();
}

void TCategoryView::Request(int position) {
  if (changing_) return;
  changing_ = true;
  const int shown = OnChanging ? OnChanging(position) : ResolveCategoryClick(current_, position);
  changing_ = false;
  // With OnChanging set, the callback must already have called SetCurrent for an accepted move:
  // its result is not applied here, and the selection returns to current_ below.
  if (shown >= 0 && !OnChanging) SetCurrent(shown);
  // A refused change leaves the selection where it was.
  changing_ = true;
  setCurrentItem(Node(current_));
  changing_ = false;
  viewport()->update();
}

void TCategoryView::keyPressEvent(QKeyEvent* event) {
  const int position = PositionOf(currentItem());
  int target = -1;
  switch (event->key()) {
    case Qt::Key_Up:
      target = UpKeyTarget(position);
      // A negative UpKeyTarget means no jump, so Up takes the row above; from row 0 that gives -1,
      // which the range check below drops.
      if (target < 0) target = position - 1;
      break;
    case Qt::Key_Down: target = position + 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = kCategoryCount - 1; break;
    case Qt::Key_Left:
    case Qt::Key_Right: event->accept(); return;  // nothing to collapse or expand
    default: QTreeWidget::keyPressEvent(event); return;
  }
  event->accept();
  if (target >= 0 && target < kCategoryCount) Request(target);
}

void TCategoryView::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (!item) return;
  // The base handler is not called, so a click moves the selection only through Request; other
  // buttons do nothing.
  if (event->button() == Qt::LeftButton) Request(PositionOf(item));
  event->accept();
}

void TCategoryView::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  // Brings the current row back into sight if the list was scrolled away from it.
  if (currentItem()) scrollToItem(currentItem());
}

}  // namespace phonix::ui
