/*
 * Drives the integer field, the acoustic band field and the hover buttons with simulated keys,
 * clicks and sent events, then compares value, shown text and signal counts. Typed text stays
 * provisional until Return, leaving the field or an arrow commits it, while Escape drops it. Each
 * fixture finds the inner line edit by its accessible name and starts a change spy before the test
 * body runs, so a test that counts only its own changes clears the spy after its setup.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ui/widgets/band_acoustic.h"
#include "ui/widgets/hover_buttons.h"
#include "ui/widgets/int_edit2.h"
#include "ui_app.h"

namespace phonix::ui {
namespace {

using test::FindByName;

// The event is sent straight to the field, so the test does not depend on which window the
// platform has made active.
void LeaveField(QLineEdit* edit) {
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(edit, &out);
}

struct IntEditFixture : ::testing::Test {
  IntEditFixture() {
    edit.show();
    field = FindByName<QLineEdit>(&edit, QString::fromUtf8("Liczba kanałów"));
  }
  QLineEdit* Field() {
    // EXPECT, because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_NE(field, nullptr);
    return field;
  }
  void Type(const QString& text) {
    // Selecting everything makes the typed keys replace the old text; nothing is committed here.
    Field()->selectAll();
    QTest::keyClicks(Field(), text);
  }
  void Click(const char* arrow) {
    auto* button = FindByName<QToolButton>(&edit, QString::fromUtf8(arrow));
    ASSERT_NE(button, nullptr) << arrow;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QApplication& app = test::App();
  TIntEdit2 edit{nullptr, QString::fromUtf8("Liczba kanałów")};
  QLineEdit* field = nullptr;
  // Declared after edit, because the spy connects to it on construction.
  QSignalSpy changes{&edit, &TIntEdit2::OnChange};
};

TEST_F(IntEditFixture, StartsAsTheDefaults) {
  EXPECT_EQ(edit.Value(), 0);
  EXPECT_EQ(Field()->text(), "0");
  EXPECT_EQ(edit.MinVal(), TIntEditValue::kMin);
  EXPECT_EQ(edit.MaxVal(), TIntEditValue::kMax);
  EXPECT_EQ(edit.ValInterval(), 1);
  EXPECT_TRUE(edit.CheckRaster());
  EXPECT_EQ(edit.width(), 95);
}

TEST_F(IntEditFixture, EnterCommitsAClampedValue) {
  edit.SetMinVal(1);
  edit.SetMaxVal(32);
  // Whatever the new limits emitted is dropped, so the count below covers the commit alone.
  changes.clear();
  QSignalSpy enters(&edit, &TIntEdit2::OnDownENTER);
  Type("99");
  QTest::keyClick(Field(), Qt::Key_Return);
  EXPECT_EQ(edit.Value(), 32);
  EXPECT_EQ(Field()->text(), "32");
  EXPECT_EQ(Field()->selectedText(), "32");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(enters.count(), 1);
}

TEST_F(IntEditFixture, RasterAndArrows) {
  edit.SetMinVal(0);
  edit.SetMaxVal(100);
  edit.SetValInterval(5);
  edit.SetValue(17);
  // With a raster of 5, 17 goes to 15; the steps then give 20, 25, 20 and 15.
  EXPECT_EQ(Field()->text(), "15");
  Click("Zwiększ (Liczba kanałów)");
  EXPECT_EQ(edit.Value(), 20);
  QTest::keyClick(Field(), Qt::Key_Up);
  EXPECT_EQ(edit.Value(), 25);
  QTest::keyClick(Field(), Qt::Key_Down);
  Click("Zmniejsz (Liczba kanałów)");
  EXPECT_EQ(edit.Value(), 15);
  // A typed text counts before the arrow's step.
  Type("50");
  Click("Zwiększ (Liczba kanałów)");
  // 50 is committed first and then stepped by 5; a step from the old 15 would give 20.
  EXPECT_EQ(edit.Value(), 55);
}

TEST_F(IntEditFixture, TypingKeepsDigitsAndTheCaret) {
  QSignalSpy edits(&edit, &TIntEdit2::OnEditChange);
  Type("12");
  Field()->setCursorPosition(1);
  // A minus is refused after the first digit and must not move the caret; at position 0 it is
  // accepted.
  QTest::keyClick(Field(), '-');
  EXPECT_EQ(Field()->text(), "12");
  EXPECT_EQ(Field()->cursorPosition(), 1);
  QTest::keyClick(Field(), 'a');
  EXPECT_EQ(Field()->text(), "12");
  ASSERT_FALSE(edits.isEmpty());
  EXPECT_EQ(edits.last().at(0).toString(), "12");
  Field()->setCursorPosition(0);
  QTest::keyClick(Field(), '-');
  EXPECT_EQ(Field()->text(), "-12");
}

TEST_F(IntEditFixture, LeavingTheFieldCommits) {
  Type("007");
  LeaveField(Field());
  EXPECT_EQ(Field()->text(), "7");
  EXPECT_EQ(edit.Value(), 7);
  // Too many digits for an int: the commit must end at the upper limit, not wrap round.
  Type("123456789012345");
  LeaveField(Field());
  EXPECT_EQ(edit.Value(), TIntEditValue::kMax);
}

TEST_F(IntEditFixture, EscapeRestoresTheCommittedText) {
  edit.SetValue(40);
  changes.clear();
  Type("55");
  QTest::keyClick(Field(), Qt::Key_Escape);
  EXPECT_EQ(Field()->text(), "40");
  EXPECT_EQ(edit.Value(), 40);
  EXPECT_EQ(changes.count(), 0);
}

// A value below MinShowVal is shown as an empty field, and an empty field commits as 0 here, so
// the 8 is replaced and the text stays blank.
TEST_F(IntEditFixture, EmptyFieldBelowMinShowVal) {
  edit.SetMinVal(0);
  edit.SetMinShowVal(1);
  edit.SetValue(8);
  Field()->clear();
  QTest::keyClick(Field(), Qt::Key_Return);
  EXPECT_EQ(edit.Value(), 0);
  EXPECT_EQ(Field()->text(), "");
}

TEST_F(IntEditFixture, ReadOnlyAndHiddenValue) {
  edit.SetValue(10);
  edit.SetReadOnly(true);
  EXPECT_TRUE(Field()->isReadOnly());
  Click("Zwiększ (Liczba kanałów)");
  EXPECT_EQ(edit.Value(), 10);
  edit.SetReadOnly(false);
  // Hiding the value locks the field and its arrows even though read-only was just switched off.
  edit.SetShowValue(false);
  EXPECT_EQ(Field()->text(), "");
  EXPECT_TRUE(Field()->isReadOnly());
  EXPECT_FALSE(
      FindByName<QToolButton>(&edit, QString::fromUtf8("Zwiększ (Liczba kanałów)"))->isEnabled());
}

TEST_F(IntEditFixture, WidthFitsTheDigits) {
  edit.SetWidthDigitNumber(10);
  edit.SetValue(TIntEditValue::kMax);
  // The contents rectangle leaves out the frame, so this is nearer to the room the digits really
  // get.
  const int room = Field()->contentsRect().width();
  EXPECT_GE(room, Field()->fontMetrics().horizontalAdvance("2147483647"));
}

struct BandFixture : ::testing::Test {
  BandFixture() {
    band.show();
    field = FindByName<QLineEdit>(&band, QString::fromUtf8("Pierwsze pasmo"));
  }
  void Commit(const QString& text) {
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }
  void Click(const char* arrow) {
    auto* button = FindByName<QToolButton>(&band, QString::fromUtf8(arrow));
    ASSERT_NE(button, nullptr) << arrow;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QApplication& app = test::App();
  TBandAcoustic band{nullptr, QString::fromUtf8("Pierwsze pasmo")};
  QLineEdit* field = nullptr;
  // Counts from construction on, so the totals in the tests include every change since the start.
  QSignalSpy changes{&band, &TBandAcoustic::OnChange};
};

TEST_F(BandFixture, StartsAt1kHzInOctaves) {
  EXPECT_EQ(band.BandRange(), 0);
  EXPECT_EQ(band.BandRangeMin(), kBandIndexMin);
  EXPECT_EQ(band.BandRangeMax(), kBandIndexMax);
  EXPECT_EQ(band.BandType(), btOctave);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "1kHz");
}

TEST_F(BandFixture, TypedFrequenciesSelectBands) {
  // The comma is a decimal sign and k means thousand: 1300 Hz is nearest to the 1 kHz octave, so
  // the band stays 0 and no change is reported.
  Commit("1,3k");
  EXPECT_EQ(band.BandRange(), 0);
  EXPECT_EQ(changes.count(), 0);
  Commit("30000");
  // Octaves lie three indices apart, so 12 is four octaves above 1 kHz, the highest one within the
  // limits; in thirds the same entry reaches 13.
  EXPECT_EQ(band.BandRange(), 12);
  EXPECT_EQ(field->text(), "16kHz");
  band.SetBandType(btThirdOctave);
  Commit("30000");
  EXPECT_EQ(band.BandRange(), 13);
  EXPECT_EQ(field->text(), "20kHz");
  // One change for 0 to 12 and one for 12 to 13; switching the type adds none, as 12 is valid in
  // both.
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(BandFixture, TypingFiltersAndEscapeRestores) {
  field->selectAll();
  // The k before any digit and the x are filtered out, which leaves 12.
  QTest::keyClicks(field, "k1x2");
  EXPECT_EQ(field->text(), "12");
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), "1kHz");
  EXPECT_EQ(band.BandRange(), 0);
  Commit("abc");
  EXPECT_EQ(field->text(), "1kHz");
}

TEST_F(BandFixture, ArrowsStepWithinTheLimits) {
  band.SetBandRangeMax(3);
  Click("Wyższe pasmo (Pierwsze pasmo)");
  // An octave step is three indices, which lands exactly on the maximum; the next click has no
  // room left.
  EXPECT_EQ(band.BandRange(), 3);
  EXPECT_EQ(field->text(), "2kHz");
  Click("Wyższe pasmo (Pierwsze pasmo)");
  EXPECT_EQ(band.BandRange(), 3);
  band.SetBandType(btThirdOctave);
  Click("Niższe pasmo (Pierwsze pasmo)");
  EXPECT_EQ(band.BandRange(), 2);
  band.SetBandType(btOctave);  // re-applied to the nearest octave
  EXPECT_EQ(band.BandRange(), 3);
  band.SetBandRangeMin(6);
  // A minimum above the maximum is held at the maximum, 3.
  EXPECT_EQ(band.BandRangeMin(), 3);
  // The changes are 0 to 3, 3 to 2 and 2 to 3; the blocked click and the new minimum report
  // nothing.
  EXPECT_EQ(changes.count(), 3);
}

TEST(SpecButtons, ReportMouseEnterAndLeaveAndAreNamedByHint) {
  test::App();
  TSpecSpeedButton speed;
  TSpecBitBtn bit("Zastosuj");
  for (QAbstractButton* button :
       {static_cast<QAbstractButton*>(&speed), static_cast<QAbstractButton*>(&bit)}) {
    button->setToolTip(QString::fromUtf8("Otwórz plik"));
  }
  // A button without a caption takes its accessible name from the hint, while one with a caption
  // keeps the caption.
  EXPECT_EQ(test::AccessibleName(&speed), QString::fromUtf8("Otwórz plik"));
  EXPECT_EQ(test::AccessibleName(&bit), "Zastosuj");

  QSignalSpy entered(&speed, &TSpecSpeedButton::OnMouseEnter);
  QSignalSpy left(&speed, &TSpecSpeedButton::OnMouseLeave);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&speed, &enter);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&speed, &leave);
  EXPECT_EQ(entered.count(), 1);
  EXPECT_EQ(left.count(), 1);

  QSignalSpy bitEntered(&bit, &TSpecBitBtn::OnMouseEnter);
  QApplication::sendEvent(&bit, &enter);
  EXPECT_EQ(bitEntered.count(), 1);
}

}  // namespace
}  // namespace phonix::ui
