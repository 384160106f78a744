#pragma once
// The QLM-5 meter: answers every request, and while it measures sends its
// status with the result of every second by itself.

#include <array>

#include "devices/qlm5/qlm5_commands.h"
#include "meter_sim.h"

namespace phonix::sim {

class TQlm5Sim : public TMeterSim {
  Q_OBJECT

 public:
  TQlm5Sim(TFaultLine& line, TSoundField& field, const TMplxSim& mplx, const TSimClock& clock,
           const QString& firmware, QObject* parent = nullptr);

 private:
  void OnReceived(const QByteArray& bytes) override;
  void OnSecond() override;
  void OnFrame(std::span<const uint8_t> frame);
  // Settings are refused while measuring and when out of range.
  bool SetParameter(const TQlm5ParameterRequest& request);
  void Acknowledge(std::span<const uint8_t> request);
  TQlm5Status Status() const;
  double RangeTop() const;

  TFrameBuffer buffer_;
  std::string firmware_;
  uint8_t mode_ = mmLevel;
  uint8_t range_ = 2;
  uint8_t parameter4_ = 0;
  uint8_t parameter5_ = 0;
  std::array<uint8_t, 3> timeBlock_ = {0, 10, 0};  // seconds, minutes, hours of a measurement
};

}  // namespace phonix::sim
