// The instrument simulator driven over its pseudo-terminals as the program
// drives the instruments: identify, set the mode, start, and read one clean
// result per position while switching the multiplexer.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <numbers>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "devices/bus/bus_frame.h"
#include "devices/kmx20/mplx_commands.h"
#include "devices/qlm5/qlm5_commands.h"
#include "devices/qlm9/qlm9_commands.h"
#include "devices/svan/svan_commands.h"
#include "sim_process.h"

namespace phonix {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);  // generous: CI runs on loaded cores

// The client end of an instrument's terminal.
class TTerminal {
 public:
  // A failed open leaves fd_ negative, which IsOpen reports. O_NONBLOCK makes a read without data
  // return EAGAIN instead of hanging the test, and O_NOCTTY keeps the pseudo-terminal from
  // becoming the test's controlling terminal.
  explicit TTerminal(const QString& path) {
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios mode{};
    if (fd_ >= 0 && tcgetattr(fd_, &mode) == 0) {
      // The protocols are binary, so the line discipline must not echo, translate line ends or
      // hold input back until a newline.
      cfmakeraw(&mode);
      tcsetattr(fd_, TCSANOW, &mode);
      tcflush(fd_, TCIOFLUSH);
    }
  }
  ~TTerminal() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }

  // A short write counts as a failure. The fatal assertion returns only from Write itself, so the
  // caller still goes on to wait for its reply.
  void Write(const TBytes& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  // Appends what arrives within waitMs to the input; false when the far end is gone.
  bool Read(int waitMs) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout is not an error: callers loop on true and keep their own deadline.
    if (::poll(&p, 1, waitMs) <= 0) return true;
    // The hang-up is tested before reading, so it ends the wait even when POLLIN is set as well.
    if (p.revents & (POLLHUP | POLLERR)) return false;
    uint8_t buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0) return errno == EAGAIN;
    input.insert(input.end(), buffer, buffer + n);
    return true;
  }
  // Everything already waiting.
  void Drain() {
    // Read(0) also returns true when nothing came, so HasWaiting has to end the loop. The bytes
    // are kept, not thrown away: they land in input, where the next NextFrame or NextSvanMessage
    // finds them.
    while (Read(0) && HasWaiting()) {
    }
  }

  // The next maker-bus frame, cut out by the program's own framing.
  std::optional<TBytes> NextFrame(const std::function<bool(const TBytes&)>& wanted = nullptr) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      // Input is handed over to frames_ and then cleared, so no byte is appended twice. A frame
      // that is still incomplete stays in frames_, also across calls.
      const std::size_t length = BusAppendAndFind(frames_, input);
      input.clear();
      if (length > 0) {
        TBytes frame = BusTakeFrame(frames_, length);
        if (!wanted || wanted(frame)) return frame;
        // An unwanted frame is dropped, and the buffer is searched again before reading, because
        // one read can bring several frames.
        continue;
      }
      // Waiting in slices of 50 ms lets the loop look at the deadline regularly; a vanished
      // terminal ends it early.
      if (!Read(50)) return std::nullopt;
    }
    return std::nullopt;
  }
  // Byte 3 of a frame is its code. Frames with other codes that arrive before the reply are lost,
  // so a status sent meanwhile cannot be read afterwards.
  std::optional<TBytes> Exchange(const TBytes& request, uint8_t replyCode) {
    Write(request);
    return NextFrame([&](const TBytes& f) { return f[3] == replyCode; });
  }

  // The next SVAN message: "#1...;", "#2;" word ";" (or "!;"), "#3;" flags count words.
  std::optional<TBytes> NextSvanMessage(char group = 0) {
    // Group 0 accepts any message; otherwise messages of other groups are cut out and dropped on
    // the way to the wanted one.
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      if (auto message = CutSvanMessage(); message && (group == 0 || (*message)[1] == group)) return message;
      // Reads only when no whole message is left over; after an unwanted message the next one may
      // already be complete in input.
      if (!HasWholeSvanMessage() && !Read(50)) return std::nullopt;
    }
    return std::nullopt;
  }

  // Shared by Read, which appends, and by both framings. The bus framing empties it into frames_,
  // while the SVAN framing cuts messages out and leaves the rest here.
  TBytes input;

 private:
  bool HasWaiting() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
  }
  // Length of the message at the start of input, or 0 while it is incomplete. It relies on input
  // beginning with '#', which CutSvanMessage sees to.
  std::size_t SvanLength() const {
    if (input.size() < 3) return 0;
    if (input[1] == '1') {
      const auto end = std::find(input.begin(), input.end(), uint8_t{';'});
      return end == input.end() ? 0 : static_cast<std::size_t>(end - input.begin()) + 1;
    }
    if (input[1] == '2') {
      if (input.size() < 6) return 0;
      // Three bytes of "#2;", two of the word and a ';' make 6. A '!' in place of that ';' means
      // one more byte follows, so 7.
      return input[5] == '!' ? (input.size() >= 7 ? 7 : 0) : 6;
    }
    if (input.size() < 6) return 0;
    // The count is in bytes, low byte first, after a header of 6. Count bytes 44 and 1, for
    // example, give 6 + 44 + 256 = 306.
    const std::size_t length = 6 + (input[4] | (input[5] << 8));
    return input.size() >= length ? length : 0;
  }
  bool HasWholeSvanMessage() const { return SvanLength() > 0; }
  std::optional<TBytes> CutSvanMessage() {
    // Anything before the '#' is discarded, which brings the cutter back in step after stray
    // bytes. Without a '#' the whole input goes. An incomplete message stays until more has
    // arrived.
    const auto hash = std::find(input.begin(), input.end(), uint8_t{'#'});
    input.erase(input.begin(), hash);
    const std::size_t length = SvanLength();
    if (length == 0) return std::nullopt;
    TBytes message(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length));
    input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length));
    return message;
  }

  int fd_ = -1;
  TFrameBuffer frames_;
};

