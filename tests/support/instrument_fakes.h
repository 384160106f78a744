/*
 * Keeps the strip, run and view state in plain memory, so a test can drive code written against
 * the four interfaces and then read back what it was told. The strip enforces its own channel
 * rules, while the run has public fields that the test sets beforehand and the queries report.
 * Levels, spectra and panel states pile up in arrival order and nothing here clears them, so one
 * object carries its record across a whole test.
 */
#pragma once
// Stand-ins for what the device panel reaches through interfaces: the channel
// strip, a measurement run that records the readings it is given, a
// calibration, and a view that records what the panel shows. Header only, so
// that any test executable linked with the devices layer can use them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "devices/panel/channel_strip.h"
#include "devices/panel/panel_display.h"
#include "devices/meter/result_sink.h"
#include "devices/panel/run_control.h"

namespace phonix::test {

class TFakeStrip : public TChannelStrip {
 public:
  static constexpr int kMax = 32;

  // The count must lie between 0 and kMax: channel checks compare with the count alone, while the
  // arrays hold kMax entries.
  explicit TFakeStrip(int count = 19) : count_(count) {}
  int Count() const override { return count_; }
  int Index() const override { return index_; }
  // A channel outside the strip leaves nothing selected (-1); an absent or unused one is accepted.
  void SetIndex(int channel) override { index_ = channel >= 0 && channel < count_ ? channel : -1; }
  void SetPresent(int channel, bool present) override {
    if (channel < 0 || channel >= count_) return;
    present_[channel] = present;
    // Taking a channel away also ends its use, and it stays unused when it comes back.
    if (!present) used_[channel] = false;
  }
  bool Present(int channel) const override { return channel >= 0 && channel < count_ && present_[channel]; }
  bool Used(int channel) const override { return channel >= 0 && channel < count_ && used_[channel]; }
  void SetUsed(int channel, bool used) override {
    if (channel >= 0 && channel < count_ && (present_[channel] || !used)) used_[channel] = used;
  }
  int UsedCount() const override {
    return static_cast<int>(std::count(used_.begin(), used_.begin() + count_, true));
  }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  bool SelectNext() override { return Step(1); }
  bool SelectPrevious() override { return Step(-1); }

 private:
  // Walks round the ring and tries the selected channel last, so a lone used channel finds itself
  // again. With 19 channels and none selected, forward starts at 19 % 19 = 0 and backward at (0 -
  // 1 + 19) % 19 = 18. When no channel is both present and used, the selection stays as it was.
  bool Step(int direction) {
    for (int i = 1; i <= count_; ++i) {
      const int channel = ((index_ < 0 ? (direction > 0 ? -1 : 0) : index_) + direction * i + count_) % count_;
      if (present_[channel] && used_[channel]) {
        index_ = channel;
        return true;
      }
    }
    return false;
  }

  int count_;
  int index_ = -1;
  bool enabled_ = true;
  std::array<bool, kMax> present_ = [] {
    std::array<bool, kMax> all{};
    all.fill(true);
    return all;
  }();
  std::array<bool, kMax> used_{};
};

struct TLevelReading {
  bool overload = false;
  double level = 0;
};

struct TSpectrumReading {
  std::vector<uint8_t> words;
  uint32_t size = 0;
  bool overload = false;
};

// A measurement run as the sequencer keeps it, recording the readings.
class TFakeRun : public TRunControl, public TResultSink {
 public:
  bool MeasurementRunning() const override { return running; }
  bool ResultsOnHold() const override { return onHold; }
  bool ElementMeasured() const override { return running && measured; }
  int RunChannel() const override { return channel; }
  // With restricts set and a mask of 0x5 only channels 0 and 2 pass; without restricts every
  // number does.
  bool ElementUsesChannel(int c) const override { return !restricts || (c >= 0 && c < 32 && ((mask >> c) & 1)); }
  bool ElementRestrictsChannels() const override { return restricts; }
  void StopRun() override {
    ++stops;
    running = false;
    onHold = false;
  }
  void CheckStart() override { ++startChecks; }
  void AcceptLevel(bool overload, double level) override { levels.push_back({overload, level}); }
  void AcceptSpectrum(std::span<const uint8_t> words, uint32_t size, bool overload) override {
    // The span owns nothing, so the words are copied to outlive the call.
    spectra.push_back({{words.begin(), words.end()}, size, overload});
  }

  bool running = false;
  bool onHold = false;
  bool measured = true;
  int channel = 0;
  bool restricts = false;
  uint32_t mask = 0xFFFFFFFF;
  int stops = 0;
  int startChecks = 0;
  std::vector<TLevelReading> levels;
  std::vector<TSpectrumReading> spectra;
};

class TRecordingPanelView : public TDevicePanelView {
 public:
  void ShowPanel(const TPanelDisplay& display) override { shown.push_back(display); }
  // Needs at least one ShowPanel before it.
  const TPanelDisplay& Last() const { return shown.back(); }
  std::vector<TPanelDisplay> shown;
};

}  // namespace phonix::test
