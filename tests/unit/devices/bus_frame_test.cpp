/*
 * Exercises the byte-level framing of the device protocols, from raw received blocks to whole
 * frames. Bytes are appended to a buffer that the caller owns, a search drops noise and returns
 * the length of a frame at the front, and taking that frame leaves the remainder for the next
 * search. Length-prefixed bus frames, frames with checksums and text messages starting at '#' each
 * have their own rules here, and the bus and text kinds are taken from the buffer by the same
 * call.
 */
#include "devices/bus/bus_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "devices/bus/crc16.h"
#include "devices/bus/crc_frame.h"
#include "devices/bus/device_model.h"
#include "devices/bus/svan_frame.h"

namespace phonix {
namespace {

// Feeds blocks one by one and collects every frame as the bus link does:
// after each block, frames are taken while one is found and 2 bytes remain.
std::vector<TBytes> Cut(TFrameBuffer& buffer, const std::vector<TBytes>& blocks) {
  std::vector<TBytes> frames;
  for (const TBytes& block : blocks) {
    // The first pass appends the block. Later passes get an empty span, so they search what is
    // already buffered without adding the same bytes twice.
    std::span<const uint8_t> next = block;
    for (;;) {
      const std::size_t length = BusAppendAndFind(buffer, next);
      next = {};
      if (length == 0) break;
      frames.push_back(BusTakeFrame(buffer, length));
      if (buffer.size() < 2) break;
    }
  }
  return frames;
}

TBytes Cat(std::initializer_list<TBytes> parts) {
  TBytes all;
  for (const TBytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Byte 0 is the start marker 0x68, bytes 1 and 2 hold the length with the low byte first, then
// come command, device and payload, and 0x16 ends the frame. The length counts the whole frame, so
// a frame without payload has 6, the smallest valid value.
const TBytes kPoll = {0x68, 0x06, 0x00, 0x03, 0x02, 0x16};
const TBytes kSelect = {0x68, 0x07, 0x00, 0x83, 0x03, 0x05, 0x16};
// Zero bytes in the payload show that the frame's extent comes from the length field and not from
// its content.
const TBytes kZeros = {0x68, 0x0A, 0x00, 0x81, 0x03, 0x00, 0x00, 0x00, 0x00, 0x16};

TEST(BusFrame, CutsFramesFromBlocks) {
  struct Case {
    const char* name;
    std::vector<TBytes> blocks;
    std::vector<TBytes> frames;
    std::size_t left;  // bytes still buffered afterwards
  } cases[] = {
      {"two frames in one block", {Cat({kPoll, kSelect})}, {kPoll, kSelect}, 0},
      {"frame split over two blocks", {{0x68, 0x07, 0x00, 0x83}, {0x03, 0x05, 0x16}}, {kSelect}, 0},
      {"split inside the length", {{0x68}, {0x07}, {0x00, 0x83, 0x03, 0x05, 0x16}}, {kSelect}, 0},
      {"length below 6 skipped", {{0x68, 0x05, 0x00, 0x81, 0x03, 0x16, 0x68, 0x06, 0x00, 0x81, 0x03, 0x16}},
       {{0x68, 0x06, 0x00, 0x81, 0x03, 0x16}}, 0},
      {"zero bytes in the payload", {{0x00, 0x00}, kZeros}, {kZeros}, 0},
      {"noise without a marker is dropped", {{0x01, 0x02, 0x00, 0x16}}, {}, 0},
      {"noise before a frame", {Cat({{0x55, 0x00, 0xAA}, kPoll})}, {kPoll}, 0},
      {"missing end marker skipped", {Cat({{0x68, 0x06, 0x00, 0x03, 0x02, 0x17}, kSelect})}, {kSelect}, 0},
      {"incomplete frame waits", {{0x68, 0x07, 0x00, 0x83, 0x03}}, {}, 5},
      {"corrupt length resynchronises on a later frame",
       {{0x68, 0xFF, 0x7F, 0x83, 0x03}, kPoll, Cat({{0x68, 0x09}, kSelect})}, {kPoll, kSelect}, 0},
      {"frame after a frame and a tail", {Cat({kPoll, {0x68, 0x07}}), {0x00, 0x83, 0x03, 0x05, 0x16}},
       {kPoll, kSelect}, 0},
  };
  // In the corrupt length case the false marker claims 0x7FFF = 32767 bytes. The search must not
  // wait for them, or the valid frames behind it would never be delivered. A plausible but
  // incomplete frame, in contrast, stays buffered with its 5 bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFrameBuffer buffer;
    EXPECT_EQ(Cut(buffer, c.blocks), c.frames);
    EXPECT_EQ(buffer.size(), c.left);
  }
}

TEST(BusFrame, NothingHappensWithoutDataAndResetDiscards) {
  TFrameBuffer buffer;
  EXPECT_EQ(BusAppendAndFind(buffer, {}), 0u);
  // Three bytes of a six-byte frame give no result yet but would be kept for the next block, which
  // is why a reset is needed to abandon them.
  EXPECT_EQ(BusAppendAndFind(buffer, TBytes{0x68, 0x06, 0x00}), 0u);
  BusReset(buffer);
  EXPECT_TRUE(buffer.empty());
  // After the reset the tail of the old frame is only noise.
  EXPECT_EQ(BusAppendAndFind(buffer, TBytes{0x03, 0x02, 0x16}), 0u);
  EXPECT_TRUE(buffer.empty());
}

TEST(BusFrame, TakeCopiesIntoCallerBuffer) {
  TFrameBuffer buffer;
  ASSERT_EQ(BusAppendAndFind(buffer, Cat({kPoll, {0x68}})), 6u);
  uint8_t dest[6] = {};
  // This form writes into caller memory, which must have room for the requested length. The frame
  // is removed from the buffer and the following marker byte stays.
  BusTakeFrame(buffer, dest, 6);
  EXPECT_EQ(TBytes(dest, dest + 6), kPoll);
  EXPECT_EQ(buffer, TBytes{0x68});
}

TEST(BusFrame, BuildAndRecogniseWholeFrames) {
  EXPECT_EQ(BuildBusFrame(0x03, 0x02), kPoll);
  const uint8_t channel[] = {0x05};
  EXPECT_EQ(BuildBusFrame(0x83, 0x03, channel), kSelect);
  EXPECT_TRUE(IsWholeBusFrame(kPoll));
  EXPECT_TRUE(IsWholeBusFrame(kZeros));
  // Recognition is exact: one trailing byte, a length of 5 even though it matches the size, or a
  // wrong end byte each make the frame invalid.
  EXPECT_FALSE(IsWholeBusFrame(Cat({kPoll, {0x00}})));
  EXPECT_FALSE(IsWholeBusFrame(TBytes{0x68, 0x05, 0x00, 0x03, 0x16}));
  EXPECT_FALSE(IsWholeBusFrame(TBytes{0x68, 0x06, 0x00, 0x03, 0x02, 0x15}));
  EXPECT_TRUE(IsBusAcknowledge(BuildBusFrame(0xF7, 3), 3));
  // An acknowledge must carry both a suitable command and the device asked for. The second case
  // has device 2 instead of 3, the third has device 3 but command 0x83.
  EXPECT_FALSE(IsBusAcknowledge(BuildBusFrame(0xF7, 2), 3));
  EXPECT_FALSE(IsBusAcknowledge(kSelect, 3));
}

TEST(Crc16, ModbusCheckValue) {
  const std::string text = "123456789";
  // 0x4B37 is the well-known check value of this CRC for "123456789". Empty input returns the
  // initial value 0xFFFF.
  EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0x4B37);
  EXPECT_EQ(Crc16({}), 0xFFFF);
}

// Builds a CRC frame with header end 12 and the given flags and data.
TBytes CrcFrame(uint32_t flags, TBytes data, bool appendCrc, bool highFirst = false) {
  // The CRC is computed before its two bytes are appended, and the length stored later includes
  // them: 4 data bytes become 6. The low byte goes first unless highFirst is set.
  if (appendCrc) {
    const uint16_t crc = Crc16(data);
    data.push_back(static_cast<uint8_t>(highFirst ? crc >> 8 : crc & 0xFF));
    data.push_back(static_cast<uint8_t>(highFirst ? crc & 0xFF : crc >> 8));
  }
  TBytes frame(12, 0);
  frame[0] = kCrcStart;
  frame[1] = 12;
  frame[2] = static_cast<uint8_t>(flags);
  frame[10] = static_cast<uint8_t>(data.size());
  frame[11] = static_cast<uint8_t>(data.size() >> 8);
  // The header CRC covers bytes 2 to 11, leaving out the start byte and the header end. It fills
  // bytes 12 and 13, low byte first, so data begins at 14.
  const uint16_t header = Crc16(std::span<const uint8_t>(frame).subspan(2));
  frame.push_back(static_cast<uint8_t>(header));
  frame.push_back(static_cast<uint8_t>(header >> 8));
  frame.insert(frame.end(), data.begin(), data.end());
  frame.push_back(kCrcEnd);
  return frame;
}

TEST(CrcFrame, AcceptsOnlyConsistentFrames) {
  const TBytes data = {1, 2, 3, 4};
  // Flag bit 0 announces a data CRC and bit 1 its high-byte-first order, so flags 1 with swapped
  // bytes fail. Exactly two data bytes are refused without the flag but accepted with it, although
  // 1, 2 is not the CRC of empty data.
  EXPECT_TRUE(IsWholeCrcFrame(CrcFrame(0, {}, false)));
  EXPECT_TRUE(IsWholeCrcFrame(CrcFrame(0, data, false)));
  EXPECT_TRUE(IsWholeCrcFrame(CrcFrame(1, data, true)));
  EXPECT_TRUE(IsWholeCrcFrame(CrcFrame(3, data, true, true)));
  EXPECT_FALSE(IsWholeCrcFrame(CrcFrame(1, data, true, true)));
  EXPECT_FALSE(IsWholeCrcFrame(CrcFrame(0, {1, 2}, false)));
  EXPECT_TRUE(IsWholeCrcFrame(CrcFrame(1, {1, 2}, false)));
  EXPECT_FALSE(IsWholeCrcFrame(CrcFrame(1, {1, 2, 3}, false)));

  TBytes badData = CrcFrame(1, data, true);
  // Index 15 is the second data byte, so the header CRC still holds and the data CRC alone must
  // catch the change.
  badData[15] ^= 0xFF;
  EXPECT_FALSE(IsWholeCrcFrame(badData));
  TBytes badHeader = CrcFrame(0, data, false);
  badHeader[5] = 1;
  EXPECT_FALSE(IsWholeCrcFrame(badHeader));
  TBytes extra = CrcFrame(0, data, false);
  extra.push_back(0);
  EXPECT_FALSE(IsWholeCrcFrame(extra));
  // The frame is consistent in itself, so it is the 2048-byte data size that gets it refused.
  EXPECT_FALSE(IsWholeCrcFrame(CrcFrame(0, TBytes(2048, 7), false)));
}

TEST(DeviceModel, NamesByCode) {
  EXPECT_EQ(DeviceModelName(2).name, "QLM-5");
  EXPECT_EQ(DeviceModelName(3).name, "KMX-20");
  EXPECT_EQ(DeviceModelName(26).name, "QLM-9");
  EXPECT_TRUE(DeviceModelName(0).known);
  EXPECT_TRUE(DeviceModelName(27).known);
  // 9 is a gap inside the known range, while 28 and -1 lie outside. An unknown code still yields a
  // name that can be displayed.
  for (int code : {9, 28, -1}) {
    EXPECT_FALSE(DeviceModelName(code).known);
    EXPECT_EQ(DeviceModelName(code).name, "Nieznane urządzenie");
  }
}

TBytes Text(const std::string& s) { return TBytes(s.begin(), s.end()); }

TEST(SvanFrame, MessageStartsAtHash) {
  TFrameBuffer buffer;
  const TBytes noisy = Cat({{0x00, 0xFF, 'x'}, Text("#1,X1,S2;")});
  const std::size_t length = SvanAppendAndFind(buffer, noisy);
  EXPECT_EQ(BusTakeFrame(buffer, length), Text("#1,X1,S2;"));
  EXPECT_TRUE(buffer.empty());

  EXPECT_EQ(SvanAppendAndFind(buffer, Text("no reply")), 0u);
  EXPECT_TRUE(buffer.empty());
  // The "#2" is kept although no frame is reported, and the next block completes it. The reported
  // length of 5 runs to the end of the buffer, past the semicolon.
  EXPECT_EQ(SvanAppendAndFind(buffer, Text("ab#2")), 0u);
  EXPECT_EQ(SvanAppendAndFind(buffer, TBytes{';', 0x00, 0x05}), 5u);
  EXPECT_EQ(buffer, Cat({Text("#2;"), {0x00, 0x05}}));
}

TEST(SvanFrame, BlockHoldsReply) {
  EXPECT_TRUE(SvanBlockHasReply(Text("..#2;xx")));
  // A reply is recognised here even without a closing semicolon.
  EXPECT_TRUE(SvanBlockHasReply(Text("#3")));
  EXPECT_FALSE(SvanBlockHasReply(Text("#4;#")));
}

}  // namespace
}  // namespace phonix
