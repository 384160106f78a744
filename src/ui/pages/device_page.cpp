/*
 * Builds the device page and ties its widgets to the panel model in both directions. User actions
 * call TDevicePanel methods; state comes back as a TPanelDisplay through ShowPanel(), which passes
 * it to ShowMplx(), ShowMeter(), ShowModes() and the two displays. Selectors are refreshed with
 * their signals blocked, and the check boxes and radio buttons listen to clicks, so a refresh does
 * not feed back into the model. Text being typed in the calibrator field is spared by the refresh
 * until it is applied or dropped. The widgets must exist before the page becomes the panel's view.
 */
#include "ui/pages/device_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "devices/links/serial_settings.h"
#include "devices/meter/meter_driver.h"
#include "devices/panel/channel_strip.h"
#include "measure/mplx.h"
#include "ui/dialogs/auto_com.h"
#include "ui/dialogs/com_param.h"
#include "ui/dialogs/mode_cal.h"
#include "ui/pages/device_displays.h"
#include "ui/pages/port_icons.h"
#include "ui/widgets/hover_buttons.h"
#include "ui/widgets/mplx_strip.h"
#include "ui/widgets/spoken_names.h"

namespace phonix::ui {
namespace {

const char* const kMeterTypes[] = {"QLM-5 .USB", "QLM-5 .RS232", "QLM-9", "SVAN912E"};
const QString kActiveMark = QString::fromUtf8("\u25CF");
const QString kConfigOK = QString::fromUtf8("\u2713");
const QString kConfigNotOK = QString::fromUtf8("\u2026");

// The code name only: a screen reader reads the caption, the label or the name given below.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// Both groups have a type and a port selector and the port buttons; each is
// named with the instrument it serves, which is how a person tells them apart.
template <typename T>
T* SpokenAs(T* widget, const char* name) {
  widget->setAccessibleName(QString::fromUtf8(name));
  return widget;
}

QPushButton* Button(const char* name, const QString& text, const QString& hint = {}) {
  // Made without a parent, like the other widgets from these helpers. The layout that takes the
  // button hands it to the group box or frame, which then owns it.
  auto* button = Named(new QPushButton(text), name);
  button->setToolTip(hint);
  return button;
}

QComboBox* Combo(const char* name, const QString& hint = {}) {
  auto* combo = Named(new TSpokenCombo, name);
  combo->setToolTip(hint);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return combo;
}

QLabel* Label(const char* name, const QString& text) {
  return Named(new QLabel(text), name);
}

// Refills a selector without firing its action; the dropped-down list closes first.
void Fill(QComboBox* combo, const QStringList& items, int index) {
  const QSignalBlocker block(combo);
  QStringList current;
  for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
  // Equal lists are left alone, so a list the user has open stays open through a refresh and only
  // the selected index is set.
  if (current != items) {
    combo->hidePopup();
    combo->clear();
    combo->addItems(items);
  }
  // An index of -1 means no selection. With three items, 7 becomes 2 and -5 becomes -1; an empty
  // list gets -1.
  combo->setCurrentIndex(items.isEmpty() ? -1 : std::clamp(index, -1, int(items.size()) - 1));
}

// Our own drawing of "PHNXBMPDONTUSE": the warning glyph of a busy "Ustaw".
QIcon BusyGlyph() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 0, 0), 2));
  p.drawEllipse(QRectF(2, 2, 12, 12));
  p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
  return QIcon(pixmap);
}

QGroupBox* Group(const char* title, QLayout* layout) {
  auto* group = new QGroupBox(title);
  group->setLayout(layout);
  return group;
}

}  // namespace

TFrDevice::TFrDevice(TDevicePanel& panel, TMplx& strip, QWidget* parent)
    : QWidget(parent), panel_(panel), stripModel_(strip) {
  setObjectName("TFrDevice");
  setAccessibleName("Aparatura");
  // The window's models go before its widgets: afterwards nothing is touched.
  connect(&panel_, &QObject::destroyed, this, [this] { panelAlive_ = false; });

  auto* lower = new QHBoxLayout;
  lower->addWidget(BuildMeterGroup(), 1);
  auto* right = new QVBoxLayout;
  right->addWidget(BuildCalibratorGroup());
  right->addStretch(1);
  lower->addLayout(right);
  auto* page = new QVBoxLayout(this);
  page->addWidget(BuildMplxGroup());
  page->addLayout(lower);
  page->addStretch(1);

  // Registering comes last, because ShowPanel() uses the widget pointers without null checks and
  // may be called from here on.
  panel_.SetView(this);
}

