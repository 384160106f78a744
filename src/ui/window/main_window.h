#pragma once
// The main window: object tree, category tree and the page area.

#include <QMainWindow>

class QLabel;
class QTreeWidget;

namespace phonix::ui {

class TFormPHNX : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFormPHNX(QWidget* parent = nullptr);

  QTreeWidget* CategoryTree() const { return TVCat; }
  QLabel* NoFilesLabel() const { return LabelNoFiles; }

 private:
  void BuildCategoryTree();

  QTreeWidget* TVOpen = nullptr;
  QLabel* LabelNoFiles = nullptr;
  QTreeWidget* TVCat = nullptr;
};

}  // namespace phonix::ui
