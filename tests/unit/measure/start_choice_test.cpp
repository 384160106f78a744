// Which element a start measures: the direct choices, the dialog's choices
// and preselection, and the questions about data already held.
#include "measure/start_choice.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/tdata.h"
#include "core/workspace.h"
#include "measure/option_start_dialog.h"
#include "measure/start_terms.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

// A dialog that records the model it was shown and answers through a script.
class TRecordingDialog : public TStartDialogView {
 public:
  // Copies the model before the script runs, so a cancelled dialog still shows what was offered,
  // and again afterwards to catch the choices the script made. Tests read the preselection from
  // seen when the script changes nothing.
  bool Execute(TStartDialogModel& model) override {
    ++shown;
    seen = model;
    // Without a script the dialog counts as cancelled; calling an empty std::function would throw.
    if (!answer) return false;
    const bool ok = answer(model);
    seen = model;
    return ok;
  }
  int shown = 0;
  TStartDialogModel seen;
  std::function<bool(TStartDialogModel&)> answer;
};

// Each test gets a fresh workspace, dialog and script. The usual order is to build an object, fill
// part of it, queue the answers and then call Start, because questions are answered while
// RequestStart runs.
class StartChoiceTest : public ::testing::Test {
 protected:
  // A new object of positions x seconds (A only), with cycles of "obiekt+tło".
  TData* NewObject(int cycles = 1, TStandard standard = ts3744_2011) {
    // The defaults must be in the workspace before NewObject, which takes its sizes from them.
    // With 4 positions of 2 seconds, Fill(element, 4) completes an element and a smaller count
    // leaves it partly measured.
    TDefault defaults;
    defaults.SetStandard(standard);
    defaults.ChannelCount = 4;
    defaults.NeedMeasureTime = 2;
    defaults.Cycle = cycles;
    workspace.SetDefaults(defaults);
    return workspace.NewObject();
  }
  TData* Series(TData* object, int index) { return workspace.SeriesOf(object)[index]; }
  TData* Cycle(TData* series, int index) { return workspace.CyclesOf(series)[index]; }
  // Measures the first `positions` positions of the element completely.
  static void Fill(TData* element, int positions) {
    // Writes every second of a position, because a position with only some of its seconds does not
    // count as done.
    for (int p = 0; p < positions; ++p) {
      for (int s = 0; s < element->NeedMeasureTime(); ++s) element->PutLevel(p, -1, 60, s);
    }
  }
  // Makes the element current before asking, as a user's selection would. An accepted start can
  // move the current element on to the series or cycle that is really measured, which several
  // tests check.
  TStartRequest Start(TData* selected) {
    workspace.SetCurrentElement(selected);
    return choice.RequestStart(selected);
  }

  TWorkspace workspace;
  TRecordingDialog dialog;
  // Built from the two members above, so it has to stay declared after them: members are
  // initialised in order of declaration.
  TStartChoice choice{workspace, dialog};
  test::TScriptedConfirmation script;
};

TEST_F(StartChoiceTest, TermsEmptyAndPositionsDone) {
  TData* series = Series(NewObject(), 1);
  EXPECT_TRUE(IsEmptyElement(*series));
  series->PutLevel(0, -1, 60, 0);
  EXPECT_FALSE(IsEmptyElement(*series));  // A only: any cell counts
  // One of the two seconds is held, so the element is no longer empty, yet no position is done.
  EXPECT_EQ(PositionsDone(*series), 0);
  Fill(series, 3);
  EXPECT_EQ(PositionsDone(*series), 3);
}

TEST_F(StartChoiceTest, ObjectWithCompleteBackgroundAsksOnlyForTheObjectSeries) {
  TData* object = NewObject();
  Fill(Series(object, 0), 4);
  ASSERT_TRUE(Series(object, 0)->Complete());
  script.Then(ansYes);
  const TStartRequest request = Start(object);
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().text, "Uruchomić pomiar elementu 'obiekt+tło'?");
  EXPECT_EQ(script.Last().caption, "Phonix Station");
  EXPECT_EQ(dialog.shown, 0);
  EXPECT_TRUE(request.Accepted);
  EXPECT_EQ(request.Element, Series(object, 1));
  // Both flags false means that the whole element is measured.
  EXPECT_FALSE(request.OnePosition || request.FromPosition);
  EXPECT_EQ(workspace.CurrentElement(), Series(object, 1));
}

TEST_F(StartChoiceTest, ObjectQuestionNamesTheCycleWithItsSeries) {
  TData* object = NewObject(3);
  Fill(Series(object, 0), 4);
  script.Then(ansNo);
  EXPECT_FALSE(Start(object).Accepted);
  EXPECT_EQ(script.Last().text, "Uruchomić pomiar elementu 'obiekt+tło / cykl#1'?");
}

