/*
 * Ties the place description of the selected entry's root object to the page: loading picks that
 * object and decides whether it can be edited, and an edit is stored at once and reported to the
 * host.
 */
#include "app/pages/place_page.h"

#include "core/workspace.h"

namespace phonix {

void TPlacePage::LoadFromCurrent() {
  const TWorkspace& w = host_.Workspace();
  TData* element = w.CurrentElement();
  object_ = w.RootOf(element);
  readOnly_ = !element || element->ReadOnly() || element != object_;
  view_.ShowPlace();
}

void TPlacePage::Refresh() {
  // The selection may have gone (a file closed) or become read-only.
  const TWorkspace& w = host_.Workspace();
  if (w.RootOf(w.CurrentElement()) != object_ || (object_ && !readOnly_ && object_->ReadOnly())) {
    LoadFromCurrent();
  }
}

const std::string& TPlacePage::Text() const {
  static const std::string none;
  return object_ ? object_->PlaceDescription() : none;
}

void TPlacePage::Edited(const std::string& text) {
  // Text equal to the stored description stops here, so it does not mark the object.
  if (readOnly_ || !object_ || text == object_->PlaceDescription()) return;
  object_->SetPlaceDescription(text);
  host_.ObjectModified(object_);
}

}  // namespace phonix
