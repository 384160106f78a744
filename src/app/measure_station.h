#pragma once
// The parts of the program that take part in a measurement, made and wired
// together once: the workspace with its statistics and sound power, the
// multiplexer strip, the device panel with the instrument links, and the
// sequencer that the panel delivers its readings to.

#include "core/sound_power.h"
#include "core/statistics.h"
#include "core/workspace.h"
#include "devices/panel/device_panel.h"
#include "measure/mplx.h"
#include "measure/mplx_channel_strip.h"
#include "measure/panel_run_instruments.h"
#include "measure/sequencer.h"

namespace phonix {

class TStartDialogView;

class TMeasureStation {
 public:
  explicit TMeasureStation(TStartDialogView& startDialog);
  ~TMeasureStation();
  TMeasureStation(const TMeasureStation&) = delete;
  TMeasureStation& operator=(const TMeasureStation&) = delete;

  TWorkspace workspace;
  TLevelStatistics statistics{workspace};
  TSoundPower power{workspace, statistics};
  TMplx strip;
  TDevicePanel panel;
  TPanelRunInstruments instruments{panel};
  TSequencer sequencer;

 private:
  TMplxChannelStrip stripLink_{strip};
};

}  // namespace phonix
