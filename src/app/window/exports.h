#pragma once
// Which exports of the measurement page are possible: the "Wyniki" menu and
// the hover buttons over the chart and the table follow the same rule.

namespace phonix {

class TMeasureGrid;
class TWorkspace;

// The chart needs an included reading, the table any data; the element a run
// measures into is exported by neither.
bool ExportPossible(const TMeasureGrid& grid, const TWorkspace& workspace, bool chart);

}  // namespace phonix
