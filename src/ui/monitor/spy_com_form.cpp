/*
 * Shows the buffers of one TSpyCom in panes stacked in a splitter and turns menu entries, keys and
 * buttons into calls on it. The spy keeps the data and the settings: its Changed signal leads to
 * Refresh, which brings panes, check marks and labels into line with it, while its BlockAdded
 * signal takes a shorter path for a single appended block. The member focused_ names the buffer
 * that the status area, the navigation and the copying of a selection work on. The constructor
 * must build panes, status labels and menus before the first Refresh, which reaches into all of
 * them.
 */
#include "ui/monitor/spy_com_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/monitor/buf_view.h"
#include "ui/widgets/spoken_names.h"

namespace phonix::ui {
namespace {

// How long a pane's title stays red after a block arrives, in milliseconds.
constexpr int kFlashMs = 100;
constexpr int kTitleHeight = 21;
// Save looks for "*.buf" in the filter the user picked, so the first entry has to keep that
// pattern.
const char* const kFilter = "Pliki bufora danych (*.buf);;Wszystkie pliki (*.*)";
// The position in this list is the frame format number itself: ShowSettings sets the combo from
// FrameFormatOf and writes the chosen index back into the view word. Reordering the texts would
// change what each choice means.
const char* const kFormats[] = {"brak", "separacja ramek", "VelBus1", "VelBus2"};

// Start folder for the file dialogs. The program's own folder stands in when the system reports no
// documents location.
QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QApplication::applicationDirPath() : documents;
}

// One buffer's part of the settings dialog (the system's TSingleShowFormat).
struct TSingleShowFormat {
  // These widgets belong to the dialog's widget tree, so the pointers hold only while the dialog
  // exists.
  QCheckBox* hex;
  QCheckBox* ascii;
  QComboBox* format;
};

// F1, F2 and F3, alone or with Shift, are the recording keys here: they win
// over any shortcut of the program (the main window's help takes F1).
int RecordingKey(const QKeyEvent& key) {
  // The keypad flag is masked out first, so it cannot make a plain or shifted key count as a
  // combination with another modifier.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return -1;
  // F1 gives 0, F2 gives 1 and F3 gives 2; F4 gives 3, which is out of range and becomes -1. The
  // result is a position among the visible buffers, as ToggleRecording takes it, not a buffer
  // number.
  const int f = key.key() - Qt::Key_F1;
  return f >= 0 && f < kBufferCount ? f : -1;
}

}  // namespace

// The window deletes itself on closing, so an owner must drop its pointer when OnClosed is called.
TFormSpyCOM::TFormSpyCOM(QWidget* owner, bool testBlocks)
    : QMainWindow(owner, Qt::Window), spy_(QLocale::system().language() == QLocale::Polish) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("TFormSpyCOM");
  splitter_ = new QSplitter(Qt::Vertical);
  for (int b = 0; b < kBufferCount; ++b) BuildPane(b);
  setCentralWidget(splitter_);

  auto* status = new QWidget;
  auto* grid = new QVBoxLayout(status);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setSpacing(1);
  // Taken from a pane's view, so the panes have to be built before the status area.
  const QFont fixed = View(bkReceive)->font();
  auto* cursorRow = new QHBoxLayout;
  grid->addLayout(cursorRow);
  for (QLabel** label : {&cursorLabel_, &valueLabel_, &countLabel_}) {
    *label = new QLabel;
    (*label)->setFont(fixed);
    (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The cursor label shares its row with the optional test buttons and takes the spare width
    // there; the other two labels get a full row each.
    if (label == &cursorLabel_) {
      cursorRow->addWidget(*label, 1);
    } else {
      grid->addWidget(*label);
    }
  }
  cursorLabel_->setObjectName("LabelCursor");
  valueLabel_->setObjectName("LabelValue");
  // Its lines follow its width, which the window gives it, never the other way.
  valueLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The value row is laid out for one particular width, so eventFilter has to hear of each resize
  // of this label.
  valueLabel_->installEventFilter(this);
  countLabel_->setObjectName("LabelCount");
  // On the short cursor row, which leaves the long value rows their width.
  if (testBlocks) {
    // The generator must exist before the buttons, whose click handlers dereference it without a
    // check.
    testBlocks_.emplace();
    cursorRow->addWidget(BuildTestButtons());
  }
  statusBar()->addWidget(status, 1);
  statusBar()->setSizeGripEnabled(true);

  BuildMenus();
  connect(&spy_, &TSpyCom::BlockAdded, this, &TFormSpyCOM::BlockAdded);
  connect(&spy_, &TSpyCom::Changed, this, &TFormSpyCOM::Refresh);
  Refresh();
  Place();
}

