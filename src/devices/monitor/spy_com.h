#pragma once
// The logic of one communication monitor window: three buffers (received
// blocks, frames handled, blocks sent) numbered by one shared sequence, their
// recording switches, the live view, the byte order of the cursor values,
// the view settings word, navigation by sequence, the status texts, copying
// and the ".buf" file. Blocks from the links are posted and added later on
// the event loop, so the monitor never runs inside a link's handler.

#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "devices/links/comm_monitor.h"
#include "devices/monitor/buf_file.h"
#include "devices/monitor/dual_buf.h"
#include "devices/monitor/monitor_format.h"

namespace phonix {

enum TBufferKind : int { bkReceive = 0, bkFrames = 1, bkSend = 2 };

// A block of one buffer.
struct TBlockRef {
  int buffer = -1;
  int block = -1;
  bool operator==(const TBlockRef&) const = default;
};

// What the status area shows about the cursor.
struct TCursorStatus {
  QString sequence;  // of the cursor's block
  QString offset;    // absolute, in its buffer
  QString inBlock;   // the offset in the block, or the selection's length + " B "
};

class TSpyCom : public QObject, public TCommMonitor {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Bufor portu komunikacji";

  // `polish`: the system's locale is Polish, which picks the buffer titles.
  explicit TSpyCom(bool polish = true, QObject* parent = nullptr);

  // --- Blocks from the links (posted) ---
  void AddReceived(const QByteArray& block) override { Post(bkReceive, block); }
  void AddFrame(const QByteArray& frame) override { Post(bkFrames, frame); }
  void AddSent(const QByteArray& block) override { Post(bkSend, block); }

  // --- Buffers ---
  const TDualBuf& Buffer(int buffer) const { return buffers_[buffer]; }
  QString Title(int buffer) const;
  bool Visible(int buffer) const { return ViewModeOf(viewWord_, buffer) != 0; }
  bool Recording(int buffer) const { return recording_[buffer]; }
  void SetRecording(int buffer, bool on);
  // F1..F3 (and the menu items): the recording switch of the n-th visible
  // buffer toggles; with `all` every visible buffer takes its new state.
  void ToggleRecording(int visibleIndex, bool all);
  bool LiveView() const { return liveView_; }
  void SetLiveView(bool on);
  quint32 Sequence() const { return sequence_; }
  void ClearAll();
  bool AnyBlocks() const;

  // --- Settings ---
  quint32 ViewWord() const { return viewWord_; }
  void SetViewWord(quint32 word);
  void SetViewModes(int receive, int frames, int send);
  void SetFrameFormats(int receive, int frames, int send);
  int FloatSize() const { return FloatSizeOf(viewWord_); }
  void SetFloatSize(int bytes) { SetViewWord(WithFloatSize(viewWord_, bytes)); }
  bool BigEndian() const { return bigEndian_; }
  void SetBigEndian(bool on);
  // 0 serial plug, 1 USB plug.
  int LinkIcon() const { return linkIcon_; }
  void SetLinkIcon(int kind);
  QString DeviceTitle() const { return deviceTitle_; }
  void SetDeviceTitle(const QString& text);
  QString Caption() const;

  // --- Cursor, navigation and status ---
  // The bytes of the cursor value at `offset` of `buffer`.
  QByteArray CursorBytes(int buffer, quint32 offset) const;
  TValueRow CursorValueRow(int buffer, quint32 offset) const;
  TCursorStatus CursorStatus(int buffer, quint32 offset, quint32 selectionLength) const;
  std::optional<TBlockRef> First() const;
  std::optional<TBlockRef> Last() const;
  // The visible block with the nearest sequence number below / above that of
  // `from`; `from` itself when there is none.
  TBlockRef Previous(const TBlockRef& from) const;
  TBlockRef Next(const TBlockRef& from) const;
  QString StatusLine() const;

  // --- Copying ---
  QString CopyText(int buffer, quint32 offset, quint32 count) const;

  // --- File ---
  // Every block of the three buffers in the order of arrival.
  QList<TBufRecord> Records() const;
  // "Zachowaj": asks what the file's state asks and writes the file whole or
  // not at all; false when nothing was written.
  bool SaveToFile(const QString& path);
  // "Otwórz": appends the file's records to the buffers; false with a message
  // when it cannot be read.
  bool LoadFromFile(const QString& path);
  // The name proposed for saving: the date and time "yyyy mm dd hh nn ss".
  static QString ProposedFileName();

 signals:
  // A block was added to `buffer`; the view redraws and follows the end.
  void BlockAdded(int buffer);
  // Anything else the window shows changed.
  void Changed();

 private:
  void Post(int buffer, const QByteArray& bytes);
  bool Accepts(int buffer, const QByteArray& bytes) const;
  void Add(int buffer, const QByteArray& bytes);
  std::optional<TBlockRef> Nearest(quint32 sequence, bool above) const;

  const bool polish_;
  std::array<TDualBuf, kBufferCount> buffers_;
  std::array<bool, kBufferCount> recording_{true, true, true};
  quint32 sequence_ = 0;
  bool liveView_ = true;
  bool bigEndian_ = false;
  bool loading_ = false;
  quint32 viewWord_ = kDefaultViewWord;
  int linkIcon_ = 0;
  QString deviceTitle_;
};

}  // namespace phonix
