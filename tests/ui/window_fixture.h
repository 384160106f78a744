#pragma once
// The main window over a private folder, shown, for tests that drive it or
// one of its pages.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "app/program_settings.h"
#include "ui/window/main_window.h"
#include "ui_app.h"

namespace phonix::test {

class TWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(folder.isValid());
    settings = TProgramSettings::Defaults(folder.path());
    settings.DataFolder = folder.path();
    settings.CopyFolder = folder.filePath("Kopie zapasowe");
    settings.RestoreOpen = false;
    window = std::make_unique<ui::TFormPHNX>(settings, folder.path());
    window->show();
  }
  void TearDown() override { window.reset(); }

  QTemporaryDir folder;
  TProgramSettings settings;
  std::unique_ptr<ui::TFormPHNX> window;
};

}  // namespace phonix::test