constexpr int kPositions = 10;
// Given to the simulator and expected back from the readings, so a test closes the loop from model
// to result.
constexpr double kLwa = 93.7;
constexpr double kRadius = 2.5;

// Options shared by the tests, which append their own with <<. Radius and number of positions come
// from the same constants as the evaluation, so the two cannot drift apart.
QStringList ModelOptions(const QString& meter) {
  return {"--meter", meter, "--lwa", QString::number(kLwa), "--radius", QString::number(kRadius), "--positions",
          QString::number(kPositions), "--fluctuation", "0", "--time-scale", "20", "--directivity", "2"};
}

// Energy mean of the position levels plus 10 lg S.
double SoundPower(const std::vector<double>& levels, double surface) {
  double energy = 0;
  // Levels are averaged as energies, not as decibels: 80 and 90 dB give 87.4 dB, not 85. An empty
  // list leaves the energy at 0 and the result at minus infinity, which fails the comparison.
  for (double level : levels) energy += std::pow(10.0, 0.1 * level) / static_cast<double>(levels.size());
  return 10 * std::log10(energy) + 10 * std::log10(surface);
}

// About 39.27 square metres, or 15.9 dB, so a power level of 93.7 dB corresponds to a mean of
// about 77.8 dB over the positions.
const double kHemisphere = 2 * std::numbers::pi * kRadius * kRadius;

// Switches to each position and takes one reading per position from readAfterSwitch.
std::vector<double> MeasurePositions(TTerminal& mplx, const std::function<double()>& readAfterSwitch) {
  std::vector<double> levels;
  for (int channel = 0; channel < kPositions; ++channel) {
    const auto confirmed = mplx.Exchange(MplxSelectChannelFrame(channel), mplxChannel);
    // Only the non-fatal EXPECT macros work here, as the fatal ones need a function returning
    // void. The explicit break stops at the first unanswered switch and leaves the result shorter
    // than kPositions.
    EXPECT_TRUE(confirmed);
    if (!confirmed) break;
    EXPECT_EQ(DecodeMplxChannel(*confirmed), channel);
    // The reading starts only after the multiplexer has confirmed the channel.
    levels.push_back(readAfterSwitch());
  }
  return levels;
}

