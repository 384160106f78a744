/*
 * Reloads a page from the current element when the station removes one it holds; page is captured
 * by reference, so it must outlive the connection.
 */
#include "app/window/page_follow.h"

#include "app/station.h"
#include "app/window/page.h"

namespace phonix {

void PageFollowsStation(TStation& station, TPage& page, const QObject* context) {
  QObject::connect(&station, &TStation::ElementRemoved, context, [&page](TData* element, int) {
    if (page.Holds(element)) page.LoadFromCurrent();
  });
}

}  // namespace phonix
