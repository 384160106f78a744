#pragma once
// TFrPlace, "Dane stanowiska": one memo with the test site's description.

#include <QWidget>

#include "app/pages/place_page.h"

class QPlainTextEdit;

namespace phonix::ui {

class TFrPlace : public QWidget, public TPlacePageView {
  Q_OBJECT
 public:
  TFrPlace(TTextPageHost& host, QWidget* parent = nullptr);
  ~TFrPlace() override;

  TPlacePage& Page() { return page_; }
  void ShowPlace() override;

 private:
  TPlacePage page_;
  QPlainTextEdit* MemoPlace = nullptr;
};

}  // namespace phonix::ui
