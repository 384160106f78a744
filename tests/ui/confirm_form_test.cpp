/*
 * Runs the confirmation dialog as a user meets it and checks what it shows and which answer and
 * check box state come back. Asking blocks until the dialog closes, so a test that runs it modally
 * first queues a zero timer, which fires inside the dialog's own event loop and operates it from
 * there. AskWith wraps that pattern around a shown owner window, while Click and Press supply the
 * mouse and keyboard input. The two tables cover button rows and key sequences; the single tests
 * after them cover cancelling, focus, text, icon, position and fitting the screen.
 */
#include "ui/dialogs/confirm_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "ui_app.h"

namespace phonix::ui {
namespace {

using test::AccessibleName;
using test::App;
using test::FindByName;

// Shows the dialog through the real TConfirmForm and lets `act` answer it
// once it runs modally.
TConfirmReply AskWith(const TConfirmRequest& request, std::function<void(QDialog*)> act) {
  // A QWidget needs a running QApplication, so this call has to come before the owner is built.
  App();
  QWidget owner;
  owner.setWindowTitle("Phonix Station");
  owner.resize(600, 400);
  owner.show();
  TConfirmForm form(&owner);
  // Queued before Ask, which returns only when the dialog is closed. Capturing `act` by reference
  // works because this function is still inside Ask when the timer fires.
  QTimer::singleShot(0, [&act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(dialog);
    if (dialog->isVisible()) dialog->done(0);  // a failed check must not hang the test
  });
  // Blocks here while the timer above answers; the reply is complete once the dialog has closed.
  return form.Ask(request);
}

// The visible buttons' captions, row by row, left to right.
QStringList ButtonRows(QDialog* dialog) {
  QList<QPushButton*> buttons;
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->isVisibleTo(dialog)) buttons << b;
  // findChildren follows the object tree, not the screen, so the buttons are sorted by top edge
  // first and by left edge within a row.
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
  });
  QStringList rows;
  int lastY = -1;
  for (QPushButton* b : buttons) {
    // A changed top edge opens a new row. As lastY starts at -1, the first button opens one too,
    // so rows.back() is not called on an empty list.
    if (b->y() != lastY) rows << QString();
    lastY = b->y();
    rows.back() += (rows.back().isEmpty() ? "" : "|") + AccessibleName(b);
  }
  return rows;
}

// Finds the button by its caption, so a case does not depend on positions. A missing button ends
// only this helper; under AskWith the dialog is then still open and gets closed with done(0).
void Click(QDialog* dialog, const char* caption) {
  QPushButton* button = FindByName<QPushButton>(dialog, QString::fromUtf8(caption));
  ASSERT_NE(button, nullptr) << caption;
  QTest::mouseClick(button, Qt::LeftButton);
}

// One form with the expected result of ButtonRows, the caption to click and the answer that click
// must give.
struct FormCase {
  const char* name;
  TButtons buttons;
  QStringList rows;
  const char* click;
  int answer;
};

class ConfirmFormTable : public ::testing::TestWithParam<FormCase> {};

TEST_P(ConfirmFormTable, ShowsItsButtonRowsAndAnswers) {
  const FormCase& c = GetParam();
  TConfirmRequest request{"Zapisać zmiany w pliku?", "Phonix Station", styleQuestion, c.buttons};
  QStringList rows;
  const TConfirmReply reply = AskWith(request, [&](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Phonix Station");
    // Collected before the click, because the click ends the dialog; the comparison follows after
    // AskWith has returned.
    rows = ButtonRows(dialog);
    Click(dialog, c.click);
  });
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(reply.answer, c.answer);
}

