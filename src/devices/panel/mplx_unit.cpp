/*
 * Issues the multiplexer requests through one sink bound to this unit's own link, and passes
 * received frames to the reply handler.
 */
#include "devices/panel/mplx_unit.h"

#include "devices/kmx20/mplx_commands.h"
#include "devices/kmx20/mplx_replies.h"
#include "devices/panel/device_panel.h"

namespace phonix {

TMplxUnit::TMplxUnit(TDevicePanel& panel)
    : link_(&panel, 0, 3),
      sink_([this] { return &link_; }),
      replies_(std::make_unique<TMplxReplies>(panel)) {}

// Defined here because the header only forward-declares TMplxReplies, and unique_ptr needs the
// complete type to delete it.
TMplxUnit::~TMplxUnit() = default;

bool TMplxUnit::SelectChannel(int channel) {
  // Set before sending, so the target changes even when the request returns false.
  state_.targetChannel = channel;
  return MplxSelectChannel(sink_, channel);
}

bool TMplxUnit::RequestInfo() {
  return MplxRequestInfo(sink_);
}
bool TMplxUnit::RequestState() {
  return MplxRequestState(sink_);
}
bool TMplxUnit::SetCalibrationMode(bool on) {
  return MplxSetCalibrationMode(sink_, on);
}
bool TMplxUnit::StepGain(int steps) {
  return MplxStepGain(sink_, steps);
}
bool TMplxUnit::AdjustGain(float deltaDb) {
  return MplxAdjustGain(sink_, deltaDb);
}

void TMplxUnit::OnFrame(const TReceive& frame) {
  replies_->Handle(frame);
}

}  // namespace phonix