TEST(PhonixSim, Qlm5LevelModeGivesBackTheSoundPower) {
  test::TSimProcess sim(ModelOptions("qlm5"));
  ASSERT_FALSE(sim.meter.isEmpty());
  TTerminal mplx(sim.mplx);
  TTerminal meter(sim.meter);

  const auto info = mplx.Exchange(MplxInfoFrame(), mplxInfo);
  ASSERT_TRUE(info);
  EXPECT_EQ(DecodeMplxInfo(*info)->channelMask, 0x7FFFFu);  // 19 channels
  const auto identity = meter.Exchange(Qlm5IdentifyFrame(), qlm5Info);
  ASSERT_TRUE(identity);
  EXPECT_GE(Qlm5FirmwareVersion(*DecodeQlm5Info(*identity))->number, kQlm5MinVersion);
  const auto options = meter.Exchange(Qlm5ReadConfigFrame(), qlm5Config);
  ASSERT_TRUE(options);
  EXPECT_TRUE(DecodeQlm5Config(*options)->thirdOctave);
  // The meter acknowledges a command with the command's own code plus the reply bit.
  ASSERT_TRUE(meter.Exchange(Qlm5SetModeFrame(mmLevel), qlm5CmdSetMode | kBusReplyBit));
  ASSERT_TRUE(meter.Exchange(Qlm5SetTimeBlockFrame({59, 59, 99}), qlm5CmdSetParameter | kBusReplyBit));
  ASSERT_TRUE(meter.Exchange(Qlm5StartStopFrame(true), qlm5CmdStartStop | kBusReplyBit));

  uint32_t lastElapsed = 0;
  const auto nextStatus = [&] {
    const auto frame = meter.NextFrame([](const TBytes& f) { return f[3] == qlm5Status; });
    EXPECT_TRUE(frame);
    const TQlm5Status status = frame ? *DecodeQlm5Status(*frame) : TQlm5Status{};
    // The maximum keeps the reference from moving backwards if a status carries a smaller time.
    lastElapsed = std::max(lastElapsed, status.ElapsedSeconds());
    return status;
  };
  const auto levels = MeasurePositions(mplx, [&] {
    // The second after the switch may mix two positions: skip it.
    meter.Drain();
    // If second 7 was the last one read, second 8 may contain the switch, and the first one
    // accepted is 9.
    const uint32_t after = lastElapsed + 2;
    for (;;) {
      const TQlm5Status status = nextStatus();
      // State 0 also ends the loop, so a meter that is not measuring fails the check below instead
      // of keeping the test waiting.
      if (status.ElapsedSeconds() >= after || status.state == 0) {
        EXPECT_EQ(status.state, 1);
        EXPECT_EQ(status.mode, mmLevel);
        // The meter sends tenths of a decibel: 778 becomes 77.8.
        return status.level / 10.0;
      }
    }
  });
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(kPositions));
  EXPECT_NEAR(SoundPower(levels, kHemisphere), kLwa, 0.1);
  // The positions must really differ; with equal levels, a multiplexer that never switched would
  // give the same mean.
  EXPECT_GT(*std::max_element(levels.begin(), levels.end()) - *std::min_element(levels.begin(), levels.end()), 1.0);

  // Settings are refused while the meter measures.
  const auto refused = meter.Exchange(Qlm5SetModeFrame(mmOctave), qlm5Error);
  ASSERT_TRUE(refused);
  EXPECT_EQ(DecodeQlm5Error(*refused), kQlm5Refused);
}

TEST(PhonixSim, Qlm5ThirdOctaveTotalsGiveBackTheSoundPower) {
  test::TSimProcess sim(ModelOptions("qlm5") << "--box" << "1.2,0.8,1" << "--distance" << "1");
  TTerminal mplx(sim.mplx);
  TTerminal meter(sim.meter);
  ASSERT_TRUE(meter.Exchange(Qlm5SetModeFrame(mmThirdOctave), qlm5CmdSetMode | kBusReplyBit));
  ASSERT_TRUE(meter.Exchange(Qlm5StartStopFrame(true), qlm5CmdStartStop | kBusReplyBit));
  uint32_t lastElapsed = 0;
  const auto levels = MeasurePositions(mplx, [&] {
    meter.Drain();
    const uint32_t after = lastElapsed + 2;
    for (;;) {
      const auto frame = meter.NextFrame([](const TBytes& f) { return f[3] == qlm5Status; });
      // A lost reading enters as 0 dB. With ten equal positions this alone lowers the mean by
      // about 0.46 dB, well outside the tolerance of 0.1.
      if (!frame) return 0.0;
      const TQlm5Status status = *DecodeQlm5Status(*frame);
      lastElapsed = std::max(lastElapsed, status.ElapsedSeconds());
      if (status.ElapsedSeconds() >= after) {
        EXPECT_EQ(status.bands.size(), 29u);
        return status.total / 10.0;
      }
    }
  });
  // Half the length and half the width plus the distance, and the full height plus the distance:
  // 1.6, 1.4 and 2. The surface is 4 * (2.24 + 2.8 + 3.2) = 32.96 square metres.
  const double a = 0.6 + 1, b = 0.4 + 1, c = 1.0 + 1;
  EXPECT_NEAR(SoundPower(levels, 4 * (a * b + b * c + c * a)), kLwa, 0.1);
}

