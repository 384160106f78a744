// The start dialog's window: what it shows for each kind of selected
// element, and how clicks and a typed position reach the start request.
#include "ui/dialogs/start_meas_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "core/tdata.h"
#include "core/workspace.h"
#include "ui/widgets/int_edit2.h"
#include "ui_app.h"

namespace {

using phonix::TData;
using phonix::TStartDialogModel;
using phonix::TStartRequest;
using phonix::ui::TFormStartMeas;
using phonix::ui::TIntEdit2;

QString U(const char* text) {
  return QString::fromUtf8(text);
}

// Fixture around a tree of an object, its series and their cycles. A test builds elements, fills
// some positions, and calls Show, which prepares the model and opens the form on it. Clicks reach
// the same model, and model.Accept() then returns the start request.
class StartMeasForm : public ::testing::Test {
 public:  // the case table builds its elements through these
  void SetUp() override { phonix::test::App(); }

  // A new object of 10 positions x 2 seconds (A only); "obiekt+tło" has `cycles` cycles.
  TData* NewObject(int cycles = 1) {
    // The defaults must be in the workspace before NewObject, which builds the object from them.
    phonix::TDefault defaults;
    defaults.SetStandard(phonix::ts3744_2011);
    defaults.ChannelCount = 10;
    defaults.NeedMeasureTime = 2;
    defaults.Cycle = cycles;
    workspace.SetDefaults(defaults);
    return workspace.NewObject();
  }
  // Index 0 is the background 'tło' and index 1 is 'obiekt+tło', the series that gets the cycles.
  TData* Series(TData* object, int index) { return workspace.SeriesOf(object)[index]; }
  TData* Cycle(TData* series, int index) { return workspace.CyclesOf(series)[index]; }
  // Measures the first `positions` positions completely, with one level for each needed second:
  // Fill(element, 3) at 2 seconds puts 6 levels. Positions count from 0 here but from 1 in the
  // form.
  static void Fill(TData* element, int positions) {
    for (int p = 0; p < positions; ++p)
      for (int s = 0; s < element->NeedMeasureTime(); ++s) element->PutLevel(p, -1, 60, s);
  }
  // The form for the selected element, shown.
  std::unique_ptr<TFormStartMeas> Show(TData* selected) {
    // EXPECT rather than ASSERT, since a fatal assertion can be used only in a function returning
    // void. Waiting for the active window matters to the tests that type or check the focus.
    EXPECT_TRUE(model.Prepare(workspace, selected));
    auto form = std::make_unique<TFormStartMeas>(model);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }
  // Index 0 to 2 maps to the buttons RB1 to RB3.
  static QRadioButton* Choice(TFormStartMeas& form, int index) {
    return form.findChild<QRadioButton*>(QString("RB%1").arg(index + 1));
  }
  static TIntEdit2* Edit(TFormStartMeas& form) {
    return form.findChild<TIntEdit2*>("IntEditChannel");
  }
  static QCheckBox* AutoRepeat(TFormStartMeas& form) {
    return form.findChild<QCheckBox*>("ChBAutoRepeat");
  }
  static void Ok(TFormStartMeas& form) {
    QTest::mouseClick(form.findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
  }

  phonix::TWorkspace workspace;
  TStartDialogModel model;
};

// What the form shows right after it opened.
struct TShownCase {
  const char* name;
  // Builds the element when the case runs, not when the table is made, so that each case can start
  // from an emptied workspace.
  std::function<TData*(StartMeasForm&)> select;
  std::vector<const char*> captions;  // "" for a hidden choice
  int checked;
  // Compared only for visible choices, so the entry of a hidden one has no effect.
  std::vector<bool> enabled;
  bool editVisible, editEnabled;
  // Compared, like editEnabled, only when the edit is visible; otherwise the 0 is just a filler.
  int editValue;
  bool autoRepeatChecked, autoRepeatEnabled;
};

TEST_F(StartMeasForm, ShowsTheChoicesOfTheSelectedElement) {
  const std::vector<TShownCase> cases = {
      {"object: its series, the first incomplete one chosen",
       [](StartMeasForm& t) {
         // The background is complete and the second series has 3 of 10 positions, so the second
         // choice is preselected.
         TData* object = t.NewObject();
         Fill(t.Series(object, 0), 10);
         Fill(t.Series(object, 1), 3);
         return object;
       },
       {"Uruchomić pomiar elementu 'tło'", "Uruchomić pomiar elementu 'obiekt+tło'", ""},
       1,
       {true, true, true},
       false,
       false,
       0,
       false,
       false},
      {"series without cycles holding 6 of 10 positions",
       [](StartMeasForm& t) {
         // Positions 0 to 5 are measured, so the edit offers 7, the first one missing as counted
         // from 1. It is disabled because the preselected first choice measures the whole element
         // and needs no position.
         TData* series = t.Series(t.NewObject(), 1);
         Fill(series, 6);
         return series;
       },
       {"Uruchomić pomiar elementu 'obiekt+tło'",
        "Powtórzyć pomiar elementu 'obiekt+tło' dla pozycji mikrofonu:",
        "Powtórzyć pomiar elementu 'obiekt+tło' od pozycji mikrofonu:"},
       0,
       {true, true, true},
       true,
       false,
       7,
       false,
       false},
      {"cycles: the first complete, the second from position 5",
       [](StartMeasForm& t) {
         // The second cycle holds positions 0 to 3, so its continuation starts at 5 in the
         // caption. That position is part of the text, so the edit stays hidden.
         TData* series = t.Series(t.NewObject(3), 1);
         Fill(t.Cycle(series, 0), 10);
         Fill(t.Cycle(series, 1), 4);
         return series;
       },
       {"Uruchomić pomiar elementu 'cykl#1'", "Uruchomić pomiar elementu 'cykl#2'",
        "Uruchomić pomiar elementu 'cykl#2' od pozycji mikrofonu 5"},
       0,
       {true, true, true},
       false,
       false,
       0,
       true,
       true},
      {"cycles all complete: repeat one position, no continuation",
       [](StartMeasForm& t) {
         // With nothing left to complete, the choices return to the first cycle and the edit to
         // position 1.
         TData* series = t.Series(t.NewObject(2), 1);
         Fill(t.Cycle(series, 0), 10);
         Fill(t.Cycle(series, 1), 10);
         return series;
       },
       {"Uruchomić pomiar elementu 'cykl#1'",
        "Powtórzyć pomiar elementu 'cykl#1' dla pozycji mikrofonu:", ""},
       0,
       {true, true, true},
       true,
       false,
       1,
       false,
       false},
  };
  for (const TShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the workspace before select builds the next tree, so no case sees elements of the
    // one before.
    workspace.CloseAll();
    auto form = Show(c.select(*this));
    EXPECT_EQ(form->windowTitle(), "Uruchom POMIAR");
    for (int i = 0; i < 3; ++i) {
      QRadioButton* rb = Choice(*form, i);
      // An empty caption in the table stands for a hidden button, so testing its first character
      // is enough.
      EXPECT_EQ(rb->isVisible(), *c.captions[i] != 0) << i;
      if (rb->isVisible()) {
        EXPECT_EQ(rb->text(), U(c.captions[i]));
        EXPECT_EQ(rb->isEnabled(), c.enabled[i]);
      }
      // Checked for hidden buttons as well: a choice the user cannot see must not be the selected
      // one.
      EXPECT_EQ(rb->isChecked(), i == c.checked) << i;
    }
    EXPECT_EQ(Edit(*form)->isVisible(), c.editVisible);
    if (c.editVisible) {
      EXPECT_EQ(Edit(*form)->isEnabled(), c.editEnabled);
      EXPECT_EQ(Edit(*form)->Value(), c.editValue);
    }
    EXPECT_EQ(AutoRepeat(*form)->isChecked(), c.autoRepeatChecked);
    EXPECT_EQ(AutoRepeat(*form)->isEnabled(), c.autoRepeatEnabled);
    EXPECT_TRUE(form->findChild<QPushButton*>("BtnOK")->isEnabled());
  }
}

TEST_F(StartMeasForm, ThePositionEditFollowsTheChosenRepetition) {
  TData* series = Series(NewObject(), 1);
  Fill(series, 6);
  auto form = Show(series);
  TIntEdit2* edit = Edit(*form);
  const auto rowOf = [&](QWidget* w) { return w->geometry().center().y(); };
  // Half the button's height as tolerance means that the centre of the edit lies within the row of
  // that choice.
  EXPECT_NEAR(rowOf(edit), rowOf(Choice(*form, 1)), Choice(*form, 1)->height() / 2);

  QTest::mouseClick(Choice(*form, 2), Qt::LeftButton);
  // Applies the moved edit's layout at once; otherwise its geometry could still be that of the old
  // row.
  form->layout()->activate();
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_NEAR(rowOf(edit), rowOf(Choice(*form, 2)), Choice(*form, 2)->height() / 2);
  // A value typed and confirmed with OK, without leaving the edit first.
  edit->Edit()->setFocus();
  // The edit holds 7 after six measured positions, so without selecting it the typed 4 would be
  // added to that digit instead of replacing it.
  edit->Edit()->selectAll();
  QTest::keyClicks(edit->Edit(), "4");
  Ok(*form);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  const TStartRequest request = model.Accept();
  EXPECT_TRUE(request.Accepted);
  EXPECT_TRUE(request.FromPosition);
  EXPECT_FALSE(request.OnePosition);
  // The typed 4 counts from 1 and the request from 0.
  EXPECT_EQ(request.Position, 3);
  EXPECT_EQ(request.Element, series);
}

TEST_F(StartMeasForm, RepetitionOfACycleTurnsTheContinuationOff) {
  TData* series = Series(NewObject(3), 1);
  TData* cycle = Cycle(series, 0);
  Fill(cycle, 10);
  auto form = Show(cycle);
  EXPECT_TRUE(AutoRepeat(*form)->isChecked());  // not the last cycle
  EXPECT_TRUE(AutoRepeat(*form)->isEnabled());
  // Repeating a single position excludes going on to the next cycles, so the box is disabled and
  // the request below has ContinueCycles false.
  QTest::mouseClick(Choice(*form, 1), Qt::LeftButton);
  EXPECT_FALSE(AutoRepeat(*form)->isEnabled());
  Ok(*form);
  TStartRequest request = model.Accept();
  EXPECT_TRUE(request.OnePosition);
  EXPECT_FALSE(request.ContinueCycles);

  // OK is not pressed again: the request is read right after this click, so the choice itself must
  // reach the model. ContinueCycles is true again, so disabling the box did not lose the user's
  // setting.
  QTest::mouseClick(Choice(*form, 0), Qt::LeftButton);
  EXPECT_TRUE(AutoRepeat(*form)->isEnabled());
  EXPECT_FALSE(Edit(*form)->isEnabled());
  request = model.Accept();
  EXPECT_FALSE(request.OnePosition || request.FromPosition);
  EXPECT_TRUE(request.ContinueCycles);
}

TEST_F(StartMeasForm, ASingleChannelBackgroundOffersOnlyItsOwnPosition) {
  TData* background = Series(NewObject(), 0);
  background->SetUseSingleChannel(true);
  // Channel 4 counts from 0, so the edit shows it as position 5.
  background->SetNumSingleChannel(4);
  // Stops here if the setup did not produce such a background, as every check below depends on it.
  ASSERT_TRUE(background->IsSingleChannelBackground());
  background->PutLevel(4, -1, 60, 0);
  auto form = Show(background);
  EXPECT_FALSE(Choice(*form, 0)->isEnabled());
  EXPECT_TRUE(Choice(*form, 1)->isChecked());
  EXPECT_FALSE(Choice(*form, 2)->isEnabled());
  TIntEdit2* edit = Edit(*form);
  EXPECT_EQ(edit->Value(), 5);
  edit->Edit()->setFocus();
  edit->Edit()->selectAll();
  // Typing 2 would mean position 1, but the request must still name position 4, the only one this
  // background has.
  QTest::keyClicks(edit->Edit(), "2");
  Ok(*form);
  const TStartRequest request = model.Accept();
  EXPECT_TRUE(request.OnePosition);
  EXPECT_EQ(request.Position, 4);
}

// The focus opens on the preselected choice, so Space and Enter keep it and
// the arrows move from it.
TEST_F(StartMeasForm, TheKeyboardStartsOnThePreselectedChoice) {
  // Each case gives the selected element and the one its second choice measures.
  using TPick = std::pair<TData*, TData*>;
  // Both cases preselect the second choice, for different reasons: in the first the background is
  // already complete, in the second the first choice is disabled. A focus left on the first button
  // would therefore be noticed.
  const std::vector<std::pair<const char*, std::function<TPick(StartMeasForm&)>>> cases = {
      {"object with its background measured",
       [](StartMeasForm& t) {
         TData* object = t.NewObject();
         Fill(t.Series(object, 0), 10);
         Fill(t.Series(object, 1), 3);
         return TPick{object, t.Series(object, 1)};
       }},
      {"single-channel background",
       [](StartMeasForm& t) {
         TData* background = t.Series(t.NewObject(), 0);
         background->SetUseSingleChannel(true);
         background->SetNumSingleChannel(4);
         background->PutLevel(4, -1, 60, 0);
         return TPick{background, background};
       }},
  };
  for (const auto& [name, select] : cases) {
    SCOPED_TRACE(name);
    workspace.CloseAll();
    const auto [selected, measured] = select(*this);
    auto form = Show(selected);
    QRadioButton* second = Choice(*form, 1);
    // Fatal checks, because the keys below are sent to this button and would prove nothing about
    // the opening focus if it were elsewhere.
    ASSERT_TRUE(second->isChecked());
    ASSERT_EQ(QApplication::focusWidget(), second);
    // Space on a radio button already checked leaves it checked, and Return then confirms the
    // dialog without a click on OK.
    QTest::keyClick(second, Qt::Key_Space);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const TStartRequest request = model.Accept();
    EXPECT_TRUE(request.Accepted);
    EXPECT_EQ(request.Element, measured);
  }
}

TEST_F(StartMeasForm, CancelStartsNothing) {
  TData* object = NewObject();
  // Three measured positions give the form a choice that could be started, so Cancel is tried
  // where OK would have had an effect.
  Fill(Series(object, 1), 3);
  auto form = Show(object);
  QTest::mouseClick(form->findChild<QPushButton*>("BtnCancel"), Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Rejected);
}

}  // namespace
