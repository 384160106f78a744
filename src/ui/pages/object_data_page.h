#pragma once
// TFrObject, the page of the category "Dane obiektu": the description of the
// object and its sound power over TObjectPage.

#include <QWidget>
#include <functional>

#include "app/pages/object_data_page.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace phonix {
class TMeasureStation;
}

namespace phonix::ui {

class TFrObject : public QWidget, private TObjectPageHost, private TObjectPageView {
  Q_OBJECT

 public:
  // changed: the window follows new values of the object; sigmaR0: the lab's
  // σR0 per standard as set now (the defaults when empty).
  TFrObject(TMeasureStation& station, std::function<void()> changed,
            std::function<TSigmaR0()> sigmaR0 = {}, QWidget* parent = nullptr);
  ~TFrObject() override;

  TObjectPage& Model() { return model_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // TObjectPageHost
  bool Busy() override;
  void ObjectChanged(TData* object) override;
  TSigmaR0 SigmaR0() override;
  // TObjectPageView
  void ShowValues() override;
  void ShowStates() override;
  // The object's measured bands in view, from the first one down.
  void ScrollToMeasuredBands();
  // The total's strip keeps the columns of the grid above it.
  void AlignTotalColumns();

  TMeasureStation& station_;
  std::function<void()> changed_;
  std::function<TSigmaR0()> sigmaR0_;
  TObjectPage model_;
  bool showing_ = false;

  QLabel* LabelHeader = nullptr;
  QPlainTextEdit* MemoDescription = nullptr;
  QTableWidget* GridPower = nullptr;
  QTableView* GridTotal = nullptr;      // the total row of GridPower, kept in view under it
  const TData* shownObject_ = nullptr;  // the object the grid was last scrolled for
  QLabel* LabelMeteo = nullptr;         // C1, C2 or why they are missing
  QLabel* LabelUncertainty = nullptr;   // U beside LwA
  QPushButton* BtnApply = nullptr;
  QPushButton* BtnRefresh = nullptr;
  QPushButton* BtnCalculate = nullptr;
};

}  // namespace phonix::ui
