#include "app/measure_station.h"

namespace phonix {

TMeasureStation::TMeasureStation(TStartDialogView& startDialog)
    : sequencer(workspace, strip, instruments, startDialog) {
  strip.SetCount(TDevicePanel::kStripChannels);
  panel.SetStrip(&stripLink_);
  stripLink_.OnChannelChosen = [this](int channel) { panel.StripChannelChosen(channel); };
  panel.SetRunControl(&sequencer);
  panel.SetResultSink(&sequencer);
  sequencer.RecalcPositionMeans = [this](TData& element) {
    statistics.RecalcElementPositionMeans(&element);
  };
}

TMeasureStation::~TMeasureStation() {
  // The links may still report while they close: nothing must reach the run.
  panel.SetRunControl(nullptr);
  panel.SetResultSink(nullptr);
  panel.SetStrip(nullptr);
}

}  // namespace phonix
