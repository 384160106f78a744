/*
 * Keeps one tree item per workspace element and turns clicks, keys, edits and drops into requests.
 * Station signals insert, remove and redraw items, while a user's choice goes through Select,
 * which asks for consent, moves the workspace's current element and then makes the view follow.
 * The workspace decides what is current, and the tree's own current item is set again from it. The
 * updating_ flag marks changes made by the tree itself, so that the item signals they raise are
 * not taken for the user's.
 */
#include "ui/window/object_tree.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "app/station.h"
#include "core/element_kind.h"
#include "core/workspace.h"
#include "ui/window/node_images.h"

namespace phonix::ui {

namespace {

constexpr QColor kReadOnlyRed(224, 0, 0);
constexpr int kElementRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;  // node state + 1; 0 before the first

QString NodeText(const TData& element) {
  return QString::fromStdString(TWorkspace::NodeText(element));
}

// Read-only nodes are red on white, their selected node bold white on red;
// the selected node of others is bold in the highlight colours.
class TNodeDelegate : public QStyledItemDelegate {
 public:
  explicit TNodeDelegate(TObjectTree* tree) : QStyledItemDelegate(tree), tree_(tree) {}

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base class fills the font and palette from the item, so it has to run before the
    // overrides below.
    QStyledItemDelegate::initStyleOption(option, index);
    const TData* element = tree_->ElementOf(tree_->itemFromIndex(index));
    const bool selected = option->state & QStyle::State_Selected;
    option->font.setBold(selected);
    if (element && element->ReadOnly()) {
      option->palette.setColor(QPalette::Text, kReadOnlyRed);
      option->palette.setColor(QPalette::Highlight, kReadOnlyRed);
      option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }
  }

 private:
  TObjectTree* tree_;
};

}  // namespace

TObjectTree::TObjectTree(TStation& station, QWidget* parent)
    : QTreeWidget(parent), workspace_(station.Workspace()) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setIndentation(12);
  // Every node is one line of text beside its picture: with a hundred files
  // open the view need not measure each one.
  setUniformRowHeights(true);
  setExpandsOnDoubleClick(false);
  // No click or key opens an editor by itself; StartRename calls editItem, which works regardless
  // of the triggers.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setToolTip(QStringLiteral("Wybierz plik danych lub ich element"));
  setAccessibleName(QStringLiteral("Obiekty pomiarowe"));
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  setItemDelegate(new TNodeDelegate(this));
  // The nodes come and go with their elements, before the window hears of it.
  connect(&station, &TStation::ElementAdded, this,
          [this](TData* element, int) { InsertNode(element); });
  connect(&station, &TStation::ElementRemoved, this,
          [this](TData* element, int) { RemoveNode(element); });
  connect(&station, &TStation::NodeStateChanged, this, &TObjectTree::RefreshNode);
  connect(&station, &TStation::CurrentChanged, this, &TObjectTree::ShowCurrent);
  connect(&station, &TStation::CurrentRefresh, this,
          [this] { RefreshFile(workspace_.CurrentObject()); });
  // The user cannot fold the selected file nor unfold another.
  connect(this, &QTreeWidget::itemCollapsed, this, [this] { ApplyExpansion(); });
  // ApplyExpansion folds and unfolds items itself, which raises these two signals again; its
  // updating_ check stops the recursion.
  connect(this, &QTreeWidget::itemExpanded, this, [this] { ApplyExpansion(); });
  connect(this, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int) { ItemTextEdited(item); });
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (updating_ || !item) return;
            // Moved by something other than a click or key: same rules.
            Select(ElementOf(item));
          });
}

