#pragma once
// Payloads of the events every instrument link raises.

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace phonix {

// A block of bytes received or written by a link.
struct TReceive {
  QObject* Sender = nullptr;
  QByteArray Buf;
  quint32 Size = 0;
};

// A change of a link's state: a status code (0..9) and its text.
struct TStatus {
  QObject* Sender = nullptr;
  int Code = 0;
  QString txt;
};

}  // namespace phonix

Q_DECLARE_METATYPE(phonix::TReceive)
Q_DECLARE_METATYPE(phonix::TStatus)
