#pragma once
// TBufView: one buffer of the communication monitor drawn as hexadecimal
// digits and characters side by side, every block from a new row, coloured
// by the buffer's frame formatting. It keeps the cursor and the selection
// (absolute offsets in the buffer) and follows the end while the cursor
// stands there.

#include <QAbstractScrollArea>
#include <vector>

#include "devices/monitor/spy_com.h"

namespace phonix::ui {

class TBufView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  TBufView(TSpyCom& spy, int buffer, QWidget* parent = nullptr);

  int BufferKind() const { return buffer_; }
  quint32 Cursor() const { return cursor_; }
  quint32 SelectionStart() const { return std::min(anchor_, cursor_); }
  quint32 SelectionLength() const {
    return anchor_ > cursor_ ? anchor_ - cursor_ : cursor_ - anchor_;
  }
  // Bytes per row with the current width.
  int BytesPerRow() const;
  // The text the view shows on its rows, for tests: "0A FF  .A" per row.
  QStringList RowTexts() const;

  // Moves the cursor; with `select` the selection stretches from its anchor.
  void MoveCursor(quint32 offset, bool select = false);
  void SelectBlock(int block);
  void GoToEnd();
  // The buffer changed as a whole (cleared, loaded, settings).
  void Rebuild();
  // A block was appended.
  void BlockAdded();

 signals:
  void CursorMoved();
  // The view got the keyboard focus: the window shows its cursor.
  void FocusTaken();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  struct TRow {
    int block;
    int start;  // first byte of the row within the block
  };
  void AppendRows(int block);
  void UpdateScroll();
  void ScrollToOffset(quint32 offset);
  int RowOf(quint32 offset) const;
  std::optional<quint32> OffsetAt(QPoint pos) const;
  int CharWidth() const;
  int RowHeight() const;
  int HexWidth() const;

  TSpyCom& spy_;
  const int buffer_;
  std::vector<TRow> rows_;
  int rowBytes_ = 16;
  quint32 cursor_ = 0;
  quint32 anchor_ = 0;
};

}  // namespace phonix::ui
