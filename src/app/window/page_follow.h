#pragma once
// A category page follows the station once the window registers it: an element
// that leaves the workspace is let go of before it is freed, whichever
// structure change took it.

class QObject;

namespace phonix {

class TPage;
class TStation;

// The connection ends with `context` (the page's widget).
void PageFollowsStation(TStation& station, TPage& page, const QObject* context);

}  // namespace phonix
