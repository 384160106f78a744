/*
 * Checks the bytes exchanged with four kinds of instrument, by comparing encoders with frames
 * written by hand and by decoding what was encoded. The bus instruments share one frame: 0x68, the
 * total length in two bytes with the low one first, a command code, the device's number, the
 * payload and 0x16. The SVAN takes text such as "#1;" and answers partly in binary. Hand-written
 * frames stand beside the round trips because an encoder and a decoder with the same mistake would
 * still agree. Operations that send are run over a sink that records frames in place of a link.
 */
#include <gtest/gtest.h>

#include <string>

#include "devices/meter/meter_commands.h"
#include "devices/kmx20/mplx_commands.h"
#include "devices/qlm5/qlm5_commands.h"
#include "devices/qlm9/qlm9_commands.h"
#include "devices/svan/svan_commands.h"

namespace phonix {
namespace {

// The bytes of the text alone, without a terminating zero.
TBytes Text(std::string_view s) { return TBytes(s.begin(), s.end()); }

// The table fixes conversions that the calls do not show. Multiplexer channels count from 1 on the
// wire, so 18 goes out as 0x13. A gain step is a sign byte and a size of at most 255: -300 becomes
// 00 FF, and 0 counts as positive. QLM-5 mode 5 is sent as 0. Wide values go low byte first:
// 3599999 is 0x0036EE7F, sent as 7F EE 36 00. An empty frame means that the instrument has no such
// request.
TEST(Requests, EveryFrameHasItsBytes) {
  struct Case {
    const char* name;
    TBytes frame;
    TBytes bytes;
  } cases[] = {
      {"mplx info", MplxInfoFrame(), {0x68, 0x06, 0x00, 0x01, 0x03, 0x16}},
      {"mplx state", MplxStateFrame(), {0x68, 0x06, 0x00, 0x02, 0x03, 0x16}},
      {"mplx select 0", MplxSelectChannelFrame(0), {0x68, 0x07, 0x00, 0x03, 0x03, 0x01, 0x16}},
      {"mplx select 18", MplxSelectChannelFrame(18), {0x68, 0x07, 0x00, 0x03, 0x03, 0x13, 0x16}},
      {"mplx calibration on", MplxCalibrationModeFrame(true), {0x68, 0x07, 0x00, 0x04, 0x03, 0x01, 0x16}},
      {"mplx calibration off", MplxCalibrationModeFrame(false), {0x68, 0x07, 0x00, 0x04, 0x03, 0x00, 0x16}},
      {"mplx step +1", MplxStepGainFrame(1), {0x68, 0x08, 0x00, 0x05, 0x03, 0x01, 0x01, 0x16}},
      {"mplx step 0", MplxStepGainFrame(0), {0x68, 0x08, 0x00, 0x05, 0x03, 0x01, 0x00, 0x16}},
      {"mplx step -300", MplxStepGainFrame(-300), {0x68, 0x08, 0x00, 0x05, 0x03, 0x00, 0xFF, 0x16}},
      {"mplx adjust 1.5", MplxAdjustGainFrame(1.5f),
       {0x68, 0x0A, 0x00, 0x06, 0x03, 0x00, 0x00, 0xC0, 0x3F, 0x16}},
      {"qlm5 identify", MeterRequestInfoFrame(mtQlm5Serial), {0x68, 0x06, 0x00, 0x01, 0x02, 0x16}},
      {"qlm5 usb identify", MeterRequestInfoFrame(mtQlm5Usb), {0x68, 0x06, 0x00, 0x01, 0x02, 0x16}},
      {"qlm5 read config", MeterReadConfigFrame(mtQlm5Serial),
       {0x68, 0x15, 0x00, 0x70, 0x02, 'V', 'E', 'L', 'A', 'R', 'I', 'S', ' ', 'K', 'O', 'N', 'F', 'I', 'G', 0x00,
        0x16}},
      {"qlm5 poll", MeterPollFrame(mtQlm5Serial), {0x68, 0x06, 0x00, 0x03, 0x02, 0x16}},
      {"qlm5 set mode 2", MeterSendModeFrame(mtQlm5Serial, 2), {0x68, 0x07, 0x00, 0x09, 0x02, 0x02, 0x16}},
      {"qlm5 set mode 5 is 0", MeterSendModeFrame(mtQlm5Serial, 5), {0x68, 0x07, 0x00, 0x09, 0x02, 0x00, 0x16}},
      {"qlm5 parameter 4", Qlm5SetParameterFrame(4, 1), {0x68, 0x09, 0x00, 0x07, 0x02, 0x04, 0x01, 0x01, 0x16}},
      {"qlm5 time block", Qlm5SetTimeBlockFrame({59, 59, 99}),
       {0x68, 0x0B, 0x00, 0x07, 0x02, 0x07, 0x01, 59, 59, 99, 0x16}},
      {"qlm5 range", MeterWriteRangeFrame(mtQlm5Serial, 2), {0x68, 0x09, 0x00, 0x07, 0x02, 0x03, 0x01, 0x02, 0x16}},
      {"qlm5 start", MeterStartStopFrame(mtQlm5Serial, true), {0x68, 0x07, 0x00, 0x0A, 0x02, 0x01, 0x16}},
      {"qlm5 stop", MeterStartStopFrame(mtQlm5Usb, false), {0x68, 0x07, 0x00, 0x0A, 0x02, 0x00, 0x16}},
      {"qlm9 identify", MeterRequestInfoFrame(mtQlm9), {0x68, 0x06, 0x00, 0x01, 0x1A, 0x16}},
      {"qlm9 poll", MeterPollFrame(mtQlm9), {0x68, 0x06, 0x00, 0x00, 0x1A, 0x16}},
      {"qlm9 fetch", Qlm9FetchFrame(), {0x68, 0x06, 0x00, 0x02, 0x1A, 0x16}},
      {"qlm9 set mode 1", MeterSendModeFrame(mtQlm9, 1), {0x68, 0x08, 0x00, 0x07, 0x1A, 0x01, 0x01, 0x16}},
      {"qlm9 read parameter 6", Qlm9ReadParameterFrame(6),
       {0x68, 0x09, 0x00, 0x06, 0x1A, 0x00, 0x01, 0x06, 0x16}},
      {"qlm9 read range", Qlm9ReadRangeFrame(), {0x68, 0x09, 0x00, 0x06, 0x1A, 0x00, 0x01, 0x02, 0x16}},
      {"qlm9 write range", MeterWriteRangeFrame(mtQlm9, 1),
       {0x68, 0x0A, 0x00, 0x06, 0x1A, 0x01, 0x01, 0x02, 0x01, 0x16}},
      {"qlm9 filter level 16", Qlm9WriteFilterFrame(mmLevel, 16),
       {0x68, 0x0B, 0x00, 0x06, 0x1A, 0x01, 0x01, 0x04, 0x00, 0x01, 0x16}},
      {"qlm9 filter octave", Qlm9WriteFilterFrame(mmOctave, 0),
       {0x68, 0x0A, 0x00, 0x06, 0x1A, 0x01, 0x01, 0x06, 0x00, 0x16}},
      {"qlm9 filter third", Qlm9WriteFilterFrame(mmThirdOctave, 3),
       {0x68, 0x0A, 0x00, 0x06, 0x1A, 0x01, 0x01, 0x07, 0x03, 0x16}},
      {"qlm9 write time", Qlm9WriteTimeFrame(3599999),
       {0x68, 0x0D, 0x00, 0x06, 0x1A, 0x01, 0x01, 0x03, 0x7F, 0xEE, 0x36, 0x00, 0x16}},
      {"qlm9 start", MeterStartStopFrame(mtQlm9, true), {0x68, 0x07, 0x00, 0x03, 0x1A, 0x02, 0x16}},
      {"qlm9 stop", MeterStartStopFrame(mtQlm9, false), {0x68, 0x07, 0x00, 0x03, 0x1A, 0x00, 0x16}},
      {"svan info", MeterRequestInfoFrame(mtSvan), Text("#1;")},
      {"svan poll", MeterPollFrame(mtSvan), Text("#1;")},
      {"svan setup", SvanBytes(SvanApplySetupText(kSvanLevelSetup)), Text("#1,V1,P2,Q2,c1,d1,e3,f2,g2,k1,m3,r2,u2;")},
      {"svan range", SvanBytes(SvanRangeText(3)), Text("#1,R3;")},
      {"svan band mode", SvanBytes(SvanBandModeText(4)), Text("#1,M4;")},
      {"svan has no mode frame", MeterSendModeFrame(mtSvan, 1), {}},
      {"svan has no config", MeterReadConfigFrame(mtSvan), {}},
      {"qlm9 has no config", MeterReadConfigFrame(mtQlm9), {}},
  };
  for (const Case& c : cases) {
    // Every case fails at the same line below, so the name is what tells them apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.frame, c.bytes);
  }
}

// Records what the operations send; refuses when told to, as a closed port does.
class TRecordingSink : public TFrameSink {
 public:
  bool SendRequest(const TBytes& request) override {
    // Recorded before the answer is given, so a refused request is in the list too.
    sent.push_back(request);
    return open;
  }
  std::vector<TBytes> sent;
  bool open = true;
};

TEST(Requests, OperationsSendOnTheLink) {
  TRecordingSink link;
  EXPECT_TRUE(MplxSelectChannel(link, 4));
  EXPECT_TRUE(MeterStartStop(link, mtQlm9, true));
  // The frame for this request is empty, so the operation must fail without calling the sink.
  EXPECT_FALSE(MeterSendMode(link, mtSvan, 1));  // SVAN modes go as set-up texts
  EXPECT_TRUE(Qlm9WriteTime(link, 3599999));
  link.open = false;
  EXPECT_FALSE(MplxRequestState(link));
  // Five operations leave four frames: the SVAN mode never reached the sink, and the state request
  // was recorded although it was refused.
  ASSERT_EQ(link.sent.size(), 4u);
  EXPECT_EQ(link.sent[0], MplxSelectChannelFrame(4));
  // The general call picks the frame by meter type, so it must equal the one built directly for
  // the QLM-9.
  EXPECT_EQ(link.sent[1], Qlm9StartStopFrame(true));
  EXPECT_EQ(link.sent[2], Qlm9WriteTimeFrame(3599999));
}

TEST(Requests, DecodedAsTheInstrumentReadsThem) {
  // The decoder takes the one-based channel back to the caller's 7.
  EXPECT_EQ(DecodeMplxSelectChannel(MplxSelectChannelFrame(7)), 7);
  EXPECT_EQ(DecodeMplxCalibrationModeRequest(MplxCalibrationModeFrame(true)), true);
  EXPECT_EQ(DecodeMplxStepGain(MplxStepGainFrame(-3)), -3);
  // The limit of 255 is applied when encoding, so the part above it is lost for good.
  EXPECT_EQ(DecodeMplxStepGain(MplxStepGainFrame(400)), 255);
  // The float travels as its four bytes, so even a value without an exact decimal form comes back
  // unchanged.
  EXPECT_FLOAT_EQ(*DecodeMplxAdjustGain(MplxAdjustGainFrame(-0.35f)), -0.35f);
  EXPECT_EQ(DecodeQlm5SetMode(Qlm5SetModeFrame(1)), 1);
  const auto timeBlock = DecodeQlm5SetParameter(Qlm5SetTimeBlockFrame({1, 2, 3}));
  // Stops the test here on an empty result, since the lines below dereference it.
  ASSERT_TRUE(timeBlock);
  EXPECT_EQ(timeBlock->parameter, qlm5ParamTimeBlock);
  EXPECT_EQ(timeBlock->value, (TBytes{1, 2, 3}));
  EXPECT_EQ(DecodeQlm5StartStop(Qlm5StartStopFrame(true)), true);
  EXPECT_EQ(DecodeQlm9SetMode(Qlm9SetModeFrame(2)), 2);
  const auto filter = DecodeQlm9Parameter(Qlm9WriteFilterFrame(mmLevel, 0x21));
  ASSERT_TRUE(filter);
  EXPECT_TRUE(filter->write);
  EXPECT_EQ(filter->index, qlm9ParamLevelFilter);
  // The level filter is split into its two hexadecimal digits, the low one first: 0x21 becomes 01
  // 02, and 16, which is 0x10, becomes 00 01.
  EXPECT_EQ(filter->value, (TBytes{0x01, 0x02}));
  EXPECT_FALSE(DecodeQlm9Parameter(Qlm9ReadRangeFrame())->write);
  EXPECT_EQ(DecodeQlm9StartStop(Qlm9StartStopFrame(false)), false);
  // A request for another device is not read.
  EXPECT_FALSE(DecodeQlm5SetMode(Qlm9SetModeFrame(1)));
}

TEST(MplxReplies, EncodedAndHandWritten) {
  const TMplxInfo info{{"KMX-20", "V 1.10"}, 0x7FFFF};
  const auto decoded = DecodeMplxInfo(EncodeMplxInfo(info));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->lines, info.lines);
  EXPECT_EQ(decoded->channelMask, 0x7FFFFu);

