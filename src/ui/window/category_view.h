#pragma once
// TVCat: the category tree. Always fully expanded, drawn with the current
// leaf and its group in bold (the group navy), the Up key jumping out of a
// group, and every selection change asked of the window first.

#include <QTreeWidget>
#include <functional>

namespace phonix::ui {

class TCategoryView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TCategoryView(QWidget* parent = nullptr);

  QTreeWidgetItem* Node(int position) const;
  int PositionOf(const QTreeWidgetItem* item) const;
  int Current() const { return current_; }

  // Asked before a click or key moves the selection: the position to show,
  // or -1 to refuse. The window runs its category change inside it.
  std::function<int(int requested)> OnChanging;

  // Selects a node as if the user had (the change is still asked).
  void Select(int position);
  // After the window accepted `position` as the current leaf.
  void SetCurrent(int position);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Request(int position);

  int current_ = -1;
  bool changing_ = false;
};

}  // namespace phonix::ui