TFrDevice::~TFrDevice() {
  // Closing the page moves the focus out of the calibrator field, whose
  // "editing finished" would otherwise reach this half-destroyed page.
  disconnect(EditCAL, nullptr, this, nullptr);
  // One flag stands for both models: once the panel is gone, neither the panel nor the strip model
  // may be reached, so the detaching below is skipped.
  if (!panelAlive_) return;
  panel_.SetView(nullptr);
  // The callback set by UseCalibrationDialog() captures this page and would be left with a
  // dangling pointer.
  panel_.OnOpenCalibration = nullptr;
  // The strip widget still exists at this point, since QWidget deletes its children after this
  // body has run.
  strip_->Detach();
}

QWidget* TFrDevice::BuildMplxGroup() {
  CBProtocolMplx =
      SpokenAs(Combo("CBProtocolMplx", "Typ zastosowanego multipleksera"), "Typ multipleksera");
  CBProtocolMplx->addItem("KMX-20");
  CBComMplx = SpokenAs(Combo("CBComMplx", "Wybór portu komunikacji z multiplekserem"),
                       "Port komunikacji multipleksera");
  // Qt emits activated() for a choice made by the user, not for setCurrentIndex(). The port
  // travels as its text here, whereas the meter selector passes its index.
  connect(CBComMplx, &QComboBox::activated, this,
          [this](int i) { panel_.SelectMplxPort(CBComMplx->itemText(i)); });
  BtnComMplxOFF =
      SpokenAs(Button("BtnComMplxOFF", "Rozłącz", "Rozłącza połączenie z multiplekserem"),
               "Rozłącz multiplekser");
  BtnComMplxON = SpokenAs(Button("BtnComMplxON", "Wznów", "Wznawia połączenie z multiplekserem"),
                          "Wznów multiplekser");
  BtnAutoMplxCOM =
      SpokenAs(Button("BtnAutoMplxCOM", "Znajdź automatycznie", "Znajduje port Multipleksera"),
               "Znajdź automatycznie port multipleksera");
  connect(BtnComMplxOFF, &QPushButton::clicked, &panel_, &TDevicePanel::MplxDisconnect);
  connect(BtnComMplxON, &QPushButton::clicked, &panel_, &TDevicePanel::MplxReconnect);
  connect(BtnAutoMplxCOM, &QPushButton::clicked, this, [this] { SearchPort(BtnAutoMplxCOM); });

  BtnCAL = Button("BtnCAL", "Kalibracja", "Tryb kalibracji multipleksera");
  menuCal_ = new QMenu(this);
  menuCal_->setObjectName("MenuCal");
  connect(BtnCAL, &QPushButton::clicked, this, &TFrDevice::ShowCalibrationMenu);
  ChBModeCAL = Named(new QCheckBox("Tryb kalibracji"), "ChBModeCAL");
  // Listens to clicked() rather than toggled(), because setChecked() in ShowMplx() would emit
  // toggled() and send the panel's own state back to it.
  connect(ChBModeCAL, &QCheckBox::clicked, &panel_, &TDevicePanel::SetCalibrationModeChecked);
  LChannelChange = Label("LChannelChange", "Zmień kanał");
  BtnLeft = Named(new QToolButton, "BtnLeft");
  BtnRight = Named(new QToolButton, "BtnRight");
  BtnLeft->setArrowType(Qt::LeftArrow);
  BtnRight->setArrowType(Qt::RightArrow);
  for (QToolButton* arrow : {BtnLeft, BtnRight}) {
    const int direction = arrow == BtnLeft ? -1 : 1;
    // The panel steps at once and repeats while the arrow is held over it.
    connect(arrow, &QToolButton::pressed, this, [this, direction] { panel_.ArrowDown(direction); });
    connect(arrow, &QToolButton::released, &panel_, &TDevicePanel::ArrowUp);
    // The filter supplies the pointer's Enter and Leave, which QToolButton has no signals for;
    // eventFilter() turns them into ArrowHover() calls.
    arrow->installEventFilter(this);
  }
  ChBUseAllChn =
      Named(new QCheckBox("Użyj wszystkich dostępnych (sprawdzenie działania multipleksera)"),
            "ChBUseAllChn");
  connect(ChBUseAllChn, &QCheckBox::clicked, &panel_, &TDevicePanel::SetUseAllChannels);
  strip_ = new TMplxWidget(stripModel_);

  auto* ports = new QHBoxLayout;
  auto* typeLabel = Label("LProtocolMplx", "Typ przyrządu:");
  typeLabel->setBuddy(CBProtocolMplx);
  ports->addWidget(typeLabel);
  ports->addWidget(CBProtocolMplx);
  ports->addSpacing(12);
  auto* portLabel = Label("LComMplx", "Port komunikacji:");
  portLabel->setBuddy(CBComMplx);
  ports->addWidget(portLabel);
  auto* mplxIcon = Named(new QLabel, "ImageComMplx");
  mplxIcon->setPixmap(PortPicture(TPortKind::Serial));
  ports->addWidget(mplxIcon);
  ports->addWidget(CBComMplx);
  ports->addWidget(BtnComMplxOFF);
  ports->addWidget(BtnComMplxON);
  ports->addWidget(BtnAutoMplxCOM);
  ports->addStretch(1);
  auto* channels = new QHBoxLayout;
  channels->addWidget(strip_);
  channels->addSpacing(12);
  auto* change = new QGridLayout;
  change->addWidget(LChannelChange, 0, 0, 1, 2, Qt::AlignHCenter);
  change->addWidget(BtnLeft, 1, 0);
  change->addWidget(BtnRight, 1, 1);
  channels->addLayout(change);
  channels->addSpacing(12);
  auto* calibration = new QVBoxLayout;
  calibration->addWidget(BtnCAL);
  calibration->addWidget(ChBModeCAL);
  channels->addLayout(calibration);
  channels->addStretch(1);
  auto* group = new QVBoxLayout;
  group->addLayout(ports);
  group->addLayout(channels);
  group->addWidget(ChBUseAllChn);
  return Group("Multiplekser:", group);
}

