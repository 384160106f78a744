/*
 * Collects blocks into three buffers under one running sequence number and works out from them
 * what a monitor window needs. Blocks from the links go through Post to the event loop and then to
 * Add; LoadFromFile calls Add itself with loading_ set. Add gives each stored block the next
 * number, so numbers rise within a buffer and differ between buffers. Nearest and Records depend
 * on that: one steps between blocks, the other restores the order of arrival for saving.
 */
#include "devices/monitor/spy_com.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

#include "core/confirmation.h"

namespace phonix {
namespace {

constexpr int kMaxValueBytes = 10;
const char* const kError = "Błąd";
const char* const kSaveCaption = "Zapisz";

// Each arg() call fills the lowest-numbered marker still in the text, so args must follow the
// marker numbers, and a value wanted at two numbers is passed twice.
std::string Text(const QString& pattern, const QStringList& args) {
  QString text = pattern;
  for (const QString& a : args) text = text.arg(a);
  return text.toStdString();
}

bool FailRead(const QString& path) {
  ShowMessage(Text("Wystąpił błąd podczas odczytu pliku:\r\n%1", {path}), kError);
  return false;
}

}  // namespace

TSpyCom::TSpyCom(bool polish, QObject* parent) : QObject(parent), polish_(polish) {}

QString TSpyCom::Title(int buffer) const {
  switch (buffer) {
    case 0: return polish_ ? QStringLiteral("Bufor odbiorczy:") : QStringLiteral("Receive buffer:");
    case 1:
      return polish_ ? QStringLiteral("Bufor poprawnych ramek:") : QStringLiteral("Frames OK:");
    default: return polish_ ? QStringLiteral("Bufor nadawczy:") : QStringLiteral("Send buffer:");
  }
}

// ---- adding ----

bool TSpyCom::Accepts(int buffer, const QByteArray& bytes) const {
  // Recording is left to Add, because loading a file must get past that switch.
  return !bytes.isEmpty() && liveView_ && Visible(buffer);
}

// Tests the block twice: now, to queue nothing needless, and again when the event runs, because
// live view or the view word may have changed in between.
void TSpyCom::Post(int buffer, const QByteArray& bytes) {
  if (!Accepts(buffer, bytes)) return;
  QMetaObject::invokeMethod(
      this,
      [this, buffer, bytes] {
        if (Accepts(buffer, bytes)) Add(buffer, bytes);
      },
      Qt::QueuedConnection);
}

// A refused block takes no number, so the sequence has no gaps. The increment comes first: the
// first block gets 1, and 0 stays free as a bound below all blocks, which First uses.
void TSpyCom::Add(int buffer, const QByteArray& bytes) {
  if (bytes.isEmpty() || !(recording_[buffer] || loading_)) return;
  buffers_[buffer].Add(bytes, ++sequence_);
  emit BlockAdded(buffer);
}

bool TSpyCom::AnyBlocks() const {
  return std::any_of(buffers_.begin(), buffers_.end(),
                     [](const TDualBuf& b) { return !b.IsEmpty(); });
}

void TSpyCom::ClearAll() {
  for (TDualBuf& b : buffers_) b.Clear();
  sequence_ = 0;
  emit Changed();
}

void TSpyCom::SetRecording(int buffer, bool on) {
  recording_[buffer] = on;
  emit Changed();
}

// visibleIndex counts visible buffers only: with buffer 1 hidden, index 1 means buffer 2. An index
// outside the visible ones changes nothing.
void TSpyCom::ToggleRecording(int visibleIndex, bool all) {
  QList<int> visible;
  for (int b = 0; b < kBufferCount; ++b) {
    if (Visible(b)) visible.append(b);
  }
  if (visibleIndex < 0 || visibleIndex >= visible.size()) return;
  // Worked out before the loop changes anything, so with all set every visible buffer ends up
  // equal: on, off, on with index 1 becomes on, on, on.
  const bool on = !recording_[visible[visibleIndex]];
  for (int b : all ? visible : QList<int>{visible[visibleIndex]}) recording_[b] = on;
  emit Changed();
}

void TSpyCom::SetLiveView(bool on) {
  liveView_ = on;
  emit Changed();
}

// ---- settings ----

void TSpyCom::SetViewWord(quint32 word) {
  viewWord_ = word;
  emit Changed();
}

void TSpyCom::SetViewModes(int receive, int frames, int send) {
  SetViewWord(WithViewModes(viewWord_, receive, frames, send));
}

void TSpyCom::SetFrameFormats(int receive, int frames, int send) {
  SetViewWord(WithFrameFormats(viewWord_, receive, frames, send));
}

void TSpyCom::SetBigEndian(bool on) {
  bigEndian_ = on;
  emit Changed();
}

void TSpyCom::SetLinkIcon(int kind) {
  linkIcon_ = kind == 1 ? 1 : 0;
  emit Changed();
}

void TSpyCom::SetDeviceTitle(const QString& text) {
  if (text == deviceTitle_) return;
  deviceTitle_ = text;
  emit Changed();
}

QString TSpyCom::Caption() const {
  const QString caption = QString::fromUtf8(kCaption);
  if (deviceTitle_.isEmpty()) return caption;
  QString title = deviceTitle_;
  return title.replace(QLatin1Char('&'), QStringLiteral("&&")) + QStringLiteral(" - ") + caption;
}

// ---- cursor, navigation, status ----

QByteArray TSpyCom::CursorBytes(int buffer, quint32 offset) const {
  const TDualBuf& b = buffers_[buffer];
  const int block = b.BlockAt(offset);
  if (block < 0) return {};
  // The receive buffer is a stream: its value may run on into the next block.
  const quint32 end = buffer == bkReceive ? b.TotalBytes() : b.Entry(block).end;
  // The shortest of three limits wins. With a value size of 4 and the cursor 2 bytes before its
  // block's end, a frame gives 2 bytes, while the receive buffer gives 4 if later blocks hold at
  // least 2 more.
  return b.Bytes(
      offset, std::min<quint32>({static_cast<quint32>(FloatSize()), end - offset, kMaxValueBytes}));
}

TValueRow TSpyCom::CursorValueRow(int buffer, quint32 offset) const {
  return CursorValues(CursorBytes(buffer, offset), FloatSize(), bigEndian_);
}

TCursorStatus TSpyCom::CursorStatus(int buffer, quint32 offset, quint32 selectionLength) const {
  const TDualBuf& b = buffers_[buffer];
  const int block = b.BlockAt(offset);
  if (block < 0) return {};
  TCursorStatus status;
  status.sequence = GroupedNumber(b.Entry(block).sequence);
  status.offset = GroupedNumber(offset);
  status.inBlock = selectionLength > 0 ? GroupedNumber(selectionLength) + QStringLiteral(" B ")
                                       : GroupedNumber(offset - b.BlockStart(block));
  return status;
}

// Finds the closest candidate in each visible buffer by binary search, then keeps the lowest
// number when looking above and the highest when looking below. Empty when there is no candidate.
std::optional<TBlockRef> TSpyCom::Nearest(quint32 sequence, bool above) const {
  std::optional<TBlockRef> best;
  quint32 bestSequence = 0;
  for (int buffer = 0; buffer < kBufferCount; ++buffer) {
    const TDualBuf& b = buffers_[buffer];
    if (!Visible(buffer) || b.IsEmpty()) continue;
    // Sequence numbers rise within a buffer: the candidate is next to the bound.
    int lo = 0, hi = b.Count();
    // Entries before lo are at or below the given number, those from hi on are above it. For
    // numbers 2, 5, 9 and the bound 5, lo ends at 2: above takes index 2 (9); below starts at
    // index 1 (5), which is the bound itself, and steps back to index 0 (2).
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (b.Entry(mid).sequence <= sequence) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    int candidate = above ? lo : lo - 1;
    if (!above && candidate >= 0 && b.Entry(candidate).sequence == sequence) --candidate;
    if (candidate < 0 || candidate >= b.Count()) continue;
    const quint32 s = b.Entry(candidate).sequence;
    if (!best || (above ? s < bestSequence : s > bestSequence)) {
      best = TBlockRef{buffer, candidate};
      bestSequence = s;
    }
  }
  return best;
}

std::optional<TBlockRef> TSpyCom::First() const {
  return Nearest(0, true);
}

std::optional<TBlockRef> TSpyCom::Last() const {
  return Nearest(UINT32_MAX, false);
}

// Only the sequence number of from is used, so it may lie in a hidden buffer, but unless it is
// negative it must name an existing block.
TBlockRef TSpyCom::Previous(const TBlockRef& from) const {
  if (from.buffer < 0 || from.block < 0) return from;
  return Nearest(buffers_[from.buffer].Entry(from.block).sequence, false).value_or(from);
}

TBlockRef TSpyCom::Next(const TBlockRef& from) const {
  if (from.buffer < 0 || from.block < 0) return from;
  return Nearest(buffers_[from.buffer].Entry(from.block).sequence, true).value_or(from);
}

QString TSpyCom::StatusLine() const {
  QList<TBufferCount> counts;
  for (int b = 0; b < kBufferCount; ++b) {
    if (Visible(b)) counts.append({buffers_[b].Count(), buffers_[b].TotalBytes()});
  }
  return phonix::StatusLine(counts);
}

QString TSpyCom::CopyText(int buffer, quint32 offset, quint32 count) const {
  return HexText(buffers_[buffer].Bytes(offset, count));
}

// ---- file ----

QList<TBufRecord> TSpyCom::Records() const {
  // A three-way merge: next holds the first block of each buffer not yet taken, and each round
  // takes the one with the lowest number. Receive 1, 4 with frames 2 and send 3 gives receive,
  // frames, send, receive.
  QList<TBufRecord> records;
  std::array<int, kBufferCount> next{};
  for (;;) {
    int pick = -1;
    for (int b = 0; b < kBufferCount; ++b) {
      if (next[b] < buffers_[b].Count() &&
          (pick < 0 ||
           buffers_[b].Entry(next[b]).sequence < buffers_[pick].Entry(next[pick]).sequence))
        pick = b;
    }
    if (pick < 0) return records;
    records.append({pick, buffers_[pick].Block(next[pick]++)});
  }
}

QString TSpyCom::ProposedFileName() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy MM dd hh mm ss"));
}

