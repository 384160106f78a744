#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "ui/window/main_window.h"
#include "ui_app.h"

namespace {

using phonix::test::App;

TEST(MainWindowShell, ShowsCaptionCategoriesAndNoFilesLabel) {
  App();
  phonix::ui::TFormPHNX window;
  window.show();
  EXPECT_EQ(window.windowTitle(), "Phonix Station");
  EXPECT_TRUE(window.NoFilesLabel()->isVisible());
  EXPECT_EQ(window.NoFilesLabel()->text(), QString::fromUtf8("brak otwartych plików"));

  QStringList texts;
  for (QTreeWidgetItemIterator it(window.CategoryTree()); *it; ++it) {
    texts << (*it)->text(0);
    if ((*it)->childCount() > 0) {
      EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
    }
  }
  const QStringList expected = {"Dane obiektu", "Dane stanowiska", "Warunki pomiaru:", "Obiekt",
                                QString::fromUtf8("Środowisko"), "Powierzchnia", "Pomiar / Wyniki",
                                "Raport", "Ustawienia:", "Aparatura", QString::fromUtf8("Domyślny obiekt")};
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(window.CategoryTree()->topLevelItemCount(), 6);
}

}  // namespace
