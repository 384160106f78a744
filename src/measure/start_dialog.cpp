/*
 * Builds the dialog's choices for one element and keeps the request in step with them. Prepare
 * picks a mode from the element's kind and state, fills the captions, preselects a choice and
 * calls React; Choose calls React again after a new pick. React derives the element, the position
 * flags and the enabled states from mode_ and chosen_. Accept reads the position edit and the
 * auto-repeat box at the end, so changes to these need no React.
 */
#include "measure/start_dialog.h"

#include <algorithm>

#include "core/standards.h"
#include "core/tdata.h"
#include "core/workspace.h"
#include "measure/start_terms.h"

namespace phonix {
namespace {

std::string StartText(const TData& element) {
  return "Uruchomić pomiar elementu '" + element.GetDisplayName() + "'";
}

std::string RepeatText(const TData& element, const char* tail) {
  return "Powtórzyć pomiar elementu '" + element.GetDisplayName() + "' " + tail;
}

}  // namespace

// A fresh model drops what an earlier element left behind. The false returns come before React, so
// request_ then has no element and Accept would give a request that is not accepted.
bool TStartDialogModel::Prepare(const TWorkspace& workspace, TData* selected) {
  *this = TStartDialogModel();
  workspace_ = &workspace;
  selected_ = selected;
  if (!selected) return false;

  if (selected->Kind() == kindObject) {
    series_ = workspace.SeriesOf(selected);
    const std::size_t needed = StandardHasSecondBackground(selected->Standard()) ? 3 : 2;
    if (series_.size() < needed) return false;
    series_.resize(needed);
    mode_ = TStartDialogMode::Object;
    for (std::size_t i = 0; i < needed; ++i) SetChoice(static_cast<int>(i), StartText(*series_[i]));
    autoRepeatChecked_ =
        std::any_of(series_.begin(), series_.end(), [](const TData* s) { return s->Cycle() > 1; });
    const auto incomplete =
        std::find_if(series_.begin(), series_.end(), [](const TData* s) { return !s->Complete(); });
    // Falls back to the first series when all are complete; with the first complete and the second
    // not, chosen_ is 1.
    chosen_ = incomplete == series_.end() ? 0 : static_cast<int>(incomplete - series_.begin());
  } else if (selected->Kind() == kindSeries && selected->Cycle() > 1) {
    const std::vector<TData*> cycles = workspace.CyclesOf(selected);
    if (cycles.empty()) return false;
    firstCycle_ = cycles.front();
    const auto incomplete =
        std::find_if(cycles.begin(), cycles.end(), [](const TData* c) { return !c->Complete(); });
    SetChoice(0, StartText(*firstCycle_));
    if (incomplete != cycles.end()) {
      mode_ = TStartDialogMode::CyclesIncomplete;
      firstIncomplete_ = *incomplete;
      incompleteDone_ = PositionsDone(*firstIncomplete_);
      // Left hidden when the first cycle is itself the incomplete one, as choice 0 already offers
      // it.
      if (firstIncomplete_ != firstCycle_) SetChoice(1, StartText(*firstIncomplete_));
      if (incompleteDone_ > 0) {
        // The caption counts positions from 1: with 2 done it names position 3, while React passes
        // the 0-based 2 for the same position.
        SetChoice(2, StartText(*firstIncomplete_) + " od pozycji mikrofonu " +
                         std::to_string(incompleteDone_ + 1));
      }
    } else {
      mode_ = TStartDialogMode::CyclesComplete;
      SetChoice(1, RepeatText(*firstCycle_, "dla pozycji mikrofonu:"));
      editVisible_ = true;
      editMax_ = firstCycle_->ChannelCount();
      autoRepeatChecked_ = false;
    }
  } else {
    if (selected->Kind() == kindCycle && !workspace.ParentOf(selected)) return false;
    mode_ = TStartDialogMode::Element;
    SetChoice(0, StartText(*selected));
    SetChoice(1, RepeatText(*selected, "dla pozycji mikrofonu:"));
    SetChoice(2, RepeatText(*selected, "od pozycji mikrofonu:"));
    editVisible_ = true;
    if (selected->IsSingleChannelBackground()) {
      // NumSingleChannel is 0-based, so 4 is shown as 5, and the edit's range shrinks to that one
      // value. Disabling the other two leaves choice 1 as the one that can be picked.
      editMin_ = editMax_ = editValue_ = selected->NumSingleChannel() + 1;
      choices_[0].Enabled = choices_[2].Enabled = false;
      chosen_ = 1;
    } else {
      // Set first because SetEditValue clamps to it. With 3 of 8 positions done the edit starts at
      // 4; a complete element starts at 1.
      editMax_ = selected->ChannelCount();
      SetEditValue((selected->Complete() ? 0 : PositionsDone(*selected)) + 1);
    }
    autoRepeatChecked_ = IsCycleBeforeLast(selected);
  }
  React();
  return true;
}

void TStartDialogModel::SetChoice(int index, std::string caption, bool enabled) {
  choices_[index] = {std::move(caption), enabled};
}

bool TStartDialogModel::Choose(int index) {
  if (index < 0 || index >= kChoiceCount || !choices_[index].Visible() ||
      !choices_[index].Enabled) {
    return false;
  }
  chosen_ = index;
  React();
  return true;
}

void TStartDialogModel::SetEditValue(int value) {
  // The inner max keeps the upper bound from falling below editMin_, which std::clamp requires.
  editValue_ = std::clamp(value, editMin_, std::max(editMin_, editMax_));
}

bool TStartDialogModel::IsCycleBeforeLast(const TData* element) const {
  if (!element || element->Kind() != kindCycle) return false;
  const std::vector<TData*> cycles = workspace_->CyclesOf(workspace_->ParentOf(element));
  return !cycles.empty() && cycles.back() != element;
}

void TStartDialogModel::SinglePosition(const TData& element) {
  if (!element.IsSingleChannelBackground()) return;
  request_.OnePosition = true;
  request_.Position = element.NumSingleChannel();
}

void TStartDialogModel::React() {
  // Both flags are cleared so that one left by an earlier choice cannot survive in a case that
  // does not set it.
  request_.OnePosition = request_.FromPosition = false;
  switch (mode_) {
    case TStartDialogMode::Object: {
      // chosen_ is a valid index here: with two series choice 2 has no caption, and Choose refuses
      // hidden choices.
      TData* series = series_[chosen_];
      request_.Element = series;
      autoRepeatEnabled_ = series->Cycle() > 1;
      if (autoRepeatEnabled_) {
        const std::vector<TData*> cycles = workspace_->CyclesOf(series);
        if (!cycles.empty()) request_.Element = cycles.front();
      }
      SinglePosition(*series);
      break;
    }
    case TStartDialogMode::CyclesIncomplete:
      request_.Element = chosen_ == 0 ? firstCycle_ : firstIncomplete_;
      if (chosen_ == 2) {
        request_.FromPosition = true;
        request_.Position = incompleteDone_;
      }
      autoRepeatEnabled_ = IsCycleBeforeLast(request_.Element);
      break;
    case TStartDialogMode::CyclesComplete:
      request_.Element = firstCycle_;
      request_.OnePosition = chosen_ == 1;
      editEnabled_ = chosen_ == 1;
      editBeside_ = 1;
      autoRepeatEnabled_ = false;
      break;
    case TStartDialogMode::Element:
      request_.Element = selected_;
      request_.OnePosition = chosen_ == 1;
      request_.FromPosition = chosen_ == 2;
      editEnabled_ = chosen_ != 0;
      if (chosen_ != 0) editBeside_ = chosen_;
      // Repeating one position does not go on to the next cycles.
      autoRepeatEnabled_ = IsCycleBeforeLast(selected_) && chosen_ != 1;
      break;
  }
}

bool TStartDialogModel::OkEnabled() const {
  return std::any_of(choices_.begin(), choices_.end(),
                     [](const TChoice& choice) { return choice.Visible(); });
}

TStartRequest TStartDialogModel::Accept() const {
  TStartRequest request = request_;
  // A checked but disabled box does not count.
  request.ContinueCycles = autoRepeatEnabled_ && autoRepeatChecked_;
  if (editVisible_ && (request.OnePosition || request.FromPosition)) {
    // Back to 0-based: an edit value of 4 gives Position 3. With the edit hidden, Position stays
    // as React set it.
    request.Position = editValue_ - 1;
  }
  request.Accepted = request.Element != nullptr;
  return request;
}

}  // namespace phonix
