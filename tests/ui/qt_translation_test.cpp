// Qt's own dialogs and menus in Polish: Debian's qtbase_pl, loaded as the
// program loads it at start.

#include "ui/window/qt_translation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <memory>

#include "ui_app.h"

namespace {

// Installs the translation, then builds a file dialog and a text field's context menu and reads
// their texts back. The installation comes first because the menu takes its texts when it is
// created.
TEST(QtTranslation, FileDialogAndTextFieldMenuSpeakPolish) {
  ASSERT_TRUE(phonix::ui::InstallQtTranslation(phonix::test::App()))
      << "qtbase_pl is missing: scripts/install-deps.sh installs qt6-translations-l10n";

  QFileDialog dialog;
  // A native dialog would be drawn by the platform and would not offer these labels as child
  // widgets.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.show();
  const struct {
    const char* label;
    const char* english;
  } labels[] = {{"lookInLabel", "Look in:"},
                {"fileNameLabel", "File name:"},
                {"fileTypeLabel", "Files of type:"}};
  for (const auto& l : labels) {
    auto* label = dialog.findChild<QLabel*>(l.label);
    ASSERT_TRUE(label) << l.label;
    EXPECT_FALSE(label->text().isEmpty()) << l.label;
    // The mnemonic mark is removed first; otherwise an untranslated "File &name:" would differ
    // from the English text and pass.
    EXPECT_NE(label->text().remove('&'), QString::fromLatin1(l.english)) << l.label;
  }
  EXPECT_EQ(dialog.findChild<QLabel*>("lookInLabel")->text(), QString::fromUtf8("Szukaj w:"));

  QLineEdit field;
  // The caller owns this menu; declared after the field, it is destroyed before it.
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList items;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) items << a->text().section('\t', 0, 0);  // without its key
  EXPECT_TRUE(items.contains(QString::fromUtf8("&Cofnij"))) << items.join('|').toStdString();
}

}  // namespace
