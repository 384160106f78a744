/*
 * Shows one buffer of TSpyCom as rows of hex digits and characters, with a cursor and a selection
 * held as byte offsets across the whole buffer. The bytes stay in the buffer; the view keeps a
 * list of rows, each a block and a start within it, and painting, hit-testing and scrolling work
 * from that list. Rebuild makes it anew when the number of bytes per row changes, and BlockAdded
 * extends it by the newest block. Mouse and keys go through MoveCursor, which limits the offset,
 * scrolls and emits CursorMoved.
 */
#include "ui/monitor/buf_view.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace phonix::ui {
namespace {

constexpr int kMargin = 4;
const QColor kSelection(0x33, 0x66, 0xCC);

}  // namespace

TBufView::TBufView(TSpyCom& spy, int buffer, QWidget* parent)
    : QAbstractScrollArea(parent), spy_(spy), buffer_(buffer) {
  // The font comes before Rebuild because the bytes per row follow from its metrics.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  setAccessibleName(spy.Title(buffer));
  Rebuild();
}

// With a fixed-width font one digit gives the width of every cell. At least 1, as the result is
// used as a divisor.
int TBufView::CharWidth() const {
  return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

int TBufView::RowHeight() const {
  return fontMetrics().height();
}

// Three cells for each byte, two digits and a gap: 16 bytes at 8 pixels a cell take 384. It uses
// rowBytes_, so that must already fit the current view.
int TBufView::HexWidth() const {
  return (ViewModeOf(spy_.ViewWord(), buffer_) & vbHex) ? rowBytes_ * 3 * CharWidth() : 0;
}

// Takes off both margins and the one-cell gap between the columns, then divides by the cells per
// byte. With both columns on, 8-pixel cells and a viewport 664 wide, 648 / 32 gives 20 bytes. A
// very narrow view still gets one byte per row.
int TBufView::BytesPerRow() const {
  const int mode = ViewModeOf(spy_.ViewWord(), buffer_);
  const int perByte = ((mode & vbHex) ? 3 : 0) + ((mode & vbChars) ? 1 : 0);
  const int width = viewport()->width() - 2 * kMargin - CharWidth();
  return std::max(1, width / std::max(1, perByte * CharWidth()));
}

// Each block starts a new row, so 20 bytes at 16 per row make rows at 0 and 16. An empty block
// gets no row; every row therefore has at least one byte, which the clamp in OffsetAt relies on.
void TBufView::AppendRows(int block) {
  const int size = static_cast<int>(spy_.Buffer(buffer_).Entry(block).size);
  for (int start = 0; start < size; start += rowBytes_) rows_.push_back({block, start});
}

// rowBytes_ is set first because AppendRows cuts by it. The cursor and the anchor are pulled back
// in case the buffer has become shorter.
void TBufView::Rebuild() {
  rowBytes_ = BytesPerRow();
  rows_.clear();
  const TDualBuf& b = spy_.Buffer(buffer_);
  for (int block = 0; block < b.Count(); ++block) AppendRows(block);
  cursor_ = std::min(cursor_, b.TotalBytes());
  anchor_ = std::min(anchor_, b.TotalBytes());
  UpdateScroll();
  viewport()->update();
}

// Call it once for each block, after the block is in the buffer: it takes the last entry to be the
// new one.
void TBufView::BlockAdded() {
  const TDualBuf& b = spy_.Buffer(buffer_);
  const quint32 before = b.TotalBytes() - b.Entry(b.Count() - 1).size;
  AppendRows(b.Count() - 1);
  UpdateScroll();
  // The view follows new data only if the cursor stood at the old end with nothing selected. With
  // 100 bytes before and 20 added, a cursor at 100 moves to 120, while one at 60 stays and the
  // view does not scroll.
  if (cursor_ == before && anchor_ == cursor_) {
    cursor_ = anchor_ = b.TotalBytes();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    emit CursorMoved();
  }
  viewport()->update();
}

void TBufView::UpdateScroll() {
  const int visible = std::max(1, viewport()->height() / RowHeight());
  verticalScrollBar()->setPageStep(visible);
  // The range goes one row past the last, so that the end position, which RowOf puts on row
  // rows_.size(), can be scrolled to. With 50 rows and 20 visible the maximum is 31, showing rows
  // 31 to 50, the last one empty.
  verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(rows_.size()) - visible + 1));
}

