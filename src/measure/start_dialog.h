#pragma once
// The start-measurement dialog's logic: the choices offered for the selected
// element, the preselection, what a choice sets, and the request it closes
// with. The dialog window (or a headless stand-in) implements
// TStartDialogView and works on this model.

#include <array>
#include <string>
#include <vector>

#include "measure/start_request.h"

namespace phonix {

class TData;
class TWorkspace;

enum class TStartDialogMode {
  Object = 0,            // choose one of the object's series
  CyclesIncomplete = 1,  // a series whose cycles are not all complete
  CyclesComplete = 2,    // a series whose cycles are all complete
  Element = 3,           // a series without cycles, or a cycle
};

class TStartDialogModel {
 public:
  static constexpr int kChoiceCount = 3;

  struct TChoice {
    std::string Caption;  // empty: the choice is hidden
    bool Enabled = true;
    bool Visible() const { return !Caption.empty(); }
  };

  // Fills the choices for the selected element and preselects one; false when
  // the element gets no dialog (nothing starts).
  bool Prepare(const TWorkspace& workspace, TData* selected);

  TStartDialogMode Mode() const { return mode_; }
  const TChoice& Choice(int index) const { return choices_[index]; }
  int Chosen() const { return chosen_; }
  // The user picks choice index (0..2); hidden or disabled choices are refused.
  bool Choose(int index);

  // The position edit (1-based), shown beside the choice EditBeside().
  bool EditVisible() const { return editVisible_; }
  bool EditEnabled() const { return editEnabled_; }
  int EditMin() const { return editMin_; }
  int EditMax() const { return editMax_; }
  int EditValue() const { return editValue_; }
  int EditBeside() const { return editBeside_; }
  // Clamped to the range.
  void SetEditValue(int value);

  // "Kontynuuj pomiar dla następnych cykli".
  bool AutoRepeatChecked() const { return autoRepeatChecked_; }
  bool AutoRepeatEnabled() const { return autoRepeatEnabled_; }
  void SetAutoRepeatChecked(bool checked) { autoRepeatChecked_ = checked; }

  bool OkEnabled() const;
  // Closing with OK.
  TStartRequest Accept() const;

 private:
  void SetChoice(int index, std::string caption, bool enabled = true);
  void React();
  bool IsCycleBeforeLast(const TData* element) const;
  void SinglePosition(const TData& element);

  const TWorkspace* workspace_ = nullptr;
  TData* selected_ = nullptr;
  TStartDialogMode mode_ = TStartDialogMode::Element;
  std::array<TChoice, kChoiceCount> choices_;
  int chosen_ = 0;
  std::vector<TData*> series_;  // Object mode
  TData* firstCycle_ = nullptr;
  TData* firstIncomplete_ = nullptr;
  int incompleteDone_ = 0;  // positions done of firstIncomplete_
  TStartRequest request_;

  bool editVisible_ = false;
  bool editEnabled_ = false;
  int editMin_ = 1;
  int editMax_ = 1;
  int editValue_ = 1;
  int editBeside_ = 1;
  bool autoRepeatChecked_ = true;
  bool autoRepeatEnabled_ = true;
};

// The dialog window: shows the model modally, lets the user change it, and
// answers true for OK.
class TStartDialogView {
 public:
  virtual ~TStartDialogView() = default;
  virtual bool Execute(TStartDialogModel& model) = 0;
};

}  // namespace phonix
