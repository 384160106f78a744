/*
 * Exercises a monitor that collects received, framed and sent byte blocks into three buffers,
 * together with the helpers that format, colour, store and generate those blocks. Blocks are
 * posted as Qt events and enter a buffer only when the events are delivered, so the fixture posts
 * them and then flushes the queue before anything is checked. One sequence counter runs over the
 * three buffers; navigation, the saved file and the loaded copy all depend on it. File tests work
 * in a temporary folder and queue scripted answers for the questions that saving and loading may
 * ask. The formatting tests call free functions and need no monitor.
 */
#include "devices/monitor/spy_com.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "devices/bus/bus_frame.h"
#include "devices/bus/crc16.h"
#include "devices/links/link_bytes.h"
#include "devices/monitor/test_blocks.h"
#include "file_size_limit.h"
#include "link_test_support.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

QByteArray Hex(const char* text) {
  return QByteArray::fromHex(text);
}

// Each test gets its own monitor and its own temporary folder, so sequence numbers start afresh
// and file names cannot clash between tests.
class SpyComTest : public ::testing::Test {
 protected:
  // Posted events are delivered through the application object, so it has to exist before the
  // first block is posted.
  void SetUp() override { test::EnsureCoreApplication(); }
  // Posts the blocks and lets them arrive.
  void Arrive(const std::vector<std::pair<int, QByteArray>>& blocks) {
    for (const auto& [buffer, bytes] : blocks) {
      if (buffer == bkReceive) spy.AddReceived(bytes);
      if (buffer == bkFrames) spy.AddFrame(bytes);
      if (buffer == bkSend) spy.AddSent(bytes);
    }
    // Delivers the queue at once without running an event loop. Checks made right after this
    // helper therefore see the blocks, and a test can change a switch between posting and delivery
    // by not using the helper.
    QCoreApplication::sendPostedEvents();
  }
  // The file object is destroyed on return, which flushes and closes it before the caller uses the
  // path. A failed open marks the test as failed but does not stop it.
  QString Write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  TSpyCom spy;
  QTemporaryDir dir;
};

TEST_F(SpyComTest, BlocksGetCumulativeEndsAndOneSequenceOverTheBuffers) {
  // The blocks share one numbering: "abc" is 1, "XY" is 2 and "defg" is 3. The empty block must
  // leave its buffer empty rather than add an entry of length 0.
  Arrive({{bkReceive, "abc"}, {bkSend, "XY"}, {bkReceive, "defg"}, {bkFrames, ""}});
  const TDualBuf& receive = spy.Buffer(bkReceive);
  ASSERT_EQ(receive.Count(), 2);
  // An end is the offset just past the block, counted from the start of its buffer: 3 for "abc",
  // then 3 + 4 = 7 for "defg". The two sent bytes in between do not count here.
  EXPECT_EQ(receive.Entry(0).end, 3u);
  EXPECT_EQ(receive.Entry(1).end, 7u);
  EXPECT_EQ(receive.Entry(0).sequence, 1u);
  EXPECT_EQ(spy.Buffer(bkSend).Entry(0).sequence, 2u);
  EXPECT_EQ(receive.Entry(1).sequence, 3u);
  EXPECT_TRUE(spy.Buffer(bkFrames).IsEmpty());
  // Tries both sides of each block limit: offset 2 is the last byte of "abc", 3 is the first of
  // "defg", 6 is the last byte held, and 7 is past the end and gives -1.
  const std::pair<quint32, int> offsets[] = {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, -1}};
  for (const auto& [offset, block] : offsets) EXPECT_EQ(receive.BlockAt(offset), block) << offset;
  // The range runs over the limit between the two blocks, so the bytes must be joined from both.
  EXPECT_EQ(receive.Bytes(1, 4), "bcde");
  EXPECT_EQ(receive.BlockOfSequence(3), 1);
  // Number 2 went to the send buffer, so a search in the receive buffer finds nothing.
  EXPECT_EQ(receive.BlockOfSequence(2), -1);
  EXPECT_EQ(spy.StatusLine(), "  (2)  7 B  |  (0)  0 B  |  (1)  2 B  ");

  spy.ClearAll();
  Arrive({{bkSend, "z"}});
  // Clearing also restarts the shared counter; without that this block would not be number 1.
  EXPECT_EQ(spy.Buffer(bkSend).Entry(0).sequence, 1u);
  EXPECT_TRUE(spy.Buffer(bkReceive).IsEmpty());
}

