// The main window by keyboard: menus by Alt and a letter or F10, the common
// commands by their standard keys, the object tree's pop-up by the Menu key
// and Shift+F10, and why START is disabled.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <map>

#include "app/window/category_tree.h"
#include "core/workspace.h"
#include "ui/pages/measure_page.h"
#include "ui/widgets/elided_label.h"
#include "ui/window/category_view.h"
#include "ui/window/object_tree.h"
#include "window_fixture.h"

namespace {

using phonix::TData;

QString U(const char* text) {
  return QString::fromUtf8(text);
}

class Keyboard : public phonix::test::TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // The open pop-up menu's title, as a person reads it; empty when none is open.
  static QString OpenMenu() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? menu->menuAction()->iconText() : QString();
  }
  static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  // The key no longer runs the command: only whether it reaches it counts.
  QSignalSpy* Detach(const char* name) {
    QAction* action = window->Action(name);
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    spies_[name] = std::make_unique<QSignalSpy>(action, &QAction::triggered);
    return spies_[name].get();
  }
  std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

TEST_F(Keyboard, AltAndALetterOrF10OpenTheMenus) {
  window->Workspace().NewObject();
  window->CategoryTree()->Select(phonix::catMeasure);  // "Wyniki" is enabled here only
  const struct {
    Qt::Key key;
    const char* menu;
  } cases[] = {{Qt::Key_P, "Plik"},
               {Qt::Key_R, "RSS"},
               {Qt::Key_Y, "Wyniki"},
               {Qt::Key_W, "Widok"},
               {Qt::Key_C, "Pomoc"}};
  for (const auto& c : cases) {
    QTest::keyClick(window.get(), c.key, Qt::AltModifier);
    EXPECT_EQ(OpenMenu(), U(c.menu)) << c.menu;
    CloseMenus();
  }
  QTest::keyClick(window.get(), Qt::Key_F10);
  EXPECT_EQ(OpenMenu(), "Plik");
  // Inside an open menu a letter runs its item: "Nowy".
  const std::size_t roots = window->Workspace().Roots().size();
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_N);
  EXPECT_EQ(window->Workspace().Roots().size(), roots + 1);
  CloseMenus();
}

// One letter opens one menu or runs one item: no two entries of a menu share it.
TEST_F(Keyboard, EveryMenuEntryHasAMnemonicOfItsOwn) {
  window->Workspace().NewObject();
  // The menu bar, its menus and submenus, and the object tree's pop-up.
  std::vector<QMenu*> menus{nullptr};
  for (std::size_t i = 0; i < menus.size(); ++i) {
    const QList<QAction*> actions = menus[i] ? menus[i]->actions() : window->menuBar()->actions();
    for (QAction* a : actions)
      if (a->menu()) menus.push_back(a->menu());
  }
  for (QMenu* menu : window->findChildren<QMenu*>())
    if (menu->actions().contains(window->Action("PopupStart"))) menus.push_back(menu);
  for (QMenu* menu : menus) {
    const QList<QAction*> actions = menu ? menu->actions() : window->menuBar()->actions();
    const QString where = menu ? menu->menuAction()->iconText() : QStringLiteral("menu bar");
    std::map<QString, QString> taken;
    for (QAction* action : actions) {
      if (action->isSeparator() || !action->isVisible()) continue;
      const QString key = QKeySequence::mnemonic(action->text()).toString();
      // The switch menu lists file names as they are.
      if (menu && menu->menuAction()->iconText() == U("Przełącz na obiekt")) continue;
      EXPECT_FALSE(key.isEmpty()) << where.toStdString() << ": " << action->text().toStdString();
      if (key.isEmpty()) continue;
      const auto [at, fresh] = taken.emplace(key, action->text());
      EXPECT_TRUE(fresh) << where.toStdString() << ": " << action->text().toStdString()
                         << " and " << at->second.toStdString();
    }
  }
}

