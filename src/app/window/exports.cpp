/*
 * Decides whether the grid's element can be exported, refusing when there is none or a run
 * measures into it.
 */
#include "app/window/exports.h"

#include "app/pages/measure_page.h"
#include "core/workspace.h"

namespace phonix {

bool ExportPossible(const TMeasureGrid& grid, const TWorkspace& workspace, bool chart) {
  const TData* element = grid.Element();
  if (!element || element == workspace.MeasuredElement()) return false;
  return chart ? grid.Chart().HasIncluded() : element->HasData();
}

}  // namespace phonix