TEST_F(SpyComTest, BlocksWhileLiveViewIsOffOrToHiddenOrPausedBuffersAreLost) {
  spy.SetLiveView(false);
  Arrive({{bkReceive, "lost"}});
  spy.SetLiveView(true);
  Arrive({{bkReceive, "kept"}});
  EXPECT_EQ(spy.Buffer(bkReceive).Count(), 1);
  EXPECT_EQ(spy.Buffer(bkReceive).Block(0), "kept");

  // Posted while on, arriving after the switch went off.
  spy.AddReceived("late");
  spy.SetLiveView(false);
  QCoreApplication::sendPostedEvents();
  // The switch is on again only after delivery. The count staying at 1 shows that the late block
  // was dropped on arrival, not held back until the view returned.
  spy.SetLiveView(true);
  EXPECT_EQ(spy.Buffer(bkReceive).Count(), 1);

  // The arguments are the modes of the receive, frames and send buffers in that order, and 0 hides
  // a buffer.
  spy.SetViewModes(3, 0, 3);
  EXPECT_FALSE(spy.Visible(bkFrames));
  spy.SetRecording(bkSend, false);
  Arrive({{bkFrames, "hidden"}, {bkSend, "paused"}});
  EXPECT_TRUE(spy.Buffer(bkFrames).IsEmpty());
  EXPECT_TRUE(spy.Buffer(bkSend).IsEmpty());
  // Only "kept" has used a number so far. Blocks that are dropped, whether by the switch, by
  // hiding or by pausing, must not leave gaps in the sequence.
  EXPECT_EQ(spy.Sequence(), 1u);

  // F2 toggles the second visible buffer (send); with Shift all take its state.
  spy.ToggleRecording(1, false);
  // The index counts visible buffers only. With frames hidden, receive is 0 and send is 1, so
  // index 1 resumes the paused send buffer.
  EXPECT_TRUE(spy.Recording(bkSend));
  // Index 0 is receive, which turns from recording to paused, and send follows it. Frames is
  // hidden and so keeps recording, as the last check shows.
  spy.ToggleRecording(0, true);
  EXPECT_FALSE(spy.Recording(bkReceive));
  EXPECT_FALSE(spy.Recording(bkSend));
  EXPECT_TRUE(spy.Recording(bkFrames));
}

TEST_F(SpyComTest, NavigationFollowsTheSequenceOverVisibleBuffers) {
  Arrive({{bkReceive, "r1"}, {bkSend, "s1"}, {bkReceive, "r2"}, {bkFrames, "f1"}});
  // Each reference is a buffer and a block index within it, so r2 has index 1 although it arrived
  // third overall.
  const TBlockRef r1{bkReceive, 0}, s1{bkSend, 0}, r2{bkReceive, 1}, f1{bkFrames, 0};
  EXPECT_EQ(spy.First(), r1);
  EXPECT_EQ(spy.Last(), f1);
  EXPECT_EQ(spy.Next(r1), s1);
  EXPECT_EQ(spy.Next(s1), r2);
  // At either end the step returns the same block instead of an empty reference, so a caller can
  // repeat it without a check.
  EXPECT_EQ(spy.Next(f1), f1);
  EXPECT_EQ(spy.Previous(r2), s1);
  EXPECT_EQ(spy.Previous(r1), r1);
  // Hiding frames takes f1 out of the walk, which makes r2 both the last block and its own
  // successor.
  spy.SetViewModes(3, 0, 1);
  EXPECT_EQ(spy.Last(), r2);
  EXPECT_EQ(spy.Next(r2), r2);
  // With no visible buffer there is nothing to point at, and the reference tests as false.
  spy.SetViewModes(0, 0, 0);
  EXPECT_FALSE(spy.First());
}

