#pragma once
// The multiplexer unit of the device panel: the KMX-20's link, its state and
// set-up queue, and the requests that the state remembers. Its replies are
// handled here; what they change on the page goes through the panel.

#include <memory>

#include "devices/links/link_events.h"
#include "devices/links/vel_com_bus.h"
#include "devices/meter/meter_state.h"
#include "devices/panel/link_sink.h"
#include "devices/svan/auto_set_svan.h"

namespace phonix {

class TDevicePanel;
class TMplxReplies;

class TMplxUnit {
 public:
  // The link is a child of the panel, which routes its events.
  explicit TMplxUnit(TDevicePanel& panel);
  ~TMplxUnit();
  TMplxUnit(const TMplxUnit&) = delete;
  TMplxUnit& operator=(const TMplxUnit&) = delete;

  TVelCOMBUS& Link() { return link_; }
  bool LinkOpen() const { return link_.PortOpen(); }
  TFrameSink& Sink() { return sink_; }
  TMultiplexerState& State() { return state_; }
  TAutoSetSVAN& Queue() { return queue_; }

  bool SelectChannel(int channel);  // also the target channel
  bool RequestInfo();
  bool RequestState();
  bool SetCalibrationMode(bool on);
  bool StepGain(int steps);
  bool AdjustGain(float deltaDb);

  void OnFrame(const TReceive& frame);

 private:
  TVelCOMBUS link_;
  TLinkSink sink_;
  TMultiplexerState state_;
  TAutoSetSVAN queue_;
  std::unique_ptr<TMplxReplies> replies_;
};

}  // namespace phonix