// The callback runs in the destructor's body, while the members, spy_ among them, are still alive.
// It may be left unset.
TFormSpyCOM::~TFormSpyCOM() {
  if (OnClosed) OnClosed();
}

void TFormSpyCOM::BuildPane(int buffer) {
  TPane& pane = panes_[buffer];
  pane.box = new QWidget;
  auto* layout = new QVBoxLayout(pane.box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QHBoxLayout;
  pane.title = new QLabel(spy_.Title(buffer));
  QFont bold = pane.title->font();
  bold.setBold(true);
  pane.title->setFont(bold);
  pane.title->setFixedHeight(kTitleHeight);
  pane.end = new QToolButton;
  pane.end->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  pane.end->setToolTip("Idź na koniec bufora");
  pane.end->setAccessibleName(pane.end->toolTip() + ": " + spy_.Title(buffer));
  pane.record = new QToolButton;
  pane.record->setCheckable(true);
  // Set before the toggled signal is connected, so this initial state does not reach the spy as a
  // command. The first Refresh then replaces it with the spy's own recording state.
  pane.record->setChecked(true);
  pane.record->setToolTip(QStringLiteral("Rejestracja: ") + spy_.Title(buffer));
  pane.record->setAccessibleName(pane.record->toolTip());
  bar->addWidget(pane.title, 1);
  bar->addWidget(pane.end);
  bar->addWidget(pane.record);
  layout->addLayout(bar);
  pane.view = new TBufView(spy_, buffer);
  layout->addWidget(pane.view, 1);
  splitter_->addWidget(pane.box);
  connect(pane.record, &QToolButton::toggled, this,
          [this, buffer](bool on) { spy_.SetRecording(buffer, on); });
  // Besides jumping to the end, the button gives the view the keyboard focus, and FocusTaken then
  // makes this buffer the one the status area describes.
  connect(pane.end, &QToolButton::clicked, this, [this, buffer] {
    panes_[buffer].view->GoToEnd();
    panes_[buffer].view->setFocus();
  });
  // Only the focused buffer's cursor is shown: another view that follows
  // its end as blocks arrive moves its cursor too.
  connect(pane.view, &TBufView::FocusTaken, this, [this, buffer] {
    focused_ = buffer;
    RefreshCursor();
  });
  connect(pane.view, &TBufView::CursorMoved, this, [this, buffer] {
    if (buffer == focused_) RefreshCursor();
  });
}

QWidget* TFormSpyCOM::BuildTestButtons() {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  // Sized from the label's font so that the buttons fit the cursor row: a font height of 14 gives
  // a side of 16 and buttons of 32 by 16.
  const int side = cursorLabel_->fontMetrics().height() + 2;
  const std::pair<const char*, const char*> buttons[] = {
      {"O", "Blok testowy do bufora odbiorczego"},
      {"R", "Blok testowy do bufora poprawnych ramek"},
      {"N", "Blok testowy do bufora nadawczego"}};
  for (int b = 0; b < kBufferCount; ++b) {
    auto* button = new QToolButton;
    button->setText(buttons[b].first);
    button->setFixedSize(2 * side, side);
    button->setToolTip(buttons[b].second);
    button->setAccessibleName(button->toolTip());
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, b] {
      // The clicked signal carries no modifiers, so Ctrl and Shift are read from the application
      // as the click is handled.
      const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
      testBlocks_->Click(spy_, b, keys.testFlag(Qt::ControlModifier),
                         keys.testFlag(Qt::ShiftModifier));
    });
  }
  return box;
}