QWidget* TFrDevice::BuildCalibratorGroup() {
  EditCAL = Named(new QLineEdit, "EditCAL");
  auto* nominal = Label("Label7", "Znamionowe ciśnienie\nakustyczne:");
  NameByLabel(EditCAL, nominal);
  EditCAL->setMaxLength(10);
  // Wide enough for the sample text in the current font, with 16 pixels for the frame and margins.
  EditCAL->setFixedWidth(EditCAL->fontMetrics().horizontalAdvance("134,0dB") + 16);
  EditCAL->installEventFilter(this);
  // Qt emits this both on Enter and when the field loses the focus, so leaving the field applies
  // the text too.
  connect(EditCAL, &QLineEdit::editingFinished, this, &TFrDevice::ApplyCalibratorEdit);
  connect(EditCAL, &QLineEdit::returnPressed, EditCAL, &QLineEdit::selectAll);
  auto* steps = new QHBoxLayout;
  steps->addWidget(EditCAL);
  // One row per step size, each giving an up and a down button that share the object name. The
  // third row with sign -1 gives a step of -0.1 and the hint "-0,1 dB".
  const struct {
    const char* name;
    double step;
    const char* text;
  } kSteps[] = {{"BtnUD1", 10, "10 dB"}, {"BtnUD2", 1, "1 dB"}, {"BtnUD3", 0.1, "0,1 dB"}};
  for (const auto& s : kSteps) {
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (int sign : {1, -1}) {
      auto* button = new QToolButton;
      button->setObjectName(s.name);
      button->setToolTip((sign > 0 ? "+" : "-") + QString(s.text));
      NameAfterHint(button);
      button->setArrowType(sign > 0 ? Qt::UpArrow : Qt::DownArrow);
      button->setFixedSize(18, 12);
      const double step = sign * s.step;
      connect(button, &QToolButton::clicked, this, [this, step] {
        // A tool button does not take the focus on a mouse click, so text still being typed has
        // not been applied yet. Applying it first makes the step start from it: if 94 was in force
        // and the user typed 114, one click on +1 dB gives 115 and not 95, provided the panel
        // accepts the text.
        if (EditCAL->isModified()) ApplyCalibratorEdit();
        panel_.StepCalibrator(step);
      });
      column->addWidget(button);
    }
    steps->addLayout(column);
  }
  steps->addStretch(1);
  auto* group = new QVBoxLayout;
  group->addWidget(nominal);
  group->addLayout(steps);
  return Group("Kalibrator akustyczny:", group);
}

