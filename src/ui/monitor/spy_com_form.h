#pragma once
// TFormSpyCOM: the communication monitor window of one link. Three panes
// (received blocks, frames, sent blocks), each with its title, a go-to-end
// button and a recording switch; the status area with the cursor, its values
// and the buffer counts; the menus and keys; the view settings dialog.

#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>

#include "devices/monitor/spy_com.h"
#include "devices/monitor/test_blocks.h"

class QAction;
class QLabel;
class QSplitter;
class QToolButton;

namespace phonix::ui {

class TBufView;

class TFormSpyCOM : public QMainWindow {
  Q_OBJECT

 public:
  // `testBlocks`: Ctrl was held as the window was made, which offers the
  // buttons that add test blocks.
  explicit TFormSpyCOM(QWidget* owner = nullptr, bool testBlocks = false);
  ~TFormSpyCOM() override;

  TSpyCom& Spy() { return spy_; }
  TBufView* View(int buffer) const { return panes_[buffer].view; }
  // Called from the destructor: the owner raises its button and forgets us.
  std::function<void()> OnClosed;

  // Applies a view settings word as the dialog's OK does.
  void ApplyViewWord(quint32 word);
  // The window's texts of the status area, for tests; the value row as one
  // line (the window lays it out in aligned columns over as many lines as
  // its width needs).
  QString StatusText() const;
  QString ValueText() const { return valueRow_.values; }

  // The menu commands.
  void GoFirst();
  void GoLast();
  void GoPrevious();
  void GoNext();
  void CopySelection();
  void CopyBuffer(int buffer);
  void ShowSettings();

 private:
  struct TPane {
    QWidget* box = nullptr;
    QLabel* title = nullptr;
    QToolButton* end = nullptr;
    QToolButton* record = nullptr;
    TBufView* view = nullptr;
  };
  void BuildPane(int buffer);
  void BuildMenus();
  QWidget* BuildTestButtons();
  void Place();
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Refresh();
  void RefreshCursor();
  void BlockAdded(int buffer);
  void FlashTitle(int buffer);
  TBufView* FocusedView() const;
  void Select(const TBlockRef& ref);
  void ToggleRecording(int visibleIndex, bool all);
  void ShowValueRow();
  void Open();
  void Save();

  TSpyCom spy_;
  std::optional<TTestBlocks> testBlocks_;
  std::array<TPane, kBufferCount> panes_{};
  QSplitter* splitter_ = nullptr;
  QLabel* cursorLabel_ = nullptr;
  QLabel* valueLabel_ = nullptr;
  TValueRow valueRow_;
  QLabel* countLabel_ = nullptr;
  int focused_ = bkReceive;
  std::array<QAction*, kBufferCount> recordActions_{};
  QAction* liveAction_ = nullptr;
  QAction* littleAction_ = nullptr;
  QAction* bigAction_ = nullptr;
  std::array<QAction*, 4> floatActions_{};
  QList<QAction*> navigation_;
  QAction* copySelection_ = nullptr;
  QAction* clearClipboard_ = nullptr;
};

}  // namespace phonix::ui