void TFormSpyCOM::BuildMenus() {
  // Adds one entry, wires its slot and, if a key is given, binds it for this window only. In the
  // entry texts the part after the tab is just what the menu displays; the working shortcut is the
  // key passed here.
  const auto add = [this](QMenu* menu, const QString& text, auto slot,
                          const QKeySequence& key = {}) {
    QAction* a = menu->addAction(text);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* file = menuBar()->addMenu("Plik");
  add(file, "Otwórz", [this] { Open(); });
  add(file, "Zachowaj", [this] { Save(); });
  add(file, "Zakończ", [this] { close(); });

  QMenu* command = menuBar()->addMenu("Polecenie");
  const char* recordTexts[] = {"Włącz bufor odbiorczy", "Włącz bufor poprawnych ramek",
                               "Włącz bufor nadawczy"};
  for (int b = 0; b < kBufferCount; ++b) {
    recordActions_[b] = add(command, recordTexts[b], [this, b] {
      // ToggleRecording counts visible buffers only, so the buffer number is converted: with
      // buffer 1 hidden, the entry for buffer 2 passes 1, the same position F2 gives. Shift, held
      // while choosing the entry, asks for all of them.
      int visibleIndex = 0;
      for (int i = 0; i < b; ++i) visibleIndex += spy_.Visible(i) ? 1 : 0;
      ToggleRecording(visibleIndex, QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    recordActions_[b]->setCheckable(true);
  }
  liveAction_ = add(
      command, "Włącz podgląd bufora danych\t<Enter>",
      [this] { spy_.SetLiveView(!spy_.LiveView()); }, QKeySequence(Qt::Key_Return));
  liveAction_->setObjectName("BtnGo");
  liveAction_->setCheckable(true);
  add(
      command, "Wyczyść wszystko\t<Delete>", [this] { spy_.ClearAll(); },
      QKeySequence(Qt::Key_Delete));
  command->addSeparator();
  // Kept as a list so that Refresh and BlockAdded can enable the four entries together. A braced
  // list is evaluated from left to right, which also fixes their order in the menu.
  navigation_ = {
      add(
          command, "Idź do pierwszej\t<Crtl>+<Up>", [this] { GoFirst(); }, QKeySequence("Ctrl+Up")),
      add(
          command, "Idź do ostatniej\t<Crtl>+<Down>", [this] { GoLast(); },
          QKeySequence("Ctrl+Down")),
      add(
          command, "Idź do poprzedniej\t<Crtl>+<Left>", [this] { GoPrevious(); },
          QKeySequence("Ctrl+Left")),
      add(
          command, "Idź do następnej\t<Crtl>+<Right>", [this] { GoNext(); },
          QKeySequence("Ctrl+Right"))};

  QMenu* edit = menuBar()->addMenu("Edycja");
  copySelection_ = add(edit, "Kopiuj zaznaczony obszar", [this] { CopySelection(); });
  add(edit, "Kopiuj bufor odbiorczy", [this] { CopyBuffer(bkReceive); });
  add(edit, "Kopiuj poprawne ramki", [this] { CopyBuffer(bkFrames); });
  add(edit, "Kopiuj bufor nadawczy", [this] { CopyBuffer(bkSend); });
  clearClipboard_ = add(edit, "Wyczyść schowek", [] { QApplication::clipboard()->clear(); });
  // Selection and clipboard can change at any time, so the two entries are checked just before the
  // menu opens instead of being tracked.
  connect(edit, &QMenu::aboutToShow, this, [this] {
    copySelection_->setEnabled(FocusedView() && FocusedView()->SelectionLength() > 0);
    clearClipboard_->setEnabled(!QApplication::clipboard()->text().isEmpty());
  });

  QMenu* settings = menuBar()->addMenu("Ustawienia");
  littleAction_ = add(settings, "LittleEndian", [this] { spy_.SetBigEndian(false); });
  bigAction_ = add(settings, "BigEndian\t<Insert>", [this] { spy_.SetBigEndian(true); });
  bigAction_->setObjectName("BtnBigEn");
  for (QAction* a : {littleAction_, bigAction_}) a->setCheckable(true);
  // The Insert key flips the byte order, whereas the two menu entries each set a fixed one. The
  // key therefore needs an action of its own, added to the window because it appears in no menu.
  auto* insert = new QAction(this);
  insert->setShortcut(Qt::Key_Insert);
  connect(insert, &QAction::triggered, this, [this] { spy_.SetBigEndian(!spy_.BigEndian()); });
  addAction(insert);
  QMenu* floats = settings->addMenu("Float");
  // Refresh ticks entry i when the float size is 4 + 2 * i, so the sizes must stay in this order
  // and in steps of two.
  const std::pair<const char*, int> sizes[] = {
      {"4 bajty", 4}, {"6 bajtów", 6}, {"8 bajtów", 8}, {"10 bajtów", 10}};
  for (std::size_t i = 0; i < floatActions_.size(); ++i) {
    const int size = sizes[i].second;
    floatActions_[i] = add(floats, sizes[i].first, [this, size] { spy_.SetFloatSize(size); });
    floatActions_[i]->setCheckable(true);
  }
  add(settings, "Ustawienia podglądu", [this] { ShowSettings(); });
}

// Places the window at the left edge of the screen, centred vertically. A byte takes four
// character widths, two digits, a gap and its character, and six more are spare: with characters 8
// pixels wide a byte needs 32, so the minimum is 8 * 32 + 48 = 304 and the starting width 16 * 32
// + 48 = 560. The height is 640 or the available height if that is less, so 1040 available pixels
// leave 200 above the window.
void TFormSpyCOM::Place() {
  const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  const int cw = View(bkReceive)->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const int perRow = 4 * cw;
  setMinimumWidth(8 * perRow + 6 * cw);
  const int height = std::min(area.height(), 640);
  resize(16 * perRow + 6 * cw, height);
  move(area.left(), area.top() + (area.height() - height) / 2);
}

// ---- what it shows ----

void TFormSpyCOM::Refresh() {
  // Everything below is read afresh from the spy, so commands only change the spy and leave the
  // widgets to this method.
  setWindowTitle(spy_.Caption());
  const QIcon plug = style()->standardIcon(spy_.LinkIcon() == 1 ? QStyle::SP_DriveNetIcon
                                                                : QStyle::SP_ComputerIcon);
  bool anyBlocks = false;
  for (int b = 0; b < kBufferCount; ++b) {
    TPane& pane = panes_[b];
    pane.box->setVisible(spy_.Visible(b));
    pane.record->setIcon(plug);
    {
      // Without the blocker, setChecked would emit toggled and send SetRecording back to the spy
      // in the middle of a refresh. The menu actions need none, since they are connected to
      // triggered, which setChecked does not emit.
      const QSignalBlocker block(pane.record);
      pane.record->setChecked(spy_.Recording(b));
    }
    recordActions_[b]->setVisible(spy_.Visible(b));
    recordActions_[b]->setChecked(spy_.Recording(b));
    if (pane.view->BytesPerRow() != 0) pane.view->Rebuild();
    // Blocks in a hidden buffer do not count here: navigation is offered only if some visible
    // buffer has one.
    anyBlocks = anyBlocks || (spy_.Visible(b) && !spy_.Buffer(b).IsEmpty());
  }
  for (QAction* a : navigation_) a->setEnabled(anyBlocks);
  liveAction_->setChecked(spy_.LiveView());
  littleAction_->setChecked(!spy_.BigEndian());
  bigAction_->setChecked(spy_.BigEndian());
  for (std::size_t i = 0; i < floatActions_.size(); ++i)
    floatActions_[i]->setChecked(spy_.FloatSize() == 4 + 2 * static_cast<int>(i));
  countLabel_->setText(spy_.StatusLine());
  RefreshCursor();
}

// Describes the cursor of the focused buffer. The value row is stored before it is laid out, so
// that a later resize can lay it out again without asking the spy, and ValueText can return it
// unbroken.
void TFormSpyCOM::RefreshCursor() {
  const TBufView* view = View(focused_);
  const TCursorStatus s = spy_.CursorStatus(focused_, view->Cursor(), view->SelectionLength());
  cursorLabel_->setText(QStringLiteral(" %1 | %2 | %3").arg(s.sequence, s.offset, s.inBlock));
  valueRow_ = spy_.CursorValueRow(focused_, view->Cursor());
  ShowValueRow();
}

void TFormSpyCOM::ShowValueRow() {
  const QFontMetrics metrics = valueLabel_->fontMetrics();
  const int width = valueLabel_->contentsRect().width();
  // Counted in digits first; a font whose other characters are wider takes fewer.
  int columns = width / std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
  QStringList lines = ValueRowLines(valueRow_, columns);
  const auto fits = [&] {
    return std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
      return metrics.horizontalAdvance(line) <= width;
    });
  };
  while (columns > 1 && !fits()) lines = ValueRowLines(valueRow_, --columns);
  valueLabel_->setText(lines.join(QLatin1Char('\n')));
}

bool TFormSpyCOM::eventFilter(QObject* watched, QEvent* event) {
  // The resize is only observed and still passed on, so the label handles it as usual.
  if (watched == valueLabel_ && event->type() == QEvent::Resize) ShowValueRow();
  return QMainWindow::eventFilter(watched, event);
}

QString TFormSpyCOM::StatusText() const {
  return countLabel_->text();
}

// The short path for one appended block: the view adds it without a full Rebuild. The cursor
// labels are left to CursorMoved, which the focused view emits if its cursor moves along with the
// end.
void TFormSpyCOM::BlockAdded(int buffer) {
  panes_[buffer].view->BlockAdded();
  countLabel_->setText(spy_.StatusLine());
  for (QAction* a : navigation_) a->setEnabled(true);
  FlashTitle(buffer);
}

void TFormSpyCOM::FlashTitle(int buffer) {
  QLabel* title = panes_[buffer].title;
  title->setStyleSheet("color: red");
  // The label is the timer's context object, so the callback is dropped if the window closes
  // before the time is up.
  QTimer::singleShot(kFlashMs, title, [title] { title->setStyleSheet(QString()); });
}

// ---- commands ----

TBufView* TFormSpyCOM::FocusedView() const {
  return spy_.Visible(focused_) ? View(focused_) : nullptr;
}

void TFormSpyCOM::Select(const TBlockRef& ref) {
  if (ref.buffer < 0 || ref.block < 0) return;
  // Set before SelectBlock, because the CursorMoved handler ignores views other than the focused
  // one and would otherwise leave the status area on the old buffer.
  focused_ = ref.buffer;
  View(ref.buffer)->SelectBlock(ref.block);
}

void TFormSpyCOM::GoFirst() {
  if (const auto ref = spy_.First()) Select(*ref);
}

void TFormSpyCOM::GoLast() {
  if (const auto ref = spy_.Last()) Select(*ref);
}

// Starts from the block at the selection's lower end, not at the cursor, which may stand past the
// selected bytes: with the anchor at 16 and the cursor at 24 the search begins at 16. GoNext does
// the same. With the focused buffer hidden, both go to the first block instead.
void TFormSpyCOM::GoPrevious() {
  const TBufView* view = FocusedView();
  if (view == nullptr) return GoFirst();
  Select(spy_.Previous({focused_, spy_.Buffer(focused_).BlockAt(view->SelectionStart())}));
}

void TFormSpyCOM::GoNext() {
  const TBufView* view = FocusedView();
  if (view == nullptr) return GoFirst();
  const int block = spy_.Buffer(focused_).BlockAt(view->SelectionStart());
  // A negative number means no block lies at that offset, so there is nothing to step on from and
  // the last block is chosen.
  if (block < 0) return GoLast();
  Select(spy_.Next({focused_, block}));
}

void TFormSpyCOM::ToggleRecording(int visibleIndex, bool all) {
  spy_.ToggleRecording(visibleIndex, all);
}

// Qt asks with ShortcutOverride before it tries shortcuts. Accepting the event makes the key
// arrive as an ordinary key press, which keyPressEvent then handles.
bool TFormSpyCOM::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride &&
      RecordingKey(*static_cast<QKeyEvent*>(event)) >= 0) {
    event->accept();
    return true;
  }
  return QMainWindow::event(event);
}