QWidget* TFrDevice::BuildModePanel() {
  // The two rows, level meter and analyser, have the same columns: active mark, caption,
  // configuration mark, configuration caption and set button. ShowModes() fills both from the
  // indicators.
  LLevelMode = Label("LLevelMode", "Tryb miernika");
  LLevelActive = Label("LLevelActive", kActiveMark);
  LLevelConfig = Label("LLevelConfig", "Konfiguracja OK");
  LLevelConfigMark = Label("LLevelConfigMark", kConfigOK);
  BtnSetModeMeter =
      SpokenAs(Button("BtnSetModeMeter", "Ustaw", "Ustawia tryb miernika"), "Ustaw tryb miernika");
  connect(BtnSetModeMeter, &QPushButton::clicked, &panel_, &TDevicePanel::SetLevelModeClick);
  LAnalyserMode = Label("LAnalyserMode", "Tryb analizatora");
  LAnalyserActive = Label("LAnalyserActive", kActiveMark);
  LAnalyserConfig = Label("LAnalyserConfig", "Konfiguracja OK");
  LAnalyserConfigMark = Label("LAnalyserConfigMark", kConfigOK);
  RBBandOct = Named(new QRadioButton("pasma oktawowe"), "RBBandOct");
  RBBandTct = Named(new QRadioButton("pasma 1/3 oktawowe"), "RBBandTct");
  // The codes 1 for octaves and 2 for thirds are the same ones ShowModes() compares with
  // bandChecked, so both places must change together.
  connect(RBBandOct, &QRadioButton::clicked, this, [this] { panel_.SelectBand(1); });
  connect(RBBandTct, &QRadioButton::clicked, this, [this] { panel_.SelectBand(2); });
  BtnSetModeAnalyzer = SpokenAs(Button("BtnSetModeAnalyzer", "Ustaw", "Ustawia tryb analizatora"),
                                "Ustaw tryb analizatora");
  connect(BtnSetModeAnalyzer, &QPushButton::clicked, &panel_, &TDevicePanel::SetAnalyserModeClick);
  for (QLabel* mark : {LLevelActive, LLevelConfigMark, LAnalyserActive, LAnalyserConfigMark}) {
    // All four marks take the width of the active mark, whichever character they show, so
    // switching a configuration mark between its two characters does not shift the row.
    mark->setFixedWidth(mark->fontMetrics().horizontalAdvance(kActiveMark) + 6);
    mark->setAlignment(Qt::AlignCenter);
    // Hidden marks keep their room, so the captions stay in place.
    QSizePolicy policy = mark->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(policy);
  }
  for (QLabel* mark : {LLevelActive, LAnalyserActive}) mark->setStyleSheet("color: green");

  auto* grid = new QGridLayout;
  grid->addWidget(LLevelActive, 0, 0);
  grid->addWidget(LLevelMode, 0, 1);
  grid->addWidget(LLevelConfigMark, 0, 2);
  grid->addWidget(LLevelConfig, 0, 3);
  grid->addWidget(BtnSetModeMeter, 0, 5);
  grid->addWidget(LAnalyserActive, 1, 0);
  grid->addWidget(LAnalyserMode, 1, 1);
  grid->addWidget(LAnalyserConfigMark, 1, 2);
  grid->addWidget(LAnalyserConfig, 1, 3);
  grid->addWidget(BtnSetModeAnalyzer, 1, 5);
  auto* bands = new QHBoxLayout;
  bands->addWidget(RBBandOct);
  bands->addWidget(RBBandTct);
  bands->addStretch(1);
  grid->addLayout(bands, 2, 1, 1, 4);
  // Column 4 is empty below the set buttons' rows and takes the spare width, which pushes the
  // buttons in column 5 to the right edge.
  grid->setColumnStretch(4, 1);
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setLayout(grid);
  return frame;
}

