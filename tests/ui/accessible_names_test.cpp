#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/dialogs/about_device.h"
#include "ui/dialogs/about_program.h"
#include "ui/dialogs/confirm_form.h"
#include "ui/widgets/band_acoustic.h"
#include "ui/widgets/int_edit2.h"
#include "ui_app.h"

namespace phonix::ui {
namespace {

// Screen readers and desktop automation find every control by its name.
void ExpectEveryControlNamed(QWidget* top, const char* what) {
  top->show();
  int controls = 0;
  for (QWidget* w : top->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                         qobject_cast<QPlainTextEdit*>(w);
    if (!control || !w->isVisibleTo(top)) continue;
    ++controls;
    EXPECT_FALSE(test::AccessibleName(w).isEmpty()) << what << ": " << w->metaObject()->className();
  }
  EXPECT_GT(controls, 0) << what;
}

TEST(AccessibleNames, EveryControlOfTheDialogsAndFields) {
  test::App();
  TConfirmDialog confirm(nullptr, {"Zapisać?", "Phonix Station", styleQuestion, TButtons::ToAll, 0,
                                   "Zawsze pytaj o potwierdzenie"});
  ExpectEveryControlNamed(&confirm, "confirmation");
  TAboutDevice device(nullptr, 1, "QLM-9");
  ExpectEveryControlNamed(&device, "device");
  TAboutProgram program(nullptr, false);
  ExpectEveryControlNamed(&program, "program");
  TIntEdit2 edit;
  ExpectEveryControlNamed(&edit, "integer field");
  TBandAcoustic band;
  ExpectEveryControlNamed(&band, "band selector");
}

}  // namespace
}  // namespace phonix::ui