TEST(MonitorValues, EveryFormatFromBytes) {
  struct TCase {
    const char* bytes;
    int floatSize;
    bool bigEndian;
    const char* values;
  };
  // The bytes are read from the cursor on in the given order. Little-endian 0000803f is
  // 0x3F800000, which is 1065353216 as an integer and 1.0 as a float; big-endian 3f80 gives 16256
  // as int16. In the 6-byte format, exponent byte 0x82 gives 2^1 and top byte 0xA0 a minus sign
  // and 1.25, so the result is -2.5. NaN and infinity appear as dashes, and fields needing more
  // bytes than are present stay empty.
  const TCase cases[] = {
      {"0000803f", 4, false,
       " 0 | 0 | 0 | 0 | 1065353216 | 1065353216 | 1,000000E+000 | 0011 1111 1000 0000 0000 0000 "
       "0000 0000"},
      {"3f800000", 4, true,
       " 63 | 63 | 16256 | 16256 | 1065353216 | 1065353216 | 1,000000E+000 | 0011 1111 1000 0000 "
       "0000 0000 "
       "0000 0000"},
      {"ff7f0080", 4, false,
       " -1 | 255 | 32767 | 32767 | -2147450881 | 2147516415 | -4,591635E-041 | 1000 0000 0000 "
       "0000 0111 1111 1111 1111"},
      {"00000000", 4, false,
       " 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0000 0000 0000 0000 0000 0000 0000 0000"},
      {"0000c07f", 4, false,
       " 0 | 0 | 0 | 0 | 2143289344 | 2143289344 | ------- | 0111 1111 1100 0000 0000 0000 0000 "
       "0000"},
      {"810000000000", 6, false,
       " -127 | 129 | 129 | 129 | 129 | 129 | 1,0000000000E+000 | 0000 0000 0000 0000 0000 0000 "
       "1000 0001"},
      {"8200000000a0", 6, false,
       " -126 | 130 | 130 | 130 | 130 | 130 | -2,5000000000E+000 | 0000 0000 0000 0000 0000 0000 "
       "1000 0010"},
      {"a00000000082", 6, true,
       " -96 | 160 | -24576 | 40960 | -1610612736 | 2684354560 | -2,5000000000E+000 | 1010 0000 "
       "0000 0000 0000 0000 0000 0000"},
      {"000000000000f03f", 8, false,
       " 0 | 0 | 0 | 0 | 0 | 0 | 1,00000000000000E+000 | 0000 0000 0000 0000 0000 0000 0000 0000"},
      {"0000000000000080ff3f", 10, false,
       " 0 | 0 | 0 | 0 | 0 | 0 | 1,000000000000000000E+000 | 0000 0000 0000 0000 0000 0000 0000 "
       "0000"},
      {"0000000000000080ffff", 10, false,
       " 0 | 0 | 0 | 0 | 0 | 0 | ------- | 0000 0000 0000 0000 0000 0000 0000 0000"},
      {"0102", 4, false, " 1 | 1 | 513 | 513 | | | | 0000 0010 0000 0001"},
      {"0102", 4, true, " 1 | 1 | 258 | 258 | | | | 0000 0001 0000 0010"},
      {"", 4, false, "  | | | | | | |"},
  };
  for (const TCase& c : cases) {
    const TValueRow row = CursorValues(Hex(c.bytes), c.floatSize, c.bigEndian);
    EXPECT_EQ(row.values, c.values) << c.bytes << (c.bigEndian ? " BE" : " LE");
  }
  // The float column is named after the chosen size even when its value cannot be read, while the
  // binary column shrinks to bin16 when only two bytes are there.
  EXPECT_EQ(CursorValues(Hex("0102"), 6, false).header,
            " int8 | uint8 | int16 | uint16 | int32 | uint32 | float48 | bin16");
  EXPECT_EQ(CursorValues(Hex("0102030405060708090a"), 10, false).header,
            " int8 | uint8 | int16 | uint16 | int32 | uint32 | float80 | bin32");
}

