#pragma once
// TVOpen: the object tree, a mirror of the workspace's OpenElements that
// follows the station's signals. The selected file is fully expanded and
// every other collapsed; a selection change is asked of the window first;
// node texts of editable roots can be renamed in place.

#include <QTreeWidget>
#include <functional>
#include <unordered_map>

namespace phonix {
class TData;
class TStation;
class TWorkspace;
}  // namespace phonix

namespace phonix::ui {

class TObjectTree : public QTreeWidget {
  Q_OBJECT
 public:
  TObjectTree(TStation& station, QWidget* parent = nullptr);

  // Asked before the selection moves to `target`; false refuses.
  std::function<bool(TData* target)> OnChanging;
  // After the workspace's current element followed the selection.
  std::function<void()> OnChanged;
  // A right-button press selected `element`; show the pop-up at `global`.
  std::function<void(TData* element, const QPoint& global)> OnContextMenu;
  // Data files dropped from the desktop.
  std::function<void(const QStringList& paths)> OnFilesDropped;

  // The element has just joined the workspace: its node goes in at its place.
  void InsertNode(TData* element);
  // Node images, texts and colours, without rebuilding.
  void RefreshNodes();
  // The same for the nodes of one file only; none for null.
  void RefreshFile(const TData* file);
  // The selection and the expansion follow the workspace's current element.
  void ShowCurrent();
  void ShowSelection();
  // The image of one node after its state may have changed.
  void RefreshNode(const TData* element);
  // The element leaves the workspace: its node (and those below) go at once.
  void RemoveNode(const TData* element);
  QTreeWidgetItem* ItemOf(const TData* element) const;
  TData* ElementOf(const QTreeWidgetItem* item) const;
  // Selects the element as a click would (asked first); false when refused.
  bool Select(TData* element);
  // Starts editing the current root's text.
  void StartRename();
  // (top-level place, second level, third level) of the selection; -1 where absent.
  std::array<int, 3> SelectionPlace() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Every file folded but the current one, which is unfolded whole.
  void ApplyExpansion();
  // The same, touching only the files that change.
  void ExpandCurrentFile();
  void SetFileExpanded(const TData* file, bool open);
  void ShowState(QTreeWidgetItem* item, const TData& element);
  void ShowNode(QTreeWidgetItem* item, const TData& element);
  void ShowNodeOf(const TData* element);
  void ItemTextEdited(QTreeWidgetItem* item);
  void ShowMenuByKeyboard();

  TWorkspace& workspace_;
  std::unordered_map<const TData*, QTreeWidgetItem*> nodes_;
  // The element whose node was last shown as the current one.
  const TData* shownCurrent_ = nullptr;
  // The file last unfolded.
  const TData* expandedFile_ = nullptr;
  bool updating_ = false;
};

}  // namespace phonix::ui
