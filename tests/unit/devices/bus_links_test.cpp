/*
 * Runs the bus links against a simulated far end and checks which frames they deliver and when a
 * pending request stops waiting. Raw blocks pass through the framing code, and complete frames
 * reach the handler connected to the frame signal. Whether such a handler is connected changes
 * what ends the wait, so the tests cover both situations for both link types. Each test waits for
 * the received block before checking or writing on, because delivery is asynchronous.
 */
#include <gtest/gtest.h>

#include <vector>

#include "devices/bus/device_model.h"
#include "devices/links/link_bytes.h"
#include "devices/links/svan_com_bus.h"
#include "devices/links/vel_com_bus.h"
#include "link_test_support.h"

namespace phonix {
namespace {

using BusLinkTest = test::TLinkTest;

QByteArray Frame(uint8_t command, uint8_t device, const QByteArray& payload = {}) {
  return ToByteArray(BuildBusFrame(command, device, AsBytes(payload)));
}

// Collects the frames a bus link delivers.
template <typename TLink>
std::vector<QByteArray>& RecordFrames(TLink& link, std::vector<QByteArray>& frames) {
  // Connecting this handler also affects waiting: with it the maker bus link needs an acknowledge,
  // without it any block will do. The vector is captured by reference and must stay alive while
  // frames can arrive.
  QObject::connect(&link, &TLink::OnRecFrame, [&frames](const TReceive& frame) {
    EXPECT_EQ(frame.Size, static_cast<quint32>(frame.Buf.size()));
    frames.push_back(frame.Buf);
  });
  return frames;
}

TEST_F(BusLinkTest, MakerBusFramesAreDeliveredWholeAcrossBlocks) {
  TVelCOMBUS link(nullptr, 0, devKmx20);
  EXPECT_EQ(link.MaxRespTime(), 1000u);
  EXPECT_FALSE(link.BroadCastPortOFF());
  test::TLinkRecorder seen(link);
  std::vector<QByteArray> frames;
  RecordFrames(link, frames);
  Open(link, seen);

  // The explicit size keeps the zero bytes, since construction from a C string would stop at the
  // first one. The frame has 10 bytes, and the cut after 4 falls behind the command.
  const QByteArray split = Frame(0x21, devKmx20, QByteArray("\x00\x01\x02\x00", 4));
  far_.Write(split.left(4));
  // Waiting here keeps the two halves in separate blocks. Written back to back, they could arrive
  // as one and the reassembly would go untested.
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 1; }));
  EXPECT_TRUE(frames.empty());
  far_.Write(split.mid(4));
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 2; }));
  ASSERT_EQ(frames, std::vector<QByteArray>{split});

  // Noise, a marker with an impossible length, then two frames in one block.
  const QByteArray second = Frame(0x30, devKmx20);
  const QByteArray third = Frame(0x31, devKmx20, "x");
  far_.Write(QByteArray("\x01\x02\x68\x05\x00\x81\x03\x16", 8) + second + third);
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 3; }));
  EXPECT_EQ(frames, (std::vector<QByteArray>{split, second, third}));
}

TEST_F(BusLinkTest, AcknowledgeOfItsOwnDeviceEndsTheWait) {
  struct TCase {
    QByteArray reply;
    bool stillWaiting;
  };
  const TCase cases[] = {
      {Frame(0xF7, devQlm9), false},
      {Frame(0xFF, devQlm9, "ok"), false},
      {Frame(0xF6, devQlm9), true},   // not an acknowledge
      {Frame(0xF7, devQlm5), true},   // another device's
  };
  TVelCOMBUS link(nullptr, 0, devQlm9);
  link.SetStatusONifReceive(false);
  test::TLinkRecorder seen(link);
  std::vector<QByteArray> frames;
  RecordFrames(link, frames);
  Open(link, seen);
  for (const TCase& c : cases) {
    seen.statuses.clear();
    frames.clear();
    test::RunEvents(60);  // one TimeOut since the previous request
    ASSERT_TRUE(link.SendData("?"));
    ASSERT_TRUE(link.WaitingForResponse());
    // The far end takes the request first, so the reply cannot precede it.
    far_.ReadAtLeast(1);
    far_.Write(c.reply);
    // The frame is delivered in all four cases. A frame that is no acknowledge, or comes from
    // another device, reaches the handler but leaves the request pending and changes no status.
    ASSERT_TRUE(test::WaitUntil([&] { return frames.size() == 1; }));
    EXPECT_EQ(link.WaitingForResponse(), c.stillWaiting) << c.reply.toHex().toStdString();
    EXPECT_EQ(seen.Codes(), c.stillWaiting ? std::vector<int>{} : std::vector<int>{lsConnected});
  }
}

