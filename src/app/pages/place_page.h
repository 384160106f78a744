#pragma once
// The logic of the test-site page (TFrPlace, "Dane stanowiska"): the
// object's PlaceDescription, which the report prints under "STANOWISKO
// POMIAROWE: ". Texts are in the object's form, lines joined by "\r\n".

#include <string>

#include "app/pages/text_page_host.h"
#include "app/window/page.h"

namespace phonix {

class TPlacePageView {
 public:
  virtual ~TPlacePageView() = default;
  // The text or the read-only state changed.
  virtual void ShowPlace() = 0;
};

class TPlacePage : public TPage {
 public:
  TPlacePage(TTextPageHost& host, TPlacePageView& view) : host_(host), view_(view) {}

  // LoadPlacePage.
  void LoadFromCurrent() override;
  void Refresh() override;
  // Every change goes into the object at once: nothing waits for "Zastosuj".
  bool HasPendingEdits() const override { return false; }
  void DropEdits() override {}
  bool Holds(const TData* element) const override { return object_ == element; }

  const std::string& Text() const;
  // The selected entry is read-only or is a series or cycle of the object.
  bool ReadOnly() const { return readOnly_; }
  // The memo's text changed.
  void Edited(const std::string& text);

 private:
  TTextPageHost& host_;
  TPlacePageView& view_;
  TData* object_ = nullptr;
  bool readOnly_ = true;
};

}  // namespace phonix
