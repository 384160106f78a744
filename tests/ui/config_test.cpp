// "Konfiguracja" and "Domyślny obiekt" in the real window, driven as a user does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTimer>

#include "app/window/category_tree.h"
#include "core/tdata.h"
#include "core/workspace.h"
#include "ui/dialogs/config_form.h"
#include "ui/window/category_view.h"
#include "window_fixture.h"

namespace {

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
