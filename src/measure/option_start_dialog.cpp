#include "measure/option_start_dialog.h"

namespace phonix {

bool TOptionStartDialog::Execute(TStartDialogModel& model) {
  offered_.clear();
  for (int i = 0; i < TStartDialogModel::kChoiceCount; ++i) {
    if (model.Choice(i).Visible()) offered_ += model.Choice(i).Caption + "\n";
  }
  switch (options_.Positions) {
    case TStartPositions::All:
      // The object's series are preselected by the dialog itself.
      return model.Mode() == TStartDialogMode::Object || model.Choose(0);
    case TStartPositions::One:
      if (!model.Choose(1) || !model.EditVisible()) return false;
      break;
    case TStartPositions::From:
      if (!model.Choose(2)) return false;
      // Cycles continue from the first unmeasured position, which is fixed.
      if (!model.EditVisible()) return model.Accept().Position == options_.Position;
      break;
  }
  model.SetEditValue(options_.Position + 1);
  return model.EditValue() == options_.Position + 1;
}

}  // namespace phonix
