#pragma once
// The KMX-20 multiplexer: connects one channel at a time, reports its state,
// and in calibration mode changes the gain of the connected channel.

#include <QObject>
#include <deque>
#include <utility>
#include <vector>

#include "devices/bus/bus_frame.h"
#include "fault_line.h"
#include "sim_clock.h"
#include "sim_options.h"

namespace phonix::sim {

class TMplxSim : public QObject {
  Q_OBJECT

 public:
  static constexpr double kGainStep = 0.02;    // dB of one gain step
  static constexpr double kGainLimit = 10.0;   // adjustment range +-dB

  TMplxSim(TFaultLine& line, const TSimOptions& options, const TSimClock& clock, QObject* parent = nullptr);

  int Channel() const { return channel_; }
  // Gain of a channel: its error plus the adjustments made so far.
  double ChannelGain(int channel) const;
  // Parts of the simulated time span [from, to] each channel was connected.
  std::vector<std::pair<int, double>> ChannelShares(double from, double to) const;

 private:
  void OnReceived(const QByteArray& bytes);
  void OnFrame(std::span<const uint8_t> frame);
  TBytes ChangeGain(uint8_t replyCode, double deltaDb);
  bool Present(int channel) const;
  void Reply(const TBytes& frame);

  TFaultLine& line_;
  const TSimClock& clock_;
  TFrameBuffer buffer_;
  int channelCount_;
  uint32_t mask_;
  int channel_ = -1;
  bool calibrationMode_ = false;
  std::vector<double> gainError_;
  std::vector<double> adjustment_;
  std::deque<std::pair<double, int>> switches_;  // (time, channel) from the newest back
};

}  // namespace phonix::sim