TEST(PhonixSim, Qlm9LevelModeThroughLinks) {
  // Declared before the simulator and therefore destroyed after it, so the directory outlasts the
  // process object that uses the links.
  QTemporaryDir dir;
  const QString mplxLink = dir.filePath("kmx"), meterLink = dir.filePath("qlm9");
  test::TSimProcess sim(ModelOptions("qlm9") << "--mplx-link" << mplxLink << "--meter-link" << meterLink);
  TTerminal mplx(mplxLink);
  TTerminal meter(meterLink);
  ASSERT_TRUE(mplx.IsOpen() && meter.IsOpen());

  const auto identity = meter.Exchange(Qlm9IdentifyFrame(), qlm9Info);
  ASSERT_TRUE(identity);
  const auto info = DecodeQlm9Info(*identity);
  EXPECT_TRUE(info->options.octave && info->options.thirdOctave);
  EXPECT_EQ(Qlm9FirmwareVersion(info->lines)->text, "1.04.0012");
  const auto mode = meter.Exchange(Qlm9SetModeFrame(mmLevel), qlm9ModeReport);
  ASSERT_TRUE(mode);
  EXPECT_EQ(DecodeQlm9ModeReport(*mode), mmLevel);
  for (const TBytes& write : {Qlm9WriteFilterFrame(mmLevel, 16), Qlm9WriteTimeFrame(3599999), Qlm9WriteRangeFrame(3)}) {
    const auto ack = meter.Exchange(write, qlm9Parameters);
    ASSERT_TRUE(ack);
    // Writes and reads are answered with the same frame code; the writeAck flag tells an
    // acknowledgement from values that were read.
    EXPECT_TRUE(DecodeQlm9Parameters(*ack)->writeAck);
  }
  const auto range = meter.Exchange(Qlm9ReadRangeFrame(), qlm9Parameters);
  ASSERT_TRUE(range);
  ASSERT_FALSE(DecodeQlm9Parameters(*range)->values.empty());
  // The second number is the 3 written by Qlm9WriteRangeFrame above, now read back.
  EXPECT_EQ(DecodeQlm9Parameters(*range)->values[0], (std::pair<uint8_t, uint32_t>{2, 3}));
  const auto refused = meter.Exchange(Qlm9SetModeFrame(5), qlm9Error);
  ASSERT_TRUE(refused);
  EXPECT_EQ(DecodeQlm9Error(*refused), qlm9UnknownMode);
  ASSERT_TRUE(meter.Exchange(Qlm9StartStopFrame(true), qlm9StartStopDone));

  // This meter is asked for each status, while the QLM5 tests simply wait for the next status
  // frame.
  const auto fetch = [&] {
    const auto frame = meter.Exchange(Qlm9FetchFrame(), qlm9Status);
    EXPECT_TRUE(frame);
    return frame ? *DecodeQlm9Status(*frame) : TQlm9Status{};
  };
  const auto levels = MeasurePositions(mplx, [&] {
    // The reference is fetched after the switch: at 12 elapsed seconds, results count from 14 on.
    const uint32_t after = fetch().elapsed + 2;
    for (;;) {
      const TQlm9Status status = fetch();
      EXPECT_EQ(status.Filter(mmLevel), 16);
      // Both conditions are needed: the flag marks a new result, and the time rules out one that
      // may still include the previous position.
      if ((status.flags & qlm9FlagNewResult) && status.elapsed >= after) return DecodeQlm9Level(status.level).level;
      // Ends the polling if the meter stops; the 0 dB then shows up in the sound power.
      if (!(status.flags & qlm9FlagMeasuring)) return 0.0;
      usleep(10000);
    }
  });
  EXPECT_NEAR(SoundPower(levels, kHemisphere), kLwa, 0.1);
}