TEST_F(StartChoiceTest, ObjectWithoutObviousSeriesOffersEverySeries) {
  TData* object = NewObject(1, ts60076_2017);
  Fill(Series(object, 0), 4);
  // One position of four, so this series cannot be picked without asking, and the dialog has to
  // open.
  Fill(Series(object, 1), 1);  // neither empty nor complete
  const TStartRequest request = Start(object);
  EXPECT_FALSE(request.Accepted);  // the dialog was cancelled
  ASSERT_EQ(dialog.shown, 1);
  EXPECT_EQ(dialog.seen.Mode(), TStartDialogMode::Object);
  EXPECT_EQ(dialog.seen.Choice(0).Caption, "Uruchomić pomiar elementu 'tło#1'");
  EXPECT_EQ(dialog.seen.Choice(2).Caption, "Uruchomić pomiar elementu 'tło#2'");
  // Choices count from 0: series 0 is complete, so the partly measured series 1 is preselected.
  EXPECT_EQ(dialog.seen.Chosen(), 1);  // the first series not complete
  EXPECT_FALSE(dialog.seen.AutoRepeatChecked());
}

TEST_F(StartChoiceTest, SeriesOfCyclesWithAPartlyMeasuredCycle) {
  TData* object = NewObject(3);
  TData* series = Series(object, 1);
  Fill(Cycle(series, 0), 4);
  Fill(Cycle(series, 1), 2);
  // Choose returns whether the choice was taken, and that result also closes the dialog with OK or
  // cancel.
  dialog.answer = [](TStartDialogModel& model) { return model.Choose(2); };
  script.Then(ansYes);
  const TStartRequest request = Start(series);
  ASSERT_EQ(dialog.shown, 1);
  EXPECT_EQ(dialog.seen.Mode(), TStartDialogMode::CyclesIncomplete);
  EXPECT_EQ(dialog.seen.Choice(0).Caption, "Uruchomić pomiar elementu 'cykl#1'");
  EXPECT_EQ(dialog.seen.Choice(1).Caption, "Uruchomić pomiar elementu 'cykl#2'");
  EXPECT_EQ(dialog.seen.Choice(2).Caption,
            "Uruchomić pomiar elementu 'cykl#2' od pozycji mikrofonu 3");
  EXPECT_FALSE(dialog.seen.EditVisible());
  ASSERT_TRUE(request.Accepted);
  EXPECT_EQ(request.Element, Cycle(series, 1));
  EXPECT_TRUE(request.FromPosition);
  // Positions count from 0 in the request and from 1 in the captions: two are done, so the caption
  // says 3 and the request holds 2.
  EXPECT_EQ(request.Position, 2);
  EXPECT_TRUE(request.ContinueCycles);
  EXPECT_EQ(script.Last().caption, "KONTYNUACJA POMIARÓW");
  EXPECT_EQ(script.Last().text,
            "Element 'cykl#2' zawiera już pewne dane pomiarowe.\r\n"
            "Czy chcesz kontynuować badanie?");
  EXPECT_EQ(workspace.CurrentElement(), Cycle(series, 1));
}

TEST_F(StartChoiceTest, EmptyCyclesAreStartedFromTheFirstWithoutADialog) {
  TData* series = Series(NewObject(3), 1);
  const TStartRequest request = Start(series);
  // All cycles are empty, so there is nothing to choose and no data to ask about; the script needs
  // no answer.
  EXPECT_EQ(dialog.shown, 0);
  EXPECT_TRUE(request.Accepted);
  EXPECT_EQ(request.Element, Cycle(series, 0));
  EXPECT_TRUE(request.ContinueCycles);
}

TEST_F(StartChoiceTest, EmptyCycleDirectOnlyWhenUniformOrLast) {
  TData* series = Series(NewObject(3), 1);
  Fill(Cycle(series, 0), 4);
  // Cycle 2 is empty but the cycles are mixed and it is not the last.
  EXPECT_FALSE(Start(Cycle(series, 1)).Accepted);
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_EQ(dialog.seen.Mode(), TStartDialogMode::Element);
  EXPECT_TRUE(dialog.seen.AutoRepeatChecked());
  // The last cycle starts directly.
  const TStartRequest last = Start(Cycle(series, 2));
  // The count is still 1 from the cancelled start above, so this start opened no dialog.
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_TRUE(last.Accepted);
  EXPECT_EQ(last.Element, Cycle(series, 2));
}