void TFormSpyCOM::keyPressEvent(QKeyEvent* event) {
  const int f = RecordingKey(*event);
  if (f < 0) return QMainWindow::keyPressEvent(event);
  ToggleRecording(f, event->modifiers().testFlag(Qt::ShiftModifier));
}

void TFormSpyCOM::CopySelection() {
  const TBufView* view = FocusedView();
  if (view == nullptr || view->SelectionLength() == 0) return;
  QApplication::clipboard()->setText(
      spy_.CopyText(focused_, view->SelectionStart(), view->SelectionLength()));
}

void TFormSpyCOM::CopyBuffer(int buffer) {
  // The whole buffer, first byte to last.
  QApplication::clipboard()->setText(spy_.CopyText(buffer, 0, spy_.Buffer(buffer).TotalBytes()));
}

// Stores a new view word and repairs the focus if that word hid the focused buffer: with buffer 0
// hidden and 1 visible, focused_ becomes 1. If no buffer is visible, focused_ stays as it was and
// FocusedView returns null. An unchanged word does nothing, not even move the keyboard focus.
void TFormSpyCOM::ApplyViewWord(quint32 word) {
  if (word == spy_.ViewWord()) return;
  spy_.SetViewWord(word);
  if (!spy_.Visible(focused_)) {
    for (int b = 0; b < kBufferCount; ++b) {
      if (spy_.Visible(b)) {
        focused_ = b;
        break;
      }
    }
  }
  if (spy_.Visible(focused_)) View(focused_)->setFocus();
}

