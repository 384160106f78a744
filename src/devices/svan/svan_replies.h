#pragma once
// Replies of a SVAN meter: "#1" settings (checked against the set-up queue
// and the set-up strings), "#2" level results and "#3" spectra. SVAN results
// go straight to the run: the meter has no elapsed counter to check.

#include <span>
#include <string>
#include <string_view>

#include "devices/links/link_events.h"

namespace phonix {

class TDevicePanel;

class TSvanReplies {
 public:
  explicit TSvanReplies(TDevicePanel& panel) : panel_(panel) {}

  void Handle(const TReceive& frame);
  // The last "#1" reply.
  const std::string& LastSettings() const { return lastSettings_; }

 private:
  void CheckQueue(std::string_view reply);
  void Settings(std::span<const uint8_t> message);
  void Level(std::span<const uint8_t> message);
  void Spectrum(std::span<const uint8_t> message);
  void ConfigOK(bool analyser);

  TDevicePanel& panel_;
  bool checking_ = false;
  std::string lastSettings_;
};

}  // namespace phonix
