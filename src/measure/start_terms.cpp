/*
 * Judges an element's progress from its count of measured cells and builds the name the start
 * questions use.
 */
#include "measure/start_terms.h"

#include "core/tdata.h"
#include "core/workspace.h"

namespace phonix {

bool IsEmptyElement(const TData& element) {
  const int measured = element.MeasuredCount();
  if (measured == 0) return true;
  if (element.IsSingleChannelBackground() || element.BandCount() == 0) return false;
  // One position takes seconds × bands cells: at 10 s and 8 bands, 79 cells still count as empty
  // and 80 do not.
  return measured < element.NeedMeasureTime() * element.BandCount();
}

int PositionsDone(const TData& element) {
  const int seconds = element.NeedMeasureTime();
  if (seconds <= 0) return 0;
  const int perPosition = element.BandCount() > 0 ? seconds * element.BandCount() : seconds;
  // Integer division drops a position in progress: 170 cells at 80 per position are 2.
  return element.MeasuredCount() / perPosition;
}

std::string StartElementName(const TWorkspace& workspace, const TData& element) {
  if (element.Kind() == kindCycle) {
    if (const TData* series = workspace.ParentOf(&element)) {
      return series->GetDisplayName() + " / " + element.GetDisplayName();
    }
  }
  return element.GetDisplayName();
}

}  // namespace phonix
