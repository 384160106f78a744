// "Konfiguracja" and "Domyślny obiekt" in the real window, driven as a user does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <vector>

#include "app/window/category_tree.h"
#include "core/standards.h"
#include "core/tdata.h"
#include "core/workspace.h"
#include "scripted_confirmation.h"
#include "ui/dialogs/config_form.h"
#include "ui/window/category_view.h"
#include "window_fixture.h"

namespace {

using phonix::test::AccessibleName;
using phonix::test::FindByName;

QString U(const char* text) {
  return QString::fromUtf8(text);
}

QAbstractButton* Button(QWidget* parent, const char* text) {
  for (auto* b : parent->findChildren<QAbstractButton*>())
    if (b->isVisibleTo(parent) && b->text() == U(text)) return b;
  return nullptr;
}

class ConfigWindow : public phonix::test::TWindowTest {};

TEST_F(ConfigWindow, DialogChangesTheSettingsOnlyOnOk) {
  ASSERT_TRUE(QDir().mkpath(settings.CopyFolder));
  struct TCase {
    const char* button;
    bool changed;
  };
  for (const TCase& c : {TCase{"Anuluj", false}, TCase{"OK", true}}) {
    settings.AutoSave = true;
    settings.RestoreOpen = true;
    QAction* action = window->Action("ActConfig");
    ASSERT_TRUE(action->isEnabled());
    bool seen = false;
    // The dialog runs its own loop: it is answered once it is on screen.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, window.get(), [&] {
      phonix::ui::TFormConfig* form = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<phonix::ui::TFormConfig*>(w); f && f->isVisible()) form = f;
      if (!form || seen) return;
      seen = true;
      EXPECT_EQ(form->windowTitle(), U("Konfiguracja programu"));
      Button(form, "Zapisuj automatycznie podczas pomiarów")->click();
      Button(form, "Otwieraj automatycznie ostatnio używane")->click();
      if (c.changed) form->grab().save("/tmp/h15-config-dialog.png");
      Button(form, c.button)->click();
    });
    answer.start(10);
    action->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(settings.AutoSave, !c.changed) << c.button;
    EXPECT_EQ(settings.RestoreOpen, !c.changed) << c.button;
  }
}

// "Konfiguracja" of the window; `act` works the dialog once it is on screen
// and active, and a dialog still open afterwards is cancelled. Returns the
// dialog's result.
int RunConfigDialog(phonix::ui::TFormPHNX& window,
                    const std::function<void(phonix::ui::TFormConfig*)>& act) {
  int result = -1;
  bool seen = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, &window, [&] {
    auto* form = qobject_cast<phonix::ui::TFormConfig*>(QApplication::activeModalWidget());
    if (!form || seen) return;
    seen = true;
    QObject::connect(form, &QDialog::finished, [&result](int r) { result = r; });
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    act(form);
    if (form->isVisible()) form->reject();
  });
  answer.start(10);
  window.Action("ActConfig")->trigger();
  EXPECT_TRUE(seen);
  return result;
}

// A key as the keyboard sends it: to the focused control.
void Press(Qt::Key key) {
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), key);
}

// Tabs through the dialog as a person does, until `name` has the focus.
void TabTo(const QString& name) {
  for (int i = 0; i < 20 && AccessibleName(QApplication::focusWidget()) != name; ++i)
    Press(Qt::Key_Tab);
  ASSERT_EQ(AccessibleName(QApplication::focusWidget()), name);
}
void TabTo(const char* name) {
  TabTo(U(name));
}