// The value row broken to a width: every value stands under its name, the
// columns do not move with the values, and no line is wider than it may be.
TEST(MonitorValues, LinesKeepEachValueUnderItsNameWithinTheWidth) {
  // Collects the position of every bar in a line. Equal lists mean that two lines have their
  // columns in the same places.
  const auto separators = [](const QString& line) {
    QList<qsizetype> at;
    for (qsizetype i = line.indexOf(QLatin1Char('|')); i >= 0;
         i = line.indexOf(QLatin1Char('|'), i + 1))
      at << i;
    return at;
  };
  // One row has long values and the other mostly zeros. Both must break into the same columns, so
  // that the display does not jump as the cursor moves.
  const TValueRow wide = CursorValues(Hex("81828384858687888990"), 10, false);
  const TValueRow narrow = CursorValues(Hex("01000000000000000000"), 10, false);
  struct Case {
    int columns;
    qsizetype lines;
  };
  // Lines come in pairs, names above values. Width 200 fits all eight fields in one pair, while
  // width 8 leaves one field to a pair and so gives 16 lines.
  for (const Case& c : {Case{200, 2}, Case{70, 4}, Case{45, 6}, Case{8, 16}}) {
    const QStringList lines = ValueRowLines(wide, c.columns);
    ASSERT_EQ(lines.size(), c.lines) << c.columns;
    EXPECT_EQ(ValueRowLines(narrow, c.columns).size(), c.lines) << c.columns;
    QStringList names, texts;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
      EXPECT_EQ(separators(lines[i]), separators(lines[i + 1])) << lines[i].toStdString();
      EXPECT_EQ(separators(lines[i]), separators(ValueRowLines(narrow, c.columns)[i]));
      // The bin32 text alone takes 39 characters, eight groups of four and seven spaces, so the
      // limit cannot be held at the narrowest width and is not checked there.
      if (c.columns >= 40) {
        EXPECT_LE(lines[i + 1].size(), c.columns) << lines[i + 1].toStdString();
      }
      for (const QString& name : lines[i].split(QLatin1Char('|'))) names << name.trimmed();
      for (const QString& text : lines[i + 1].split(QLatin1Char('|'))) texts << text.trimmed();
    }
    // Stops the test before the loop below could index past the end of the fields.
    ASSERT_EQ(names.size(), wide.fields.size());
    for (qsizetype f = 0; f < names.size(); ++f) {
      EXPECT_EQ(names[f], wide.fields[f].name);
      EXPECT_EQ(texts[f], wide.fields[f].text);
    }
  }
  // Missing values keep their columns empty.
  const QStringList two = ValueRowLines(CursorValues(Hex("0102"), 4, false), 200);
  EXPECT_EQ(separators(two[0]), separators(two[1]));
}

TEST_F(SpyComTest, CursorValueTakesTheFloatSizeAndStopsAtTheBlockOutsideTheStream) {
  // The float size also decides how many bytes are taken at the cursor: ten here, six further
  // down.
  spy.SetFloatSize(10);
  Arrive({{bkReceive, Hex("0102")},
          {bkReceive, Hex("030405060708090a0b0c")},
          {bkSend, Hex("0102")},
          {bkSend, Hex("0304")}});
  // Received data is one stream, so ten bytes from offset 1 run on into the second block. Sent
  // data stops at the end of its block, which leaves the single byte 02.
  EXPECT_EQ(spy.CursorBytes(bkReceive, 1), Hex("02030405060708090a0b"));
  EXPECT_EQ(spy.CursorBytes(bkSend, 1), Hex("02"));
  spy.SetFloatSize(6);
  EXPECT_EQ(spy.CursorBytes(bkReceive, 0), Hex("010203040506"));
  // Offset 11 is the last of the twelve bytes received, so fewer than six come back; offset 12 is
  // past the end and gives an empty array.
  EXPECT_EQ(spy.CursorBytes(bkReceive, 11), Hex("0c"));
  EXPECT_EQ(spy.CursorBytes(bkReceive, 12), QByteArray());
  // Offset 5 lies in the second block, which starts at offset 2, so the position inside the block
  // is 5 - 2 = 3.
  const TCursorStatus status = spy.CursorStatus(bkReceive, 5, 0);
  EXPECT_EQ(status.sequence, "2");
  EXPECT_EQ(status.offset, "5");
  EXPECT_EQ(status.inBlock, "3");
  // With a non-zero last argument the same field shows that number as a grouped byte count instead
  // of the position in the block.
  EXPECT_EQ(spy.CursorStatus(bkReceive, 5, 1234).inBlock, "1 234 B ");
  EXPECT_EQ(spy.CopyText(bkReceive, 1, 3), "02 03 04");
}