QWidget* TFrDevice::BuildMeterGroup() {
  CBProtocolMeter = SpokenAs(Combo("CBProtocolMeter", "Wybór typu miernika"), "Typ miernika");
  for (const char* type : kMeterTypes) CBProtocolMeter->addItem(type);
  // Passes the list index, which is the TMeterType value.
  connect(CBProtocolMeter, &QComboBox::activated, &panel_, &TDevicePanel::SelectMeterType);
  LComMeter = Label("LComMeter", "Port komunikacji:");
  // Gets no spoken name here: ShowMeter() gives it one that depends on the kind of link.
  CBComMeter = Combo("CBComMeter");
  LComMeter->setBuddy(CBComMeter);
  connect(CBComMeter, &QComboBox::activated, &panel_, &TDevicePanel::SelectMeterChoice);
  BtnComMeterOFF = SpokenAs(Button("BtnComMeterOFF", "Rozłącz", "Rozłącza połączenie z miernikiem"),
                            "Rozłącz miernik");
  BtnComMeterON = SpokenAs(Button("BtnComMeterON", "Wznów", "Wznawia połączenie z miernikiem"),
                           "Wznów miernik");
  BtnAutoMeterCOM =
      SpokenAs(Button("BtnAutoMeterCOM", "Znajdź automatycznie", "Znajduje port Miernika"),
               "Znajdź automatycznie port miernika");
  connect(BtnComMeterOFF, &QPushButton::clicked, &panel_, &TDevicePanel::MeterDisconnect);
  connect(BtnComMeterON, &QPushButton::clicked, &panel_, &TDevicePanel::MeterReconnect);
  connect(BtnAutoMeterCOM, &QPushButton::clicked, this, [this] { SearchPort(BtnAutoMeterCOM); });
  LabelBR1 = Label("LabelBR1", "Prędkość");
  LabelBR2 = Label("LabelBR2", "transmisji:");
  CBBaudRate = SpokenAs(Combo("CBBaudRate", "Prędkość transmisji miernika"), "Prędkość transmisji");
  LabelBR1->setBuddy(CBBaudRate);
  // Items are added in enum order from 0, so the list index equals the TBaudRate value.
  // SelectBaudRate() and d.baudIndex both work with that index.
  for (int b = 0; b < kBaudCount; ++b)
    CBBaudRate->addItem(QString::fromStdString(BaudText(static_cast<TBaudRate>(b))));
  connect(CBBaudRate, &QComboBox::activated, &panel_, &TDevicePanel::SelectBaudRate);
  // The caption stays blank until ShowMeter() sets it from d.portParamText, hence the separate
  // spoken name.
  BtnPortParam = SpokenAs(Button("BtnPortParam", QString()), "Parametry portu szeregowego");
  connect(BtnPortParam, &QPushButton::clicked, this, &TFrDevice::EditPortParams);
  BtnQueueMeter = Button("BtnQueueMeter", "kolejka zadań oczekujących");
  connect(BtnQueueMeter, &QPushButton::clicked, &panel_, &TDevicePanel::ShowQueue);
  CBRange = SpokenAs(Combo("CBRange"), "Zakres pomiarowy");
  connect(CBRange, &QComboBox::activated, &panel_, &TDevicePanel::SelectRange);
  BtnSTART = Button("BtnSTART", "Start", "Uruchom pomiar");
  BtnSTOP = Button("BtnSTOP", "Stop", "Zatrzymaj pomiar");
  // Once the panel call returns, the focus moves to the opposite button if that one is enabled, so
  // a keyboard user can stop the run with the next key press. If the start did not enable Stop,
  // the focus stays where it was. The Stop handler mirrors this.
  connect(BtnSTART, &QPushButton::clicked, this, [this] {
    panel_.BtnSTART(true);
    if (BtnSTOP->isEnabled()) BtnSTOP->setFocus();
  });
  connect(BtnSTOP, &QPushButton::clicked, this, [this] {
    panel_.BtnSTOP(true);
    if (BtnSTART->isEnabled()) BtnSTART->setFocus();
  });
  dispMeter_ = new TLevelDisplay;
  dispAnalyzer_ = new TAnalyserDisplay;

  auto* grid = new QGridLayout;
  grid->addWidget(Label("LProtocolMeter", "Typ przyrządu:"), 0, 0);
  grid->addWidget(CBProtocolMeter, 0, 1);
  grid->addWidget(LComMeter, 1, 0);
  auto* port = new QHBoxLayout;
  // Left without a picture until the first ShowMeterPortIcon() call, because the icon depends on
  // the meter type.
  ImageComMeter = Named(new QLabel, "ImageComMeter");
  port->addWidget(ImageComMeter);
  port->addWidget(CBComMeter);
  port->addWidget(BtnComMeterOFF);
  port->addWidget(BtnComMeterON);
  port->addWidget(BtnAutoMeterCOM);
  port->addStretch(1);
  grid->addLayout(port, 1, 1);
  auto* speedLabels = new QVBoxLayout;
  speedLabels->setSpacing(0);
  speedLabels->addWidget(LabelBR1);
  speedLabels->addWidget(LabelBR2);
  grid->addLayout(speedLabels, 2, 0);
  auto* speed = new QHBoxLayout;
  speed->addWidget(CBBaudRate);
  speed->addWidget(BtnPortParam);
  speed->addStretch(1);
  speed->addWidget(BtnQueueMeter);
  grid->addLayout(speed, 2, 1);
  grid->setColumnStretch(1, 1);

  auto* run = new QHBoxLayout;
  auto* rangeLabel = Label("LRange", "Zakres\npomiarowy");
  rangeLabel->setBuddy(CBRange);
  run->addWidget(rangeLabel);
  run->addWidget(CBRange);
  run->addStretch(1);
  run->addWidget(BtnSTART);
  run->addWidget(BtnSTOP);

  auto* group = new QVBoxLayout;
  group->addLayout(grid);
  group->addWidget(BuildModePanel());
  group->addLayout(run);
  group->addWidget(dispMeter_);
  group->addWidget(dispAnalyzer_);
  return Group("Miernik poziomu dźwięku:", group);
}