TEST_F(ConfigWindow, ReturnAnswersOkOfTheDialog) {
  ASSERT_TRUE(QDir().mkpath(settings.CopyFolder));
  settings.AutoSave = false;
  struct TCase {
    const char* name;
    const char* focus;  // nullptr: where the dialog puts it
    bool toggles;
  };
  for (const TCase& c :
       {TCase{"opened", nullptr, false}, TCase{"Zmień", "Zmień Folder plików pomiarowych:", false},
        TCase{"switch", "Zapisuj automatycznie podczas pomiarów", true}}) {
    const bool before = settings.AutoSave;
    bool folderPanel = false;
    const int result = RunConfigDialog(*window, [&](phonix::ui::TFormConfig* form) {
      if (c.focus) TabTo(c.focus);
      if (c.toggles) Press(Qt::Key_Space);
      Press(Qt::Key_Return);
      folderPanel = form->FolderPanelShown();
    });
    EXPECT_FALSE(folderPanel) << c.name;
    EXPECT_EQ(result, QDialog::Accepted) << c.name;
    EXPECT_EQ(settings.AutoSave, before != c.toggles) << c.name;
  }
}

TEST_F(ConfigWindow, EscapeInTheFolderPanelReturnsWithoutChange) {
  ASSERT_TRUE(QDir().mkpath(settings.CopyFolder));
  ASSERT_TRUE(QDir(folder.path()).mkdir("inny"));
  const QString dataFolder = settings.DataFolder;
  bool backInMain = false;
  QString focusAfter;
  const int result = RunConfigDialog(*window, [&](phonix::ui::TFormConfig* form) {
    TabTo("Zmień Folder plików pomiarowych:");
    Press(Qt::Key_Space);
    ASSERT_TRUE(form->FolderPanelShown());
    auto* edit = form->findChild<QLineEdit*>("EditFolder");
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, folder.filePath("inny"));
    Press(Qt::Key_Escape);
    backInMain = form->isVisible() && !form->FolderPanelShown();
    focusAfter = AccessibleName(QApplication::focusWidget());
    Press(Qt::Key_Return);
  });
  EXPECT_TRUE(backInMain);
  EXPECT_EQ(focusAfter, U("Zmień Folder plików pomiarowych:"));
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(QDir(settings.DataFolder).canonicalPath().toStdString(),
            QDir(dataFolder).canonicalPath().toStdString());
}

// σR0 of a standard typed in "Konfiguracja": OK takes it, the settings store
// keeps it, and the dialog shows it again. A value the field cannot hold is
// refused keystroke by keystroke, as the program's number fields refuse them.
TEST_F(ConfigWindow, SigmaR0IsTypedStoredAndReadBack) {
  ASSERT_TRUE(QDir().mkpath(settings.CopyFolder));
  const QString field =
      U("σR0 wg ") + QString::fromStdString(phonix::StandardName(phonix::ts3744_2011)) + ':';
  const auto type = [&](const char* keys) {
    QString shown;
    const int result = RunConfigDialog(*window, [&](phonix::ui::TFormConfig*) {
      TabTo(field);
      auto* edit = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
      ASSERT_NE(edit, nullptr);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, U(keys));
      shown = edit->text();
      Press(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted) << keys;
    return shown;
  };

  EXPECT_EQ(type("2,3"), U("2,3 dB"));
  EXPECT_DOUBLE_EQ(settings.SigmaR0.iso3744_2011, 2.3);
  EXPECT_DOUBLE_EQ(settings.SigmaR0.iso3746_2011, 3.0);  // the others as they were

  // Stored as the program stores its settings at the end, and read back.
  QSettings store(folder.filePath("ustawienia.ini"), QSettings::IniFormat);
  phonix::WriteConfiguration(store, settings);
  store.sync();
  phonix::TProgramSettings read = phonix::TProgramSettings::Defaults(folder.path());
  ASSERT_TRUE(phonix::ReadConfiguration(store, read));
  EXPECT_EQ(read.SigmaR0, settings.SigmaR0);

  // The dialog opens with the stored value; letters, a negative value and one
  // above the field's 10 dB do not get in: OK keeps the value it had or takes
  // what was typed before the refused key.
  const struct {
    const char* keys;
    const char* shown;
    double taken;
  } bad[] = {{"abc", "2,3 dB", 2.3}, {"-1", "- dB", 2.3}, {"12", "1 dB", 1.0}};
  for (const auto& c : bad) {
    EXPECT_EQ(type(c.keys), U(c.shown)) << c.keys;
    EXPECT_DOUBLE_EQ(settings.SigmaR0.iso3744_2011, c.taken) << c.keys;
    settings.SigmaR0.iso3744_2011 = 2.3;
  }
}

TEST_F(ConfigWindow, ReturnInTheFolderTreeTakesTheFolder) {
  phonix::test::TScriptedConfirmation script;  // no message expected
  ASSERT_TRUE(QDir().mkpath(settings.CopyFolder));
  ASSERT_TRUE(QDir(folder.path()).mkdir("inny"));
  bool backInMain = false;
  const int result = RunConfigDialog(*window, [&](phonix::ui::TFormConfig* form) {
    TabTo("Zmień Folder plików pomiarowych:");
    Press(Qt::Key_Space);
    auto* tree = form->findChild<QTreeView*>("TreeFolders");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    Press(Qt::Key_Backtab);
    ASSERT_TRUE(tree->hasFocus());
    Press(Qt::Key_Right);  // opens the data folder: "inny" and the backup folder
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(tree->currentIndex()) == 2; }));
    QTest::keyClicks(tree, "inny");
    ASSERT_EQ(model->filePath(tree->currentIndex()), folder.filePath("inny"));
    Press(Qt::Key_Return);
    backInMain = !form->FolderPanelShown();
    Press(Qt::Key_Return);
  });
  EXPECT_TRUE(backInMain);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(QDir(settings.DataFolder).canonicalPath().toStdString(),
            QDir(folder.filePath("inny")).canonicalPath().toStdString());
}