// All questions come before any writing, so a refusal at one of them returns with the disk
// untouched.
bool TSpyCom::SaveToFile(const QString& path) {
  if (!AnyBlocks()) return false;
  const QFileInfo info(path);
  if (info.isDir()) {
    ShowMessage(
        Text("Plik\r\n%1\r\nnie może zostać utworzony,\r\nponieważ już istnieje %2 o tej nazwie.",
             {path, "folder"}),
        kSaveCaption);
    return false;
  }
  QString version = QString::fromLatin1(kBufVersion);
  const bool exists = info.exists();
  QFileDevice::Permissions kept;
  if (exists) {
    if (!AskYesNo(Text("Plik\r\n%1\r\njuż istnieje.\r\nCzy chcesz go zamienić?", {path}),
                  kSaveCaption))
      return false;
    QStringList attributes;
    if (!info.isWritable()) attributes << QStringLiteral("'tylko do odczytu'");
    if (info.fileName().startsWith(QLatin1Char('.'))) attributes << QStringLiteral("'ukryty'");
    if (!attributes.isEmpty() &&
        !AskYesNo(Text("Plik\r\n%1\r\nposiada atrybut %2\r\nZapisać mimo to?",
                       {path, attributes.join(", ")}),
                  kSaveCaption))
      return false;
    kept = info.permissions();
    QFile old(path);
    const QString oldVersion =
        old.open(QIODevice::ReadOnly) ? BufFileVersion(old.read(64)) : QString();
    if (oldVersion.isEmpty()) {
      if (!AskYesNo(
              Text(
                  "Nadpisywany plik:\r\n%1\r\nnie jest plikiem danych.\r\nCzy mimo to kontynuować?",
                  {path}),
              kSaveCaption))
        return false;
    } else if (BufVersionMajor(oldVersion) < BufVersionMajor(kBufVersion)) {
      const int answer =
          AskYesNoCancel(Text("Plik:\r\n%1\r\njest plikiem danych formatu %2\r\nCzy zachować go w "
                              "formacie bieżącej wersji "
                              "programu %3 ?\r\nWybierz 'TAK' aby zachować go w formacie "
                              "%4\r\nWybierz 'NIE' aby zachować go "
                              "w formacie %5",
                              {path, oldVersion, kBufVersion, kBufVersion, oldVersion}),
                         kSaveCaption);
      if (answer == ansCancel) return false;
      if (answer == ansNo) version = oldVersion;
    }
  }
  // Written beside the old file and put in its place only when complete, so
  // that a failure leaves the old file as it was.
  // The size is checked before the rename: a write cut short by a full disk
  // is not always reported as failed.
  const QByteArray bytes = BufFileBytes(Records(), version);
  QSaveFile file(path);
  // Without the fallback, open fails where no temporary file can be made, instead of writing
  // straight over the old file.
  file.setDirectWriteFallback(false);
  // The order counts: flush pushes buffered bytes out before size() is compared, and commit runs
  // only if all before it held; otherwise the temporary file is dropped and the old one stays.
  const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                       file.flush() && file.size() == bytes.size() && file.commit();
  if (!written) {
    ShowMessage(Text("Wystąpił błąd podczas zapisu pliku:\r\n%1", {path}), kError);
    return false;
  }
  if (exists) QFile::setPermissions(path, kept);
  return true;
}

