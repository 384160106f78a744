/*
 * Answers the multiplexer's bus requests and remembers which channel was connected when.
 * OnReceived cuts the bytes into frames; OnFrame changes the state and replies through the fault
 * line. Meters read that state through Channel, ChannelGain and ChannelShares, so a switch or a
 * gain change shows in their levels.
 */
#include "mplx_sim.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "bus_input.h"
#include "devices/kmx20/mplx_commands.h"

namespace phonix::sim {
// Without a given mask all channels are fitted: 4 channels give 0xF. The case of 32 or more is
// separate because shifting a 32-bit value by 32 is undefined.
TMplxSim::TMplxSim(TFaultLine& line, const TSimOptions& options, const TSimClock& clock, QObject* parent)
    : QObject(parent),
      line_(line),
      clock_(clock),
      channelCount_(options.channels),
      mask_(options.channelMask ? options.channelMask
                                : (options.channels >= 32 ? 0xFFFFFFFFu : (1u << options.channels) - 1)),
      adjustment_(static_cast<std::size_t>(options.channels), 0.0) {
  std::mt19937 random(options.seed + 1);
  std::uniform_real_distribution<double> error(-options.gainError, options.gainError);
  for (int c = 0; c < channelCount_; ++c) gainError_.push_back(options.gainError > 0 ? error(random) : 0.0);
  // The history starts with no channel at time 0, so a span before the first selection finds an
  // entry.
  switches_.push_back({0.0, -1});
  connect(&line_, &TFaultLine::Received, this, &TMplxSim::OnReceived);
}

double TMplxSim::ChannelGain(int channel) const {
  if (channel < 0 || channel >= channelCount_) return 0;
  return gainError_[static_cast<std::size_t>(channel)] + adjustment_[static_cast<std::size_t>(channel)];
}

// Walks back from the newest switch; each entry lasts until the next one began. With channel 0
// from 5.0 and channel 2 from 9.4, the span 9 to 10 gives 0.6 to channel 2 and 0.4 to channel 0.
std::vector<std::pair<int, double>> TMplxSim::ChannelShares(double from, double to) const {
  std::vector<std::pair<int, double>> shares;
  double covered = 0;
  double end = to;
  for (auto it = switches_.rbegin(); it != switches_.rend() && end > from; ++it) {
    const double start = std::max(it->first, from);
    if (end > start) {
      shares.push_back({it->second, end - start});
      covered += end - start;
    }
    end = start;
  }
  // An empty span covers nothing; the current channel then takes it all, and the division by 0
  // below is avoided.
  if (covered <= 0) return {{channel_, 1.0}};
  for (auto& share : shares) share.second /= covered;
  return shares;
}

bool TMplxSim::Present(int channel) const {
  // The test against 32 keeps the shift within the width of the mask.
  return channel >= 0 && channel < channelCount_ && channel < 32 && (mask_ >> channel) & 1;
}

void TMplxSim::OnReceived(const QByteArray& bytes) {
  ForEachBusFrame(buffer_, bytes, [this](std::span<const uint8_t> frame) { OnFrame(frame); });
}

void TMplxSim::OnFrame(std::span<const uint8_t> frame) {
  if (frame[4] != 3) return;  // another device on the line
  switch (frame[3]) {
    case mplxCmdInfo:
      Reply(EncodeMplxInfo({{"KMX-20", "Multiplekser mikrofonowy", "V 1.10"}, mask_}));
      break;
    case mplxCmdState:
      Reply(EncodeMplxState({calibrationMode_, channel_}));
      break;
    case mplxCmdSelectChannel:
      if (const auto channel = DecodeMplxSelectChannel(frame)) {
        // A channel that is not fitted leaves the connection as it was.
        if (*channel == -1 || Present(*channel)) {
          channel_ = *channel;
          switches_.push_back({clock_.Now(), channel_});
          while (switches_.size() > 16) switches_.pop_front();
        }
        // The reply names the channel now connected, so a refused request is answered with the old
        // one.
        Reply(EncodeMplxChannel(channel_));
      }
      break;
    case mplxCmdCalibrationMode:
      if (const auto on = DecodeMplxCalibrationModeRequest(frame)) {
        calibrationMode_ = *on;
        Reply(EncodeMplxCalibrationMode(calibrationMode_));
      }
      break;
    case mplxCmdStepGain:
      if (const auto steps = DecodeMplxStepGain(frame)) Reply(ChangeGain(mplxStepGainDone, *steps * kGainStep));
      break;
    case mplxCmdAdjustGain:
      if (const auto delta = DecodeMplxAdjustGain(frame)) {
        Reply(ChangeGain(mplxAdjustGainDone, std::isfinite(*delta) ? *delta : 0.0));
      }
      break;
    default:
      break;
  }
}

TBytes TMplxSim::ChangeGain(uint8_t replyCode, double deltaDb) {
  const auto code = static_cast<TMplxReply>(replyCode);
  if (channel_ < 0) return EncodeMplxGainReply(code, gainNoChannel);
  // Gain changes are taken only in calibration mode; anything else is an error.
  if (!calibrationMode_) return EncodeMplxGainReply(code, 4);
  double& adjustment = adjustment_[static_cast<std::size_t>(channel_)];
  // Rounds the change to whole steps: 0.034 dB is 1.7 steps and becomes 2, or 0.04 dB.
  const double wanted = adjustment + std::round(deltaDb / kGainStep) * kGainStep;
  // A change past the limit still moves the gain up to it: 9.98 plus 0.06 stores 10.0 and replies
  // gainAtMaximum.
  adjustment = std::clamp(wanted, -kGainLimit, kGainLimit);
  if (wanted > kGainLimit) return EncodeMplxGainReply(code, gainAtMaximum);
  if (wanted < -kGainLimit) return EncodeMplxGainReply(code, gainAtMinimum);
  return EncodeMplxGainReply(code, gainDone);
}

void TMplxSim::Reply(const TBytes& frame) { line_.Send(frame); }

}  // namespace phonix::sim