  // Two zero-terminated lines, then the channel mask 05 00 00 80, low byte first. Its top bit is
  // set, so the mask has to be read as unsigned.
  const TBytes handInfo = {0x68, 0x0E, 0x00, 0x81, 0x03, 'A', 0x00, 'B', 0x00, 0x05, 0x00, 0x00, 0x80, 0x16};
  const auto hand = DecodeMplxInfo(handInfo);
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->lines, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(hand->channelMask, 0x80000005u);

  // The calibration flag comes first, then the channel: 5 on the wire is channel 4. Reply codes
  // are those of the requests plus 0x80, here 0x02 and 0x82.
  const TBytes handState = {0x68, 0x08, 0x00, 0x82, 0x03, 0x01, 0x05, 0x16};
  EXPECT_EQ(DecodeMplxState(handState)->channel, 4);
  EXPECT_TRUE(DecodeMplxState(handState)->calibrationMode);
  EXPECT_EQ(EncodeMplxState({true, 4}), handState);
  // No channel is -1 and has to survive the one-based numbering as well.
  EXPECT_EQ(DecodeMplxState(EncodeMplxState({false, -1}))->channel, -1);
  EXPECT_EQ(DecodeMplxChannel(TBytes{0x68, 0x07, 0x00, 0x83, 0x03, 0x03, 0x16}), 2);
  EXPECT_EQ(DecodeMplxChannel(EncodeMplxChannel(-1)), -1);
  EXPECT_EQ(DecodeMplxCalibrationMode(EncodeMplxCalibrationMode(true)), true);
  EXPECT_EQ(DecodeMplxGainReply(TBytes{0x68, 0x07, 0x00, 0x85, 0x03, 0x01, 0x16}), gainAtMaximum);
  // One decoder serves two replies: the 0x85 above, which answers a gain step, and the one that
  // ends a gain adjustment.
  EXPECT_EQ(DecodeMplxGainReply(EncodeMplxGainReply(mplxAdjustGainDone, gainNoChannel)), gainNoChannel);
  // Wrong code, device or a cut frame give nothing.
  EXPECT_FALSE(DecodeMplxState(EncodeMplxChannel(2)));
  EXPECT_FALSE(DecodeMplxGainReply(EncodeMplxChannel(2)));
  // Whole by its own length of 7, but it carries the calibration flag without the channel byte.
  EXPECT_FALSE(DecodeMplxState(TBytes{0x68, 0x07, 0x00, 0x82, 0x03, 0x01, 0x16}));
}

TEST(Qlm5Replies, StatusRoundTripsInEveryMode) {
  for (int mode : {mmLevel, mmOctave, mmThirdOctave}) {
    // The sub-state can move the band block, so the encoder and the decoder must agree on its
    // place for a value other than 0 too.
    for (uint8_t subState : {uint8_t{0}, uint8_t{9}}) {
      SCOPED_TRACE(mode * 100 + subState);
      TQlm5Status status;
      status.state = 1;
      status.subState = subState;
      status.mode = static_cast<uint8_t>(mode);
      status.range = 3;
      status.parameter4 = 1;
      status.timeBlock = {59, 59, 99};
      status.seconds = 5;
      status.minutes = 2;
      status.hours = 1;
      status.overload = true;
      status.calibrationLevel = 941;
      status.level = 853;
      // Every band gets a value of its own, so a block read one place off would not compare equal.
      for (std::size_t i = 0; i < Qlm5BandCount(mode); ++i) status.bands.push_back(static_cast<uint16_t>(600 + i));
      status.total = 870;
      const TBytes frame = EncodeQlm5Status(status);
      // The length is the same in all three modes, however many bands are filled in.
      EXPECT_EQ(frame.size(), kQlm5StatusLength);
      const auto back = DecodeQlm5Status(frame);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->SettingsBlock(), status.SettingsBlock());
      // 1 h, 2 min and 5 s: 3600 + 120 + 5 = 3725.
      EXPECT_EQ(back->ElapsedSeconds(), 3725u);
      EXPECT_TRUE(back->overload);
      EXPECT_FALSE(back->batteryLow);
      EXPECT_EQ(back->level, 853);
      EXPECT_EQ(back->calibrationLevel, 941);
      EXPECT_EQ(back->bands, status.bands);
      // The total belongs to the band block, so it is not compared in level mode.
      if (mode != mmLevel) {
        EXPECT_EQ(back->total, 870);
      }
    }
  }
}

