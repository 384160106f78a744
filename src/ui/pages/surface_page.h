#pragma once
// TFrSphere, the page of the category "Powierzchnia": which multiplexer
// channel measures each microphone position, and the positions counted twice,
// over TSpherePage.

#include <QWidget>
#include <functional>

#include "app/pages/surface_page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace phonix {
class TMeasureStation;
}

namespace phonix::ui {

class TSphereGridModel;

class TFrSphere : public QWidget, private TSpherePageHost, private TSpherePageView {
  Q_OBJECT

 public:
  // refreshNode: the tree shows an element's changed state.
  TFrSphere(TMeasureStation& station, std::function<void(TData*)> refreshNode,
            QWidget* parent = nullptr);
  ~TFrSphere() override;

  TSpherePage& Model() { return model_; }
  QTableView* Grid() const { return SGPosSphere; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // TSpherePageHost
  TData* SelectedElement() override;
  std::vector<TData*> ElementsOf(TData* object) override;
  bool MeasuresObject(TData* object) override;
  bool MplxLinkOK() override;
  void RefreshNode(TData* element) override;
  void RecalcPositionMeans(TData* object) override;
  // TSpherePageView
  void ShowValues() override;
  void ShowStates() override;

  void ShowGridHint();

  TMeasureStation& station_;
  std::function<void(TData*)> refreshNode_;
  TSpherePage model_;
  TSphereGridModel* cells_ = nullptr;

  QTableView* SGPosSphere = nullptr;
  QLabel* LabelDoubleMic = nullptr;
  QLineEdit* EDoubleMic = nullptr;
  QPushButton* BtnApply = nullptr;
  QPushButton* BtnDefault = nullptr;
  QPushButton* BtnRefresh = nullptr;
};

}  // namespace phonix::ui
