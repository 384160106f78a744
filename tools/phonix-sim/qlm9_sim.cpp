/*
 * Each bus frame addressed to this device gets exactly one reply: the data asked for, an echo, an
 * acknowledgement or an error with the refusal flag set. Whether a measurement runs is asked of
 * the base class for every reply, and mode and parameters can change only while none does. A
 * finished second marks a new result; a fetch reports that mark and clears it, while a poll leaves
 * it alone.
 */
#include "qlm9_sim.h"

#include <algorithm>
#include <cmath>

#include "bus_input.h"
#include "devices/bus/device_model.h"

namespace phonix::sim {
namespace {

// Top of each measuring range in dB, indexed by the range parameter 0 to 3; only a level above it
// counts as overload.
constexpr double kRangeTop[4] = {100, 140, 140, 140};

// 73.456 dB becomes 7346. Negative levels give 0, and the upper limit stays one below
// kQlm9Overload so that a very loud level cannot turn into that value.
int16_t Hundredths(double level) {
  return static_cast<int16_t>(std::clamp(std::lround(level * 100), 0L, static_cast<long>(kQlm9Overload) - 1));
}

}  // namespace

TQlm9Sim::TQlm9Sim(TFaultLine& line, TSoundField& field, const TMplxSim& mplx, const TSimClock& clock,
                   const QString& firmware, QObject* parent)
    : TMeterSim(line, field, mplx, clock, parent),
      firmware_(firmware.isEmpty() ? "Firmware 1.04.0012" : firmware.toStdString()) {}

void TQlm9Sim::OnReceived(const QByteArray& bytes) {
  ForEachBusFrame(buffer_, bytes, [this](std::span<const uint8_t> frame) { OnFrame(frame); });
}

uint16_t TQlm9Sim::Flags() const { return Measuring() ? qlm9FlagMeasuring : 0; }

void TQlm9Sim::OnFrame(std::span<const uint8_t> frame) {
  if (frame[4] != devQlm9) return;
  // The length is unsigned, so this relies on frames of at least kBusMinFrame bytes.
  const auto payload = frame.subspan(kBusPayload, frame.size() - kBusMinFrame);
  const auto refuse = [this](uint8_t code) { Send(EncodeQlm9Error(Flags() | qlm9FlagRefused, code)); };
  switch (frame[3]) {
    case qlm9CmdIdentify:
      Send(EncodeQlm9Info({Flags(), {true, true}, {"QLM-9", "Miernik poziomu dzwieku", "SN 09-0233", firmware_}}));
      break;
    case qlm9CmdPoll:
      Send(EncodeQlm9Status(Status(false)));
      break;
    case qlm9CmdFetch:
      // The status is built before the mark is cleared, so a second fetch within the same second
      // repeats the levels without the new-result flag.
      Send(EncodeQlm9Status(Status(newResult_)));
      newResult_ = false;
      break;
    case qlm9CmdSetMode: {
      const auto mode = DecodeQlm9SetMode(frame);
      // The mode is checked before the running measurement, so an unknown mode gets its own error
      // code even while measuring.
      if (!mode || *mode > mmThirdOctave) return refuse(qlm9UnknownMode);
      if (Measuring()) return refuse(qlm9SettingRefused);
      mode_ = static_cast<uint8_t>(*mode);
      Send(EncodeQlm9Echo(qlm9ModeReport, Flags(), payload));
      break;
    }
    case qlm9CmdParameter: {
      const auto request = DecodeQlm9Parameter(frame);
      if (!request || request->index > qlm9ParamLast) return refuse(qlm9SettingRefused);
      // Reading is allowed during a measurement; only writing is refused then.
      if (!request->write) return ReadParameters(frame, request->index);
      if (!WriteParameter(*request)) return refuse(qlm9SettingRefused);
      Send(EncodeQlm9WriteAck(Flags(), request->index));
      break;
    }
    case qlm9CmdStartStop: {
      const auto run = DecodeQlm9StartStop(frame);
      if (!run) return refuse(qlm9SettingRefused);
      if (*run) {
        Start();
      } else {
        Stop();
      }
      // The flags are taken after the start or stop, so the echo carries the state that the
      // command left behind.
      Send(EncodeQlm9Echo(qlm9StartStopDone, Flags(), payload));
      break;
    }
    default:
      refuse(qlm9SettingRefused);
      break;
  }
}

void TQlm9Sim::ReadParameters(std::span<const uint8_t> frame, uint8_t first) {
  // A count of 0 still reads one parameter, and a run past the end is cut: first 8 with count 5
  // gives parameters 8 to 10. The caller has already checked that first is within the table.
  const int count = std::max<int>(1, frame[6]);
  const int last = std::min<int>(first + count - 1, qlm9ParamLast);
  const std::vector<uint32_t> values(parameters_.begin() + first, parameters_.begin() + last + 1);
  Send(EncodeQlm9Values(Flags(), first, values));
}

bool TQlm9Sim::WriteParameter(const TQlm9ParameterRequest& request) {
  if (Measuring() || request.value.size() != Qlm9ParameterWidth(request.index)) return false;
  uint32_t value = 0;
  // The low byte comes first: 60 EA 00 00 gives 0xEA60, which is 60000.
  for (std::size_t b = 0; b < request.value.size(); ++b) value |= static_cast<uint32_t>(request.value[b]) << (8 * b);
  if (request.index == qlm9ParamRange && value > 3) return false;
  if (request.index == qlm9ParamTime && value < 1000) return false;
  parameters_[request.index] = value;
  return true;
}

TQlm9Status TQlm9Sim::Status(bool withNewResult) const {
  TQlm9Status status;
  // A mark left over from a stopped measurement is not reported.
  status.flags = static_cast<uint16_t>(Flags() | (withNewResult && Measuring() ? qlm9FlagNewResult : 0));
  status.range = static_cast<uint8_t>(parameters_[qlm9ParamRange]);
  status.time = parameters_[qlm9ParamTime];
  status.elapsed = Elapsed();
  status.mode = mode_;
  status.battery = 3;
  if (mode_ == mmLevel) {
    status.filterLow = static_cast<uint8_t>(parameters_[qlm9ParamLevelFilter] & 0xFF);
    status.filterHigh = static_cast<uint8_t>(parameters_[qlm9ParamLevelFilter] >> 8);
  } else {
    status.filterLow = static_cast<uint8_t>(parameters_[mode_ == mmOctave ? qlm9ParamOctaveFilter : qlm9ParamThirdFilter]);
  }
  // Without a running measurement and a finished second the level fields keep their defaults; the
  // settings above are filled in either way.
  if (!Measuring() || !HasResult()) return status;
  const TSecond& second = Last();
  const double top = kRangeTop[std::min<uint32_t>(parameters_[qlm9ParamRange], 3)];
  // Converting a band also records its overload as a side effect; the word itself still holds the
  // measured level.
  const auto word = [&](double level) {
    if (level > top) status.analyserOverload = true;
    return Hundredths(level);
  };
  status.level = status.calibrationLevel = Hundredths(second.aTotal);
  status.levelOverload = second.aTotal > top;
  if (mode_ == mmOctave) {
    // Nine octaves, from 31.5 Hz (band -15) to 8 kHz (band 9).
    for (int band = -15; band <= 9; band += 3) status.octaveBands.push_back(word(OctaveLevel(second.bands, band)));
    status.octaveTotal = status.level;
  } else if (mode_ == mmThirdOctave) {
    for (int band = -16; band <= 12; ++band) status.thirdBands.push_back(word(At(second.bands, band)));
    status.thirdTotal = status.level;
  }
  return status;
}

// The product is taken in 64 bits so that it cannot wrap. With the default of 60000 the
// measurement stops when Elapsed() reaches 60.
void TQlm9Sim::OnSecond() {
  newResult_ = true;
  // The time parameter is the length of a measurement in ms.
  if (static_cast<uint64_t>(Elapsed()) * 1000 >= parameters_[qlm9ParamTime]) Stop();
}

}  // namespace phonix::sim