void TObjectTree::InsertNode(TData* element) {
  const TData* parent = workspace_.ParentOf(element);
  const std::vector<TData*> siblings = parent ? workspace_.ChildrenOf(parent) : workspace_.Roots();
  // The place among the siblings is the distance to the element; one that is not found yields the
  // sibling count, so it goes last. The std::min below covers a tree that holds fewer items than
  // the workspace: place 3 under a parent with 2 items becomes 2.
  const int at =
      static_cast<int>(std::find(siblings.begin(), siblings.end(), element) - siblings.begin());
  QTreeWidgetItem* parentItem = parent ? ItemOf(parent) : nullptr;
  if (parent && !parentItem) return;  // comes with its parent's node
  auto* item = new QTreeWidgetItem;
  item->setData(0, kElementRole, QVariant::fromValue(static_cast<void*>(element)));
  nodes_[element] = item;
  // The old value is put back at the end instead of plain false, so a call made inside another
  // update does not lift the outer guard.
  const bool updating = std::exchange(updating_, true);
  if (parentItem) {
    parentItem->insertChild(std::min(at, parentItem->childCount()), item);
  } else {
    insertTopLevelItem(std::min(at, topLevelItemCount()), item);
  }
  ShowNode(item, *element);
  updating_ = updating;
}

void TObjectTree::RefreshNodes() {
  updating_ = true;
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    if (const TData* element = ElementOf(*it)) ShowNode(*it, *element);
  updating_ = false;
  viewport()->update();
}

void TObjectTree::RefreshFile(const TData* file) {
  QTreeWidgetItem* root = ItemOf(file);
  if (!root) return;
  const bool updating = std::exchange(updating_, true);
  // A lambda cannot name itself, so it receives itself as the first argument in order to recurse
  // through the children.
  const auto show = [this](auto& self, QTreeWidgetItem* node) -> void {
    if (const TData* element = ElementOf(node)) ShowNode(node, *element);
    for (int i = 0; i < node->childCount(); ++i) self(self, node->child(i));
  };
  show(show, root);
  updating_ = updating;
}

void TObjectTree::ShowNodeOf(const TData* element) {
  QTreeWidgetItem* item = ItemOf(element);
  if (!item) return;
  const bool updating = std::exchange(updating_, true);
  ShowNode(item, *element);
  updating_ = updating;
}

void TObjectTree::ShowNode(QTreeWidgetItem* item, const TData& element) {
  const QString text = NodeText(element);
  // Text and flags are written only when they differ, which spares change signals and repaints
  // during frequent refreshes.
  if (item->text(0) != text) item->setText(0, text);
  ShowState(item, element);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (&element == workspace_.CurrentElement() && workspace_.CanRenameElement())
    flags |= Qt::ItemIsEditable;
  if (item->flags() != flags) item->setFlags(flags);
}

void TObjectTree::ShowCurrent() {
  // Only the nodes leaving and taking the current place change (renaming is
  // offered on the current one alone).
  ShowNodeOf(std::exchange(shownCurrent_, workspace_.CurrentElement()));
  // By now shownCurrent_ already holds the new element. The workspace has moved on before either
  // call, so ShowNode takes the editable flag from the old node and may grant it to this one. A
  // null on either side is skipped.
  ShowNodeOf(shownCurrent_);
  ShowSelection();
}

void TObjectTree::RefreshNode(const TData* element) {
  if (QTreeWidgetItem* item = ItemOf(element)) ShowState(item, *element);
}

void TObjectTree::ShowState(QTreeWidgetItem* item, const TData& element) {
  // Readings change states rarely: the picture is set only when it changes.
  const int state = workspace_.NodeStateOf(&element);
  // Stored as state + 1, so a fresh item, whose missing data reads as 0, differs even from state 0
  // and gets its first picture.
  if (item->data(0, kStateRole).toInt() == state + 1) return;
  const bool updating = std::exchange(updating_, true);
  item->setData(0, kStateRole, state + 1);
  // Element pictures follow the four category pictures: state 2 takes image 6.
  item->setIcon(0, NodeImage(state + 4));
  updating_ = updating;
}