TEST_F(StartChoiceTest, PartlyMeasuredSeriesPreselectsTheStartWithTheNextPosition) {
  // Sets its own defaults instead of using the fixture's NewObject, since ten positions leave room
  // for a next one after the six measured.
  TDefault defaults;
  defaults.ChannelCount = 10;
  defaults.NeedMeasureTime = 2;
  workspace.SetDefaults(defaults);
  TData* series = workspace.SeriesOf(workspace.NewObject())[1];
  Fill(series, 6);
  script.Then(ansYes);
  // Accepts without touching the model, so the request shows what the preselection alone leads to.
  dialog.answer = [](TStartDialogModel&) { return true; };
  const TStartRequest request = Start(series);
  EXPECT_EQ(dialog.seen.Mode(), TStartDialogMode::Element);
  EXPECT_EQ(dialog.seen.Chosen(), 0);
  // Six positions are done, so the field offers 7. It stays disabled while choice 0 is chosen, and
  // the request then ignores it and covers the whole element.
  EXPECT_EQ(dialog.seen.EditValue(), 7);
  EXPECT_EQ(dialog.seen.EditMax(), 10);
  EXPECT_FALSE(dialog.seen.EditEnabled());
  EXPECT_EQ(dialog.seen.Choice(1).Caption,
            "Powtórzyć pomiar elementu 'obiekt+tło' dla pozycji mikrofonu:");
  EXPECT_EQ(dialog.seen.Choice(2).Caption,
            "Powtórzyć pomiar elementu 'obiekt+tło' od pozycji mikrofonu:");
  EXPECT_TRUE(request.Accepted);
  EXPECT_FALSE(request.OnePosition || request.FromPosition);
  EXPECT_FALSE(request.ContinueCycles);
}

TEST_F(StartChoiceTest, RepeatingOnACompleteElementAsksAndNoStartsNothing) {
  TData* series = Series(NewObject(), 1);
  Fill(series, 4);
  dialog.answer = [](TStartDialogModel& model) {
    model.Choose(1);
    // The field counts from 1, so 3 becomes Position 2 in the accepted request below.
    model.SetEditValue(3);
    return true;
  };
  script.Then(ansNo);
  EXPECT_FALSE(Start(series).Accepted);
  EXPECT_EQ(dialog.seen.EditBeside(), 1);
  EXPECT_EQ(script.Last().caption, "UWAGA");
  EXPECT_EQ(script.Last().defaultButton, 1);
  EXPECT_EQ(script.Last().text,
            "Element 'obiekt+tło' zawiera kompletne dane pomiarowe.\r\n"
            "Uruchomienie procedury pomiaru spowoduje ich utratę.\r\n"
            "Czy na pewno kontynuować?");

  // The dialog script is still in place and the refused start left the data complete, so only the
  // answer to the question differs this time.
  script.Then(ansYes);
  const TStartRequest request = Start(series);
  EXPECT_TRUE(request.Accepted);
  EXPECT_TRUE(request.OnePosition);
  EXPECT_EQ(request.Position, 2);
}

TEST_F(StartChoiceTest, SingleChannelBackgroundMeasuresItsOnePosition) {
  TData* object = NewObject();
  TData* background = Series(object, 0);
  background->SetUseSingleChannel(true);
  // The channel counts from 0: channel 2 is position 3 in the dialog, hence the limits 3 to 3
  // further down.
  background->SetNumSingleChannel(2);
  background->PutLevel(2, -1, 40, 0);
  // Direct: no dialog, only the question about the data it holds.
  script.Then(ansYes);
  const TStartRequest request = Start(background);
  EXPECT_EQ(dialog.shown, 0);
  EXPECT_TRUE(request.OnePosition);
  EXPECT_EQ(request.Position, 2);

  // The dialog offers only the repetition of that position.
  TStartDialogModel model;
  ASSERT_TRUE(model.Prepare(workspace, background));
  EXPECT_EQ(model.Chosen(), 1);
  EXPECT_FALSE(model.Choice(0).Enabled);
  EXPECT_FALSE(model.Choice(2).Enabled);
  // A disabled choice is refused, and choice 1 stays chosen for the Accept below.
  EXPECT_FALSE(model.Choose(2));
  EXPECT_EQ(model.EditMin(), 3);
  EXPECT_EQ(model.EditMax(), 3);
  // 1 lies outside the limits 3 to 3, so the accepted position is still 2.
  model.SetEditValue(1);
  EXPECT_EQ(model.Accept().Position, 2);
}

TEST_F(StartChoiceTest, OptionDialogPicksTheRequestedChoice) {
  TData* series = Series(NewObject(), 1);
  Fill(series, 2);
  TStartDialogModel model;
  ASSERT_TRUE(model.Prepare(workspace, series));
  // The option counts positions from 0, as the request does, so 1 comes back unchanged from
  // Accept.
  TOptionStartDialog from({TStartPositions::From, 1});
  ASSERT_TRUE(from.Execute(model));
  TStartRequest request = model.Accept();
  EXPECT_TRUE(request.FromPosition);
  EXPECT_EQ(request.Position, 1);

  // The element has positions 0 to 3; with 7 the dialog reports a cancel instead of moving to the
  // nearest position.
  TOptionStartDialog outside({TStartPositions::One, 7});
  EXPECT_FALSE(outside.Execute(model));

  TData* cycles = Series(NewObject(3), 1);
  Fill(Cycle(cycles, 0), 4);
  ASSERT_TRUE(model.Prepare(workspace, cycles));
  // A series with one complete cycle and two empty ones offers no start for a single position, so
  // the option cannot be met even though position 0 exists.
  EXPECT_FALSE(TOptionStartDialog({TStartPositions::One, 0}).Execute(model));
}

}  // namespace
}  // namespace phonix
