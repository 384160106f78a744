/*
 * Derives the enabled state of the file commands and two captions from the workspace, the running
 * flag and the category. The workspace-wide states are set first, so they hold even with no
 * current element. The others depend on the element's kind, its read-only and reference flags, and
 * whether a run measures into the same root.
 */
#include "app/window/command_states.h"

#include <algorithm>

#include "app/window/category_tree.h"
#include "core/element_kind.h"
#include "core/workspace.h"

namespace phonix {

TCommandStates CommandStates(const TWorkspace& workspace, bool measurementRunning, int category) {
  TCommandStates s;
  const TData* e = workspace.CurrentElement();
  s.results = category == catMeasure;
  // The folders and switches stay as they are while a run saves into them.
  s.config = !measurementRunning;
  s.saveAll = !measurementRunning &&
              std::any_of(workspace.OpenElements().begin(), workspace.OpenElements().end(),
                          [](const auto& element) { return !element->ReadOnly(); });
  if (!e) return s;

  const TData* measured = workspace.MeasuredElement();
  // Compared by root, so a run into one element blocks saving for everything under the same root.
  const bool fileMeasured =
      measurementRunning && measured && workspace.RootOf(measured) == workspace.RootOf(e);
  const bool readOnly = e->ReadOnly();
  const bool pattern = e->Reference();
  const std::string text = TWorkspace::NodeText(*e);

  s.save = !readOnly && !fileMeasured;
  // Only a read-only pattern is refused here; an ordinary read-only element can still be saved
  // under another name.
  s.saveAs = !(pattern && readOnly) && !fileMeasured;
  s.close = e->Kind() == kindObject || (e->Kind() == kindCycle && !readOnly);
  s.erase = !readOnly && (e->Kind() == kindCycle || (e->Kind() == kindSeries && e->Cycle() == 1));
  s.readOnly = true;
  s.readOnlyChecked = readOnly;
  s.switchObject = true;
  s.saveAsPattern = !pattern && !readOnly && !fileMeasured;
  s.renamePattern = pattern && !readOnly;
  s.renameElement = workspace.CanRenameElement();

  if (s.erase) s.eraseCaption += " w '" + text + "'";
  if (e->Kind() != kindObject) s.closeCaption = s.close ? "Usuń '" + text + "'" : "Usuń";
  return s;
}

}  // namespace phonix