// Finds the block's first row by binary search, which needs rows_ in block order, then adds the
// full rows before the offset: byte 40 of a block at 16 per row is 2 rows further. An offset in no
// block gives the row after the last.
int TBufView::RowOf(quint32 offset) const {
  const TDualBuf& b = spy_.Buffer(buffer_);
  const int block = b.BlockAt(offset);
  if (block < 0) return static_cast<int>(rows_.size());
  const int inBlock = static_cast<int>(offset - b.BlockStart(block));
  const auto first = std::lower_bound(rows_.begin(), rows_.end(), block,
                                      [](const TRow& r, int value) { return r.block < value; });
  return static_cast<int>(first - rows_.begin()) + inBlock / rowBytes_;
}

// Scrolls no further than needed: a row above the view becomes the top one, a row below becomes
// the last whole one. With the top at 10 and a page of 20, row 35 moves the top to 16.
void TBufView::ScrollToOffset(quint32 offset) {
  const int row = RowOf(offset);
  QScrollBar* bar = verticalScrollBar();
  if (row < bar->value()) bar->setValue(row);
  if (row >= bar->value() + bar->pageStep()) bar->setValue(row - bar->pageStep() + 1);
}

// An offset past the end is cut to the total length, a valid cursor position after the last byte.
// Leaving the anchor in place is what extends the selection.
void TBufView::MoveCursor(quint32 offset, bool select) {
  cursor_ = std::min(offset, spy_.Buffer(buffer_).TotalBytes());
  if (!select) anchor_ = cursor_;
  ScrollToOffset(cursor_);
  viewport()->update();
  emit CursorMoved();
}

// The anchor goes to the end and the cursor to the start. Scrolling to the last byte first and the
// start second leaves the start in view when the block is taller than the page.
void TBufView::SelectBlock(int block) {
  const TDualBuf& b = spy_.Buffer(buffer_);
  anchor_ = b.Entry(block).end;
  cursor_ = b.BlockStart(block);
  ScrollToOffset(anchor_ - 1);
  ScrollToOffset(cursor_);
  setFocus();
  viewport()->update();
  emit CursorMoved();
}

void TBufView::GoToEnd() {
  MoveCursor(spy_.Buffer(buffer_).TotalBytes());
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// Both columns are given whatever the view mode, cut into the rows now on screen; mid stops at the
// end of the block, so a last row may be shorter.
QStringList TBufView::RowTexts() const {
  QStringList texts;
  const TDualBuf& b = spy_.Buffer(buffer_);
  for (const TRow& row : rows_) {
    const QByteArray bytes = b.Block(row.block).mid(row.start, rowBytes_);
    QString chars;
    for (char c : bytes) chars += ByteChar(static_cast<quint8>(c));
    texts << HexText(bytes) + QStringLiteral("  ") + chars;
  }
  return texts;
}

void TBufView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const TDualBuf& b = spy_.Buffer(buffer_);
  const int mode = ViewModeOf(spy_.ViewWord(), buffer_);
  const int format = FrameFormatOf(spy_.ViewWord(), buffer_);
  const int cw = CharWidth(), rh = RowHeight(), ascent = fontMetrics().ascent();
  // OffsetAt works out the same left edge, and the two must agree or a click would land on another
  // byte than the one drawn.
  const int charsLeft = kMargin + HexWidth() + ((mode & vbHex) ? cw : 0);
  if ((mode & vbHex) && (mode & vbChars)) {
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(charsLeft - cw / 2, 0, charsLeft - cw / 2, viewport()->height());
  }
  const quint32 selFrom = SelectionStart(), selTo = selFrom + SelectionLength();
  const QColor text = palette().color(QPalette::Text);
  int y = 0;
  for (int r = verticalScrollBar()->value();
       r < static_cast<int>(rows_.size()) && y < viewport()->height(); ++r, y += rh) {
    const TRow& row = rows_[r];
    const QByteArray& block = b.Block(row.block);
    const QList<TByteSpan> spans = FrameSpans(block, row.block + 1, format);
    const quint32 base = b.BlockStart(row.block) + static_cast<quint32>(row.start);
    const int count = std::min(rowBytes_, static_cast<int>(block.size()) - row.start);
    for (int i = 0; i < count; ++i) {
      const int at = row.start + i;
      const quint32 offset = base + static_cast<quint32>(i);
      QColor background = Qt::transparent, ink = text;
      // No early exit: where spans overlap the later one sets the background, and a span whose
      // text colour is 0 keeps the ink set before it. The selection below overrides both.
      for (const TByteSpan& s : spans) {
        if (at >= s.start && at < s.start + s.length) {
          background = QColor::fromRgba(s.background);
          if (s.text != 0) ink = QColor::fromRgba(s.text);
        }
      }
      if (offset >= selFrom && offset < selTo) {
        background = kSelection;
        ink = Qt::white;
      }
      const auto byte = static_cast<quint8>(block[at]);
      const QRect hexCell(kMargin + i * 3 * cw, y, 3 * cw, rh);
      const QRect charCell(charsLeft + i * cw, y, cw, rh);
      for (const QRect& cell : {hexCell, charCell}) {
        if (background != Qt::transparent) p.fillRect(cell, background);
      }
      p.setPen(ink);
      if (mode & vbHex)
        p.drawText(hexCell.left(), y + ascent,
                   QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
      if (mode & vbChars) p.drawText(charCell.left(), y + ascent, ByteChar(byte));
      if (offset == cursor_ && hasFocus()) {
        p.setPen(text);
        // The frame leaves out the gap cell, and one more pixel because drawRect paints one beyond
        // the width: a 24-pixel cell becomes 15, painted as 16, just the two digits.
        p.drawRect(hexCell.adjusted(0, 0, -cw - 1, -1));
      }
    }
  }
}

void TBufView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Rows are cut again only when another number of bytes fits; otherwise only the page size and
  // the scroll range depend on the new height.
  if (BytesPerRow() != rowBytes_) {
    Rebuild();
  } else {
    UpdateScroll();
  }
}

