#pragma once
// What every simulated meter shares: the one-second measuring clock and the
// levels at the multiplexer's output.

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "devices/bus/bus_frame.h"
#include "fault_line.h"
#include "mplx_sim.h"
#include "sim_clock.h"
#include "sound_field.h"

namespace phonix::sim {

// Levels of one second at the meter's input.
struct TSecond {
  TSpectrum bands{};
  double aTotal = 0;
};

class TMeterSim : public QObject {
  Q_OBJECT

 public:
  TMeterSim(TFaultLine& line, TSoundField& field, const TMplxSim& mplx, const TSimClock& clock,
            QObject* parent = nullptr);

 protected:
  virtual void OnReceived(const QByteArray& bytes) = 0;
  // A second has been measured: Last() holds it and Elapsed() counts it.
  virtual void OnSecond() = 0;

  void Start();
  void Stop();
  bool Measuring() const { return secondTimer_.isActive(); }
  uint32_t Elapsed() const { return elapsed_; }
  bool HasResult() const { return elapsed_ > 0; }
  const TSecond& Last() const { return last_; }
  // Levels now at the connected channel, without the random change.
  TSecond Instant() const;
  void Send(const TBytes& message) { line_.Send(message); }

 private:
  void Tick();
  TSecond Measure(double from, double to);

  TFaultLine& line_;
  TSoundField& field_;
  const TMplxSim& mplx_;
  const TSimClock& clock_;
  QTimer secondTimer_;
  double lastTick_ = 0;
  uint32_t elapsed_ = 0;
  TSecond last_;
};

// Level in tenths of a dB, not below 0.
uint16_t Tenths(double level);

}  // namespace phonix::sim
