#include "ui/window/main_window.h"

#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace phonix::ui {

namespace {

QWidget* TitledPanel(const QString& title, QWidget* body, QWidget* alternative = nullptr) {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(new QLabel(title));
  layout->addWidget(body, 1);
  if (alternative) layout->addWidget(alternative, 1);
  return panel;
}

}  // namespace

TFormPHNX::TFormPHNX(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Phonix Station"));

  TVOpen = new QTreeWidget;
  TVOpen->setHeaderHidden(true);
  TVOpen->setRootIsDecorated(false);
  TVOpen->setToolTip(QStringLiteral("Wybierz plik danych lub ich element"));
  TVOpen->setVisible(false);  // shown while at least one file is open
  LabelNoFiles = new QLabel(QStringLiteral("brak otwartych plików"));
  LabelNoFiles->setAlignment(Qt::AlignCenter);

  TVCat = new QTreeWidget;
  TVCat->setHeaderHidden(true);
  TVCat->setToolTip(QStringLiteral("Wybierz kategorię prezentacji"));
  TVCat->setItemsExpandable(false);
  TVCat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  BuildCategoryTree();

  auto* splitterHoriz = new QSplitter(Qt::Vertical);
  splitterHoriz->addWidget(
      TitledPanel(QStringLiteral("Obiekty pomiarowe:"), TVOpen, LabelNoFiles));
  splitterHoriz->addWidget(TitledPanel(QStringLiteral("Kategoria:"), TVCat));

  auto* splitterVert = new QSplitter(Qt::Horizontal);
  splitterVert->addWidget(splitterHoriz);
  splitterVert->addWidget(new QWidget);  // PanelClient: the page of the current category
  splitterVert->setStretchFactor(1, 1);
  setCentralWidget(splitterVert);
  resize(1000, 700);
}

void TFormPHNX::BuildCategoryTree() {
  struct Node {
    const char* text;
    int level;
  };
  static const Node kNodes[] = {
      {"Dane obiektu", 0}, {"Dane stanowiska", 0}, {"Warunki pomiaru:", 0},
      {"Obiekt", 1},       {"Środowisko", 1},      {"Powierzchnia", 1},
      {"Pomiar / Wyniki", 0}, {"Raport", 0},      {"Ustawienia:", 0},
      {"Aparatura", 1},    {"Domyślny obiekt", 1},
  };
  QTreeWidgetItem* group = nullptr;
  for (const Node& node : kNodes) {
    auto* item = new QTreeWidgetItem(QStringList(QString::fromUtf8(node.text)));
    if (node.level == 0) {
      TVCat->addTopLevelItem(item);
      group = item;
    } else {
      group->addChild(item);
    }
  }
  TVCat->expandAll();
}

}  // namespace phonix::ui
