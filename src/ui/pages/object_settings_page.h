#pragma once
// TFrMeasSet, the page of the category "Obiekt": the measurement settings of
// the selected object, series or cycle over TMeasSetPage.

#include <QWidget>
#include <array>
#include <functional>

#include "app/pages/object_settings_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace phonix {
class TMeasureStation;
}

namespace phonix::ui {

class TIntEdit2;
class TSettingsPanel;

class TFrMeasSet : public QWidget, private TMeasSetPageHost, private TMeasSetPageView {
  Q_OBJECT

 public:
  // applied: the window follows a change of the tree and the settings.
  TFrMeasSet(TMeasureStation& station, std::function<void()> applied, QWidget* parent = nullptr);

  TMeasSetPage& Model() { return model_; }

 private:
  // TMeasSetPageHost
  bool ContainsRun(const TData* element) override;
  int EnabledChannelCount() override;
  void SettingsApplied() override;
  // TMeasSetPageView
  void ShowValues() override;
  void ShowStates() override;

  void BuildCurrent(QGroupBox* box);
  void BuildEdits(QGroupBox* box);

  TMeasureStation& station_;
  std::function<void()> applied_;
  TMeasSetPage model_;

  // "Parametry aktualne:"
  QGroupBox* GroupCurrent = nullptr;
  QLabel* LabelStandard = nullptr;
  QLabel* LabelAreaType = nullptr;
  QLabel* CaptionSize = nullptr;
  QLabel* LabelSize = nullptr;
  QLabel* LabelArea = nullptr;
  QLabel* CaptionPositions = nullptr;
  QLabel* LabelPositions = nullptr;
  QLabel* CaptionCycles = nullptr;
  QLabel* LabelCycles = nullptr;
  QLabel* LabelTime = nullptr;
  QLabel* LabelDevMax = nullptr;
  QLabel* LabelBands = nullptr;

  // "Parametry ustawiane:"
  QGroupBox* GroupEdits = nullptr;
  TSettingsPanel* settings_ = nullptr;
  QLabel* CaptionTimeMeas = nullptr;
  TIntEdit2* IntEditTimeMeas = nullptr;
  QLabel* LabelMaxTime = nullptr;
  QLabel* CaptionChannels = nullptr;
  TIntEdit2* IntEditChannels = nullptr;
  QLabel* CaptionCycleMeas = nullptr;
  TIntEdit2* IntEditCycleMeas = nullptr;
  QCheckBox* ChBSingleChannel = nullptr;
  QPushButton* BtnApply = nullptr;
  QPushButton* BtnRefresh = nullptr;
  QPushButton* BtnReopen = nullptr;
};

}  // namespace phonix::ui