TEST(Qlm5Replies, StatusFieldsAtTheirOffsets) {
  // A frame of default values is patched byte by byte, so the offsets below are tested apart from
  // the encoder's own.
  TBytes frame = EncodeQlm5Status({});
  frame[5] = 1;
  // Without a band mode here the words from offset 106 on would not be read as octave bands.
  frame[23] = mmOctave;
  frame[24] = 2;
  frame[28] = 10;
  frame[33] = 7;
  // The battery byte works in reverse: zero means low.
  frame[37] = 0;
  // The level word, low byte first: 0x0334 = 820.
  frame[58] = 0x34;
  frame[59] = 0x03;
  frame[106] = 0x58;
  frame[107] = 0x02;  // first octave band 600
  // The total follows the nine bands: 106 + 9 * 2 = 124.
  frame[124] = 0x64;
  frame[125] = 0x03;  // total 868
  const auto status = DecodeQlm5Status(frame);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->state, 1);
  EXPECT_EQ(status->range, 2);
  EXPECT_EQ(status->timeBlock[0], 10);
  EXPECT_EQ(status->ElapsedSeconds(), 7u);
  EXPECT_TRUE(status->batteryLow);
  EXPECT_EQ(status->level, 820);
  ASSERT_EQ(status->bands.size(), 9u);
  EXPECT_EQ(status->bands[0], 600);
  EXPECT_EQ(status->total, 868);
  // Sub-state 17 moves the band block by 7 bytes.
  frame[6] = 17;
  // 106 + 7 = 113, where 0x0259 = 601 differs from the 600 still standing at the old place, so
  // reading from there would fail.
  frame[113] = 0x59;
  frame[114] = 0x02;
  EXPECT_EQ(DecodeQlm5Status(frame)->bands[0], 601);
  // A level-mode status cut short after the level word still decodes; shorter does not.
  TBytes shortFrame = BuildBusFrame(qlm5Status, 2, TBytes(55, 0));
  // The payload starts at offset 5, so 55 bytes reach offset 59, the second byte of the level word
  // at 58. With 54 that place holds the end marker, which must not be taken for part of the level.
  EXPECT_TRUE(DecodeQlm5Status(shortFrame));
  shortFrame = BuildBusFrame(qlm5Status, 2, TBytes(54, 0));
  EXPECT_FALSE(DecodeQlm5Status(shortFrame));
}