TEST_F(Keyboard, CommonCommandsTakeTheStandardKeys) {
  window->Workspace().NewObject();  // "Zachowaj" and "Zachowaj jako..." are enabled
  const struct {
    const char* action;
    QKeyCombination key;
  } cases[] = {{"BtnNew", Qt::CTRL | Qt::Key_N},
               {"BtnOpen", Qt::CTRL | Qt::Key_O},
               {"BtnSave", Qt::CTRL | Qt::Key_S},
               {"ActSaveAs", Qt::CTRL | Qt::SHIFT | Qt::Key_S},
               {"ActExit", Qt::CTRL | Qt::Key_Q},
               {"BtnHelp", QKeyCombination(Qt::Key_F1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Shown in the menu beside the item.
    EXPECT_EQ(window->Action(c.action)->shortcut(), QKeySequence(c.key));
    QSignalSpy* spy = Detach(c.action);
    QTest::keyClick(window->ObjectTree(), c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(spy->count(), 1);
  }
}

// Ctrl+P prints the report, and only while the report page shows.
TEST_F(Keyboard, CtrlPPrintsOnTheReportPageOnly) {
  window->Workspace().NewObject();
  QAction* print = nullptr;
  for (QAction* a : window->PageWidget(phonix::catReport)->findChildren<QAction*>("BtnPrintReport"))
    print = a;
  ASSERT_TRUE(print);
  QObject::disconnect(print, &QAction::triggered, nullptr, nullptr);
  QSignalSpy printed(print, &QAction::triggered);
  print->setEnabled(true);

  window->CategoryTree()->Select(phonix::catPlace);
  QTest::keyClick(window->ObjectTree(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(printed.count(), 0);
  window->CategoryTree()->Select(phonix::catReport);
  QTest::keyClick(window->ObjectTree(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(printed.count(), 1);
}

TEST_F(Keyboard, ObjectTreePopupOpensByMenuKeyAndShiftF10) {
  TData* root = window->Workspace().NewObject();
  phonix::ui::TObjectTree* tree = window->ObjectTree();
  ASSERT_TRUE(tree->Select(window->Workspace().SeriesOf(root)[0]));
  tree->setFocus();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* how;
  } cases[] = {{Qt::Key_Menu, {}, "Menu"}, {Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"}};
  for (const auto& c : cases) {
    QTest::keyClick(tree, c.key, c.modifiers);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup) << c.how;
    EXPECT_TRUE(popup->actions().contains(window->Action("PopupStart"))) << c.how;
    // Beside the selected node, not wherever the mouse happens to be.
    const QRect node = tree->visualItemRect(tree->currentItem());
    EXPECT_TRUE(popup->geometry().contains(tree->viewport()->mapToGlobal(node.center())))
        << c.how;
    CloseMenus();
  }
  // F10 alone stays the menu bar's.
  QTest::keyClick(tree, Qt::Key_F10);
  EXPECT_EQ(OpenMenu(), "Plik");
  CloseMenus();
}

// A node text with "&" is listed as it reads, not as a mnemonic.
TEST_F(Keyboard, SwitchMenuShowsAnAmpersandOfANodeText) {
  TData* root = window->Workspace().NewObject();
  window->Workspace().RenameElement("Hala A&B");
  ASSERT_EQ(root->DataName(), "Hala A&B");
  window->BuildSwitchMenu();
  QMenu* switchMenu = nullptr;
  for (QMenu* menu : window->findChildren<QMenu*>())
    if (menu->menuAction()->iconText() == U("Przełącz na obiekt")) switchMenu = menu;
  ASSERT_TRUE(switchMenu);
  ASSERT_EQ(switchMenu->actions().size(), 1);
  EXPECT_EQ(switchMenu->actions().front()->iconText(), "Hala A&B");
  EXPECT_TRUE(QKeySequence::mnemonic(switchMenu->actions().front()->text()).isEmpty());
}

// "Przełącz na obiekt" lists the files open when it opens, by keyboard as by
// mouse, and Return there selects the one chosen.
TEST_F(Keyboard, SwitchMenuOpenedByKeysListsTheFilesAndSelectsOne) {
  TData* first = window->Workspace().NewObject();
  TData* second = window->Workspace().NewObject();
  ASSERT_EQ(window->Workspace().CurrentObject(), second);
  QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
  ASSERT_EQ(OpenMenu(), "Plik");
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_P);
  ASSERT_EQ(OpenMenu(), U("Przełącz na obiekt"));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions().front()->iconText(),
            QString::fromStdString(window->Workspace().NodeText(*first)));
  // Opened by keyboard, the menu stands on its first entry.
  EXPECT_EQ(menu->activeAction(), menu->actions().front());
  QTest::keyClick(menu, Qt::Key_Return);
  EXPECT_TRUE(OpenMenu().isEmpty());
  EXPECT_EQ(window->Workspace().CurrentObject(), first);
}

// A disabled START says why in its hint and in the status bar, and stops once
// it may be pressed.
TEST_F(Keyboard, DisabledStartSaysWhyInItsHintAndTheStatusBar) {
  TData* root = window->Workspace().NewObject();
  window->CategoryTree()->setFocus();
  window->CategoryTree()->Select(phonix::catMeasure);
  ASSERT_TRUE(window->ObjectTree()->Select(window->Workspace().SeriesOf(root)[1]));
  auto* page = window->findChild<phonix::ui::TFrMeasure*>();
  ASSERT_TRUE(page);
  auto* start = page->findChild<QPushButton*>("BtnSTART");
  auto* status = window->findChild<QLabel*>("PStatus0");
  ASSERT_TRUE(start && status);
  QCoreApplication::processEvents();  // the stored instrument choices

  // Instruments that answer, but every channel of the multiplexer off.
  window->SetServiceMode();
  phonix::TDevicePanel& panel = window->Station().panel;
  panel.Mplx().State().linkOK = panel.Meter().State().linkOK = true;
  window->Action("BtnRandom")->setChecked(true);
  window->Station().strip.SetUsedMask(0);
  window->Station().sequencer.RefreshStartButton();
  ASSERT_FALSE(start->isEnabled());
  const QString reason = U("Wszystkie kanały Multipleksera są wyłączone.");
  EXPECT_TRUE(start->toolTip().contains(reason)) << start->toolTip().toStdString();
  EXPECT_TRUE(status->text().contains(reason)) << status->text().toStdString();
  EXPECT_FALSE(status->text().contains('\n'));
  // At a large scale the field is too narrow for it: the reason ends in "…"
  // and reads whole in the field's tool tip.
  auto* field = static_cast<phonix::ui::TElidedLabel*>(status);
  const QFont normal = field->font();
  QFont large = normal;
  large.setPointSizeF(normal.pointSizeF() * 3);
  field->setFont(large);
  field->SetWholeText(field->text());
  EXPECT_TRUE(field->ShownText().endsWith(QChar(0x2026))) << field->ShownText().toStdString();
  EXPECT_TRUE(field->toolTip().contains(reason));
  field->setFont(normal);
  field->SetWholeText(field->text());
  EXPECT_EQ(field->ShownText(), status->text());
  EXPECT_TRUE(field->toolTip().isEmpty());

  // Another page: its status bar is its own.
  window->CategoryTree()->Select(phonix::catReport);
  EXPECT_FALSE(status->text().contains(reason));
  window->CategoryTree()->Select(phonix::catMeasure);
  EXPECT_TRUE(status->text().contains(reason));

  window->Station().strip.SetUsedMask(0xFFFFFFFF);
  window->Station().sequencer.RefreshStartButton();
  ASSERT_TRUE(start->isEnabled());
  EXPECT_EQ(start->toolTip(), "Rozpocznij/kontynuuj pomiar");
  EXPECT_FALSE(status->text().contains(reason));
}

}  // namespace
