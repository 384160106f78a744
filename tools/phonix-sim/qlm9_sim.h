#pragma once
// The QLM-9 meter: answers every request; while it measures it keeps the
// result of each second until it is fetched.

#include <array>

#include "devices/qlm9/qlm9_commands.h"
#include "meter_sim.h"

namespace phonix::sim {

class TQlm9Sim : public TMeterSim {
  Q_OBJECT

 public:
  TQlm9Sim(TFaultLine& line, TSoundField& field, const TMplxSim& mplx, const TSimClock& clock,
           const QString& firmware, QObject* parent = nullptr);

 private:
  void OnReceived(const QByteArray& bytes) override;
  void OnSecond() override;
  void OnFrame(std::span<const uint8_t> frame);
  // A written value is refused while measuring, with a wrong width or out of range.
  bool WriteParameter(const TQlm9ParameterRequest& request);
  void ReadParameters(std::span<const uint8_t> frame, uint8_t first);
  TQlm9Status Status(bool withNewResult) const;
  uint16_t Flags() const;

  TFrameBuffer buffer_;
  std::string firmware_;
  uint8_t mode_ = mmLevel;
  // Parameters 0..10; the level filter (4) holds its two nibble bytes.
  std::array<uint32_t, qlm9ParamLast + 1> parameters_ = {0, 0, 0, 60000, 0x0000, 0, 1, 1, 0, 0, 0};
  bool newResult_ = false;
};

}  // namespace phonix::sim