TEST(PhonixSim, SvanLevelAndAnalyserModes) {
  test::TSimProcess sim(ModelOptions("svan"));
  TTerminal mplx(sim.mplx);
  TTerminal meter(sim.meter);

  meter.Write(SvanBytes(kSvanReadSettings));
  const auto settings = meter.NextSvanMessage('1');
  ASSERT_TRUE(settings);
  const auto decoded = DecodeSvanSettings(*settings);
  EXPECT_TRUE(decoded->serial && decoded->firmware);
  EXPECT_EQ(decoded->measuring, false);

  // Level mode: the set-up is taken and the start answers with a level at once.
  meter.Write(SvanBytes(SvanApplySetupText(kSvanLevelSetup)));
  const auto applied = meter.NextSvanMessage('1');
  ASSERT_TRUE(applied);
  EXPECT_NE(std::string(applied->begin(), applied->end()).find("r2"), std::string::npos);
  meter.Write(SvanBytes(kSvanStartLevel));
  ASSERT_TRUE(meter.NextSvanMessage('2'));
  const auto levels = MeasurePositions(mplx, [&] {
    // SVAN results carry no second counter: one message may already be on its way when
    // the terminal is drained, and the next second may mix two positions. Skip both.
    meter.Drain();
    meter.NextSvanMessage('2');
    meter.NextSvanMessage('2');
    const auto message = meter.NextSvanMessage('2');
    return message ? DecodeSvanLevel(*message)->level : 0.0;
  });
  EXPECT_NEAR(SoundPower(levels, kHemisphere), kLwa, 0.1);
  meter.Write(SvanBytes(kSvanStop));
  std::optional<TBytes> last;
  // Results may still come after the stop, so they are read up to the one marked as last. This
  // also clears them away before the analyser mode. If none is marked, the wait runs out, last is
  // empty and the check below fails.
  while ((last = meter.NextSvanMessage('2')) && !DecodeSvanLevel(*last)->last) {
  }
  EXPECT_TRUE(last);

  // One-third-octave analyser: 42 bands and the total.
  meter.Write(SvanBytes("#1,X2;#1,M4;"));
  ASSERT_TRUE(meter.NextSvanMessage('1'));
  meter.Write(SvanBytes(kSvanStartAnalyser));
  const auto spectra = MeasurePositions(mplx, [&] {
    meter.Drain();  // as in level mode: skip the message in flight and the mixed second
    meter.NextSvanMessage('3');
    meter.NextSvanMessage('3');
    const auto message = meter.NextSvanMessage('3');
    // A missing spectrum must return before the decoding, which needs a message.
    if (!message) return 0.0;
    const auto spectrum = DecodeSvanSpectrum(*message);
    EXPECT_TRUE(spectrum->resultsPresent);
    EXPECT_EQ(spectrum->words.size(), 43u);
    return spectrum->total / 10.0;
  });
  EXPECT_NEAR(SoundPower(spectra, kHemisphere), kLwa, 0.1);
}

