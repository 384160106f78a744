/*
 * Declares a widget that shows the settings in force and the fields for changing them, while
 * model_ keeps the page's state, such as whether edits are pending. Page calls for refreshing,
 * dropping edits or asking about them go straight to the model. In return the widget serves as the
 * model's host and view: it answers questions such as the number of enabled channels, and shows
 * values and control states when told to.
 */
#pragma once
// TFrMeasSet, the page of the category "Obiekt": the measurement settings of
// the selected object, series or cycle over TMeasSetPage.

#include <QWidget>
#include <array>
#include <functional>

#include "app/window/page.h"
#include "measure/meas_set_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace phonix {
class TMeasureStation;
}

namespace phonix::ui {

class TBandAcoustic;
class TIntEdit2;

// The host and view bases are private, so only the class itself can hand the widget out as one of
// them; to other code it is a QWidget and a TPage.
class TFrMeasSet : public QWidget,
                   public TPage,
                   private TMeasSetPageHost,
                   private TMeasSetPageView {
  Q_OBJECT

 public:
  // applied: the window follows a change of the tree and the settings.
  TFrMeasSet(TMeasureStation& station, std::function<void()> applied, QWidget* parent = nullptr);

  TMeasSetPage& Model() { return model_; }

  // TPage
  void LoadFromCurrent() override;
  void Refresh() override { model_.RefreshStates(); }
  bool HasPendingEdits() const override { return model_.Modified(); }
  // Edits are dropped by loading the model afresh, not by undoing single fields.
  void DropEdits() override { model_.Load(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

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
  QLineEdit* DecimalEdit(TDecimalField field, const QString& name);

  // Held by reference, so the station must outlive the page.
  TMeasureStation& station_;
  std::function<void()> applied_;
  // Declared after station_ and applied_, so it is built after both and destroyed before them.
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
  QComboBox* CBStandard = nullptr;
  QComboBox* CBAreaType = nullptr;
  QLabel* CaptionEditSize = nullptr;
  // One slot for each decimal field; the braces start them as null, like the other control
  // pointers here.
  std::array<QLineEdit*, kDecimalFieldCount> decimals_{};
  std::array<QLabel*, 2> times_{};  // the "×" between the dimensions
  QLabel* LabelUnit = nullptr;
  QLabel* LabelEditArea = nullptr;
  QLabel* CaptionDevMax = nullptr;
  QLabel* CaptionTimeMeas = nullptr;
  QGroupBox* RGBandChoice = nullptr;
  QButtonGroup* bandChoices_ = nullptr;
  QGroupBox* GroupBands = nullptr;
  TBandAcoustic* BandMin = nullptr;
  TBandAcoustic* BandMax = nullptr;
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
  std::vector<QWidget*> objectControls_;
};

}  // namespace phonix::ui