TEST(Qlm5Replies, IdentificationConfigAndError) {
  // The third line starts with blanks and has a small v; both must be accepted.
  const std::vector<std::string> lines = {"QLM-5", "SN 1234", "  v 2.2.0018"};
  EXPECT_EQ(DecodeQlm5Info(EncodeQlm5Info(lines)), lines);
  const auto version = Qlm5FirmwareVersion(lines);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->text, "2.2.0018");
  // The number is the digits with the dots left out, zeros included, so 2.2.0018 gives 220018.
  EXPECT_EQ(version->number, 220018u);
  // A version line needs a word beginning with V and then digits with a dot in them. The refused
  // ones lack the dot, have a letter after the digits, begin with another word, or have no digits
  // at all.
  struct Case {
    const char* line;
    bool isVersion;
  } cases[] = {{"V 2.2.0017", true}, {"\tVER2.3", true},   {"ver. 3.0.1", true}, {"Version 2.2", true},
               {"V 22", false},       {"V 2.2a", false},   {"SN 1.2", false},    {"V .", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Qlm5FirmwareVersion({c.line}).has_value(), c.isVersion);
  }
  const TAnalyserOptions both{true, true};
  // The bits of this byte mark what is missing: 0x00 stands for both analysers, and 0x02 takes
  // away the third-octave one.
  EXPECT_EQ(EncodeQlm5Config(both), (TBytes{0x68, 0x07, 0x00, 0xF0, 0x02, 0x00, 0x16}));
  const auto octaveOnly = DecodeQlm5Config(TBytes{0x68, 0x07, 0x00, 0xF0, 0x02, 0x02, 0x16});
  EXPECT_TRUE(octaveOnly->octave);
  EXPECT_FALSE(octaveOnly->thirdOctave);
  EXPECT_EQ(DecodeQlm5Error(EncodeQlm5Error(qlm5CmdSetMode, kQlm5Refused)), kQlm5Refused);
  EXPECT_EQ(DecodeQlm5Error(TBytes{0x68, 0x09, 0x00, 0x7F, 0x02, 0x00, 0x00, 0x0A, 0x16}), 10);
}