TEST_F(BusLinkTest, WithoutAFrameHandlerAnyBlockEndsTheWait) {
  TVelCOMBUS link(nullptr, 0, devKmx20);
  test::TLinkRecorder seen(link);
  Open(link, seen);
  ASSERT_TRUE(link.SendData("?"));
  // A lone start marker is not a frame, yet it is enough to end the wait when no handler is
  // connected.
  far_.Write("\x68");
  ASSERT_TRUE(test::WaitUntil([&] { return !seen.blocks.empty(); }));
  EXPECT_FALSE(link.WaitingForResponse());
}

TEST_F(BusLinkTest, ResetFramesDropsAPartialFrame) {
  TVelCOMBUS link(nullptr, 0, devKmx20);
  test::TLinkRecorder seen(link);
  std::vector<QByteArray> frames;
  RecordFrames(link, frames);
  Open(link, seen);
  const QByteArray frame = Frame(0x21, devKmx20, "abc");
  far_.Write(frame.left(5));
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 1; }));
  // The first 5 bytes run up to the device byte. Without the reset the tail would complete them
  // and two frames would be delivered. After it, the tail is noise before the one whole frame.
  link.ResetFrames();
  far_.Write(frame.mid(5) + frame);
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 2; }));
  EXPECT_EQ(frames, std::vector<QByteArray>{frame});
}

TEST_F(BusLinkTest, SvanAnswerIsOneFrameFromItsHashOn) {
  TSvanCOMBUS link;
  EXPECT_EQ(link.Parity(), pbEven);
  EXPECT_EQ(link.StopBits(), sbTwo);
  EXPECT_EQ(link.SizeBufRXD(), 512);
  test::TLinkRecorder seen(link);
  std::vector<QByteArray> frames;
  RecordFrames(link, frames);
  Open(link, seen);

  ASSERT_TRUE(link.SendData("#1,U?;"));
  // The 7 noise bytes include a zero, hence the explicit size. They must be stripped so that the
  // delivered frame starts at '#'.
  far_.Write(QByteArray("\xff\x00noise", 7) + "#1,U301;");
  ASSERT_TRUE(test::WaitUntil([&] { return frames.size() == 1; }));
  EXPECT_EQ(frames[0], "#1,U301;");
  EXPECT_FALSE(link.WaitingForResponse());

  far_.Write("no answer here");
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 2; }));
  // A block without '#' is still seen as a block but adds no frame.
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(BusLinkTest, SvanWithoutAFrameHandlerOnlyAnAnswerEndsTheWait) {
  TSvanCOMBUS link;
  test::TLinkRecorder seen(link);
  Open(link, seen);
  ASSERT_TRUE(link.SendData("#2;"));
  far_.Write("garbage");
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 1; }));
  // Unlike the maker bus link, this one checks the block's content even with no handler, so
  // garbage leaves the request pending.
  EXPECT_TRUE(link.WaitingForResponse());
  // The answer has no semicolon, and '#' followed by 2 is enough to end the wait.
  far_.Write(QByteArray("#2\x01\x02", 4));
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 2; }));
  EXPECT_FALSE(link.WaitingForResponse());
}

}  // namespace
}  // namespace phonix
