// A whole measurement by keyboard alone against the simulator: a new object,
// renamed, its settings applied, the instruments chosen on the device page,
// both series measured through the start dialog, the result read, the file
// saved under a new name, the report generated and the window closed with
// its questions answered. Only key events reach the window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "app/window/category_tree.h"
#include "core/standards.h"
#include "core/workspace.h"
#include "devices/wait/event_wait.h"
#include "sim_process.h"
#include "ui/dialogs/confirm_form.h"
#include "ui/pages/measure_page.h"
#include "ui/window/object_tree.h"
#include "window_fixture.h"

namespace phonix::ui {
namespace {

constexpr int kPatienceMs = 30000;  // generous: CI runs on loaded cores

// Tab within `dialog` to the button of this caption and press it with Space.
void Press(QDialog* dialog, const QString& caption) {
  for (int step = 0; step < 20; ++step) {
    QWidget* at = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    if (auto* button = qobject_cast<QAbstractButton*>(at); button && button->text() == caption) {
      QTest::keyClick(button, Qt::Key_Space);
      return;
    }
    QTest::keyClick(at, Qt::Key_Tab);
  }
  ADD_FAILURE() << "no button '" << caption.toStdString() << "' in "
                << dialog->windowTitle().toStdString();
  QTest::keyClick(dialog, Qt::Key_Escape);
}

// Answers the modal dialogs as they show, by keys, in the order they are
// expected by their titles. One not expected fails the test and is closed
// with Esc, so the journey never waits on a dialog nobody answers. The wait
// for the instruments closes by itself once they answer.
class TDialogKeys : public QObject {
 public:
  using TKeys = std::function<void(QDialog*)>;
  TDialogKeys() { test::App().installEventFilter(this); }
  ~TDialogKeys() override { qApp->removeEventFilter(this); }
  TDialogKeys& Then(const QString& title, TKeys keys) {
    expected_.push_back({title, std::move(keys)});
    return *this;
  }
  TDialogKeys& ThenPress(const QString& title, const QString& caption) {
    return Then(title, [caption](QDialog* dialog) { Press(dialog, caption); });
  }
  std::size_t Pending() const { return expected_.size(); }
  // The title and the texts of every dialog shown so far.
  const QStringList& Shown() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && dialog && dialog->isWindow() && dialog->isModal() &&
        !dialog->inherits("phonix::ui::TFormWaitDevice"))
      QTimer::singleShot(50, dialog, [this, dialog] { Answer(dialog); });
    return false;
  }

 private:
  void Answer(QDialog* dialog) {
    QString shown = dialog->windowTitle();
    for (const QLabel* label : dialog->findChildren<QLabel*>())
      if (!label->text().isEmpty()) shown += " | " + label->text();
    shown_ << shown;
    if (expected_.empty() || expected_.front().title != dialog->windowTitle()) {
      ADD_FAILURE() << "dialog not expected: " << shown.toStdString() << " (expected "
                    << (expected_.empty() ? "none" : expected_.front().title.toStdString())
                    << ")";
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    const TKeys keys = expected_.front().keys;
    expected_.pop_front();
    keys(dialog);
  }

  struct TExpected {
    QString title;
    TKeys keys;
  };
  std::deque<TExpected> expected_;
  QStringList shown_;
};

class KeyboardJourneySim : public test::TWindowTest {
 protected:
  // The simulator's terminals are listed before the window lists its ports.
  void SetUp() override {
    test::App();  // before the simulator, which would make a console application
    sim_ = std::make_unique<test::TSimProcess>(
        QStringList{"--meter", "qlm9", "--channels", "4", "--positions", "4", "--lwa", "92",
                    "--radius", "2", "--fluctuation", "0.5", "--time-scale", "20", "--seed", "3"});
    ASSERT_TRUE(sim_->Ready());
    qputenv("PHONIX_SERIAL_PORTS", sim_->Ports().toLocal8Bit());
    TWindowTest::SetUp();
    confirmForm_.SetOwner(window.get());
    window->Station().sequencer.SetTimeScale(20);
    TDefault defaults = window->Workspace().Defaults();
    defaults.ChannelCount = 4;
    defaults.NeedMeasureTime = 3;
    defaults.SphereRadius = 2;
    defaults.BandType = btLevelA;
    defaults.BandCount = 0;
    window->Workspace().SetDefaults(defaults);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                         : "no window active");
  }
  void TearDown() override {
    TWindowTest::TearDown();
    qunsetenv("PHONIX_SERIAL_PORTS");
    EXPECT_EQ(dialogs.Pending(), 0u) << "shown: " << dialogs.Shown().join("\n").toStdString();
  }

