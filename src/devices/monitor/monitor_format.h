#pragma once
// What the communication monitor writes about the bytes it holds: the values
// at the cursor in every number type, the character map, hexadecimal text,
// grouped numbers, the status line, the view settings word and the coloured
// spans of a block in each frame formatting.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace phonix {

// Bits of the view settings word.
enum TViewBits : quint32 {
  vbHex = 1,    // a buffer's hexadecimal view
  vbChars = 2,  // its character view
};
enum TFrameFormat : int { ffPlain = 0, ffSeparate = 1, ffVelBus1 = 2, ffVelBus2 = 3 };
inline constexpr int kBufferCount = 3;  // receive, frames, send
// Both views of every buffer, frame formats 1, 0, 1, 4-byte floats.
inline constexpr quint32 kDefaultViewWord = 0x0100013Fu;

// The two view bits of buffer `buffer` (0..2).
int ViewModeOf(quint32 word, int buffer);
quint32 WithViewModes(quint32 word, int receive, int frames, int send);
// The frame formatting of a buffer; a value above 3 counts as plain.
int FrameFormatOf(quint32 word, int buffer);
// Formats above 3 are ignored and leave the buffer's format as it was.
quint32 WithFrameFormats(quint32 word, int receive, int frames, int send);
// Float size in bytes (4, 6, 8 or 10) and its bits 6-7.
int FloatSizeOf(quint32 word);
quint32 WithFloatSize(quint32 word, int bytes);

// One value of the cursor value row: its name, its text ("" when its bytes
// are missing) and the width of the widest text its type can show.
struct TValueField {
  QString name;
  QString text;
  int width = 0;
};
// The header and the values of the cursor value row for the bytes at the
// cursor (at most 10 valid ones), each as one line and field by field.
struct TValueRow {
  QString header;
  QString values;
  QList<TValueField> fields;
};
TValueRow CursorValues(const QByteArray& bytes, int floatSize, bool bigEndian);
// The value row in lines of at most `columns` characters: a header line over
// a values line, as many pairs as the fields need, every value under its name
// in a column as wide as its type's widest text (so the columns stay put as
// the cursor moves). A field wider than `columns` stands alone.
QStringList ValueRowLines(const TValueRow& row, int columns);

// The reals the monitor can show; nullopt-like NaN when the bytes do not
// make a number. Bytes are little-endian here.
long double Real48Value(const QByteArray& bytes);
long double Extended80Value(const QByteArray& bytes);

// The character of a byte in the character view: 00, 20, AA and FF show as ".".
QChar ByteChar(quint8 byte);
// "0A FF 41": two upper-case digits a byte, single spaces.
QString HexText(const QByteArray& bytes);
// "12 345 678".
QString GroupedNumber(qint64 value);

// "  (3)  120 B  " for each visible buffer, joined by "|".
struct TBufferCount {
  int blocks = 0;
  quint32 bytes = 0;
};
QString StatusLine(const QList<TBufferCount>& visible);

// Colours as 0xAARRGGBB, what the window's colour type takes.
constexpr quint32 Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<quint32>(r) << 16) | (static_cast<quint32>(g) << 8) |
         static_cast<quint32>(b);
}

// A stretch of a block drawn in its own colours; text 0 means the window's text colour.
struct TByteSpan {
  int start = 0;
  int length = 0;
  quint32 background = 0;
  quint32 text = 0;
  bool operator==(const TByteSpan&) const = default;
};
// The spans of block number `blockNumber` (1-based, the order in its buffer)
// in `format`; empty when the block is drawn plain.
QList<TByteSpan> FrameSpans(const QByteArray& block, int blockNumber, int format);

}  // namespace phonix
