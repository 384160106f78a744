#pragma once
// The edit controls of the object-level settings (standard, surface and its
// sizes, σ max, spectral range and bands), shared by the measurement settings
// page and the new-object defaults page. They add their rows to the page's
// form and call the page's TSettingsEditor.

#include <QObject>
#include <array>
#include <vector>

#include "measure/settings_edits.h"

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace phonix::ui {

class TBandAcoustic;

class TSettingsPanel : public QObject {
  Q_OBJECT

 public:
  // `owner` parents the controls' button group and holds the widgets.
  TSettingsPanel(TSettingsEditor& editor, QFormLayout* form, QWidget* owner);

  void ShowValues();
  void ShowStates(bool objectEditable, bool bandChoiceEnabled, bool bandsEnabled);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Names the size fields after the caption of the current surface.
  void SpeakSizes();
  QLineEdit* DecimalEdit(TDecimalField field, const QString& name);

  TSettingsEditor& editor_;
  QWidget* owner_;
  QComboBox* CBStandard = nullptr;
  QComboBox* CBAreaType = nullptr;
  QLabel* CaptionEditSize = nullptr;
  std::array<QLineEdit*, kDecimalFieldCount> decimals_{};
  std::array<QLabel*, 2> times_{};  // the "×" between the dimensions
  QLabel* LabelUnit = nullptr;
  QLabel* LabelEditArea = nullptr;
  QLabel* CaptionDevMax = nullptr;
  QGroupBox* RGBandChoice = nullptr;
  QButtonGroup* bandChoices_ = nullptr;
  QGroupBox* GroupBands = nullptr;
  TBandAcoustic* BandMin = nullptr;
  TBandAcoustic* BandMax = nullptr;
  std::vector<QWidget*> objectControls_;
};

}  // namespace phonix::ui