void TObjectTree::RemoveNode(const TData* element) {
  QTreeWidgetItem* item = ItemOf(element);
  if (!item) return;
  // Deleting an item deletes its children too, so the whole branch must leave nodes_ first, or the
  // map would keep dangling item pointers. The remembered elements are cleared as well, since a
  // later element could be allocated at the same address. The element pointers serve only as keys
  // here and are not dereferenced.
  const auto forget = [this](auto& self, QTreeWidgetItem* node) -> void {
    if (ElementOf(node) == shownCurrent_) shownCurrent_ = nullptr;
    if (ElementOf(node) == expandedFile_) expandedFile_ = nullptr;
    nodes_.erase(ElementOf(node));
    for (int i = 0; i < node->childCount(); ++i) self(self, node->child(i));
  };
  forget(forget, item);
  // The selection moving off the node is no user's choice.
  const bool updating = std::exchange(updating_, true);
  delete item;
  updating_ = updating;
}

QTreeWidgetItem* TObjectTree::ItemOf(const TData* element) const {
  // Null is not a key of the map, so a null element gives a null item, and callers may pass "no
  // current element" unchecked.
  const auto found = nodes_.find(element);
  return found == nodes_.end() ? nullptr : found->second;
}

TData* TObjectTree::ElementOf(const QTreeWidgetItem* item) const {
  return item ? static_cast<TData*>(item->data(0, kElementRole).value<void*>()) : nullptr;
}

// The order matters: consent first, then the workspace, then the view, and OnChanged last, when
// both already agree. Choosing the current element again only restores the view and calls neither
// callback.
bool TObjectTree::Select(TData* element) {
  if (element == workspace_.CurrentElement()) {
    ShowSelection();
    return true;
  }
  // With no OnChanging set, every change is accepted.
  const bool accepted = !OnChanging || OnChanging(element);
  if (accepted) workspace_.SetCurrentElement(element);
  // Runs after a refusal too, putting the highlight back on the element that stays current.
  ShowSelection();
  if (accepted && OnChanged) OnChanged();
  return accepted;
}

void TObjectTree::ShowSelection() {
  updating_ = true;
  setCurrentItem(ItemOf(workspace_.CurrentElement()));
  // Must be cleared before the next call, because ExpandCurrentFile does nothing while the flag is
  // set. With no current element, setCurrentItem(nullptr) has removed the selection.
  updating_ = false;
  ExpandCurrentFile();
  if (currentItem()) scrollToItem(currentItem());
}

// Visits every file, unlike ExpandCurrentFile, because the user may have just unfolded one that
// expandedFile_ does not name.
void TObjectTree::ApplyExpansion() {
  if (updating_) return;
  const TData* root = workspace_.CurrentObject();
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const TData* file = ElementOf(topLevelItem(i));
    if (file != root) SetFileExpanded(file, false);
  }
  expandedFile_ = root;
  SetFileExpanded(root, true);
}

void TObjectTree::ExpandCurrentFile() {
  if (updating_) return;
  // Only the file leaving the current place folds: with a hundred files open
  // a selection touches two of them.
  const TData* root = workspace_.CurrentObject();
  // The exchange hands over the old file for folding while the new one is remembered. At first the
  // old one is null, and SetFileExpanded ignores it.
  if (expandedFile_ != root) SetFileExpanded(std::exchange(expandedFile_, root), false);
  SetFileExpanded(root, true);
}

void TObjectTree::SetFileExpanded(const TData* file, bool open) {
  QTreeWidgetItem* item = ItemOf(file);
  if (!item) return;
  const bool updating = std::exchange(updating_, true);
  const auto expand = [open](auto& self, QTreeWidgetItem* node) -> void {
    if (node->childCount() == 0) return;
    node->setExpanded(open);
    for (int i = 0; i < node->childCount(); ++i) self(self, node->child(i));
  };
  expand(expand, item);
  updating_ = updating;
}

std::array<int, 3> TObjectTree::SelectionPlace() const {
  std::array<int, 3> place{-1, -1, -1};
  std::vector<int> path;
  for (QTreeWidgetItem* item = currentItem(); item; item = item->parent()) {
    // Walks from the item up to its file, putting each index in front, so the path reads from the
    // top. The second child of the first file gives {0, 1, -1}; levels below the third are
    // dropped.
    path.insert(path.begin(),
                item->parent() ? item->parent()->indexOfChild(item) : indexOfTopLevelItem(item));
  }
  for (std::size_t i = 0; i < path.size() && i < place.size(); ++i) place[i] = path[i];
  return place;
}