void TFormSpyCOM::ShowSettings() {
  QDialog dialog(this);
  dialog.setWindowTitle("Bufor portu komunikacji... Konfiguracja");
  auto* layout = new QVBoxLayout(&dialog);
  std::array<TSingleShowFormat, kBufferCount> parts{};
  for (int b = 0; b < kBufferCount; ++b) {
    auto* group = new QGroupBox(spy_.Title(b));
    auto* form = new QVBoxLayout(group);
    auto* chars = new QHBoxLayout;
    chars->addWidget(new QLabel("Formatowanie znaków:"));
    parts[b].hex = new QCheckBox("Hex");
    parts[b].ascii = new QCheckBox("ASCII");
    // Both buffers have the same choices: each says whose it is.
    const QString whose = " (" + spy_.Title(b) + ")";
    parts[b].hex->setAccessibleName(parts[b].hex->text() + whose);
    parts[b].ascii->setAccessibleName(parts[b].ascii->text() + whose);
    parts[b].hex->setChecked(ViewModeOf(spy_.ViewWord(), b) & vbHex);
    parts[b].ascii->setChecked(ViewModeOf(spy_.ViewWord(), b) & vbChars);
    chars->addWidget(parts[b].hex);
    chars->addWidget(parts[b].ascii);
    form->addLayout(chars);
    auto* frames = new QHBoxLayout;
    auto* formatLabel = new QLabel("Formatowanie ramek:");
    frames->addWidget(formatLabel);
    parts[b].format = new TSpokenCombo;
    formatLabel->setBuddy(parts[b].format);
    parts[b].format->setAccessibleName("Formatowanie ramek" + whose);
    for (const char* f : kFormats) parts[b].format->addItem(f);
    parts[b].format->setCurrentIndex(FrameFormatOf(spy_.ViewWord(), b));
    frames->addWidget(parts[b].format);
    form->addLayout(frames);
    layout->addWidget(group);
  }
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Anuluj", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Nothing has been written to the spy up to here, so cancelling needs no undoing. The widgets
  // can still be read below because the dialog lives until the method returns.
  if (dialog.exec() != QDialog::Accepted) return;
  int modes[kBufferCount], formats[kBufferCount];
  for (int b = 0; b < kBufferCount; ++b) {
    modes[b] = (parts[b].hex->isChecked() ? int{vbHex} : 0) |
               (parts[b].ascii->isChecked() ? int{vbChars} : 0);
    formats[b] = parts[b].format->currentIndex();
  }
  // Modes and formats are put into the spy's current word in one go, so the views change once for
  // the whole dialog.
  ApplyViewWord(WithFrameFormats(WithViewModes(spy_.ViewWord(), modes[0], modes[1], modes[2]),
                                 formats[0], formats[1], formats[2]));
}

void TFormSpyCOM::Open() {
  const QString path =
      QFileDialog::getOpenFileName(this, "Otwórz plik bufora danych", DocumentsFolder(), kFilter);
  if (!path.isEmpty()) spy_.LoadFromFile(path);
}

void TFormSpyCOM::Save() {
  if (!spy_.AnyBlocks()) return;
  QString filter;
  QString path = QFileDialog::getSaveFileName(this, "Zapisz plik bufora danych",
                                              DocumentsFolder() + "/" + TSpyCom::ProposedFileName(),
                                              kFilter, &filter, QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  // The extension is added only to a name without one and only under the *.buf filter: "test"
  // becomes "test.buf", while "test.txt" stays as typed.
  if (QFileInfo(path).suffix().isEmpty() && filter.contains("*.buf")) path += ".buf";
  spy_.SaveToFile(path);
}

}  // namespace phonix::ui