TEST(MonitorFormat, CharactersNumbersAndSettings) {
  QString chars;
  // The cast keeps bytes from 0x80 up in the range 0 to 255 where char is signed. A space is drawn
  // as a dot, just like the control byte 00.
  for (char c : Hex("0020aaff41")) chars += ByteChar(static_cast<quint8>(c));
  EXPECT_EQ(chars, "....A");
  EXPECT_EQ(ByteChar(0xB9), QChar(0x0105));  // ą in code page 1250
  EXPECT_EQ(HexText(Hex("0aff41")), "0A FF 41");
  // Digits are grouped in threes from the right, and the minus sign does not count as a digit:
  // -12345 becomes -12 345.
  const std::pair<qint64, const char*> numbers[] = {
      {0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {-12345, "-12 345"}};
  for (const auto& [n, text] : numbers) EXPECT_EQ(GroupedNumber(n), text);

  EXPECT_EQ(kDefaultViewWord, WithFrameFormats(WithViewModes(0, 3, 3, 3), 1, 0, 1));
  EXPECT_EQ(FloatSizeOf(kDefaultViewWord), 4);
  quint32 word = WithFrameFormats(kDefaultViewWord, 2, 7, 3);
  EXPECT_EQ(FrameFormatOf(word, 0), ffVelBus1);
  EXPECT_EQ(FrameFormatOf(word, 1), ffPlain);  // 7 ignored: stays as it was
  EXPECT_EQ(FrameFormatOf(word, 2), ffVelBus2);
  // A format code that is not known reads back as plain, so a stored word with stray bits still
  // gives a usable setting.
  EXPECT_EQ(FrameFormatOf(0x00FF0000u, 1), ffPlain);
  // Starts from a word that already holds frame formats, so the size has to find its own place
  // among the other settings.
  for (int size : {4, 6, 8, 10}) EXPECT_EQ(FloatSizeOf(WithFloatSize(word, size)), size);
  word = WithViewModes(word, 1, 0, 2);
  EXPECT_EQ(ViewModeOf(word, 0), vbHex);
  EXPECT_EQ(ViewModeOf(word, 1), 0);
  EXPECT_EQ(ViewModeOf(word, 2), vbChars);
}

TEST(MonitorFormat, FrameSpansColourWholeFramesOnly) {
  // Two data bytes give a frame of 8 bytes, the length that the span expectations below rely on.
  const QByteArray frame = ToByteArray(BuildBusFrame(0x21, 3, AsBytes(QByteArray("ab"))));
  // In the separate format the whole frame is one span, and its background changes between
  // sequence numbers 3 and 4 so that neighbouring frames can be told apart.
  EXPECT_EQ(FrameSpans(frame, 3, ffSeparate), (QList<TByteSpan>{{0, 8, Rgb(0xE0, 0xFF, 0xE0), 0}}));
  EXPECT_EQ(FrameSpans(frame, 4, ffSeparate), (QList<TByteSpan>{{0, 8, Rgb(0xFF, 0xFF, 0xE0), 0}}));
  // Here the frame is split into its parts. The data bytes are the span of length 2 at offset 5,
  // and the last span is the single byte at offset 7.
  const QList<TByteSpan> bus = FrameSpans(frame, 1, ffVelBus1);
  ASSERT_EQ(bus.size(), 6);
  EXPECT_EQ(bus[1], (TByteSpan{1, 2, Rgb(0xE0, 0xFF, 0xE0), Rgb(0, 0, 0x80)}));
  EXPECT_EQ(bus[4], (TByteSpan{5, 2, Rgb(0xFF, 0xFF, 0xE0), 0}));
  EXPECT_EQ(bus[5], (TByteSpan{7, 1, Rgb(0xFF, 0xE0, 0), 0}));
  // One byte too many, the plain format or the other bus format each give no spans at all, so
  // nothing is ever coloured in part.
  EXPECT_TRUE(FrameSpans(frame + "x", 1, ffVelBus1).isEmpty());
  EXPECT_TRUE(FrameSpans(frame, 1, ffPlain).isEmpty());
  EXPECT_TRUE(FrameSpans(frame, 1, ffVelBus2).isEmpty());

  // A CRC frame: header to 12, no data.
  QByteArray crc = Hex("100c000000000000000000000000");
  // The sum covers the ten bytes 2 to 11 and is stored low byte first at 12 and 13. The closing
  // byte then makes the frame 15 bytes long.
  const uint16_t sum = Crc16(AsBytes(crc.mid(2, 10)));
  crc[12] = static_cast<char>(sum & 0xFF);
  crc[13] = static_cast<char>(sum >> 8);
  crc.append('\x11');
  const QList<TByteSpan> spans = FrameSpans(crc, 1, ffVelBus2);
  ASSERT_FALSE(spans.isEmpty());
  EXPECT_EQ(spans.front().start, 0);
  EXPECT_EQ(spans.back().start, 14);
  // The lengths must add up to 15, so no byte of the frame is left without a colour.
  int covered = 0;
  for (const TByteSpan& s : spans) covered += s.length;
  EXPECT_EQ(covered, crc.size());
}

TEST_F(SpyComTest, FileRoundTripKeepsTheOrderOfArrival) {
  test::TScriptedConfirmation answers;
  Arrive({{bkReceive, "r1"}, {bkSend, "s1"}, {bkReceive, "r2"}});
  const QString path = dir.filePath("a.buf");
  ASSERT_TRUE(spy.SaveToFile(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // After the 11-byte heading each record holds a kind byte (0 received, 2 sent), a four-byte
  // length with the low byte first, and the data. The explicit size 7 is needed because the
  // literals contain zero bytes, where a plain conversion would stop.
  EXPECT_EQ(bytes, QByteArray("SpyCOM 1.3 ") + QByteArray("\x00\x02\x00\x00\x00r1", 7) +
                       QByteArray("\x02\x02\x00\x00\x00s1", 7) +
                       QByteArray("\x00\x02\x00\x00\x00r2", 7));

  TSpyCom loaded;
  loaded.SetRecording(bkReceive, false);  // loading does not ask the switches
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(loaded.Records(), spy.Records());
  // The file stores no sequence numbers; loading gives them out again in record order, so the sent
  // block is number 2 once more.
  EXPECT_EQ(loaded.Buffer(bkSend).Entry(0).sequence, 2u);
  EXPECT_TRUE(answers.Asked().empty());

  // Replacing an older version's file may keep its version.
  Write("old.buf", "SpyCOM 0.9 ");
  // The answers are used in the order queued. The yes lets the replacement go ahead, and the no to
  // the version question keeps 0.9 in the heading.
  answers.Then(ansYes).Then(ansNo);
  ASSERT_TRUE(spy.SaveToFile(dir.filePath("old.buf")));
  EXPECT_NE(answers.Last().text.find("jest plikiem danych formatu 0.9"), std::string::npos);
  QFile old(dir.filePath("old.buf"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  // The size 12 takes in the zero kind byte after the heading, which proves that a record was
  // written and not just the old heading left in place.
  EXPECT_TRUE(old.readAll().startsWith(QByteArray("SpyCOM 0.9 \x00", 12)));
}

TEST_F(SpyComTest, VersionsAndDamagedFiles) {
  // The literal is split because the letters of "abc" are also hex digits and would be read as
  // part of the last escape. The size 8 keeps the zero bytes of the length.
  const QByteArray record(
      "\x01\x03\x00\x00\x00"
      "abc",
      8);
  struct TCase {
    const char* name;
    QByteArray bytes;
    bool loads;
    int blocks;
    const char* message;
  };
  // A higher minor version such as 1.9 still loads, but a higher major version is refused. A
  // record of unknown kind 7 is skipped and the next one is taken. A length past the end of the
  // file fails the whole load: even the good record before it is not kept, hence 0 blocks.
  const TCase cases[] = {
      {"v13.buf", "SpyCOM 1.3 " + record, true, 1, nullptr},
      {"v19.buf", "SpyCOM 1.9 " + record, true, 1, nullptr},
      {"v2.buf", "SpyCOM v2 " + record, false, 0, "Niewłaściwa wersja pliku danych:"},
      {"v20.buf", "SpyCOM 2.0 " + record, false, 0,
       "Wersja pliku danych: 2.0\r\nWersja programu:     1.3"},
      {"header.buf", "SpyCOM 1.3 ", true, 0, nullptr},
      {"unknown.buf", "SpyCOM 1.3 " + QByteArray("\x07\x01\x00\x00\x00x", 6) + record, true, 1,
       nullptr},
      {"other.buf", "PK\x03\x04 zip", false, 0, "nie jest plikiem danych."},
      // A length beyond the end of the file: nothing of it is taken.
      {"long.buf", "SpyCOM 1.3 " + record + QByteArray("\x00\xff\xff\x00\x00x", 6), false, 0,
       "Wystąpił błąd podczas odczytu pliku:"},
      {"cut.buf", "SpyCOM 1.3 " + record.left(3), false, 0, "Wystąpił błąd podczas odczytu pliku:"},
      {"noversion.buf", "SpyCOM 1.3", false, 0, "Wystąpił błąd podczas odczytu pliku:"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TScriptedConfirmation answers;
    // An answer is queued only where a message is expected, and a load that succeeds must ask
    // nothing.
    if (c.message) answers.Then(ansYes);
    TSpyCom fresh;
    EXPECT_EQ(fresh.LoadFromFile(Write(c.name, c.bytes)), c.loads);
    EXPECT_EQ(fresh.Buffer(bkFrames).Count(), c.blocks);
    if (c.message) {
      // Has to hold before the last question is read, since there may be none.
      ASSERT_EQ(answers.Asked().size(), 1u);
      EXPECT_NE(answers.Last().text.find(c.message), std::string::npos) << answers.Last().text;
      EXPECT_EQ(answers.Last().caption, "Błąd");
    } else {
      EXPECT_TRUE(answers.Asked().empty());
    }
  }
  test::TScriptedConfirmation answers;
  answers.Then(ansYes);
  EXPECT_FALSE(spy.LoadFromFile(dir.filePath("missing.buf")));
  EXPECT_NE(answers.Last().text.find("Nie znaleziono pliku:"), std::string::npos);
  // Compared as a number, so the exact spelling of the normalized text is left open. Text without
  // digits becomes 0.0, and letters around the number are dropped.
  EXPECT_NEAR(NormalizeBufVersion("v13").toDouble(), 13, 0);
  EXPECT_EQ(NormalizeBufVersion("x"), "0.0");
  EXPECT_EQ(NormalizeBufVersion("ver 1.3b "), "1.3");
}

// The bytes of all blocks in the order of arrival, over the three buffers.
QByteArray AllBytes(const TSpyCom& spy) {
  QByteArray bytes;
  for (const TBufRecord& r : spy.Records()) bytes += r.bytes;
  return bytes;
}

// Tells whether the bytes count 0, 1, 2 and so on, starting again at 0 after 255. The cast matters
// where char is signed, and an empty array passes.
bool Counting(const QByteArray& bytes) {
  for (int i = 0; i < bytes.size(); ++i) {
    if (static_cast<quint8>(bytes[i]) != i % 256) return false;
  }
  return true;
}

TEST(MonitorTestBlocks, LengthsSpanFiveTo255AndTheCounterRunsOnAndWraps) {
  QList<quint32> bounds;
  // A block is 5 bytes plus the draw, so these give lengths of 5, 255 and 105. The bound asked for
  // is 251, the number of lengths from 5 to 255.
  const quint32 draws[] = {0, 250, 100};
  int draw = 0;
  TTestBlocks blocks([&](quint32 bound) {
    bounds.append(bound);
    // The array holds three draws, so this generator serves exactly three blocks; another call
    // would read past its end.
    return draws[draw++];
  });
  const QByteArray first = blocks.Next(), second = blocks.Next(), third = blocks.Next();
  EXPECT_EQ(bounds, QList<quint32>({251, 251, 251}));
  EXPECT_EQ(first, Hex("0001020304"));
  ASSERT_EQ(second.size(), 255);
  EXPECT_EQ(second.front(), 5);
  EXPECT_EQ(second.back(), 3);  // 259 modulo 256
  EXPECT_EQ(third.size(), 105);
  EXPECT_TRUE(Counting(first + second + third));

  // Built without a generator, the object draws for itself. The values are not predictable, so
  // only the limits are checked.
  TTestBlocks random;
  for (int i = 0; i < 1000; ++i) {
    const qsizetype size = random.Next().size();
    ASSERT_GE(size, TTestBlocks::kMinLength);
    ASSERT_LE(size, TTestBlocks::kMaxLength);
  }
}

TEST(MonitorTestBlocks, ModifiersChooseTheBuffersAndRounds) {
  test::EnsureCoreApplication();
  struct TCase {
    int button;
    bool ctrl, shift;
    std::array<int, kBufferCount> blocks;
  };
  // The expected counts are for receive, frames and send. Shift alone changes nothing, Ctrl puts
  // one block into each buffer whichever button is used, and both together do this for 100 rounds.
  const TCase cases[] = {
      {bkReceive, false, false, {1, 0, 0}}, {bkFrames, false, false, {0, 1, 0}},
      {bkSend, false, false, {0, 0, 1}},    {bkSend, false, true, {0, 0, 1}},
      {bkSend, true, false, {1, 1, 1}},     {bkFrames, true, true, {100, 100, 100}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " ctrl " << c.ctrl << " shift " << c.shift);
    TSpyCom spy;
    // A draw of 0 makes each block 5 bytes long, so 100 rounds over three buffers give 1500 bytes
    // and the counter wraps several times.
    TTestBlocks blocks([](quint32) { return 0u; });
    // Arrived by the time the click returns: the events ran after each round.
    blocks.Click(spy, c.button, c.ctrl, c.shift);
    for (int b = 0; b < kBufferCount; ++b) EXPECT_EQ(spy.Buffer(b).Count(), c.blocks[b]) << b;
    EXPECT_TRUE(Counting(AllBytes(spy)));
    // Within a round the order of arrival is receive, frames, send. The counter runs on through
    // them, which is why the joined bytes count without a break.
    if (c.ctrl) {
      const QList<TBufRecord> records = spy.Records();
      EXPECT_EQ(records[0].kind, bkReceive);
      EXPECT_EQ(records[1].kind, bkFrames);
      EXPECT_EQ(records[2].kind, bkSend);
    }
  }
}

TEST_F(SpyComTest, SavingOverAFolderIsRefused) {
  // The folder takes the very name the save is about to use.
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.buf"));
  Arrive({{bkReceive, "r1"}});
  test::TScriptedConfirmation answers;
  answers.Then(ansYes);
  EXPECT_FALSE(spy.SaveToFile(dir.filePath("taken.buf")));
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_NE(answers.Last().text.find("nie może zostać utworzony,\r\nponieważ już istnieje folder o "
                                     "tej nazwie."),
            std::string::npos)
      << answers.Last().text;
  // The refusal must leave the folder in place, not replace it with a file.
  EXPECT_TRUE(QFileInfo(dir.filePath("taken.buf")).isDir());
}

using test::TFileSizeLimit;

TEST_F(SpyComTest, FailedSaveLeavesTheOldFile) {
  const QString path = Write("keep.buf", "SpyCOM 1.3 ");
  // The block is larger than the limit set below, so the write fails partway through instead of at
  // opening.
  Arrive({{bkReceive, QByteArray(4096, 'x')}});
  test::TScriptedConfirmation answers;
  answers.Then(ansYes).Then(ansYes);
  {
    // The limit lasts only for this inner block, so it is gone before the file is read back.
    TFileSizeLimit limit(1024);
    EXPECT_FALSE(spy.SaveToFile(path));
  }
  EXPECT_NE(answers.Last().text.find("Wystąpił błąd podczas zapisu pliku:"), std::string::npos);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "SpyCOM 1.3 ");
  // The old file must be the only one in the folder: a failed save leaves no partial or temporary
  // file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.buf"});
}

}  // namespace
}  // namespace phonix
