/*
 * Simulates a meter on the bus. OnFrame answers reading requests with data, and setting requests
 * with an acknowledgement or a refusal. The settings are kept in members that Status reads, and
 * the base class supplies the elapsed time and the levels. While measuring, OnSecond also sends a
 * status each second without being asked.
 */
#include "qlm5_sim.h"

#include <algorithm>

#include "bus_input.h"
#include "devices/bus/device_model.h"

namespace phonix::sim {
namespace {

// Top of the range by mode (level, analyser, mode 3) and range index.
constexpr double kRangeTop[3][4] = {{95, 95, 115, 135}, {75, 95, 115, 135}, {105, 105, 125, 145}};

}  // namespace

TQlm5Sim::TQlm5Sim(TFaultLine& line, TSoundField& field, const TMplxSim& mplx, const TSimClock& clock,
                   const QString& firmware, QObject* parent)
    : TMeterSim(line, field, mplx, clock, parent),
      firmware_(firmware.isEmpty() ? "V 2.3.0020" : firmware.toStdString()) {}

void TQlm5Sim::OnReceived(const QByteArray& bytes) {
  ForEachBusFrame(buffer_, bytes, [this](std::span<const uint8_t> frame) { OnFrame(frame); });
}

void TQlm5Sim::OnFrame(std::span<const uint8_t> frame) {
  // Byte 4 holds the device and byte 3 the command; a frame for another device gets no reply.
  if (frame[4] != devQlm5) return;
  const uint8_t command = frame[3];
  bool accepted = true;
  switch (command) {
    case qlm5CmdIdentify:
      Send(EncodeQlm5Info({"QLM-5", "Miernik poziomu dzwieku", "SN 05-0417", firmware_}));
      return;
    case qlm5CmdReadConfig:
      Send(EncodeQlm5Config({true, true}));
      return;
    case qlm5CmdPoll:
      Send(EncodeQlm5Status(Status()));
      return;
    case qlm5CmdSetMode: {
      const auto mode = DecodeQlm5SetMode(frame);
      // Modes 0 to 3 are taken, and only while stopped, so one measurement keeps one mode.
      accepted = mode && *mode <= 3 && !Measuring();
      if (accepted) mode_ = static_cast<uint8_t>(*mode);
      break;
    }
    case qlm5CmdSetParameter: {
      const auto request = DecodeQlm5SetParameter(frame);
      accepted = request && SetParameter(*request);
      break;
    }
    case qlm5CmdStartStop:
      // Start during a measurement changes nothing in it, yet the request is still acknowledged.
      if (const auto run = DecodeQlm5StartStop(frame); run && *run) {
        Start();
      } else {
        Stop();
      }
      break;
    default:
      accepted = false;
      break;
  }
  if (accepted) {
    Acknowledge(frame);
  } else {
    Send(EncodeQlm5Error(command, kQlm5Refused));
  }
}

bool TQlm5Sim::SetParameter(const TQlm5ParameterRequest& request) {
  // Range, parameters and time block stay fixed during a measurement; the client must stop it
  // first.
  if (Measuring()) return false;
  const auto& value = request.value;
  switch (request.parameter) {
    case qlm5ParamRange:
      if (value.size() != 1 || value[0] > 3) return false;
      range_ = value[0];
      return true;
    case 4:
    case 5:
      if (value.size() != 1) return false;
      (request.parameter == 4 ? parameter4_ : parameter5_) = value[0];
      return true;
    case qlm5ParamTimeBlock:
      if (value.size() != 3) return false;
      // The entries are seconds, minutes and hours, in the order OnSecond reads them.
      std::copy(value.begin(), value.end(), timeBlock_.begin());
      return true;
    default:
      return false;
  }
}

// A request that was carried out is answered with its code + 0x80 and its own payload.
void TQlm5Sim::Acknowledge(std::span<const uint8_t> request) {
  Send(BuildBusFrame(request[3] | kBusReplyBit, devQlm5, request.subspan(kBusPayload, request.size() - kBusMinFrame)));
}

// Mode 3 with range 2 gives 125 dB.
double TQlm5Sim::RangeTop() const {
  const int row = mode_ == mmLevel ? 0 : mode_ == 3 ? 2 : 1;
  return kRangeTop[row][std::min<int>(range_, 3)];
}

TQlm5Status TQlm5Sim::Status() const {
  TQlm5Status status;
  status.state = Measuring() ? 1 : 0;
  status.mode = mode_;
  status.range = range_;
  status.parameter4 = parameter4_;
  status.parameter5 = parameter5_;
  status.timeBlock = timeBlock_;
  // 3725 seconds are sent as 5 s, 2 min and 1 h; hours stop at 255 to fit the byte.
  status.seconds = static_cast<uint8_t>(Elapsed() % 60);
  status.minutes = static_cast<uint8_t>(Elapsed() / 60 % 60);
  status.hours = static_cast<uint8_t>(std::min<uint32_t>(Elapsed() / 3600, 255));
  // When stopped, or before the first second is complete, the status carries settings and time but
  // no levels.
  if (!Measuring() || !HasResult()) return status;
  const TSecond& second = Last();
  const double top = RangeTop();
  status.overload = second.aTotal > top;
  status.level = status.calibrationLevel = Tenths(second.aTotal);
  if (mode_ == mmOctave) {
    // Steps of three third-octave bands from -15 to 9 give 9 octave values.
    for (int band = -15; band <= 9; band += 3) status.bands.push_back(Tenths(OctaveLevel(second.bands, band)));
  } else if (mode_ == mmThirdOctave) {
    for (int band = -16; band <= 12; ++band) status.bands.push_back(Tenths(At(second.bands, band)));
  }
  // The words are tenths of a dB, so a top of 95 dB is compared as 950. One band above it is
  // enough for an overload.
  for (uint16_t word : status.bands) status.overload = status.overload || word > top * 10;
  status.total = status.level;
  return status;
}

void TQlm5Sim::OnSecond() {
  // Sent before Stop, because Status leaves out the levels once measuring has ended.
  Send(EncodeQlm5Status(Status()));
  // The time block is the length of a measurement; the meter then stops by itself.
  const uint32_t limit = timeBlock_[0] + 60u * timeBlock_[1] + 3600u * timeBlock_[2];
  // A block of 30 s, 1 min and 0 h stops after 90 seconds; with all three at 0 the measurement
  // runs until a stop request.
  if (limit > 0 && Elapsed() >= limit) Stop();
}

}  // namespace phonix::sim
