#pragma once
// Everything the device panel shows, and the view that shows it. The panel's
// logic keeps one TPanelDisplay up to date and hands it to the view after
// each change; the widgets (and the tests' recording fake) take it from there.
// A few items belong to the main window: the two link status panels, the
// reply counters and the "O multiplekserze" / "O mierniku" menu items.

#include <QString>
#include <QStringList>
#include <vector>

namespace phonix {

enum class TLamp { Off, Red, Green, Yellow };

struct TModeIndicators {
  bool levelActive = false;
  bool levelConfigOK = false;
  bool analyserActive = false;
  bool analyserConfigOK = false;
  bool operator==(const TModeIndicators&) const = default;
};

struct TPanelDisplay {
  // Main window.
  QString mplxStatus;  // " ttyS0: Połączony"
  bool mplxStatusError = false;
  QString meterStatus;
  bool meterStatusError = false;
  int repliesIn = 0;
  int repliesOut = 0;
  bool repliesBehind = false;  // "in" more than one ahead of "out": shown red
  bool mplxInfoEnabled = false;
  bool meterInfoEnabled = false;
  // "Trwa inicjalizacja urządzeń." while the stored choices are applied.
  bool initialising = false;

  // Multiplexer group.
  QStringList mplxPorts;
  int mplxPortIndex = 0;
  bool mplxPortChosen = false;  // "Rozłącz"/"Wznów" shown, else "Znajdź automatycznie"
  bool calibrationMode = false;  // ChBModeCAL
  bool useAllChannels = false;   // ChBUseAllChn
  bool calibrateEnabled = false;  // BtnCAL
  bool calibrationModeEnabled = false;
  bool arrowsEnabled = true;
  bool stripEnabled = true;
  QString leftHint = QStringLiteral("Poprzedni kanał");
  QString rightHint = QStringLiteral("Następny kanał");
  QString channelChangeText = QStringLiteral("Zmień kanał");

  // Off during a measurement run: the port, type, mode, speed and line
  // setting controls of both instruments.
  bool runControlsEnabled = true;

  // Calibrator.
  QString calibratorText;  // "94,0dB"

  // Meter group.
  int meterType = 0;
  QStringList meterPorts;
  int meterPortIndex = 0;
  QString meterPortLabel = QStringLiteral("Port komunikacji:");
  QString meterPortHint = QStringLiteral("Wybór portu komunikacji z miernikiem");
  bool meterPortChosen = false;
  bool usbIcon = false;        // meter port icon and monitor button glyph
  bool baudVisible = false;    // SVAN
  int baudIndex = 0;
  bool portParamVisible = false;  // QLM-9
  QString portParamText;          // "38400 N 8 1"
  TModeIndicators indicators;
  bool levelSetEnabled = true;     // "Ustaw" of the meter mode
  bool analyserSetEnabled = true;  // "Ustaw" of the analyser mode
  bool octaveEnabled = true;       // RBBandOct
  bool thirdEnabled = true;        // RBBandTct
  bool modeButtonsEnabled = true;  // outside a reading of the panel
  int bandChecked = 1;             // 1 octave, 2 one-third octave
  bool busy = false;               // warning glyph on both "Ustaw"
  bool queueButtonVisible = false;  // service mode only
  QStringList ranges;
  int rangeIndex = -1;
  bool startEnabled = true;
  bool stopEnabled = false;
  bool measuring = false;  // the meter measures
  TLamp lamp = TLamp::Off;

  // Level display: "94,0dB" or "___,_dB", with "OVER" and "BAT".
  QString levelText;
  bool overload = false;
  bool batteryLow = false;
  // Analyser display: levels of the bands in dB and the total, within the
  // range top and the dynamic range of the mode; empty when cleared.
  std::vector<double> spectrum;
  double spectrumTotal = 0;
  double spectrumTop = 0;
  double spectrumSpan = 0;
  bool spectrumOctave = true;
  int spectrumBars = 0;  // bands between the meter's lowest and highest band

  bool operator==(const TPanelDisplay&) const = default;
};

class TDevicePanelView {
 public:
  virtual ~TDevicePanelView() = default;
  virtual void ShowPanel(const TPanelDisplay& display) = 0;
};

// A level as the displays draw it: 0 for a meter's "no value".
double DisplayedLevel(double level);

// Level as the level display writes it, with a decimal comma.
QString LevelDisplayText(double level);

// Calibrator level as EditCAL shows it: "94,0dB".
QString CalibratorText(double level);

}  // namespace phonix
