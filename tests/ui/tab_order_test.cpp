// Tab follows the reading order on every page and dialog: top to bottom, and
// left to right within a row. A step up the screen is taken only into the
// next column to the right: in a container of its own, or beside it in a
// compact block (the +/- pairs of the gain steps).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/measure_station.h"
#include "app/pages/corr_edit.h"
#include "app/window/category_tree.h"
#include "core/workspace.h"
#include "devices/wait/port_search.h"
#include "files/correction_library.h"
#include "files/mount_table.h"
#include "measure/start_dialog.h"
#include "ui/dialogs/auto_com.h"
#include "ui/dialogs/choice_corr_form.h"
#include "ui/dialogs/com_param.h"
#include "ui/dialogs/config_form.h"
#include "ui/dialogs/confirm_form.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/mode_cal.h"
#include "ui/dialogs/ready_to_cal.h"
#include "ui/dialogs/start_meas_form.h"
#include "ui/dialogs/wait_device.h"
#include "ui/monitor/spy_com_form.h"
#include "ui/widgets/mplx_strip.h"
#include "ui/window/object_tree.h"
#include "window_fixture.h"

namespace phonix::ui {
namespace {

QString Describe(QWidget* w, const QRect& at) {
  return QString("%1 '%2' (%3) at %4,%5 %6x%7")
      .arg(w->metaObject()->className(), w->objectName(), test::AccessibleName(w))
      .arg(at.x())
      .arg(at.y())
      .arg(at.width())
      .arg(at.height());
}

bool TakesTab(QWidget* w, QWidget* top) {
  return w->isVisibleTo(top) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
         top->isAncestorOf(w) && !w->focusProxy();
}

// The controls of `top` as Tab visits them, from its first one until the
// focus leaves `top` or comes round again.
QList<QWidget*> TabWalk(QWidget* top) {
  QWidget* first = nullptr;
  for (QWidget* w = top->nextInFocusChain(); w != top && !first; w = w->nextInFocusChain())
    if (TakesTab(w, top)) first = w;
  QList<QWidget*> walk;
  if (!first) return walk;
  first->setFocus(Qt::TabFocusReason);
  QWidget* at = QApplication::focusWidget();
  for (int step = 0; step < 400 && at && top->isAncestorOf(at); ++step) {
    if (walk.contains(at)) {
      EXPECT_EQ(at, walk.front()) << "Tab is caught in " << at->metaObject()->className() << " '"
                                  << test::AccessibleName(at).toStdString() << "'";
      break;
    }
    walk.append(at);
    // A text field that takes Tab as text is left with Ctrl+Tab, as the desktop has it.
    const auto* memo = qobject_cast<QPlainTextEdit*>(at);
    const bool ownTab = memo && !memo->tabChangesFocus() && !memo->isReadOnly();
    QTest::keyClick(at, Qt::Key_Tab, ownTab ? Qt::ControlModifier : Qt::NoModifier);
    at = QApplication::focusWidget();
  }
  return walk;
}

// The nearest container a control is laid out in.
QWidget* Container(QWidget* w) {
  QWidget* p = w->parentWidget();
  while (p && p->parentWidget() && !p->layout()) p = p->parentWidget();
  return p;
}

// Every step of the walk goes right within a row, down to a later row, or up
// into a new column that starts right of the control it leaves.
void ExpectReadingOrder(QWidget* top, const QString& what) {
  top->show();
  top->activateWindow();
  QApplication::processEvents();
  const QList<QWidget*> walk = TabWalk(top);
  EXPECT_FALSE(walk.isEmpty()) << what.toStdString() << " focus at "
                               << (QApplication::focusWidget()
                                       ? QApplication::focusWidget()->metaObject()->className()
                                       : "none");
  QStringList order;
  for (QWidget* w : walk) order << Describe(w, QRect(w->mapTo(top, QPoint()), w->size()));
  for (qsizetype i = 1; i < walk.size(); ++i) {
    const QRect a(walk[i - 1]->mapTo(top, QPoint()), walk[i - 1]->size());
    const QRect b(walk[i]->mapTo(top, QPoint()), walk[i]->size());
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const bool sameRow = overlap >= std::min(a.height(), b.height()) / 2;
    bool ok;
    if (sameRow)
      ok = b.left() >= a.left();
    else if (b.top() >= a.center().y())
      ok = true;
    else  // the next column: of a container of its own, or of a compact block one row up
      ok = b.left() >= a.right() &&
           (Container(walk[i]) != Container(walk[i - 1]) || a.top() - b.bottom() <= a.height());
    EXPECT_TRUE(ok) << what.toStdString() << ": " << order[i - 1].toStdString() << " -> "
                    << order[i].toStdString()
                    << "\n  walk: " << order.join("\n        ").toStdString();
  }
  // Every control that takes Tab is reached.
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (TakesTab(w, top) && w->isVisible()) {
      EXPECT_TRUE(walk.contains(w))
          << what.toStdString() << ": Tab never reaches "
          << Describe(w, QRect(w->mapTo(top, QPoint()), w->size())).toStdString();
    }
  }
}

// With PHONIX_DIALOG_PICTURES set to a folder, each dialog as shown is saved
// there, to be looked at under QT_SCALE_FACTOR.
void Picture(QWidget* dialog, const QString& what) {
  const QString folder = qEnvironmentVariable("PHONIX_DIALOG_PICTURES");
  if (!folder.isEmpty())
    dialog->grab().save(QDir(folder).filePath(QString(what).replace(' ', '_') + ".png"));
}

class TabOrder : public test::TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // An octave object, so the pages show their band controls too.
  TData* NewObject() {
    TDefault& defaults = window->Workspace().Defaults();
    defaults.BandType = btOctave;
    defaults.BandMin = -9;
    defaults.BandCount = 6;
    TData* root = window->Workspace().NewObject();
    window->ObjectTree()->Select(window->Workspace().SeriesOf(root)[1]);
    return root;
  }
};

