#include "devices/meter/meter_commands.h"

#include "devices/qlm5/qlm5_commands.h"
#include "devices/qlm9/qlm9_commands.h"
#include "devices/svan/svan_commands.h"

namespace phonix {
namespace {

bool IsQlm5(TMeterType type) { return type == mtQlm5Usb || type == mtQlm5Serial; }

bool SendIfAny(TFrameSink& link, const TBytes& request) { return !request.empty() && link.SendRequest(request); }

}  // namespace

TBytes MeterRequestInfoFrame(TMeterType type) {
  if (type == mtSvan) return SvanBytes(kSvanReadSettings);
  return type == mtQlm9 ? Qlm9IdentifyFrame() : Qlm5IdentifyFrame();
}

TBytes MeterReadConfigFrame(TMeterType type) { return IsQlm5(type) ? Qlm5ReadConfigFrame() : TBytes{}; }

TBytes MeterPollFrame(TMeterType type) {
  if (type == mtSvan) return SvanBytes(kSvanReadSettings);
  return type == mtQlm9 ? Qlm9PollFrame() : Qlm5PollFrame();
}

TBytes MeterSendModeFrame(TMeterType type, int mode) {
  if (mode > mmThirdOctave) mode = mmLevel;
  if (type == mtSvan) return {};
  return type == mtQlm9 ? Qlm9SetModeFrame(mode) : Qlm5SetModeFrame(mode);
}

TBytes MeterWriteRangeFrame(TMeterType type, int range) {
  if (type == mtSvan) return {};
  const auto r = static_cast<uint8_t>(range);
  return type == mtQlm9 ? Qlm9WriteRangeFrame(r) : Qlm5SetRangeFrame(r);
}

TBytes MeterStartStopFrame(TMeterType type, bool run) {
  if (type == mtSvan) return {};
  return type == mtQlm9 ? Qlm9StartStopFrame(run) : Qlm5StartStopFrame(run);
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
