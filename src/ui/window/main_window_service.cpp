// TFormPHNX: the service tools (time test, counters, communication monitors).
#include "ui/window/main_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>

#include "app/window/time_test.h"
#include "core/confirmation.h"
#include "devices/meter/meter_driver.h"
#include "ui/monitor/spy_com_form.h"

namespace phonix::ui {

// The window has no way back out of this mode. BuildToolBar must have filled serviceTools_ before,
// and the current page is reloaded last, once the mode is set everywhere.
void TFormPHNX::SetServiceMode() {
  serviceMode_ = true;
  station_->panel.SetServiceMode(true);
  for (QAction* tool : serviceTools_) tool->setVisible(true);
  RefreshCurrentPage();
}

void TFormPHNX::TimeTest() {
  const TData* e = Workspace().CurrentElement();
  if (!e) return;
  TLevelStatistics& statistics = station_->statistics;
  // The test gets both running flags and decides itself whether to run; result.ran then picks the
  // message style. The callback borrows the station's statistics for the length of the call.
  const TTimeTestResult result = RunTimeTest(
      *e, station_->sequencer.MeasurementRunning(), station_->instruments.CalibrationRunning(),
      [&statistics](TData* sender, int ch, int band, int sample) {
        statistics.UpdateStatistics(sender, ch, band, sample);
      });
  ShowMessage(result.text, result.caption, result.ran ? styleInformation : styleExclamation);
}

void TFormPHNX::Count(TCounter counter) {
  counters_[counter]->setText(QString::number(++counts_[counter]));
  // The meter's replies pile up when more than one waits to be handled.
  if (counter == cntIn || counter == cntOut) {
    // One open reply is normal. With 5 in and 4 out the label stays plain; with 6 in and 4 out it
    // turns red, until handling catches up.
    const bool behind = counts_[cntIn] > counts_[cntOut] + 1;
    counters_[cntIn]->setStyleSheet(behind ? "color: rgb(224, 0, 0)" : QString());
  }
}

// In and out are cleared together because Count compares them: clearing only out at 5 in would
// show a backlog of 5.
void TFormPHNX::ResetCounter(TCounter counter) {
  const bool link = counter == cntIn || counter == cntOut;
  for (TCounter c : {cntCount, cntIn, cntOut, cntEvents}) {
    if (c == counter || (link && (c == cntIn || c == cntOut))) {
      counts_[c] = 0;
      counters_[c]->setText("0");
      counters_[c]->setStyleSheet(QString());
    }
  }
}

// The QPointer turns null when the form is deleted, so the next switch-on makes a new one; a form
// that still exists is just shown again.
void TFormPHNX::ToggleMonitor(int which, bool on) {
  QPointer<TFormSpyCOM>& monitor = monitors_[static_cast<std::size_t>(which)];
  if (!on) {
    if (monitor) monitor->close();
    return;
  }
  if (!monitor) {
    monitor = new TFormSpyCOM(
        this, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    TSpyCom& spy = monitor->Spy();
    spy.SetViewModes(3, 3, 3);
    if (which == 0) {
      spy.SetFrameFormats(1, 2, 2);
      spy.SetLinkIcon(0);
      spy.SetDeviceTitle("KMX-20");
      station_->panel.SetMplxMonitor(&spy);
    } else {
      station_->panel.SetMeterMonitor(&spy);
      // Works because monitor refers to the slot monitors_[1], which is already filled here.
      ConfigureMeterMonitor();
    }
    QAction* button = Action(which == 0 ? "BtnSpyCOMMplx" : "BtnSpyCOMMeter");
    monitor->OnClosed = [this, which, button] {
      if (which == 0) {
        station_->panel.SetMplxMonitor(nullptr);
      } else {
        station_->panel.SetMeterMonitor(nullptr);
      }
      // Without the block, unchecking would emit toggled and call ToggleMonitor again during the
      // close.
      const QSignalBlocker block(button);
      button->setChecked(false);
    };
  }
  // showNormal brings back a minimized window but would shrink a maximized one.
  if (monitor->isMaximized()) {
    monitor->show();
  } else {
    monitor->showNormal();
  }
  monitor->raise();
  monitor->activateWindow();
}

// Does nothing without a meter monitor. Title, frame formats and link icon all follow the meter
// type selected now.
void TFormPHNX::ConfigureMeterMonitor() {
  if (!monitors_[1]) return;
  TSpyCom& spy = monitors_[1]->Spy();
  const TMeterType type = station_->panel.Meter().Type();
  spy.SetDeviceTitle(kMeterTypeNames[type]);
  const TMeterDriver& driver = MeterDriver(type);
  spy.SetFrameFormats(1, driver.MonitorFrameFormat(), driver.MonitorFrameFormat());
  spy.SetLinkIcon(driver.LinkKind() == lkUsbDevice ? 1 : 0);
}

}  // namespace phonix::ui