TEST_F(ConfigWindow, FolderTreeOpensAtTheCurrentFolder) {
  // Many siblings sorted before the data folder, read by the tree in the background.
  QDir parent(folder.filePath("pomiary"));
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(parent.mkpath(QString("seria%1").arg(i, 3, 10, QChar('0'))));
  settings.DataFolder = parent.filePath("seria290");
  RunConfigDialog(*window, [&](phonix::ui::TFormConfig* form) {
    TabTo("Zmień Folder plików pomiarowych:");
    Press(Qt::Key_Space);
    auto* tree = form->findChild<QTreeView*>("TreeFolders");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    const QPersistentModelIndex current = tree->currentIndex();
    EXPECT_EQ(model->filePath(current), settings.DataFolder);
    const auto inSight = [&] {
      return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
    };
    // Once every sibling is in, the folder is still in sight.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(current.parent()) == 300; }));
    EXPECT_TRUE(QTest::qWaitFor(inSight));
    QTest::qWait(100);
    EXPECT_TRUE(inSight());
    EXPECT_EQ(model->filePath(tree->currentIndex()), settings.DataFolder);
  });
}

TEST_F(ConfigWindow, DefaultsPageChangesTheNextNewObject) {
  window->resize(1100, 760);
  window->CategoryTree()->Select(phonix::catConfig);
  auto* page = window->findChild<QWidget*>("TFrConfig");
  ASSERT_TRUE(page && page->isVisible());
  auto* category = page->findChild<QComboBox*>("CBCategory");
  category->setCurrentIndex(2);
  emit category->activated(2);  // "Obiekt"
  auto* standard = page->findChild<QComboBox*>("CBStandard");
  ASSERT_TRUE(standard && standard->isVisible());
  standard->setCurrentIndex(3);
  emit standard->activated(3);  // PN-EN 60076-10 :2017
  EXPECT_EQ(page->findChild<QComboBox*>("CBAreaType")->currentText(), U("kontur (R<=30m)"));
  page->grab().save("/tmp/h15-defaults-page.png");

  phonix::TData* root = window->Workspace().NewObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Standard(), phonix::ts60076_2017);
  EXPECT_EQ(root->AreaType(), 6);
  EXPECT_EQ(window->Workspace().SeriesOf(root).size(), 3u);  // "tło#1", "obiekt+tło", "tło#2"
}

}  // namespace