TEST(PhonixSim, CalibrationAdjustsTheGainError) {
  test::TSimProcess sim(ModelOptions("qlm5") << "--gain-error" << "1.5" << "--calibrator" << "all");
  TTerminal mplx(sim.mplx);
  TTerminal meter(sim.meter);
  ASSERT_TRUE(meter.Exchange(Qlm5StartStopFrame(true), qlm5CmdStartStop | kBusReplyBit));
  ASSERT_TRUE(mplx.Exchange(MplxSelectChannelFrame(2), mplxChannel));
  const auto reading = [&] {
    uint32_t after = 0;
    meter.Drain();
    for (;;) {
      const auto frame = meter.NextFrame([](const TBytes& f) { return f[3] == qlm5Status; });
      if (!frame) return 0.0;
      const TQlm5Status status = *DecodeQlm5Status(*frame);
      // Zero means no status seen yet. The first one sets the reference: if it shows second 5, the
      // reading is taken from second 7 on.
      if (after == 0) after = status.ElapsedSeconds() + 2;
      if (status.ElapsedSeconds() >= after) return status.level / 10.0;
    }
  };
  const double before = reading();
  // Makes sure there is an error to correct; otherwise the adjustment below would prove nothing.
  EXPECT_GT(std::abs(before - 94.0), 0.05);
  // Outside calibration mode the gain is not touched.
  const auto outside = mplx.Exchange(MplxAdjustGainFrame(1.0f), mplxAdjustGainDone);
  ASSERT_TRUE(outside);
  EXPECT_NE(DecodeMplxGainReply(*outside), gainDone);
  ASSERT_TRUE(mplx.Exchange(MplxCalibrationModeFrame(true), mplxCalibrationMode));
  // The correction is target minus reading, so a reading of 95.5 dB asks for -1.5 dB.
  const auto adjusted = mplx.Exchange(MplxAdjustGainFrame(static_cast<float>(94.0 - before)), mplxAdjustGainDone);
  ASSERT_TRUE(adjusted);
  EXPECT_EQ(DecodeMplxGainReply(*adjusted), gainDone);
  // Readings come in tenths, so rounding alone can account for 0.05 dB; the extra 0.001 absorbs
  // floating-point error.
  EXPECT_NEAR(reading(), 94.0, 0.051);
  // Steps of 255 * 0.02 dB run into the +10 dB end of the adjustment range.
  std::optional<uint8_t> status = gainDone;
  // One step is 5.1 dB, so even from -10 dB the fourth would pass +10 dB and five tries are
  // enough. A missing reply also ends the loop, with an empty status that fails the check.
  for (int i = 0; i < 5 && status == gainDone; ++i) {
    const auto reply = mplx.Exchange(MplxStepGainFrame(255), mplxStepGainDone);
    status = reply ? DecodeMplxGainReply(*reply) : std::nullopt;
  }
  EXPECT_EQ(status, gainAtMaximum);
}

TEST(PhonixSim, DroppedRepliesAndEcho) {
  {
    test::TSimProcess sim(ModelOptions("qlm5") << "--drop-every" << "2" << "--fault-target" << "mplx");
    TTerminal mplx(sim.mplx);
    TTerminal meter(sim.meter);
    int replies = 0;
    for (int i = 0; i < 4; ++i) {
      // Written and read by hand because Exchange would sit out the full kPatience for each
      // dropped reply.
      mplx.Write(MplxStateFrame());
      // A dropped reply leaves nothing to read; an answered one arrives at once.
      for (int tries = 0; tries < 10 && mplx.input.empty(); ++tries) mplx.Read(50);
      // A fresh buffer for each request keeps leftovers of one reply from being counted with the
      // next.
      TFrameBuffer buffer;
      if (BusAppendAndFind(buffer, mplx.input) > 0) ++replies;
      mplx.input.clear();
    }
    // Four requests with every second reply dropped leave two.
    EXPECT_EQ(replies, 2);
    // The meter is not affected.
    EXPECT_TRUE(meter.Exchange(Qlm5IdentifyFrame(), qlm5Info));
  }
  {
    test::TSimProcess sim(ModelOptions("qlm9") << "--echo");
    TTerminal meter(sim.meter);
    meter.Write(Qlm9IdentifyFrame());
    // No filter here: the very first frame has to be the request itself, ahead of the meter's
    // answer.
    const auto echoed = meter.NextFrame();
    ASSERT_TRUE(echoed);
    EXPECT_EQ(*echoed, Qlm9IdentifyFrame());
  }
}

TEST(PhonixSim, FramesSurviveNoiseAndSplitting) {
  test::TSimProcess sim(ModelOptions("qlm5") << "--noise-every" << "1" << "--split-frames" << "60");
  TTerminal mplx(sim.mplx);
  // Three different channels, so a late reply to an earlier request would not match the expected
  // one.
  for (int channel : {4, 9, 0}) {
    const auto reply = mplx.Exchange(MplxSelectChannelFrame(channel), mplxChannel);
    ASSERT_TRUE(reply);
    EXPECT_EQ(DecodeMplxChannel(*reply), channel);
  }
}

TEST(PhonixSim, TerminalsVanish) {
  test::TSimProcess sim(ModelOptions("svan") << "--vanish-after" << "0.3");
  TTerminal meter(sim.meter);
  ASSERT_TRUE(meter.IsOpen());
  ASSERT_TRUE(sim.WaitForLine("VANISHED"));
  bool gone = false;
  // Read turns false only on a hang-up or a failed read, not on silence. A hundred waits of 100 ms
  // limit the test to about ten seconds.
  for (int i = 0; i < 100 && !gone; ++i) gone = !meter.Read(100);
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace phonix
