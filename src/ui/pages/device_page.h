#pragma once
// TFrDevice, the instruments page "Aparatura": the multiplexer with its
// channel strip, the acoustic calibrator and the sound level meter. The logic
// is the device panel's; the page shows its TPanelDisplay and hands the
// user's choices to it. Every control carries its system name as its
// accessible name.

#include <QWidget>
#include <functional>

#include "app/pages/device_page.h"
#include "devices/panel/device_panel.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace phonix {
class TDeviceWaitView;
class TMplx;
}  // namespace phonix

namespace phonix::ui {

class TAnalyserDisplay;
class TLevelDisplay;
class TMplxWidget;

class TFrDevice : public QWidget, public TDevicePanelView {
  Q_OBJECT
 public:
  TFrDevice(TDevicePanel& panel, TMplx& strip, QWidget* parent = nullptr);
  ~TFrDevice() override;

  void ShowPanel(const TPanelDisplay& display) override;
  // The main window's part of the display: status panels, counters, menu items.
  std::function<void(const TPanelDisplay&)> OnWindowDisplay;

  // BtnCAL's menu opens TFormModeCAL below the strip; its device waits show
  // waitView and its correction is kept in `correction`.
  void UseCalibrationDialog(TDeviceWaitView* waitView, double& correction);

  TDevicePage& Page() { return page_; }
  TMplxWidget* Strip() const { return strip_; }
  TLevelDisplay* LevelDisplay() const { return dispMeter_; }
  QMenu* CalibrationMenu() const { return menuCal_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildMplxGroup();
  QWidget* BuildCalibratorGroup();
  QWidget* BuildMeterGroup();
  QWidget* BuildModePanel();
  void ShowMplx(const TPanelDisplay& d);
  void ShowMeter(const TPanelDisplay& d);
  void ShowModes(const TPanelDisplay& d);
  // "PHNXBMPCOM" for the serial meters, "PHNXBMPUSB" for the QLM-5 over USB.
  void ShowMeterPortIcon(bool serial);
  void ShowInitialising(bool on);
  void ShowCalibrationMenu();
  void ApplyCalibratorEdit();
  // The port search windows and the QLM-9's serial parameters dialog.
  void SearchPort(QPushButton* button);
  void EditPortParams();

  TDevicePage page_;
  TDevicePanel& panel_;
  TMplx& stripModel_;
  bool panelAlive_ = true;

  QComboBox* CBProtocolMplx;
  QComboBox* CBComMplx;
  QPushButton* BtnComMplxOFF;
  QPushButton* BtnComMplxON;
  QPushButton* BtnAutoMplxCOM;
  QPushButton* BtnCAL;
  QCheckBox* ChBModeCAL;
  QLabel* LChannelChange;
  QToolButton* BtnLeft;
  QToolButton* BtnRight;
  QCheckBox* ChBUseAllChn;
  TMplxWidget* strip_;
  QMenu* menuCal_;

  QLineEdit* EditCAL;

  QComboBox* CBProtocolMeter;
  QLabel* LComMeter;
  QLabel* ImageComMeter;
  QComboBox* CBComMeter;
  QPushButton* BtnComMeterOFF;
  QPushButton* BtnComMeterON;
  QPushButton* BtnAutoMeterCOM;
  QLabel* LabelBR1;
  QLabel* LabelBR2;
  QComboBox* CBBaudRate;
  QPushButton* BtnPortParam;
  QPushButton* BtnQueueMeter;
  QLabel* LLevelMode;
  QLabel* LLevelActive;
  QLabel* LLevelConfig;
  QLabel* LLevelConfigMark;
  QPushButton* BtnSetModeMeter;
  QLabel* LAnalyserMode;
  QLabel* LAnalyserActive;
  QLabel* LAnalyserConfig;
  QLabel* LAnalyserConfigMark;
  QRadioButton* RBBandOct;
  QRadioButton* RBBandTct;
  QPushButton* BtnSetModeAnalyzer;
  QComboBox* CBRange;
  QPushButton* BtnSTART;
  QPushButton* BtnSTOP;
  TLevelDisplay* dispMeter_;
  TAnalyserDisplay* dispAnalyzer_;
  QLabel* initialising_ = nullptr;
};

}  // namespace phonix::ui