  static QWidget* Focus() { return QApplication::focusWidget(); }
  // The offscreen platform may leave a closed menu or dialog as the active
  // window, or none, where a desktop gives the activation back to the main window.
  void Settle() {
    QCoreApplication::processEvents();
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    if (QApplication::activeWindow() != window.get()) {
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Settle();
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = Focus() ? Focus() : window.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  // Tab until the control of this name, as a person reads it or by its code
  // name, has the focus (or the field inside it).
  bool TabTo(const QString& name) {
    for (int step = 0; step < 300; ++step) {
      Settle();
      for (QWidget* w = Focus(); w && w != window.get(); w = w->parentWidget())
        if (w->objectName() == name || test::AccessibleName(w) == name) return true;
      // A memo keeps Tab as text; Ctrl+Tab leaves it.
      const auto* memo = qobject_cast<QPlainTextEdit*>(Focus());
      Key(Qt::Key_Tab, memo && !memo->tabChangesFocus() && !memo->isReadOnly()
                           ? Qt::ControlModifier
                           : Qt::NoModifier);
    }
    return false;
  }
  // A menu entry by Alt and its letters, as the mnemonics give them.
  void Menu(std::initializer_list<int> letters) {
    // Alt goes to the main window: what a desktop gives it once a dialog has closed.
    QTest::qWait(50);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto it = letters.begin();
    Key(*it++, Qt::AltModifier);
    for (; it != letters.end(); ++it) Key(*it);
  }
  // START, with the questions it brings already expected.
  void Measure(TData* series) {
    // Tab passes a disabled START by: the instruments must have answered first.
    auto* start = window->findChild<TFrMeasure*>()->findChild<QPushButton*>("BtnSTART");
    ASSERT_TRUE(EventWait(kPatienceMs, [&] { return start->isEnabled(); }))
        << window->Station().sequencer.RefusalText();
    ASSERT_TRUE(TabTo("START"));
    Key(Qt::Key_Space);
    ASSERT_TRUE(EventWait(
        kPatienceMs,
        [&] { return !window->Station().sequencer.MeasurementRunning() && series->Complete(); }))
        << "running " << window->Station().sequencer.MeasurementRunning() << " measured "
        << series->MeasuredCount() << " completed "
        << window->Station().sequencer.RunCompleted() << " refusal "
        << window->Station().sequencer.RefusalText() << " dialogs " << dialogs.Shown().join("\n").toStdString()
        << " modal "
        << (QApplication::activeModalWidget()
                ? QApplication::activeModalWidget()->metaObject()->className()
                : "none");
  }

  std::unique_ptr<test::TSimProcess> sim_;
  TDialogKeys dialogs;
  TConfirmForm confirmForm_;
  TScopedConfirmation confirmation_{&confirmForm_};
};

TEST_F(KeyboardJourneySim, AWholeMeasurementByKeyboardAlone) {
  TWorkspace& w = window->Workspace();
  // "Nowy", then F2 on the object tree renames it.
  Key(Qt::Key_N, Qt::ControlModifier);
  TData* root = w.CurrentObject();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(Focus(), static_cast<QWidget*>(window->ObjectTree()));
  Key(Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(Focus());
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "Wentylator");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the tree takes the edited text after the key
  EXPECT_EQ(w.NodeText(*root), "Wentylator")
      << root->DataName() << " cur " << (w.CurrentElement() == root) << " editor text "
      << editor->text().toStdString();

  // "Obiekt": two seconds a position, applied.
  ASSERT_TRUE(TabTo("Czas pomiaru:"));
  Key(Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Focus(), "2");
  ASSERT_TRUE(TabTo("Zastosuj"));
  Key(Qt::Key_Space);
  EXPECT_EQ(root->NeedMeasureTime(), 2);

  // "Aparatura": the multiplexer's and the meter's ports, the four channels used.
  Menu({Qt::Key_W, Qt::Key_U, Qt::Key_A});
  const auto choose = [&](const char* combo, const QString& text) {
    ASSERT_TRUE(TabTo(combo)) << combo;
    auto* box = qobject_cast<QComboBox*>(Focus());
    ASSERT_NE(box, nullptr) << combo;
    Key(Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != text; ++i) Key(Qt::Key_Down);
    ASSERT_EQ(box->currentText(), text) << combo;
  };
  choose("CBComMplx", sim_->mplx);
  choose("CBProtocolMeter", "QLM-9");
  choose("CBComMeter", sim_->meter);
  TMeasureStation& station = window->Station();
  ASSERT_TRUE(EventWait(kPatienceMs, [&] {
    return station.panel.Meter().State().identified && station.panel.Mplx().State().infoReceived;
  })) << station.panel.Display().mplxStatus.toStdString();
  for (int channel = 1; channel <= 4; ++channel) {
    ASSERT_TRUE(TabTo(QString::fromUtf8("Użyj/zablokuj kanał %1").arg(channel))) << channel;
    Key(Qt::Key_Space);
  }
  ASSERT_EQ(station.strip.UsedCount(), 4);

  // Both series from the object: the start dialog offers the first series
  // not yet measured, chosen already; for the last one left only the question
  // whether to start it comes, answered yes.
  const std::vector<TData*> series = w.SeriesOf(root);
  Menu({Qt::Key_W, Qt::Key_P});
  ASSERT_TRUE(TabTo("Obiekty pomiarowe"));
  Key(Qt::Key_Home);
  ASSERT_EQ(w.CurrentElement(), root);
  dialogs.Then("Uruchom POMIAR", [](QDialog* dialog) {
    auto* chosen = qobject_cast<QAbstractButton*>(dialog->focusWidget());
    ASSERT_TRUE(chosen && chosen->isChecked());
    EXPECT_EQ(chosen->text(), QString::fromUtf8("Uruchomić pomiar elementu 'tło'"));
    QTest::keyClick(chosen, Qt::Key_Return);
  });
  Measure(series[0]);
  ASSERT_TRUE(TabTo("Obiekty pomiarowe"));
  Key(Qt::Key_Home);  // the tree followed the run to "tło"
  ASSERT_EQ(w.CurrentElement(), root);
  dialogs.ThenPress("Phonix Station", "Tak");
  Measure(series[1]);
  ASSERT_TRUE(dialogs.Shown().last().endsWith(
      QString::fromUtf8("Uruchomić pomiar elementu 'obiekt+tło'?")))
      << dialogs.Shown().last().toStdString();
  ASSERT_TRUE(root->HasLwA());

  // "Dane obiektu" shows the sound power of the simulated source in its total row.
  Menu({Qt::Key_W, Qt::Key_D});
  ASSERT_EQ(window->CurrentCategory(), catObject);
  ASSERT_TRUE(TabTo("Moc akustyczna: zakres A"));
  auto* total = qobject_cast<QTableView*>(Focus());
  ASSERT_NE(total, nullptr);
  const QString lwa = total->model()->index(total->model()->rowCount() - 1, 1).data().toString();
  EXPECT_NEAR(lwa.section(' ', 0, 0).replace(',', '.').toDouble(), root->GetLwA(), 0.05)
      << lwa.toStdString();
  // The simulator's source runs through the background series too, so at
  // most the fixed background correction of the standard comes off its 92 dB.
  EXPECT_GE(root->GetLwA(), 92 - StandardDefaults(root->Standard()).fixedK1 - 0.5);
  EXPECT_LE(root->GetLwA(), 92.5);

  // "Zachowaj jako..." into the test's folder, the name typed in the dialog's name field.
  const QString file = folder.filePath("wentylator.apm");
  dialogs.Then("Zapisz jako", [file](QDialog* dialog) {
    auto* name = qobject_cast<QLineEdit*>(dialog->focusWidget());
    ASSERT_NE(name, nullptr);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, file);
    QTest::keyClick(name, Qt::Key_Return);
  });
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_FALSE(root->Modified());

  // "Raport": the automatic text emptied by keys, then generated anew.
  Menu({Qt::Key_W, Qt::Key_R});
  ASSERT_TRUE(TabTo("Tekst generowany automatycznie"));
  auto* automatic = qobject_cast<QPlainTextEdit*>(Focus());
  ASSERT_NE(automatic, nullptr);
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_Delete);
  ASSERT_TRUE(automatic->toPlainText().isEmpty());
  ASSERT_TRUE(TabTo("Generuj raport"));
  dialogs.ThenPress("Sporządź raport", "Tak");
  Key(Qt::Key_Space);
  EXPECT_TRUE(automatic->toPlainText().contains("RAPORT Z POMIARU MOCY AKUSTYCZNEJ"));

  // "Zakończ": the object with its new report is saved on the question, then
  // the window closes.
  const QDateTime saved = QFileInfo(file).lastModified();
  dialogs.ThenPress("UWAGA", "Tak");
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(dialogs.Pending(), 0u);
  EXPECT_TRUE(dialogs.Shown().last().contains(QString::fromUtf8("niezapisane dane pomiarowe")))
      << dialogs.Shown().last().toStdString();
  EXPECT_GT(QFileInfo(file).lastModified(), saved);
}

}  // namespace
}  // namespace phonix::ui
