/*
 * Takes each multiplexer reply through three stages: note that the link works, apply the decoded
 * content to the panel, then send at most one further request. The dialogue therefore advances by
 * the replies themselves, with the multiplexer state shared through the panel deciding the next
 * step.
 */
#include "devices/kmx20/mplx_replies.h"

#include "devices/panel/channel_strip.h"
#include "devices/links/comm_monitor.h"
#include "devices/bus/device_model.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/device_wait.h"
#include "devices/links/link_bytes.h"
#include "devices/kmx20/mplx_commands.h"
#include "devices/panel/run_control.h"
#include "devices/bus/text_lines.h"

namespace phonix {
void TMplxReplies::Handle(const TReceive& frame) {
  const auto bytes = AsBytes(frame.Buf);
  if (bytes.size() <= kBusPayload || bytes[4] != devKmx20) return;
  TMultiplexerState& mplx = panel_.Mplx().State();
  mplx.userStepped = false;
  mplx.linkOK = true;
  if (panel_.MplxMonitor()) panel_.MplxMonitor()->AddFrame(frame.Buf);
  TChannelStrip* strip = panel_.Strip();
  switch (bytes[3]) {
    case mplxInfo:
      if (const auto info = DecodeMplxInfo(bytes)) {
        if (strip) {
          // The mask has 32 bits, so strip positions from 32 on are marked absent without
          // shifting, which would be undefined there.
          for (int c = 0; c < strip->Count(); ++c) strip->SetPresent(c, c < 32 && ((info->channelMask >> c) & 1) != 0);
        }
        mplx.infoText = InfoText(info->lines);
        // An identification without text leaves infoReceived false, and NextRequest then asks for
        // it again.
        mplx.infoReceived = !mplx.infoText.empty();
        panel_.EnableMplxInfo(mplx.infoReceived);
      }
      break;
    case mplxState:
      if (const auto state = DecodeMplxState(bytes)) {
        ChannelReport(state->channel, true);
        panel_.ShowCalibrationMode(state->calibrationMode);
      }
      break;
    case mplxChannel:
      if (const auto channel = DecodeMplxChannel(bytes)) ChannelReport(*channel, false);
      break;
    case mplxCalibrationMode:
      if (const auto on = DecodeMplxCalibrationMode(bytes)) panel_.ShowCalibrationMode(*on);
      break;
    case mplxStepGainDone:
    case mplxAdjustGainDone:
      // Gain replies that come while no calibration runs are dropped here; the steps after the
      // switch still take place.
      if (const auto status = DecodeMplxGainReply(bytes); status && panel_.CalibrationRunning()) {
        panel_.Calibration()->AcceptMplxCalibrationReply(*status);
      }
      break;
    default:
      break;
  }
  panel_.RefreshPanel();
  NextRequest();
  // This comes after the reply has moved the strip, so the wait is told of readiness as soon as
  // the reported channel equals the target.
  if (panel_.WaitShowing() && strip && strip->Index() == mplx.targetChannel) panel_.Wait()->MplxReady(true);
}

// With state true the report answers a state request, and a target the current element doesn't use
// is given up. A report after switching leaves the target alone. In both cases a connected channel
// outside the element's set makes the panel use all channels.
void TMplxReplies::ChannelReport(int channel, bool state) {
  TMultiplexerState& mplx = panel_.Mplx().State();
  mplx.channelKnown = true;
  if (state && mplx.targetChannel >= 0 && !panel_.ElementUsesChannel(mplx.targetChannel)) mplx.targetChannel = -1;
  if (channel >= 0 && !panel_.ElementUsesChannel(channel)) panel_.SetUseAllChannels(true);
  TChannelStrip* strip = panel_.Strip();
  if (strip == nullptr) return;
  if (channel >= 0 && channel < strip->Count()) {
    // The multiplexer is connected to this channel, so it is marked present even if the mask said
    // otherwise.
    strip->SetPresent(channel, true);
    strip->SetUsed(channel, true);
  }
  strip->SetIndex(channel);
}

// The order matters: identification first, then the state, and a channel is selected only when the
// current one is known and calibration mode is off. While a wait exists, calibration mode is
// switched off first and the selection follows on a later reply.
void TMplxReplies::NextRequest() {
  const TMultiplexerState& mplx = panel_.Mplx().State();
  if (!mplx.infoReceived) {
    panel_.Mplx().RequestInfo();
  } else if (mplx.channelKnown) {
    const int index = panel_.Strip() ? panel_.Strip()->Index() : -1;
    if (mplx.calibrationMode != 0 && panel_.Wait() != nullptr) {
      panel_.Mplx().SetCalibrationMode(false);
    } else if (mplx.calibrationMode == 0 && mplx.targetChannel >= 0 && index != mplx.targetChannel) {
      panel_.Mplx().SelectChannel(mplx.targetChannel);
    }
  } else {
    panel_.Mplx().RequestState();
  }
}

}  // namespace phonix