TEST(Qlm9Replies, StatusRoundTripAndOffsets) {
  TQlm9Status status;
  // Two flags are joined, so the byte has to come back whole and not as a single state.
  status.flags = qlm9FlagMeasuring | qlm9FlagNewResult;
  status.range = 1;
  status.time = 3599999;
  status.elapsed = 42;
  status.mode = mmThirdOctave;
  status.battery = 3;
  status.filterLow = 0x00;
  status.filterHigh = 0x01;
  status.analyserOverload = true;
  // Levels are in hundredths, so 8512 stands for 85.12.
  status.level = 8512;
  status.calibrationLevel = 9400;
  status.octaveBands.assign(9, 7000);
  status.octaveTotal = 8000;
  for (int i = 0; i < 29; ++i) status.thirdBands.push_back(static_cast<int16_t>(6000 + i));
  // The overload mark is a word like any other in the frame; it must come back as it is, for the
  // reader to recognise.
  status.thirdTotal = kQlm9Overload;
  const TBytes frame = EncodeQlm9Status(status);
  EXPECT_EQ(frame.size(), kQlm9StatusLength);
  EXPECT_EQ(frame[19], 42);
  EXPECT_EQ(frame[37], 2);
  // The first third-octave band, low byte first. Checking fixed places in the frame keeps the
  // encoder from moving a block together with the decoder.
  EXPECT_EQ(frame[240], 0x70);  // 6000 = 0x1770
  EXPECT_EQ(frame[241], 0x17);
  const auto back = DecodeQlm9Status(frame);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->flags, status.flags);
  EXPECT_EQ(back->time, 3599999u);
  EXPECT_EQ(back->elapsed, 42u);
  // The two filter digits give 1 * 16 + 0 = 16 for the level, while the octave reading leaves the
  // high one out.
  EXPECT_EQ(back->Filter(mmLevel), 16);
  EXPECT_EQ(back->Filter(mmOctave), 0);
  EXPECT_TRUE(back->analyserOverload);
  EXPECT_FALSE(back->levelOverload);
  EXPECT_EQ(back->level, 8512);
  EXPECT_EQ(back->calibrationLevel, 9400);
  EXPECT_EQ(back->octaveBands, status.octaveBands);
  EXPECT_EQ(back->octaveTotal, 8000);
  EXPECT_EQ(back->thirdBands, status.thirdBands);
  EXPECT_EQ(back->thirdTotal, kQlm9Overload);
  // A level-mode status that ends after the level word carries no band blocks.
  const auto levelOnly = DecodeQlm9Status(BuildBusFrame(qlm9Status, 26, TBytes(57, 0)));
  ASSERT_TRUE(levelOnly);
  // Empty, not filled with zeros, so that a missing spectrum cannot be taken for one of zero
  // levels.
  EXPECT_TRUE(levelOnly->octaveBands.empty());
  EXPECT_TRUE(levelOnly->thirdBands.empty());
}