void TObjectTree::StartRename() {
  QTreeWidgetItem* item = ItemOf(workspace_.CurrentElement());
  if (!item || !workspace_.CanRenameElement()) return;
  // Brings the editable flag up to date first, as the workspace's permission may have changed
  // since the node was last shown, and editItem opens no editor without the flag.
  ShowNodeOf(workspace_.CurrentElement());
  editItem(item);
}

void TObjectTree::ItemTextEdited(QTreeWidgetItem* item) {
  // itemChanged also reports new icons, flags and roles; those set under the guard must not be
  // read as a rename.
  if (updating_) return;
  TData* element = ElementOf(item);
  if (element && element == workspace_.CurrentElement())
    workspace_.RenameElement(item->text(0).toStdString());
  // A refused name gives way to the element's own again.
  ShowNodeOf(element);
}

// The base handler is not called, since it would move the selection before OnChanging could
// refuse. A press beside the nodes selects nothing.
void TObjectTree::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (!item) return;
  TData* element = ElementOf(item);
  if (event->button() == Qt::LeftButton) {
    Select(element);
  } else if (event->button() == Qt::RightButton) {
    // The menu opens only once the selection has been accepted, so it belongs to the current
    // element.
    if (Select(element) && OnContextMenu) OnContextMenu(element, event->globalPosition().toPoint());
  }
  event->accept();
}

void TObjectTree::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    ShowMenuByKeyboard();
    event->accept();
    return;
  }
  QTreeWidgetItem* from = currentItem();
  QTreeWidgetItem* to = nullptr;
  switch (event->key()) {
    case Qt::Key_Up: to = from ? itemAbove(from) : nullptr; break;
    // Up and Down step over visible rows, so they pass through the unfolded file's elements and
    // then on to the next file.
    case Qt::Key_Down: to = from ? itemBelow(from) : nullptr; break;
    case Qt::Key_Home: to = topLevelItem(0); break;
    case Qt::Key_End: {
      // Goes to the last file itself, not to the last element inside it.
      to = topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr;
      break;
    }
    case Qt::Key_Left:
    // Swallowed, because the base class would fold or unfold the node with these keys.
    case Qt::Key_Right: event->accept(); return;
    case Qt::Key_F2:
      StartRename();
      event->accept();
      return;
    // Other keys, such as typing to search, may move the current item inside the base class;
    // currentItemChanged then leads that move through Select.
    default: QTreeWidget::keyPressEvent(event); return;
  }
  event->accept();
  if (to) Select(ElementOf(to));
}

// The platform's own keyboard request (the Menu key on a desktop).
void TObjectTree::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Keyboard) {
    event->ignore();  // the right button is handled at its press
    return;
  }
  ShowMenuByKeyboard();
  event->accept();
}

// The pop-up menu of the selected node, beside it.
void TObjectTree::ShowMenuByKeyboard() {
  QTreeWidgetItem* item = currentItem();
  TData* element = ElementOf(item);
  if (!element || !OnContextMenu) return;
  // Scrolling comes first, so that the rectangle taken next lies inside the view and the menu
  // appears beside the node.
  scrollToItem(item);
  OnContextMenu(element, viewport()->mapToGlobal(visualItemRect(item).center()));
}

void TObjectTree::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  if (currentItem()) scrollToItem(currentItem());
}

void TObjectTree::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TObjectTree::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TObjectTree::dropEvent(QDropEvent* event) {
  QStringList paths;
  // A drag with any URL is accepted on entry, so web addresses are sorted out here; if no local
  // path remains, the callback is not called.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  event->acceptProposedAction();
  if (!paths.isEmpty() && OnFilesDropped) OnFilesDropped(paths);
}

}  // namespace phonix::ui
