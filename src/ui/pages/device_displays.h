#pragma once
// The two result displays of the device page: the level display DispMeter
// (the level, "OVER", "BAT" and the state lamp) and the analyser display
// DispAnalyzer (a bar per band and the total). Each repaints only when what
// it shows changed.

#include <QWidget>

#include "devices/panel/analyser_bars.h"
#include "devices/panel/panel_display.h"

namespace phonix::ui {

class TLevelDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TLevelDisplay(QWidget* parent = nullptr);
  void Show(const QString& levelText, bool overload, bool batteryLow, TLamp lamp);
  QString LevelText() const { return levelText_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // What a screen reader reads: the level and the warnings shown over it.
  void Speak();

  QString levelText_;
  bool overload_ = false;
  bool batteryLow_ = false;
  TLamp lamp_ = TLamp::Off;
};

class TAnalyserDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TAnalyserDisplay(QWidget* parent = nullptr);
  // Empty levels clear the display.
  void Show(TMeterType type, const TPanelDisplay& display);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TSpectrumInput input_;
};

}  // namespace phonix::ui
