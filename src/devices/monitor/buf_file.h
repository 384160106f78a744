#pragma once
// The monitor's file (".buf"): "SpyCOM ", the format version text up to and
// including its first space ("1.3 "), then records up to the end of the file:
// kind (0 receive, 1 frames, 2 send), a 4-byte little-endian length and the
// bytes. Records follow the order of arrival over all three buffers.

#include <QByteArray>
#include <QList>
#include <QString>

namespace phonix {

inline constexpr char kBufMagic[] = "SpyCOM ";
inline constexpr char kBufVersion[] = "1.3";

struct TBufRecord {
  int kind = 0;
  QByteArray bytes;
  bool operator==(const TBufRecord&) const = default;
};

// The whole file with the given version text (a space is appended).
QByteArray BufFileBytes(const QList<TBufRecord>& records, const QString& version = kBufVersion);

// A version text as the file gives it, made comparable: leading and trailing
// non-digits removed, "0.0" when nothing is left, a "." after the leading
// digits when there is none.
QString NormalizeBufVersion(const QString& text);
// The leading number of a normalised version (the digits before the point).
int BufVersionMajor(const QString& version);

enum class TBufRead { Ok, NotData, NewerVersion, ReadError };

struct TBufContents {
  TBufRead result = TBufRead::Ok;
  QString version;            // normalised
  QList<TBufRecord> records;  // of known kinds only
};

// Reads the contents of a file. A record whose length runs beyond the end of
// the file is a read error, and nothing of such a file is taken.
TBufContents ParseBufFile(const QByteArray& file);

// The version text of an existing file ("1.3"), or empty when its first
// bytes are not "SpyCOM ".
QString BufFileVersion(const QByteArray& head);

}  // namespace phonix
