// "Domyślny obiekt" shows the defaults read from their file at start-up,
// with or without open files, so an edit there keeps the rest of the file.
#include <gtest/gtest.h>

#include <QComboBox>

#include "app/window/category_tree.h"
#include "core/new_object_defaults.h"
#include "files/backup.h"
#include "files/defaults_file.h"
#include "ui/window/category_view.h"
#include "window_fixture.h"

namespace {

class DefaultsPage : public phonix::test::TWindowTest {
 protected:
  std::string DefaultsFile() const { return window->Files().Places().DefaultsFile(); }

  // The "Obiekt" tab of the page, shown.
  QWidget* ShowObjectTab() {
    window->CategoryTree()->Select(phonix::catConfig);
    auto* page = window->findChild<QWidget*>("TFrConfig");
    EXPECT_TRUE(page && page->isVisible());
    auto* category = page->findChild<QComboBox*>("CBCategory");
    category->setCurrentIndex(2);
    emit category->activated(2);
    return page;
  }
};

TEST_F(DefaultsPage, ShowsTheFileReadAtStartUpAndAnEditKeepsTheRest) {
  phonix::TDefault stored;
  stored.SetStandard(phonix::ts60076_2017);
  stored.ChannelCount = 7;
  ASSERT_TRUE(phonix::WriteDefaults(DefaultsFile(), stored, phonix::TBackupPolicy{}));

  for (const bool withFile : {false, true}) {
    SCOPED_TRACE(withFile ? "with a file open" : "no file open");
    window.reset();
    window = std::make_unique<phonix::ui::TFormPHNX>(settings, folder.path());
    window->show();
    window->StartUp({}, {});
    if (withFile) window->Workspace().NewObject();
    QWidget* page = ShowObjectTab();
    auto* standard = page->findChild<QComboBox*>("CBStandard");
    ASSERT_TRUE(standard && standard->isVisible());
    EXPECT_EQ(standard->currentIndex(), static_cast<int>(phonix::ts60076_2017));

    // An edit of one value writes that value, and only that one changes.
    auto* area = page->findChild<QComboBox*>("CBAreaType");
    const int other = area->currentIndex() == 0 ? 1 : 0;
    area->setCurrentIndex(other);
    emit area->activated(other);
    phonix::TDefault read;
    ASSERT_TRUE(phonix::ReadDefaults(DefaultsFile(), read));
    EXPECT_EQ(read.Standard, phonix::ts60076_2017);
    EXPECT_EQ(read.ChannelCount, 7);
    ASSERT_TRUE(phonix::WriteDefaults(DefaultsFile(), stored, phonix::TBackupPolicy{}));
  }
}

}  // namespace
