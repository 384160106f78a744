#pragma once
// The meter requests by meter type: the same operation goes out as a QLM-5,
// QLM-9 or SVAN request. An empty frame means the type has no such request.
//
// What the program remembers about a request (requested mode and range, the
// forcing and should-measure flags) is kept by the caller in the meter state.

#include "devices/bus/bus_frame.h"
#include "devices/links/frame_sink.h"
#include "devices/meter/meter_type.h"

namespace phonix {

// QLM identify (device 02 or 1A) or SVAN "#1;".
TBytes MeterRequestInfoFrame(TMeterType type);
// QLM-5 read configuration; nothing for the other types.
TBytes MeterReadConfigFrame(TMeterType type);
// QLM-5 poll, QLM-9 poll, SVAN "#1;".
TBytes MeterPollFrame(TMeterType type);
// QLM set mode; a mode above 2 is sent as 0. Nothing for SVAN.
TBytes MeterSendModeFrame(TMeterType type, int mode);
// QLM-9 write range, QLM-5 set range. Nothing for SVAN.
TBytes MeterWriteRangeFrame(TMeterType type, int range);
// QLM-5 start 01 / stop 00, QLM-9 start 02 / stop 00. Nothing for SVAN.
TBytes MeterStartStopFrame(TMeterType type, bool run);

// The same requests sent on the meter's link; false when nothing was sent.
bool MeterRequestInfo(TFrameSink& link, TMeterType type);
bool MeterReadConfig(TFrameSink& link, TMeterType type);
bool MeterPoll(TFrameSink& link, TMeterType type);
bool MeterSendMode(TFrameSink& link, TMeterType type, int mode);
bool MeterWriteRange(TFrameSink& link, TMeterType type, int range);
bool MeterStartStop(TFrameSink& link, TMeterType type, bool run);

// QLM-9 only.
bool Qlm9ReadRange(TFrameSink& link);
bool Qlm9ReadParameter(TFrameSink& link, int index);
bool Qlm9WriteFilter(TFrameSink& link, int mode, int filter);
bool Qlm9WriteTime(TFrameSink& link, uint32_t time);
bool Qlm9FetchResult(TFrameSink& link);

}  // namespace phonix
