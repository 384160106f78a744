/*
 * Turns the monitor's records into one byte array and back. Reading checks the opening text, then
 * the version, and only then walks the records, each found from the length of the one before. Any
 * damage on the way discards the records already read.
 */
#include "devices/monitor/buf_file.h"

#include <QtEndian>

namespace phonix {
namespace {

// Must equal the length of kBufMagic without its terminating zero, as the version text is taken
// from here on.
constexpr qsizetype kMagicSize = 7;
constexpr qsizetype kRecordHead = 5;
constexpr int kKinds = 3;

}  // namespace

QByteArray BufFileBytes(const QList<TBufRecord>& records, const QString& version) {
  QByteArray file = QByteArray(kBufMagic) + version.toLatin1() + ' ';
  for (const TBufRecord& r : records) {
    char head[kRecordHead];
    head[0] = static_cast<char>(r.kind);
    // Three bytes of kind 2 get the head 02 03 00 00 00.
    qToLittleEndian(static_cast<quint32>(r.bytes.size()), head + 1);
    file.append(head, kRecordHead).append(r.bytes);
  }
  return file;
}

// Trims both ends before looking for a point: "v1.3b" gives "1.3", "2" gives "2." and "2b5" gives
// "2.b5".
QString NormalizeBufVersion(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && !text[from].isDigit()) ++from;
  while (to > from && !text[to - 1].isDigit()) --to;
  QString version = text.mid(from, to - from);
  if (version.isEmpty()) return QStringLiteral("0.0");
  if (!version.contains(QLatin1Char('.'))) {
    qsizetype digits = 0;
    while (digits < version.size() && version[digits].isDigit()) ++digits;
    version.insert(digits, QLatin1Char('.'));
  }
  return version;
}

int BufVersionMajor(const QString& version) {
  return version.section(QLatin1Char('.'), 0, 0).toInt();
}

QString BufFileVersion(const QByteArray& head) {
  if (!head.startsWith(kBufMagic)) return {};
  // With no space the rest of the bytes is taken as the version, unlike in ParseBufFile, where
  // that is a read error.
  const qsizetype space = head.indexOf(' ', kMagicSize);
  return NormalizeBufVersion(
      QString::fromLatin1(head.mid(kMagicSize, space < 0 ? -1 : space - kMagicSize)));
}

TBufContents ParseBufFile(const QByteArray& file) {
  TBufContents contents;
  if (!file.startsWith(kBufMagic)) {
    contents.result = file.size() < kMagicSize ? TBufRead::ReadError : TBufRead::NotData;
    return contents;
  }
  const qsizetype space = file.indexOf(' ', kMagicSize);
  if (space < 0) {
    contents.result = TBufRead::ReadError;
    return contents;
  }
  contents.version =
      NormalizeBufVersion(QString::fromLatin1(file.mid(kMagicSize, space - kMagicSize)));
  // Only the major number decides: 1.9 is still read, 2.0 is refused.
  if (BufVersionMajor(contents.version) > BufVersionMajor(kBufVersion)) {
    contents.result = TBufRead::NewerVersion;
    return contents;
  }
  for (qsizetype at = space + 1; at < file.size();) {
    if (file.size() - at < kRecordHead) {
      contents.result = TBufRead::ReadError;
      break;
    }
    const int kind = static_cast<quint8>(file[at]);
    const quint32 length = qFromLittleEndian<quint32>(file.constData() + at + 1);
    at += kRecordHead;
    // A length beyond the bytes left is damage, not a record.
    if (length > static_cast<quint64>(file.size() - at)) {
      contents.result = TBufRead::ReadError;
      break;
    }
    // Unknown kinds are skipped by their length, so the records after them are still found.
    if (kind < kKinds) contents.records.append({kind, file.mid(at, length)});
    at += length;
  }
  if (contents.result != TBufRead::Ok) contents.records.clear();
  return contents;
}

}  // namespace phonix
