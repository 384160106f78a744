#pragma once
// A SVAN meter: ASCII settings ("#1"), level results ("#2") and spectra ("#3").

#include <QByteArray>
#include <string>
#include <vector>

#include "devices/svan/svan_commands.h"
#include "meter_sim.h"

namespace phonix::sim {

class TSvanSim : public TMeterSim {
  Q_OBJECT

 public:
  TSvanSim(TFaultLine& line, TSoundField& field, const TMplxSim& mplx, const TSimClock& clock,
           const QString& firmware, QObject* parent = nullptr);

 private:
  void OnReceived(const QByteArray& bytes) override;
  void OnSecond() override;
  // The answer to one command; empty when it has none.
  std::string Answer(const TSvanCommand& command);
  void Apply(const TSvanItem& item);
  void StopMeasuring();
  std::string Value(char letter) const;
  bool LevelMode() const { return Value('X') != "2"; }
  double RangeTop() const;
  TBytes LevelMessage(const TSecond& second, bool last) const;
  TBytes SpectrumMessage(const TSecond& second) const;

  QByteArray input_;
  std::vector<TSvanItem> settings_;
};

}  // namespace phonix::sim