// ToAll has three cases because only this form offers the skip, yes-to-all and no-to-all answers.
// The case name becomes part of the test name, so it must be unique and hold only characters
// googletest accepts.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConfirmFormTable,
    ::testing::Values(
        FormCase{"Ok", TButtons::Ok, {"OK"}, "OK", ansYes},
        FormCase{"YesNo", TButtons::YesNo, {"Tak|Nie"}, "Nie", ansNo},
        FormCase{"YesNoCancel", TButtons::YesNoCancel, {"Tak|Nie|Anuluj"}, "Anuluj", ansCancel},
        FormCase{"ToAllSkip",
                 TButtons::ToAll,
                 {QString::fromUtf8("Tak|Nie|Pomiń"), "Tak na wszystkie|Nie na wszystkie|Anuluj"},
                 "Pomiń",
                 ansSkip},
        FormCase{"ToAllYesAll",
                 TButtons::ToAll,
                 {QString::fromUtf8("Tak|Nie|Pomiń"), "Tak na wszystkie|Nie na wszystkie|Anuluj"},
                 "Tak na wszystkie",
                 ansYesAll},
        FormCase{"ToAllNoAll",
                 TButtons::ToAll,
                 {QString::fromUtf8("Tak|Nie|Pomiń"), "Tak na wszystkie|Nie na wszystkie|Anuluj"},
                 "Nie na wszystkie",
                 ansNoAll}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys go where a person's keyboard sends them: to the focused control of
// the active dialog.
void Press(QDialog* dialog, const std::vector<Qt::Key>& keys) {
  // QApplication::focusWidget() is null while no window of the program is active, so the dialog
  // has to be active before the first key.
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  for (Qt::Key key : keys) {
    // Looked up again for each key, since Tab and Backtab move the focus in between.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // Qt::Key_Enter is the key of the numeric keypad, which a real keyboard reports with the
    // keypad modifier; Return comes without it.
    QTest::keyClick(focused, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // A key that answers the dialog hides it, and any keys left in the list have no target any
    // more.
    if (!dialog->isVisible()) return;
  }
}

// A key sequence and the reply it must produce. defaultButton counts from 0 in tab order, so 1 is
// "Nie" in the YesNo form.
struct KeyCase {
  const char* name;
  TButtons buttons;
  int defaultButton;
  const char* checkBox;  // empty: none
  std::vector<Qt::Key> keys;
  int answer;
  bool checked;  // the check box state handed back
};

// Googletest finds this overload by argument-dependent lookup and prints the case name instead of
// the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class ConfirmKeyboardTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ConfirmKeyboardTable, KeysAnswerWithTheFocusedButton) {
  const KeyCase& c = GetParam();
  TConfirmRequest request{"Zamknąć obiekt?", "Phonix Station", styleQuestion,
                          c.buttons,         c.defaultButton,  c.checkBox};
  const TConfirmReply reply = AskWith(request, [&](QDialog* d) { Press(d, c.keys); });
  EXPECT_EQ(reply.answer, c.answer);
  // The returned state is compared only when the request had a check box; for the other cases
  // `checked` is just a filler.
  if (*c.checkBox) {
    EXPECT_EQ(reply.checked, c.checked);
  }
}

constexpr Qt::Key Tab = Qt::Key_Tab, Return = Qt::Key_Return, Enter = Qt::Key_Enter,
                  Space = Qt::Key_Space, Esc = Qt::Key_Escape, Backtab = Qt::Key_Backtab;

// The ToAll cases walk the tab order: from "Tak", two Tabs reach "Pomiń", three "Tak na
// wszystkie", four "Nie na wszystkie", and one Backtab wraps round to "Anuluj". A check box comes
// last in that order, so the first Backtab lands on it and two more pass "Anuluj" to reach "Nie na
// wszystkie". It starts unticked, hence one Space hands back true.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConfirmKeyboardTable,
    ::testing::Values(
        KeyCase{"OkReturn", TButtons::Ok, 0, "", {Return}, ansYes, false},
        KeyCase{"YesReturn", TButtons::YesNo, 0, "", {Return}, ansYes, false},
        KeyCase{"NoReturn", TButtons::YesNo, 0, "", {Tab, Return}, ansNo, false},
        KeyCase{"NoEnter", TButtons::YesNo, 0, "", {Tab, Enter}, ansNo, false},
        KeyCase{"NoSpace", TButtons::YesNo, 0, "", {Tab, Space}, ansNo, false},
        KeyCase{"TabWrapsToYes", TButtons::YesNo, 0, "", {Tab, Tab, Return}, ansYes, false},
        KeyCase{"DefaultNoThenTabToYes", TButtons::YesNo, 1, "", {Tab, Return}, ansYes, false},
        KeyCase{"NoThenEsc", TButtons::YesNo, 0, "", {Tab, Esc}, ansCancel, false},
        KeyCase{"CancelReturn", TButtons::YesNoCancel, 0, "", {Tab, Tab, Return}, ansCancel, false},
        KeyCase{"ThreeNoReturn", TButtons::YesNoCancel, 0, "", {Tab, Return}, ansNo, false},
        KeyCase{"ToAllSkip", TButtons::ToAll, 0, "", {Tab, Tab, Return}, ansSkip, false},
        KeyCase{"ToAllYesAll", TButtons::ToAll, 0, "", {Tab, Tab, Tab, Enter}, ansYesAll, false},
        KeyCase{"ToAllNoAll", TButtons::ToAll, 0, "", {Tab, Tab, Tab, Tab, Space}, ansNoAll, false},
        KeyCase{"ToAllCancelBacktab", TButtons::ToAll, 0, "", {Backtab, Return}, ansCancel, false},
        // The check box has the focus: Space ticks it, Return gives the default answer.
        KeyCase{"CheckBoxThenDefault",
                TButtons::ToAll,
                0,
                "Zawsze pytaj o potwierdzenie",
                {Backtab, Space, Return},
                ansYes,
                true},
        KeyCase{"CheckBoxThenNoAll",
                TButtons::ToAll,
                0,
                "Zawsze pytaj o potwierdzenie",
                {Backtab, Space, Backtab, Backtab, Return},
                ansNoAll,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers Ok and YesNo as well, which show no cancel button: Escape still answers ansCancel there
// rather than ansYes or ansNo.
TEST(ConfirmForm, EscapeAnswersCancelInEveryForm) {
  for (TButtons buttons : {TButtons::Ok, TButtons::YesNo, TButtons::YesNoCancel, TButtons::ToAll}) {
    const TConfirmReply reply = AskWith({"Tekst", "UWAGA", styleExclamation, buttons},
                                        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(reply.answer, ansCancel);
  }
}

// QWidget::close() stands for the window's close button: no answer button is pressed, and the
// reply must be ansCancel, not ansNo.
TEST(ConfirmForm, ClosingWithoutAButtonAnswersCancel) {
  const TConfirmReply reply = AskWith({"Tekst", "UWAGA", styleExclamation, TButtons::YesNo},
                                      [](QDialog* d) { d->close(); });
  EXPECT_EQ(reply.answer, ansCancel);
}

TEST(ConfirmForm, DefaultButtonTakesTheFocus) {
  // The form has two buttons, 0 and 1. Index 7 lies beyond them and must end at the last one,
  // "Nie", just as 1 does.
  for (int defaultButton : {0, 1, 7}) {
    QString focused;
    TConfirmRequest request{"Tekst", "Phonix Station", styleQuestion, TButtons::YesNo,
                            defaultButton};
    const TConfirmReply reply = AskWith(request, [&](QDialog* d) {
      // The dialog's own focusWidget() names the child that holds or would get the focus, so this
      // works even if the window is not active.
      focused = AccessibleName(d->focusWidget());
      QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(focused, defaultButton == 0 ? "Tak" : "Nie") << defaultButton;
    EXPECT_EQ(reply.answer, defaultButton == 0 ? ansYes : ansNo) << defaultButton;
  }
}

TEST(ConfirmForm, AmpersandShowsAsItselfAndLinesSplit) {
  QString shown;
  AskWith({"Szum & tło\r\ndruga linia", "Phonix Station", styleInformation, TButtons::Ok},
          [&](QDialog* d) {
            // A QLabel that shows a pixmap has an empty text, so the one with text is the message
            // and not the icon.
            for (QLabel* l : d->findChildren<QLabel*>())
              if (!l->text().isEmpty()) shown = l->text();
            Click(d, "OK");
          });
  EXPECT_EQ(shown, QString::fromUtf8("Szum & tło\ndruga linia"));
}

// Goes through AskWithCheckBox and the installed form, where `checked` is passed in and handed
// back. It starts true and the click unticks the box: "Tak" hands back false, while "Anuluj"
// leaves true although the box was changed.
TEST(ConfirmForm, CheckBoxStateIsHandedBackExceptOnCancel) {
  TConfirmForm form;
  TScopedConfirmation installed(&form);
  for (const char* click : {"Tak", "Anuluj"}) {
    bool checked = true;
    App();
    QTimer::singleShot(0, [click] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      auto* box = FindByName<QCheckBox>(d, "Zawsze pytaj o potwierdzenie");
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isChecked());
      // Aimed 5 px from the left edge at half height, on the tick itself; the centre of a wide
      // check box can lie beyond its caption, where a click does nothing.
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
      Click(d, click);
    });
    const int answer =
        AskWithCheckBox("Zastosować poprawki?", "Phonix Station", styleQuestion,
                        TButtons::YesNoCancel, "Zawsze pytaj o potwierdzenie", checked);
    EXPECT_EQ(answer, std::string(click) == "Tak" ? ansYes : ansCancel);
    EXPECT_EQ(checked, std::string(click) != "Tak") << click;
  }
}

TEST(ConfirmForm, OpensCentredOnItsOwner) {
  App();
  QWidget owner;
  owner.setGeometry(100, 80, 500, 400);
  owner.show();
  TConfirmForm form(&owner);
  QPoint centre;
  QTimer::singleShot(0, [&centre] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Read while the dialog is on screen; frameGeometry() includes the window frame, as it does
    // for the owner below.
    centre = dialog->frameGeometry().center();
    dialog->reject();
  });
  form.Ask({"Tekst", "Phonix Station", styleInformation, TButtons::Ok});
  // Centres of rectangles of odd and even size differ by rounding only.
  EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
}

// styleNone shares the "Pytanie" icon with styleQuestion. The dialog is constructed but not run,
// so the icon has to be set by the constructor.
TEST(ConfirmForm, IconFollowsTheStyle) {
  App();
  const std::pair<int, const char*> cases[] = {{styleStop, "Błąd"},
                                               {styleQuestion, "Pytanie"},
                                               {styleExclamation, "Uwaga"},
                                               {styleInformation, "Informacja"},
                                               {styleNone, "Pytanie"}};
  for (const auto& [style, name] : cases) {
    TConfirmDialog dialog(nullptr, {"Tekst", "Phonix Station", style, TButtons::Ok});
    auto* icon = FindByName<QLabel>(&dialog, QString::fromUtf8(name));
    ASSERT_NE(icon, nullptr) << name;
    EXPECT_FALSE(icon->pixmap().isNull());
  }
}

TEST(ConfirmForm, WideTextKeepsEveryControlInside) {
  // Without a space there is no word boundary to wrap at. ToAll with a check box adds the fullest
  // set of controls to the wide text.
  const std::string text(120, 'W');
  AskWith({text, "Phonix Station", styleExclamation, TButtons::ToAll, 0, "Zapamiętaj"},
          [](QDialog* d) {
            for (QWidget* w : d->findChildren<QWidget*>())
              if (w->isVisibleTo(d)) {
                EXPECT_TRUE(d->rect().contains(w->geometry())) << AccessibleName(w).toStdString();
              }
            Click(d, "Anuluj");
          });
}

TEST(ConfirmForm, LineWiderThanTheScreenWrapsAtItsWidth) {
  std::string text = "Nie można zapisać pliku:";
  // The words add 10 x 8 + 70 x 9 = 710 characters to the first line, with spaces to break at.
  for (int i = 0; i < 80; ++i) text += " pomiar" + std::to_string(i);
  text += "\r\nDruga linia.";
  const QRect workArea = App().primaryScreen()->availableGeometry();
  AskWith({text, "Phonix Station", styleExclamation, TButtons::YesNoCancel}, [&](QDialog* d) {
    EXPECT_LE(d->frameGeometry().width(), workArea.width());
    EXPECT_TRUE(workArea.contains(d->frameGeometry()));
    QLabel* label = nullptr;
    for (QLabel* l : d->findChildren<QLabel*>())
      if (!l->text().isEmpty()) label = l;
    ASSERT_NE(label, nullptr);
    // Only the line ending differs from the request: the wrapping is done by the label when it
    // draws and puts no line breaks into the text.
    EXPECT_EQ(label->text(), QString::fromStdString(text).replace("\r\n", "\n"));
    // Wrapped into more lines than the text has, each within the label.
    EXPECT_GT(label->height(), 3 * label->fontMetrics().lineSpacing());
    // heightForWidth() is the height the wrapped text needs at this width; a lower label would cut
    // off its last lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    for (QWidget* w : d->findChildren<QWidget*>())
      if (w->isVisibleTo(d)) {
        EXPECT_TRUE(d->rect().contains(w->geometry())) << AccessibleName(w).toStdString();
      }
    Click(d, "Anuluj");
  });
}

}  // namespace
}  // namespace phonix::ui