// The file is parsed whole before the first Add, so a file that fails leaves the buffers as they
// were.
bool TSpyCom::LoadFromFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) {
    ShowMessage(Text("Nie znaleziono pliku:\r\n%1", {path}), kError);
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) return FailRead(path);
  const QByteArray bytes = file.readAll();
  // readAll returns what it got and no error, so the file is asked for it.
  if (file.error() != QFileDevice::NoError) return FailRead(path);
  const TBufContents contents = ParseBufFile(bytes);
  switch (contents.result) {
    case TBufRead::NotData:
      ShowMessage(Text("%1\r\nnie jest plikiem danych.", {path}), kError);
      return false;
    case TBufRead::NewerVersion: {
      // The labels line up in a fixed-width sense; the window's font is not known here.
      const QString fileLabel = QStringLiteral("Wersja pliku danych: ");
      const QString programLabel =
          QStringLiteral("Wersja programu: ").leftJustified(fileLabel.size());
      ShowMessage(Text("Niewłaściwa wersja pliku danych:\r\n%1\r\n%2\r\n%3",
                       {path, fileLabel + contents.version, programLabel + kBufVersion}),
                  kError);
      return false;
    }
    case TBufRead::ReadError: return FailRead(path);
    case TBufRead::Ok: break;
  }
  // Lets Add store into buffers whose recording is off. Calling Add rather than Post also passes
  // by live view and hidden buffers. The records get new numbers after those already present.
  loading_ = true;
  for (const TBufRecord& r : contents.records) Add(r.kind, r.bytes);
  loading_ = false;
  emit Changed();
  return true;
}

}  // namespace phonix
