/*
 * Gives a meter its measuring clock and its input levels. While the timer runs, each Tick measures
 * the time since the last one, stores the result and then calls OnSecond, where the derived meter
 * can read Last and Elapsed. Levels come from the sound field at the connected channel, plus that
 * channel's gain.
 */
#include "meter_sim.h"

#include <algorithm>
#include <cmath>

namespace phonix::sim {

// 63.27 dB gives 633; the result stays within 0 to 65534.
uint16_t Tenths(double level) { return static_cast<uint16_t>(std::clamp(std::lround(level * 10), 0L, 65534L)); }

TMeterSim::TMeterSim(TFaultLine& line, TSoundField& field, const TMplxSim& mplx, const TSimClock& clock,
                     QObject* parent)
    : QObject(parent), line_(line), field_(field), mplx_(mplx), clock_(clock) {
  secondTimer_.setTimerType(Qt::PreciseTimer);
  secondTimer_.setInterval(clock_.RealMs(1.0));
  connect(&secondTimer_, &QTimer::timeout, this, &TMeterSim::Tick);
  connect(&line_, &TFaultLine::Received, this, [this](const QByteArray& bytes) { OnReceived(bytes); });
}

void TMeterSim::Start() {
  // A second start leaves the running measurement and its count alone.
  if (Measuring()) return;
  elapsed_ = 0;
  lastTick_ = clock_.Now();
  secondTimer_.start();
}

void TMeterSim::Stop() { secondTimer_.stop(); }

TSecond TMeterSim::Instant() const {
  TSecond second;
  const int channel = mplx_.Channel();
  second.bands = field_.AtChannel(channel);
  for (double& level : second.bands) level += mplx_.ChannelGain(channel);
  second.aTotal = EnergySum(second.bands, true);
  return second;
}

// The energy mean over the channels connected during the second, so a
// second in which the multiplexer switched mixes both positions.
TSecond TMeterSim::Measure(double from, double to) {
  TSpectrum energy{};
  for (const auto& [channel, share] : mplx_.ChannelShares(from, to)) {
    TSpectrum levels = field_.AtChannel(channel);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // The shares add up to 1. Half the time at 60 dB and half at 50 dB give an energy of 550000,
      // which is 57.4 dB and not 55.
      energy[i] += share * std::pow(10.0, 0.1 * (levels[i] + mplx_.ChannelGain(channel)));
    }
  }
  TSecond second;
  for (std::size_t i = 0; i < energy.size(); ++i) second.bands[i] = 10 * std::log10(energy[i]);
  field_.Fluctuate(second.bands);
  second.aTotal = EnergySum(second.bands, true);
  return second;
}

void TMeterSim::Tick() {
  const double now = clock_.Now();
  // After a late tick only the last second up to now is measured.
  last_ = Measure(std::max(lastTick_, now - 1.0), now);
  lastTick_ = now;
  ++elapsed_;
  OnSecond();
}

}  // namespace phonix::sim
