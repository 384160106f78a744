/*
 * Builds the meter requests and sends them. The frame functions ask the driver of the meter type
 * for the bytes; the sending functions pass that frame through SendIfAny to the link, so a type
 * without the request gives false and no traffic. The Qlm9 functions take no type: they build
 * their frames directly and hand them to whatever link they are given.
 */
#include "devices/meter/meter_commands.h"

#include "devices/meter/meter_driver.h"
#include "devices/qlm9/qlm9_commands.h"

namespace phonix {
namespace {

// The empty test comes first, so the link is not asked to send an empty frame; false means either
// that or a false from the link itself.
bool SendIfAny(TFrameSink& link, const TBytes& request) { return !request.empty() && link.SendRequest(request); }

}  // namespace

TBytes MeterRequestInfoFrame(TMeterType type) {
  return MeterDriver(type).IdentifyFrame();
}
TBytes MeterReadConfigFrame(TMeterType type) {
  return MeterDriver(type).ReadConfigFrame();
}
TBytes MeterPollFrame(TMeterType type) {
  return MeterDriver(type).PollFrame();
}

TBytes MeterSendModeFrame(TMeterType type, int mode) {
  // Mode 3 goes out as level mode; a negative mode passes through unchanged.
  return MeterDriver(type).ModeFrame(mode > mmThirdOctave ? mmLevel : mode);
}

TBytes MeterWriteRangeFrame(TMeterType type, int range) {
  // Only the low byte is kept: range 256 would reach the driver as 0.
  return MeterDriver(type).RangeFrame(static_cast<uint8_t>(range));
}

TBytes MeterStartStopFrame(TMeterType type, bool run) {
  return MeterDriver(type).StartStopFrame(run);
}

bool MeterRequestInfo(TFrameSink& link, TMeterType type) { return SendIfAny(link, MeterRequestInfoFrame(type)); }
bool MeterReadConfig(TFrameSink& link, TMeterType type) { return SendIfAny(link, MeterReadConfigFrame(type)); }
bool MeterPoll(TFrameSink& link, TMeterType type) { return SendIfAny(link, MeterPollFrame(type)); }

bool MeterSendMode(TFrameSink& link, TMeterType type, int mode) {
  return SendIfAny(link, MeterSendModeFrame(type, mode));
}

bool MeterWriteRange(TFrameSink& link, TMeterType type, int range) {
  return SendIfAny(link, MeterWriteRangeFrame(type, range));
}

bool MeterStartStop(TFrameSink& link, TMeterType type, bool run) {
  return SendIfAny(link, MeterStartStopFrame(type, run));
}

bool Qlm9ReadRange(TFrameSink& link) { return link.SendRequest(Qlm9ReadRangeFrame()); }
bool Qlm9ReadParameter(TFrameSink& link, int index) {
  return link.SendRequest(Qlm9ReadParameterFrame(static_cast<uint8_t>(index)));
}
bool Qlm9WriteFilter(TFrameSink& link, int mode, int filter) {
  return link.SendRequest(Qlm9WriteFilterFrame(mode, filter));
}
bool Qlm9WriteTime(TFrameSink& link, uint32_t time) { return link.SendRequest(Qlm9WriteTimeFrame(time)); }
bool Qlm9FetchResult(TFrameSink& link) { return link.SendRequest(Qlm9FetchFrame()); }

}  // namespace phonix