TEST(Qlm9Replies, LevelWords) {
  // Overload and no value both give kNoLevel, and only the flag tells them apart. Other negative
  // words count as no value too, while 0 is a real level.
  struct Case {
    int16_t word;
    double level;
    bool overload;
  } cases[] = {{8512, 85.12, false},
               {kQlm9Overload, kNoLevel, true},
               {kQlm9NoValue, kNoLevel, false},
               {-5, kNoLevel, false},
               {0, 0, false}};
  for (const Case& c : cases) {
    const TQlm9Level level = DecodeQlm9Level(c.word);
    EXPECT_DOUBLE_EQ(level.level, c.level) << c.word;
    EXPECT_EQ(level.overload, c.overload) << c.word;
  }
}

TEST(Qlm9Replies, ParameterListsStopAtTheEndOrIndexEleven) {
  // Read reply from index 1: 4 bytes, range 1 byte, time 4 bytes, filter 2 bytes.
  const auto values = DecodeQlm9Parameters(
      EncodeQlm9Values(0, 1, {0x01020304, 2, 3599999, 0x0100}));
  ASSERT_TRUE(values);
  EXPECT_FALSE(values->writeAck);
  // The reply gives only the first index. Each following value takes the next one, so a wrong
  // width for one parameter would shift all those after it.
  const std::vector<std::pair<uint8_t, uint32_t>> expected = {{1, 0x01020304}, {2, 2}, {3, 3599999}, {4, 0x0100}};
  EXPECT_EQ(values->values, expected);

  // Hand-written: from index 9, values of 9 and 10, then bytes that would be index 11.
  const TBytes pastTen = {0x68, 0x0F, 0x00, 0x86, 0x1A, 0x00, 0x00, 0x00, 0x03, 0x09, 0x05, 0x06, 0x07, 0x08, 0x16};
  const auto cut = DecodeQlm9Parameters(pastTen);
  ASSERT_TRUE(cut);
  // The reply announces three values from index 9. The first two are one byte each; the rest, 07
  // 08, is left because no width is known for index 11.
  const std::vector<std::pair<uint8_t, uint32_t>> two = {{9, 5}, {10, 6}};
  EXPECT_EQ(cut->values, two);

  // A value cut by the end marker is not read.
  const TBytes shortTime = {0x68, 0x0D, 0x00, 0x86, 0x1A, 0x00, 0x00, 0x00, 0x01, 0x03, 0x01, 0x02, 0x16};
  // The time, index 3, needs four bytes and only two come before 0x16. The frame still decodes,
  // but its list is empty, so a caller must not expect a value.
  EXPECT_TRUE(DecodeQlm9Parameters(shortTime)->values.empty());

  const auto ack = DecodeQlm9Parameters(EncodeQlm9WriteAck(0, qlm9ParamTime));
  ASSERT_TRUE(ack);
  // Write confirmations come through the same decoder and name only the index, so writeAck has to
  // be looked at before the values.
  EXPECT_TRUE(ack->writeAck);
  EXPECT_EQ(ack->writtenIndex, qlm9ParamTime);
}