void TFrDevice::ShowPanel(const TPanelDisplay& d) {
  // The hook is optional. When set, it sees the same state as the page, before the page's own
  // widgets change.
  if (OnWindowDisplay) OnWindowDisplay(d);
  ShowMplx(d);
  ShowMeter(d);
  ShowModes(d);
  dispMeter_->Show(d.levelText, d.overload, d.batteryLow, d.lamp);
  dispAnalyzer_->Show(static_cast<TMeterType>(d.meterType), d);
  ShowInitialising(d.initialising);
}

void TFrDevice::ShowMplx(const TPanelDisplay& d) {
  Fill(CBComMplx, d.mplxPorts, d.mplxPortIndex);
  CBComMplx->setEnabled(d.runControlsEnabled);
  // With a port chosen the user can disconnect or resume; with none, the automatic search takes
  // their place.
  BtnComMplxOFF->setVisible(d.mplxPortChosen);
  BtnComMplxON->setVisible(d.mplxPortChosen);
  BtnAutoMplxCOM->setVisible(!d.mplxPortChosen);
  for (QPushButton* b : {BtnComMplxOFF, BtnComMplxON, BtnAutoMplxCOM})
    b->setEnabled(d.runControlsEnabled);
  BtnCAL->setEnabled(d.calibrateEnabled);
  ChBModeCAL->setChecked(d.calibrationMode);
  ChBModeCAL->setEnabled(d.calibrationModeEnabled);
  ChBUseAllChn->setChecked(d.useAllChannels);
  LChannelChange->setText(d.channelChangeText);
  BtnLeft->setEnabled(d.arrowsEnabled);
  BtnRight->setEnabled(d.arrowsEnabled);
  BtnLeft->setToolTip(d.leftHint);
  BtnRight->setToolTip(d.rightHint);
  NameAfterHint(BtnLeft);
  NameAfterHint(BtnRight);
  strip_->setEnabled(d.stripEnabled);
  // Changed text that has not been applied keeps its modified flag and must survive a refresh
  // caused by something else. setText() clears the flag, so after ApplyCalibratorEdit() or Escape
  // the field follows the panel again.
  if (!EditCAL->isModified()) EditCAL->setText(d.calibratorText);
}

void TFrDevice::ShowMeter(const TPanelDisplay& d) {
  {
    // The braces end the blocking right after the index is set, so the rest of the method runs
    // with signals on.
    const QSignalBlocker block(CBProtocolMeter);
    CBProtocolMeter->setCurrentIndex(d.meterType);
  }
  CBProtocolMeter->setEnabled(d.runControlsEnabled);
  // Any link other than a USB device counts as serial. The result decides the spoken name, the
  // icon and which port buttons appear.
  const bool serial = MeterDriver(static_cast<TMeterType>(d.meterType)).LinkKind() != lkUsbDevice;
  LComMeter->setText(d.meterPortLabel);
  // Over USB the selector chooses the meter itself.
  CBComMeter->setAccessibleName(serial ? "Port komunikacji miernika" : "Miernik");
  CBComMeter->setToolTip(d.meterPortHint);
  Fill(CBComMeter, d.meterPorts, d.meterPortIndex);
  CBComMeter->setEnabled(d.runControlsEnabled);
  ShowMeterPortIcon(serial);
  // Three cases: over USB all three buttons are hidden; a serial link with a port shows disconnect
  // and resume; a serial link without one shows the search.
  BtnComMeterOFF->setVisible(serial && d.meterPortChosen);
  BtnComMeterON->setVisible(serial && d.meterPortChosen);
  BtnAutoMeterCOM->setVisible(serial && !d.meterPortChosen);
  for (QPushButton* b : {BtnComMeterOFF, BtnComMeterON, BtnAutoMeterCOM})
    b->setEnabled(d.runControlsEnabled);
  // The two label lines serve either the speed list or the port parameter button. They are hidden
  // when neither is shown, and the parameter wording wins if both are.
  const bool speedArea = d.baudVisible || d.portParamVisible;
  LabelBR1->setVisible(speedArea);
  LabelBR2->setVisible(speedArea);
  LabelBR1->setText(d.portParamVisible ? "Parametry" : "Prędkość");
  LabelBR2->setText(d.portParamVisible ? "portu szeregowego:" : "transmisji:");
  CBBaudRate->setVisible(d.baudVisible);
  {
    const QSignalBlocker block(CBBaudRate);
    CBBaudRate->setCurrentIndex(d.baudIndex);
  }
  CBBaudRate->setEnabled(d.runControlsEnabled);
  BtnPortParam->setVisible(d.portParamVisible);
  BtnPortParam->setText(d.portParamText);
  BtnPortParam->setEnabled(d.runControlsEnabled);
  BtnQueueMeter->setVisible(d.queueButtonVisible);
  Fill(CBRange, d.ranges, d.rangeIndex);
  CBRange->setEnabled(d.runControlsEnabled);
  BtnSTART->setEnabled(d.startEnabled);
  BtnSTOP->setEnabled(d.stopEnabled);
}