// Gives nothing above the first row or below the last. Within a row the result is held to its
// bytes: in a row from 16 to 19, a click at column 9 gives 19. A drag above the viewport has a
// negative y and so reaches earlier rows, to which MoveCursor then scrolls.
std::optional<quint32> TBufView::OffsetAt(QPoint pos) const {
  const int r = verticalScrollBar()->value() + pos.y() / RowHeight();
  if (r < 0 || r >= static_cast<int>(rows_.size())) return std::nullopt;
  const int cw = CharWidth();
  const int mode = ViewModeOf(spy_.ViewWord(), buffer_);
  const int charsLeft = kMargin + HexWidth() + ((mode & vbHex) ? cw : 0);
  const int column = (mode & vbChars) && pos.x() >= charsLeft ? (pos.x() - charsLeft) / cw
                                                              : (pos.x() - kMargin) / (3 * cw);
  const TRow& row = rows_[r];
  const int size = static_cast<int>(spy_.Buffer(buffer_).Entry(row.block).size);
  const int at = std::clamp(row.start + std::max(column, 0), row.start,
                            std::min(size, row.start + rowBytes_) - 1);
  return spy_.Buffer(buffer_).BlockStart(row.block) + static_cast<quint32>(at);
}

void TBufView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  if (const auto offset = OffsetAt(event->pos()))
    MoveCursor(*offset, event->modifiers().testFlag(Qt::ShiftModifier));
}

void TBufView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // The cursor goes after the byte under the pointer, so a forward drag includes that byte in the
  // selection.
  if (const auto offset = OffsetAt(event->pos())) MoveCursor(*offset + 1, true);
}

void TBufView::keyPressEvent(QKeyEvent* event) {
  const bool select = event->modifiers().testFlag(Qt::ShiftModifier);
  // Steps are signed 64-bit, since the offsets are unsigned and would wrap below 0: Up from byte 5
  // with 16 per row gives -11, which is raised to 0. MoveCursor limits the upper end.
  const qint64 step = [&]() -> qint64 {
    switch (event->key()) {
      case Qt::Key_Left: return -1;
      case Qt::Key_Right: return 1;
      case Qt::Key_Up: return -rowBytes_;
      case Qt::Key_Down: return rowBytes_;
      case Qt::Key_PageUp: return -qint64{rowBytes_} * verticalScrollBar()->pageStep();
      case Qt::Key_PageDown: return qint64{rowBytes_} * verticalScrollBar()->pageStep();
      case Qt::Key_Home: return -qint64{cursor_};
      case Qt::Key_End: return qint64{spy_.Buffer(buffer_).TotalBytes()} - cursor_;
      default: return 0;
    }
  }();
  // A step of 0 also comes from Home at the start and End at the end; these go to the base class
  // like a key not handled here.
  if (step == 0) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  MoveCursor(static_cast<quint32>(std::max<qint64>(0, qint64{cursor_} + step)), select);
}

void TBufView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The cursor frame is drawn only with the focus, so it takes a repaint to appear.
  viewport()->update();
  emit FocusTaken();
}

}  // namespace phonix::ui