TEST_F(TabOrder, EveryCategoryPage) {
  NewObject();
  auto* client = window->findChild<QStackedWidget*>("PanelClient");
  for (int category = 0; category < kCategoryCount; ++category) {
    if (kCategoryNodes[category].group) continue;
    ASSERT_TRUE(window->ShowCategory(category));
    ExpectReadingOrder(client->currentWidget(),
                       QString::fromUtf8(kCategoryNodes[category].text.data()));
  }
}

// The report page's commands sit on tool bars, which keep their buttons out of
// the Tab chain unless told otherwise. (Buttons a narrow page folds away are
// in the page's "Raport" menu.)
TEST_F(TabOrder, TabReachesTheReportCommands) {
  NewObject();
  ASSERT_TRUE(window->ShowCategory(catReport));
  QWidget* page = window->findChild<QStackedWidget*>("PanelClient")->currentWidget();
  const QList<QWidget*> walk = TabWalk(page);
  int commands = 0;
  for (QToolButton* button : page->findChildren<QToolButton*>()) {
    if (!button->isVisible() || !button->isEnabled() ||
        button->objectName() == "qt_toolbar_ext_button")
      continue;
    ++commands;
    EXPECT_TRUE(walk.contains(button)) << test::AccessibleName(button).toStdString();
  }
  EXPECT_GE(commands, 8);
}

// A memo keeps Tab for its text; Ctrl+Tab and Ctrl+Shift+Tab move on and back.
TEST_F(TabOrder, MemosTypeTabAndAreLeftWithCtrlTab) {
  NewObject();
  ASSERT_TRUE(window->ShowCategory(catObject));
  auto* memo = test::FindByName<QPlainTextEdit>(window.get(), "Opis obiektu");
  ASSERT_NE(memo, nullptr);
  memo->setPlainText("opis");
  memo->setFocus(Qt::TabFocusReason);
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(memo->toPlainText(), "\topis");
  ASSERT_TRUE(memo->hasFocus());
  QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(test::AccessibleName(QApplication::focusWidget()), "Moc akustyczna:");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), memo);
  QTest::keyClick(memo, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(QApplication::focusWidget(), memo);
  EXPECT_EQ(memo->toPlainText(), "\topis");
}

TEST_F(TabOrder, EveryDialog) {
  TWorkspace& w = window->Workspace();
  TData* root = NewObject();
  TFilePlaces places;
  places.baseFolder = folder.path().toStdString();
  places.createBackup = false;
  TCorrectionValues values;
  values.fill(1);
  TCorrectionLibrary library(places.CorrectionFile(), {});
  ASSERT_TRUE(library.WriteCorrectionTable("Mikrofon", values, 0));
  TQtFileDialogs dialogs(window.get(), w, places);
  TStartDialogModel start;
  ASSERT_TRUE(start.Prepare(w, w.SeriesOf(root)[1]));
  TCorrEdit edit(places, "Mikrofon", values);
  TFormWaitDevice waitDevice(window.get());
  double correction = 0;

  const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> table = {
      {"confirmation",
       [] {
         return std::make_unique<TConfirmDialog>(
             nullptr, TConfirmRequest{"Zapisać?", "Phonix Station", styleQuestion, TButtons::ToAll,
                                      0, "Zawsze pytaj o potwierdzenie"});
       }},
      {"start dialog", [&] { return std::make_unique<TFormStartMeas>(start, window.get()); }},
      {"configuration",
       [&] {
         return std::make_unique<TFormConfig>(settings, TMountTable::System(), window.get());
       }},
      {"serial parameters",
       [] {
         return std::make_unique<TFormCOMParam>(nullptr, TComParamModel::kQlm9Speeds,
                                                TComParamModel::kQlm9Default,
                                                TPortRecord{0x0A, 2, 4, 2});
       }},
      {"port search", [] { return std::make_unique<TFormAutoCOM>(nullptr, skMplx); }},
      {"ready to calibrate", [] { return std::make_unique<TFormReadyToCAL>(nullptr, 3); }},
      {"communication monitor", [] { return std::make_unique<TFormSpyCOM>(nullptr, true); }},
      {"correction table", [&] { return std::make_unique<TFormCorrEdit>(edit, window.get()); }},
      {"calibration",
       [&] {
         auto calibration = std::make_unique<TFormModeCAL>(
             window->Station().panel, window->Station().strip, window->findChild<TMplxWidget*>(),
             &waitDevice, correction);
         calibration->ShowControls();
         return calibration;
       }},
  };
  for (const auto& [what, make] : table) {
    std::unique_ptr<QWidget> dialog = make();
    ExpectReadingOrder(dialog.get(), what);
    Picture(dialog.get(), what);
  }
  for (int mode : {cmOpenTable, cmSaveTable, cmTables, cmPatterns}) {
    TFormChoiceCorr choice(dialogs, mode, root, window.get());
    choice.Reload();
    const QString what = QString("correction choice %1").arg(mode);
    ExpectReadingOrder(&choice, what);
    Picture(&choice, what);
  }
}

}  // namespace
}  // namespace phonix::ui