TEST(Qlm9Replies, IdentificationModeAndError) {
  const TQlm9Info info{qlm9FlagRefused, {true, false}, {"QLM-9", "SN 77", "Firmware 1.04.0012 rc"}};
  const TBytes frame = EncodeQlm9Info(info);
  // Octave without third octave is 0x03 here but 0x02 in the QLM-5's configuration reply, so the
  // two codings cannot be exchanged.
  EXPECT_EQ(frame[7], 0x03);
  const auto back = DecodeQlm9Info(frame);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->flags, qlm9FlagRefused);
  EXPECT_TRUE(back->options.octave);
  EXPECT_FALSE(back->options.thirdOctave);
  EXPECT_EQ(back->lines, info.lines);
  // The digits are found inside a longer text with words on both sides, where the QLM-5 reader
  // refuses a line that goes on after them.
  const auto version = Qlm9FirmwareVersion(back->lines);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->text, "1.04.0012");
  EXPECT_EQ(version->number, 1040012u);
  EXPECT_FALSE(Qlm9FirmwareVersion({"no digits"}));

  // Two different bytes, so the check shows that the mode is the second; in the hand-written frame
  // below both are 1.
  const uint8_t modePayload[] = {0x01, 0x02};
  EXPECT_EQ(DecodeQlm9ModeReport(EncodeQlm9Echo(qlm9ModeReport, 0, modePayload)), 2);
  EXPECT_EQ(DecodeQlm9ModeReport(TBytes{0x68, 0x0A, 0x00, 0x87, 0x1A, 0x00, 0x00, 0x01, 0x01, 0x16}), 1);
  EXPECT_EQ(DecodeQlm9Error(EncodeQlm9Error(0, qlm9UnknownMode)), qlm9UnknownMode);
  // The flags can be read from an error reply as well, without decoding the error itself.
  EXPECT_EQ(DecodeQlm9Flags(EncodeQlm9Error(qlm9FlagRefused, qlm9SettingRefused)), qlm9FlagRefused);
}

TEST(SvanSetup, EditorsWriteOnlyTheirDigit) {
  TSvanSetup setup;
  // One call changes both texts: the small r in the level set-up and the capital R in the
  // analyser's.
  SvanSetRange(setup, 4);
  EXPECT_EQ(setup.level, "V1,P2,Q2,c1,d1,e3,f2,g2,k1,m3,r4,u2");
  EXPECT_EQ(setup.analyser, "V1,P2,Q2,A1,B0,C3,D1,F2,G2,K1,M3,R4");
  SvanSetBandMode(setup, 4);
  // Only the analyser's capital M changes; the small m3 of the level set-up is still there in the
  // checks below.
  EXPECT_EQ(setup.analyser, "V1,P2,Q2,A1,B0,C3,D1,F2,G2,K1,M4,R4");
  SvanSetParamE(setup, 2);
  // The switch is written as 1 for on and 2 for off, not as 1 and 0.
  SvanSetParamQ(setup, true);
  EXPECT_EQ(setup.level, "V1,P2,Q1,c1,d1,e2,f2,g2,k1,m3,r4,u2");
  SvanSetParamQ(setup, false);
  EXPECT_EQ(setup.level, "V1,P2,Q2,c1,d1,e2,f2,g2,k1,m3,r4,u2");
  // A set-up without the letter is left alone.
  TSvanSetup bare{"V1", "V1"};
  SvanSetRange(bare, 2);
  SvanSetParamE(bare, 2);
  EXPECT_EQ(bare.level, "V1");
  EXPECT_EQ(bare.analyser, "V1");
}

TEST(SvanMessages, RequestsSplitIntoCommands) {
  // A request may hold several commands, each ended by a semicolon. One without items is still a
  // command, with its group number alone.
  const auto commands = SplitSvanRequest("#2;#1,S1;");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].group, 2);
  EXPECT_TRUE(commands[0].items.empty());
  EXPECT_EQ(commands[1].group, 1);
  ASSERT_EQ(commands[1].items.size(), 1u);
  EXPECT_EQ(commands[1].items[0].letter, 'S');
  EXPECT_EQ(commands[1].items[0].value, "1");
  // Text before the first # is skipped, and a value runs up to the comma, so H15 keeps both
  // digits.
  const auto setup = SplitSvanRequest("xx#1,H15,M4;");
  ASSERT_EQ(setup.size(), 1u);
  ASSERT_EQ(setup[0].items.size(), 2u);
  EXPECT_EQ(setup[0].items[0].value, "15");
  EXPECT_TRUE(SplitSvanRequest("nothing").empty());
}