void TFrDevice::ShowMeterPortIcon(bool serial) {
  const QString kind = serial ? "PHNXBMPCOM" : "PHNXBMPUSB";
  // The label's accessible description doubles as a memory of the icon now shown, so the picture
  // is fetched again only when the kind of link changes.
  if (ImageComMeter->accessibleDescription() == kind) return;
  ImageComMeter->setAccessibleDescription(kind);
  ImageComMeter->setPixmap(PortPicture(serial ? TPortKind::Serial : TPortKind::Usb));
}

void TFrDevice::ShowModes(const TPanelDisplay& d) {
  const TModeIndicators& i = d.indicators;
  // Both conditions must hold before any mode control is enabled; the separate flags below can
  // only narrow this further.
  const bool modes = d.modeButtonsEnabled && d.runControlsEnabled;
  LLevelActive->setVisible(i.levelActive);
  LLevelMode->setEnabled(i.levelActive);
  LLevelConfigMark->setText(i.levelConfigOK ? kConfigOK : kConfigNotOK);
  // Hidden only for an inactive mode whose configuration is not OK. An active mode that is not yet
  // configured shows the ellipsis, and a good configuration shows its tick even when the mode is
  // inactive.
  LLevelConfigMark->setVisible(i.levelActive || i.levelConfigOK);
  LLevelConfig->setEnabled(i.levelConfigOK);
  LAnalyserActive->setVisible(i.analyserActive);
  LAnalyserMode->setEnabled(i.analyserActive);
  LAnalyserConfigMark->setText(i.analyserConfigOK ? kConfigOK : kConfigNotOK);
  LAnalyserConfigMark->setVisible(i.analyserActive || i.analyserConfigOK);
  LAnalyserConfig->setEnabled(i.analyserConfigOK);
  BtnSetModeMeter->setEnabled(d.levelSetEnabled && modes);
  BtnSetModeAnalyzer->setEnabled(d.analyserSetEnabled && modes);
  RBBandOct->setEnabled(d.octaveEnabled && modes);
  RBBandTct->setEnabled(d.thirdEnabled && modes);
  // Going from 1 to 2, the first call changes nothing, as Qt will not uncheck the chosen button of
  // an exclusive group. Checking the second button then clears the first.
  RBBandOct->setChecked(d.bandChecked == 1);
  RBBandTct->setChecked(d.bandChecked == 2);
  // The missing icon serves as the "not busy" state, so equality means a change: busy without a
  // glyph, or idle with one. The glyph is therefore drawn on a change and not on each refresh.
  // Testing one button is enough because both get their icons together.
  if (d.busy == BtnSetModeMeter->icon().isNull()) {
    const QIcon busy = d.busy ? BusyGlyph() : QIcon();
    BtnSetModeMeter->setIcon(busy);
    BtnSetModeAnalyzer->setIcon(busy);
  }
}

void TFrDevice::ShowInitialising(bool on) {
  if (!on) {
    if (initialising_) initialising_->hide();
    return;
  }
  // Looked up on each showing, so the notice lands in whichever top-level window holds the page
  // now.
  QWidget* top = window();
  // The notice is created on first use and then only hidden and shown again.
  if (!initialising_) {
    initialising_ =
        Named(new QLabel("Trwa inicjalizacja urządzeń.\nProszę czekać..."), "PanelInit");
    QFont bold = initialising_->font();
    bold.setBold(true);
    initialising_->setFont(bold);
    initialising_->setAlignment(Qt::AlignCenter);
    initialising_->setFrameShape(QFrame::Panel);
    initialising_->setFrameShadow(QFrame::Raised);
    initialising_->setAutoFillBackground(true);
    initialising_->setMargin(16);
  }
  // Changing the parent hides a widget in Qt, so show() has to come after this.
  initialising_->setParent(top);
  // The size must be settled before centring: in a window 1000 wide, a notice 240 wide goes to x =
  // 380.
  initialising_->adjustSize();
  initialising_->move((top->width() - initialising_->width()) / 2,
                      (top->height() - initialising_->height()) / 2);
  initialising_->show();
  // Puts the notice above its sibling widgets, which would otherwise be able to cover it.
  initialising_->raise();
}

