/*
 * Turns raw bytes and the view settings word into what the monitor shows. CursorValues brings the
 * bytes at the cursor into little-endian order, hands them to the number helpers and returns
 * fields, which ValueRowLines then wraps to a width. The functions that read and write the
 * settings use separate bits of one word, so each setter leaves the other settings as they were.
 * Nothing is kept between calls.
 */
#include "devices/monitor/monitor_format.h"

#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/cp1250.h"
#include "core/number_format.h"
#include "devices/bus/bus_frame.h"
#include "devices/bus/crc_frame.h"
#include "devices/links/link_bytes.h"

namespace phonix {
namespace {

constexpr quint32 kWindowText = 0;

// The `count` bytes of a value as a little-endian number.
quint64 LittleEndian(const QByteArray& bytes, int count) {
  // Starts at the highest byte, so 34 12 gives 0x1234. The caller must supply at least count
  // bytes, as the size is not checked here.
  quint64 value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<quint8>(bytes[i]);
  return value;
}

// The size picks the type, and any size other than 4, 6 or 8 is read as an 80-bit real.
QString FloatText(const QByteArray& bytes, int size) {
  long double value = 0;
  int digits = 7;
  switch (size) {
    case 4: value = std::bit_cast<float>(static_cast<quint32>(LittleEndian(bytes, 4))); break;
    case 6:
      value = Real48Value(bytes);
      digits = 11;
      break;
    case 8:
      value = std::bit_cast<double>(LittleEndian(bytes, 8));
      digits = 15;
      break;
    default:
      value = Extended80Value(bytes);
      digits = 19;
      break;
  }
  // Infinities end here as well as NaN, including the NaN that the 48- and 80-bit readers return
  // for too few bytes.
  if (!std::isfinite(value)) return QStringLiteral("-------");
  if (value == 0) return QStringLiteral("0");
  return QString::fromStdString(FormatScientificExtended(value, digits));
}

QString BinaryText(quint64 value, int bits) {
  QString text;
  for (int bit = bits - 1; bit >= 0; --bit) {
    text += (value >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    // A space follows every fourth bit except the last, so eight bits read "0000 0000".
    if (bit % 4 == 0 && bit > 0) text += QLatin1Char(' ');
  }
  return text;
}

QString SignedText(quint64 value, int bytes) {
  // Moves the value's own sign bit up to bit 63, and the signed shift back copies it down: 0xFF as
  // one byte moves by 56 and returns as -1. bytes must be 1 to 8, since a shift by 64 is
  // undefined.
  const int shift = 64 - 8 * bytes;
  return QString::number(static_cast<qint64>(value << shift) >> shift);
}

}  // namespace

int ViewModeOf(quint32 word, int buffer) {
  // Buffer 0 has bits 0-1, buffer 1 bits 2-3 and buffer 2 bits 4-5.
  return static_cast<int>((word >> (2 * buffer)) & 3u);
}

quint32 WithViewModes(quint32 word, int receive, int frames, int send) {
  // Clears the six view bits first, so a view can be switched off as well as on. Each argument is
  // cut to two bits and cannot spill into its neighbour.
  word &= ~0x3Fu;
  return word | (static_cast<quint32>(receive) & 3u) | ((static_cast<quint32>(frames) & 3u) << 2) |
         ((static_cast<quint32>(send) & 3u) << 4);
}

int FrameFormatOf(quint32 word, int buffer) {
  // Byte 0 holds the views and the float size, so the formats sit in bytes 1 to 3: the default
  // word 0x0100013F gives 1, 0 and 1.
  const int format = static_cast<int>((word >> (8 * (buffer + 1))) & 0xFFu);
  return format > ffVelBus2 ? ffPlain : format;
}

quint32 WithFrameFormats(quint32 word, int receive, int frames, int send) {
  const int formats[kBufferCount] = {receive, frames, send};
  for (int b = 0; b < kBufferCount; ++b) {
    if (formats[b] < 0 || formats[b] > ffVelBus2) continue;
    const int shift = 8 * (b + 1);
    word = (word & ~(0xFFu << shift)) | (static_cast<quint32>(formats[b]) << shift);
  }
  return word;
}

int FloatSizeOf(quint32 word) {
  return 4 + 2 * static_cast<int>((word >> 6) & 3u);
}

quint32 WithFloatSize(quint32 word, int bytes) {
  // Odd or outlying sizes are brought to a valid code: 7 becomes code 1, which is 6 bytes, and 20
  // becomes code 3, which is 10.
  const quint32 code = static_cast<quint32>(std::clamp((bytes - 4) / 2, 0, 3));
  return (word & ~0xC0u) | (code << 6);
}

long double Real48Value(const QByteArray& bytes) {
  if (bytes.size() < 6) return NAN;
  const int exponent = static_cast<quint8>(bytes[0]);
  // A zero exponent byte means zero, whatever the other bytes hold.
  if (exponent == 0) return 0;
  // Bytes 1-5 hold 39 fraction bits below an implicit 1; the top bit of byte 5 is the sign.
  quint64 fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | static_cast<quint8>(bytes[i]);
  const bool negative = (fraction >> 39) & 1;
  fraction &= (quint64{1} << 39) - 1;
  const long double mantissa = 1.0L + std::ldexp(static_cast<long double>(fraction), -39);
  // The exponent is biased by 129: 81 00 00 00 00 20 has exponent 0 and fraction 0.25, so it is
  // 1.25.
  return (negative ? -1 : 1) * std::ldexp(mantissa, exponent - 129);
}

long double Extended80Value(const QByteArray& bytes) {
  if (bytes.size() < 10) return NAN;
  const quint64 mantissa = LittleEndian(bytes, 8);
  const int top = static_cast<int>(LittleEndian(bytes.mid(8), 2));
  const int exponent = top & 0x7FFF;
  // This exponent marks infinities and NaNs alike, and both come back as NaN.
  if (exponent == 0x7FFF) return NAN;
  if (exponent == 0 && mantissa == 0) return 0;
  // The leading 1 is stored in the mantissa here, not implied, so the 64-bit integer is scaled
  // down by 63 more: 2^63 with exponent 16383 gives 1. A zero exponent counts as 1, the rule for
  // denormal numbers.
  const long double value =
      std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  return top & 0x8000 ? -value : value;
}

TValueRow CursorValues(const QByteArray& bytes, int floatSize, bool bigEndian) {
  const int valid = static_cast<int>(std::min<qsizetype>(bytes.size(), 10));
  const int binBytes = std::min(valid, 4);
  struct TValue {
    QString name;
    int size;
    int widest;  // "-2147483648", "-1,234568E+038", "0000 0000"
  };
  const int floatDigits = floatSize == 4 ? 7 : floatSize == 6 ? 11 : floatSize == 8 ? 15 : 19;
  // The order here is the order on screen, and the loop below picks the formatter by the start of
  // the name, so a renamed type may be formatted as another.
  const TValue values[] = {
      {"int8", 1, 4},
      {"uint8", 1, 3},
      {"int16", 2, 6},
      {"uint16", 2, 5},
      {"int32", 4, 11},
      {"uint32", 4, 10},
      // sign, digits, comma, "E+" and three exponent digits (four for 80 bits)
      {QStringLiteral("float%1").arg(floatSize * 8), floatSize,
       floatDigits + 7 + (floatSize == 10 ? 1 : 0)},
      {QStringLiteral("bin%1").arg(binBytes * 8), 1, std::max(0, 9 * binBytes - 1)}};
  TValueRow row;
  bool first = true;
  for (const TValue& v : values) {
    const QString gap = first ? QStringLiteral(" ") : QStringLiteral(" | ");
    row.header += gap + v.name;
    row.fields.append({v.name, QString(), v.widest});
    const bool isBin = v.name.startsWith(QLatin1String("bin"));
    // The binary field asks for just one byte in the table but shows up to four, as many as are
    // left at the cursor.
    const int size = isBin ? binBytes : v.size;
    // A type with too few bytes keeps its name and an empty text, so the later fields stay in
    // order.
    if (valid < v.size || size == 0) {
      row.values += first ? QStringLiteral(" ") : QStringLiteral(" |");
      first = false;
      continue;
    }
    QByteArray own = bytes.left(size);
    // Reversing just the bytes of this type lets the helpers below assume little-endian: 12 34 as
    // a big-endian uint16 becomes 34 12 and reads 4660.
    if (bigEndian) std::reverse(own.begin(), own.end());
    // Ten bytes do not fit in 64 bits, so raw stays 0 for them and FloatText reads the bytes
    // itself.
    const quint64 raw = size <= 8 ? LittleEndian(own, std::min(size, 8)) : 0;
    QString text;
    if (isBin) {
      text = BinaryText(raw, size * 8);
    } else if (v.name.startsWith(QLatin1String("float"))) {
      text = FloatText(own, size);
    } else if (v.name.startsWith(QLatin1Char('u'))) {
      text = QString::number(raw);
    } else {
      text = SignedText(raw, size);
    }
    row.values += gap + text;
    row.fields.back().text = text;
    first = false;
  }
  return row;
}

QStringList ValueRowLines(const TValueRow& row, int columns) {
  QStringList lines;
  QString header, values;
  int length = 0;
  // Finishes a header and values pair. Trailing padding is cut from each line, and length 0 marks
  // that the next field opens a new pair.
  const auto endBand = [&] {
    for (QString* line : {&header, &values}) {
      while (line->endsWith(QLatin1Char(' '))) line->chop(1);
      lines << *line;
      line->clear();
    }
    length = 0;
  };
  for (const TValueField& f : row.fields) {
    const int width =
        std::max({f.width, static_cast<int>(f.name.size()), static_cast<int>(f.text.size())});
    // The 3 is the width of " | ". With 20 columns, widths 4 and 5 bring length to 13, and a width
    // of 6 would need 22, so it starts a new pair. The length > 0 test lets an overwide field
    // stand alone without an empty pair before it.
    if (length > 0 && length + 3 + width > columns) endBand();
    const QString gap = length == 0 ? QStringLiteral(" ") : QStringLiteral(" | ");
    header += gap + f.name.leftJustified(width);
    values += gap + f.text.leftJustified(width);
    length += static_cast<int>(gap.size()) + width;
  }
  if (length > 0) endBand();
  return lines;
}

QChar ByteChar(quint8 byte) {
  if (byte == 0x00 || byte == 0x20 || byte == 0xAA || byte == 0xFF) return QLatin1Char('.');
  const char c = static_cast<char>(byte);
  const QString text = QString::fromStdString(Cp1250ToUtf8(std::string_view(&c, 1)));
  // A byte for which the conversion gives no text is shown as a dot too.
  return text.isEmpty() ? QChar(QLatin1Char('.')) : text.front();
}

QString HexText(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString GroupedNumber(qint64 value) {
  QString digits = QString::number(value < 0 ? -value : value);
  // Works from the right, so inserted spaces do not move the places still to come: 12345678 is
  // split at 5, then at 2. The test at > 0 keeps 123 free of a leading space.
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(' '));
  return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString StatusLine(const QList<TBufferCount>& visible) {
  QStringList parts;
  for (const TBufferCount& c : visible)
    parts << QStringLiteral("  (%1)  %2 B  ").arg(GroupedNumber(c.blocks), GroupedNumber(c.bytes));
  return parts.join(QLatin1Char('|'));
}

QList<TByteSpan> FrameSpans(const QByteArray& block, int blockNumber, int format) {
  const int n = static_cast<int>(block.size());
  switch (format) {
    case ffSeparate:
      // One span covers the block, and its colour alternates with the block number to set
      // neighbours apart.
      return {{0, n, blockNumber % 2 ? Rgb(0xE0, 0xFF, 0xE0) : Rgb(0xFF, 0xFF, 0xE0), kWindowText}};
    case ffVelBus1: {
      // The spans below use fixed offsets, so the frame must be known to be whole first; otherwise
      // the block is drawn plain.
      if (!IsWholeBusFrame(AsBytes(block))) return {};
      const quint32 marker = Rgb(0xFF, 0xE0, 0x00), header = Rgb(0xE0, 0xFF, 0xE0);
      return {{0, 1, marker, kWindowText},
              {1, 2, header, Rgb(0x00, 0x00, 0x80)},
              {3, 1, header, Rgb(0x00, 0x00, 0xFF)},
              {4, 1, header, Rgb(0x00, 0x80, 0x00)},
              {5, n - 6, Rgb(0xFF, 0xFF, 0xE0), kWindowText},
              {n - 1, 1, marker, kWindowText}};
    }
    case ffVelBus2: {
      if (!IsWholeCrcFrame(AsBytes(block))) return {};
      // h is where the header's check bytes start, and d counts the bytes after them, including
      // two data check bytes when bit 0 of byte 2 is set. With h 12, d 6 and the bit set, the
      // header check is at 12-13, data at 14-17 and the data check at 18-19.
      const int h = static_cast<quint8>(block[1]);
      const int d = static_cast<int>(LittleEndian(block.mid(10), 2));
      const bool dataCrc = (block[2] & 1) && d > 2;
      const quint32 marker = Rgb(0xFF, 0xE0, 0x00), crc = Rgb(0xFF, 0xC0, 0xC0);
      QList<TByteSpan> spans{{0, 1, marker, kWindowText},
                             {1, 1, Rgb(0xE0, 0xFF, 0xE0), Rgb(0x00, 0x00, 0x80)},
                             {2, 8, Rgb(0xE0, 0xFF, 0xE0), Rgb(0x00, 0x80, 0x00)},
                             {10, 2, Rgb(0xE0, 0xFF, 0xE0), Rgb(0x00, 0x00, 0xFF)},
                             {12, h - 12, Rgb(0xE0, 0xF0, 0xFF), kWindowText},
                             {h, 2, crc, Rgb(0x80, 0x00, 0x00)},
                             {h + 2, dataCrc ? d - 2 : d, Rgb(0xFF, 0xFF, 0xE0), kWindowText}};
      if (dataCrc) spans.append({h + d, 2, crc, Rgb(0x80, 0x00, 0x00)});
      spans.append({n - 1, 1, marker, kWindowText});
      // Parts that are absent have length 0, such as the fifth span when h is 12, and are dropped
      // here.
      spans.removeIf([](const TByteSpan& s) { return s.length <= 0; });
      return spans;
    }
    default: return {};
  }
}

}  // namespace phonix