TEST(SvanMessages, SettingsReply) {
  const std::string reply = EncodeSvanSettings(
      {{'X', "2"}, {'R', "3"}, {'r', "2"}, {'S', "1"}, {'M', "4"}, {'N', "12345"}, {'W', "1.02.3"}, {'H', "15"}});
  // Items are written in the order given. The case of a letter matters: R and r are two different
  // ranges and must not be merged.
  EXPECT_EQ(reply, "#1,X2,R3,r2,S1,M4,N12345,W1.02.3,H15;");
  const auto settings = DecodeSvanSettings(SvanBytes(reply));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->bandType, 2);
  EXPECT_EQ(settings->levelRange, 3);
  EXPECT_EQ(settings->analyserRange, 2);
  EXPECT_EQ(settings->measuring, true);
  EXPECT_EQ(settings->bandMode, 4);
  EXPECT_EQ(settings->serial, "12345");
  EXPECT_EQ(settings->firmware, "1.02.3");
  // The band type always comes out as 1 or 2: a missing or zero X counts as 1, and 7 is brought
  // down to 2.
  struct Case {
    const char* reply;
    int bandType;
  } cases[] = {{"#1,S2;", 1}, {"#1,X0;", 1}, {"#1,X7;", 2}, {"#1,X1;", 1}};
  for (const Case& c : cases) EXPECT_EQ(DecodeSvanSettings(SvanBytes(c.reply))->bandType, c.bandType) << c.reply;
  // An unknown range is left empty instead of being brought to the nearest one, unlike the band
  // type.
  EXPECT_FALSE(DecodeSvanSettings(SvanBytes("#1,R9;"))->levelRange);
  // Settings are answered under group 1, so another group gives nothing.
  EXPECT_FALSE(DecodeSvanSettings(SvanBytes("#2;")));
}

TEST(SvanMessages, LevelAndSpectrum) {
  const auto level = DecodeSvanLevel(TBytes{'#', '2', ';', 0xE9, 0x03, ';'});  // word 1001
  ASSERT_TRUE(level);
  EXPECT_TRUE(level->hasLevel);
  EXPECT_TRUE(level->overload);
  // The word counts twentieths and its lowest bit is the overload flag, which stays in the
  // division: 1001 / 20 = 50.05.
  EXPECT_DOUBLE_EQ(level->level, 50.05);
  EXPECT_FALSE(level->last);
  // The level is rounded to tenths, doubled, and the flag added: 50.04 gives 500, then 1000, then
  // 1001.
  EXPECT_EQ(SvanLevelWord(50.04, true), 1001);
  const auto last = DecodeSvanLevel(EncodeSvanLevel(SvanLevelWord(85.26, false), true));
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->last);
  // 85.26 rounds to 853 tenths and is sent as 1706; 1706 / 20 = 85.3.
  EXPECT_DOUBLE_EQ(last->level, 85.3);
  EXPECT_FALSE(last->overload);

  const std::vector<uint16_t> bands = {500, 510, 520};
  const TBytes message = EncodeSvanSpectrum(kSvanResultsPresent | kSvanOverload, bands, 600);
  // The length counts bytes, not words: (3 + 1) * 2 = 8.
  EXPECT_EQ(message[4], 8);  // three bands and the total
  const auto spectrum = DecodeSvanSpectrum(message);
  ASSERT_TRUE(spectrum);
  EXPECT_TRUE(spectrum->resultsPresent);
  EXPECT_TRUE(spectrum->overload);
  // The words include the total at the end, so a reader who wants only the bands has to leave the
  // last one out.
  EXPECT_EQ(spectrum->words, (std::vector<uint16_t>{500, 510, 520, 600}));
  EXPECT_EQ(spectrum->total, 600);
  // Written by hand: the status byte 0x08 for results present, a length of 2 and one word, 0x0010.
  // A lone word is the total, with no bands before it.
  const auto empty = DecodeSvanSpectrum(TBytes{'#', '3', ';', 0x08, 0x02, 0x00, 0x10, 0x00});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->resultsPresent);
  EXPECT_EQ(empty->total, 16);
}

}  // namespace
}  // namespace phonix