void TFrDevice::ShowCalibrationMenu() {
  const TCalibrationMenu menu = panel_.CalibrationMenu();
  // The menu is rebuilt on each click, since its caption and enabled state come from the panel at
  // that moment. clear() also deletes the old actions, which the menu owns.
  menuCal_->clear();
  // Captured by value when the menu opens, so the chosen item acts on this channel even if the
  // strip moves on while the menu is up.
  const int channel = stripModel_.Index();
  QAction* one = menuCal_->addAction(menu.channelItem, this,
                                     [this, channel] { panel_.CalibrationMenuItem(channel); });
  one->setObjectName("MenuCalChannel");
  one->setVisible(menu.channelItemVisible);
  QAction* all =
      menuCal_->addAction("Kalibruj wszystkie", this, [this] { panel_.CalibrationMenuItem(-1); });
  all->setObjectName("MenuCalAll");
  QAction* check =
      menuCal_->addAction("Sprawdź wszystkie", this, [this] { panel_.CalibrationMenuItem(-2); });
  check->setObjectName("MenuCalCheck");
  for (QAction* item : {one, all, check}) item->setEnabled(menu.itemsEnabled);
  // popup() returns at once, unlike exec(), so the item handlers run later from the event loop and
  // must not refer to this method's locals.
  menuCal_->popup(BtnCAL->mapToGlobal(BtnCAL->rect().bottomRight()));
}

void TFrDevice::UseCalibrationDialog(TDeviceWaitView* waitView, double& correction) {
  // The callback keeps waitView as a plain pointer and correction by reference, so both must live
  // until it is replaced or the destructor clears it. Each call builds a fresh dialog on the
  // stack, which is gone when Execute() returns.
  panel_.OnOpenCalibration = [this, waitView, &correction](int which) {
    TFormModeCAL dialog(panel_, stripModel_, strip_, waitView, correction);
    dialog.Execute(which);
  };
}

void TFrDevice::SearchPort(QPushButton* button) {
  // The button itself tells which instrument to look for; anything but the multiplexer's button
  // means the meter.
  const bool mplx = button == BtnAutoMplxCOM;
  // The form lives on the stack for the length of the search call, so the panel must not keep its
  // pointer beyond that.
  TFormAutoCOM form(button, mplx ? skMplx : skQlm9);
  if (mplx) {
    panel_.SearchMplxPort(&form);
  } else {
    panel_.SearchMeterPort(&form);
  }
}

void TFrDevice::EditPortParams() {
  TFormCOMParam dialog(this, TComParamModel::kQlm9Speeds, TComParamModel::kQlm9Default,
                       RecordOf(panel_.Qlm9LineSettings()));
  // The line settings are turned into a record for the dialog and back again on acceptance.
  // Cancelling leaves the panel's settings untouched.
  if (dialog.exec() == QDialog::Accepted) panel_.SetQlm9LineSettings(LineOf(dialog.GetParams()));
}

void TFrDevice::ApplyCalibratorEdit() {
  panel_.EditCalibratorText(EditCAL->text());
  // Reads the text back from the panel, so the field shows the value in force rather than what was
  // typed. This cannot be left to ShowMplx(), which skips the field while it is marked as
  // modified; setText() clears that mark.
  EditCAL->setText(panel_.Display().calibratorText);
}

bool TFrDevice::eventFilter(QObject* watched, QEvent* event) {
  // Escape drops the typed text and brings back the panel's value. Returning true consumes the
  // key, so neither the field nor a parent widget acts on it.
  if (watched == EditCAL && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    EditCAL->setText(panel_.Display().calibratorText);
    return true;
  }
  // Entering reports true and leaving false. The event is not consumed, so the button still gets
  // it and can draw its own hover state.
  if ((watched == BtnLeft || watched == BtnRight) &&
      (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
    panel_.ArrowHover(event->type() == QEvent::Enter);
  return QWidget::eventFilter(watched, event);
}

}  // namespace phonix::ui
