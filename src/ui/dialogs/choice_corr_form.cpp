/*
 * Two dialogs that leave the rules to a separate object and keep only widgets themselves.
 * TFormChoiceCorr forwards clicks, typing and keys to choice_, and TFormCorrEdit does the same
 * with edit_; their Show methods then copy the resulting state back into the widgets. A change
 * made in those objects becomes visible only after Show. The list of the first dialog is filled by
 * Reload, which ChooseEntry calls before running it. The second edits a value in a temporary line
 * edit laid over the grid cell, with at most one open at a time.
 */
#include "ui/dialogs/choice_corr_form.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/pages/envir_page.h"
#include "ui/window/node_images.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Buttons in a dialog are auto-default otherwise, and Enter would press one of them.
QPushButton* Button(const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setAutoDefault(false);
  return button;
}

const QColor kNavy(0, 0, 128);

// Groups of three rows tinted in turn, as on the environment page.
QColor RowTint(int row) {
  // Rows 0 to 2 are white, 3 to 5 tinted, 6 to 8 white again.
  return (row / 3) % 2 ? QColor(240, 244, 250) : QColor(Qt::white);
}

}  // namespace

// --- TFormChoiceCorr -----------------------------------------------------------------------

TFormChoiceCorr::TFormChoiceCorr(TChoiceCorrHost& host, int mode, const TData* current,
                                 QWidget* parent)
    : QDialog(parent), choice_(host, mode, current) {
  setObjectName(QStringLiteral("TFormChoiceCorr"));
  Build();
}

// Creates the widgets and connects them once; the list stays empty and the visibility unset until
// the first Show.
void TFormChoiceCorr::Build() {
  setWindowTitle(Q(choice_.Caption()));
  auto* layout = new QVBoxLayout(this);
  LabelList = new QLabel(Q(choice_.ListLabel()));
  ListCorr = new QListWidget;
  ListCorr->setObjectName(QStringLiteral("ListCorr"));
  ListCorr->setAccessibleName(LabelList->text());
  ListCorr->setIconSize(QSize(16, 16));
  LabelList->setBuddy(ListCorr);
  LabelEmpty = new QLabel;
  LabelEmpty->setAlignment(Qt::AlignCenter);
  LabelEmpty->setMinimumHeight(160);
  LabelName = new QLabel(Q(choice_.NameLabel()));
  EName = new QLineEdit;
  EName->setObjectName(QStringLiteral("EName"));
  EName->setAccessibleName(LabelName->text());
  LabelName->setBuddy(EName);
  // Lets eventFilter take Enter and Escape before the field or the dialog reacts to them.
  EName->installEventFilter(this);
  ChBReadOnly = new QCheckBox(QStringLiteral("Tylko do odczytu"));
  layout->addWidget(LabelList);
  layout->addWidget(ListCorr, 1);
  // Shares the list's place: Show makes exactly one of the two visible.
  layout->addWidget(LabelEmpty, 1);
  layout->addWidget(LabelName);
  layout->addWidget(EName);
  layout->addWidget(ChBReadOnly);

  auto* buttons = new QHBoxLayout;
  BtnOK = Button("OK", this);
  BtnNew = Button("Nowa", this);
  BtnEdit = Button("Edytuj", this);
  BtnDelete = Button("Usuń", this);
  BtnClear = Button("Wyczyść", this);
  BtnClose = Button("Zamknij", this);
  buttons->addStretch(1);
  for (QPushButton* b : {BtnOK, BtnNew, BtnEdit, BtnDelete, BtnClear, BtnClose})
    buttons->addWidget(b);
  layout->addLayout(buttons);
  resize(360, 380);

  // Only a click chooses: the list taking the focus must not copy a name.
  connect(ListCorr, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
    // Ignores a press that comes while Show is refilling the list.
    if (showing_) return;
    choice_.Click(ListCorr->row(item));
    Show();
  });
  connect(ListCorr, &QListWidget::itemDoubleClicked, this, [this] {
    // A double click bypasses the OK button, so the button's own conditions are checked first. The
    // entry was already chosen by the press that began the double click.
    if (choice_.OkVisible() && choice_.OkEnabled() && choice_.Ok()) accept();
  });
  connect(EName, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int caret = EName->cursorPosition();
    const int before = static_cast<int>(text.size());
    // The name may come back altered by choice_. Writing it into the field does not start this
    // handler again, since textEdited reports only the user's edits.
    choice_.SetName(text.toStdString());
    const QString cleaned = Q(choice_.Name());
    if (cleaned != text) {
      EName->setText(cleaned);
      // Moves the caret back by the number of characters dropped: with 4 typed, 3 kept and the
      // caret at 3, it goes to 2. Without this, setText would leave it at the end.
      EName->setCursorPosition(caret - (before - static_cast<int>(cleaned.size())));
    }
    Show();
  });
  connect(BtnOK, &QPushButton::clicked, this, [this] {
    // When Ok returns false the dialog stays open, and Show displays whatever state the attempt
    // left.
    if (choice_.Ok()) accept();
    Show();
  });
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnDelete, &QPushButton::clicked, this, [this] {
    choice_.Delete();
    Show();
  });
  connect(BtnClear, &QPushButton::clicked, this, [this] {
    choice_.ClearAll();
    Show();
  });
  connect(BtnNew, &QPushButton::clicked, this, [this] {
    choice_.New();
    Show();
  });
  connect(BtnEdit, &QPushButton::clicked, this, [this] {
    choice_.Edit();
    Show();
  });
}

// Returning true consumes the key, so in the name field neither Enter nor Escape closes the
// dialog. Other keys go on to the field.
bool TFormChoiceCorr::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EName && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // In the two open modes Enter does no more than refresh the widgets.
      if (choice_.Mode() != cmOpenTable && choice_.Mode() != cmOpenPattern) choice_.Enter();
      Show();
      return true;
    }
    if (key == Qt::Key_Escape) {
      choice_.Escape();
      Show();
      EName->selectAll();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormChoiceCorr::Reload() {
  choice_.Load();
  Show();
}

// Copies the whole state of choice_ into the widgets; handlers call it after a change instead of
// setting widgets themselves.
void TFormChoiceCorr::Show() {
  showing_ = true;
  const auto& entries = choice_.Entries();
  std::vector<std::string> listed;
  for (const TChoiceEntry& e : entries) listed.push_back(e.Entry() + '/' + std::to_string(e.image));
  // The list is rebuilt only when a text or image differs from what was shown last. A needless
  // rebuild would delete the items and lose the scroll position.
  if (listed != shownEntries_) {
    shownEntries_ = std::move(listed);
    // Digits of the largest number: with 12 entries the width is 2, and "1." gets one figure space
    // in front.
    const int width = static_cast<int>(std::to_string(entries.size()).size());
    ListCorr->clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Figure spaces are as wide as digits: the numbers line up on the right.
      const QString number =
          QStringLiteral("%1.").arg(static_cast<int>(i + 1), width, 10, QChar(0x2007));
      auto* item = new QListWidgetItem(number + QStringLiteral("  ") + Q(entries[i].name));
      // A negative image number means an entry without an icon.
      if (entries[i].image >= 0) item->setIcon(NodeImage(entries[i].image));
      ListCorr->addItem(item);
    }
  }
  // Row -1 leaves no current row, so a selection that is not to be highlighted stays invisible.
  ListCorr->setCurrentRow(choice_.Highlighted() ? choice_.Selected() : -1);
  const bool empty = entries.empty();
  ListCorr->setVisible(!empty);
  LabelEmpty->setVisible(empty);
  LabelEmpty->setText(Q(choice_.EmptyText()));
  LabelList->setEnabled(!empty);
  // Written only when different, because setText moves the caret to the end even for the same
  // text.
  if (EName->text() != Q(choice_.Name())) EName->setText(Q(choice_.Name()));
  EName->setEnabled(choice_.NameEnabled());
  ChBReadOnly->setVisible(choice_.Mode() == cmOpenPattern && readOnlyShown_);
  BtnOK->setVisible(choice_.OkVisible());
  BtnOK->setEnabled(choice_.OkEnabled());
  BtnNew->setVisible(choice_.TableButtonsVisible());
  BtnEdit->setVisible(choice_.TableButtonsVisible());
  BtnEdit->setEnabled(choice_.EditEnabled());
  BtnDelete->setVisible(choice_.ManageVisible());
  BtnClear->setVisible(choice_.ManageVisible());
  // Deleting needs a selected entry as well; clearing does not.
  BtnDelete->setEnabled(choice_.ManageEnabled() && choice_.Selected() >= 0);
  BtnClear->setEnabled(choice_.ManageEnabled());
  showing_ = false;
}

// Gives the state of the box whether or not Show has made it visible.
bool TFormChoiceCorr::ReadOnlyChecked() const {
  return ChBReadOnly->isChecked();
}

// Reloads before each run, so a reused dialog does not start with an old list. The name is
// selected so that typing replaces it. True only when the dialog was accepted, which takes a
// successful Ok.
bool TFormChoiceCorr::ChooseEntry() {
  Reload();
  EName->setFocus();
  EName->selectAll();
  return exec() == QDialog::Accepted;
}

// --- TFormCorrEdit -------------------------------------------------------------------------

TFormCorrEdit::TFormCorrEdit(TCorrEdit& edit, QWidget* parent) : QDialog(parent), edit_(edit) {
  setObjectName(QStringLiteral("TFormCorrEdit"));
  setWindowTitle(QString::fromUtf8(TCorrEdit::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(Q(edit_.Name()));
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  layout->addWidget(name);
  SGCorr = new QTableWidget(TCorrEdit::kRows, 2);
  SGCorr->setObjectName(QStringLiteral("SGCorr"));
  SGCorr->setAccessibleName(Q(edit_.Name()));
  SGCorr->setHorizontalHeaderLabels({QStringLiteral("pasmo"), QStringLiteral("wartość [dB]")});
  SGCorr->verticalHeader()->hide();
  // The grid's own editing is off, as values must pass through OpenEditor and CommitEditor to
  // reach edit_.
  SGCorr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGCorr->setSelectionMode(QAbstractItemView::SingleSelection);
  // The arrows walk the cells; Tab goes on to the buttons instead of round the grid.
  SGCorr->setTabKeyNavigation(false);
  SGCorr->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Needed for Enter on the grid, which opens the editor on the current row.
  SGCorr->installEventFilter(this);
  for (int row = 0; row < TCorrEdit::kRows; ++row) {
    auto* band = new QTableWidgetItem(Q(TEnvirPage::BandRowLabel(row)));
    if (TEnvirPage::OctaveCentre(row)) band->setForeground(kNavy);
    band->setBackground(RowTint(row));
    SGCorr->setItem(row, 0, band);
    auto* value = new QTableWidgetItem;
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setBackground(RowTint(row));
    if (TEnvirPage::OctaveCentre(row)) value->setForeground(kNavy);
    SGCorr->setItem(row, 1, value);
  }
  SGCorr->setCurrentCell(0, 1);
  layout->addWidget(SGCorr, 1);
  auto* buttons = new QHBoxLayout;
  BtnClear = Button("Wyczyść", this);
  BtnRestore = Button("Przywróć", this);
  BtnSave = Button("Zachowaj", this);
  auto* close = Button("Zamknij", this);
  buttons->addWidget(BtnClear);
  buttons->addWidget(BtnRestore);
  buttons->addStretch(1);
  buttons->addWidget(BtnSave);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(BtnClear, &QPushButton::clicked, this, [this] {
    edit_.Clear();
    Show();
  });
  connect(BtnRestore, &QPushButton::clicked, this, [this] {
    edit_.Restore();
    Show();
  });
  connect(BtnSave, &QPushButton::clicked, this, [this] {
    edit_.Save();
    Show();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(SGCorr, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { OpenEditor(row); });
  // Tall enough for every row when the screen allows.
  const int rows = SGCorr->verticalHeader()->defaultSectionSize() * (TCorrEdit::kRows + 1);
  // The extra 120 pixels leave room for the name, buttons and margins. On a screen with 800 usable
  // pixels the height is at most 760; without a screen the full height is requested first, less
  // 40.
  const int screen = QGuiApplication::primaryScreen()
                         ? QGuiApplication::primaryScreen()->availableGeometry().height()
                         : rows + 120;
  resize(300, std::min(rows + 120, screen - 40));
  Show();
}

// Refreshes only the value column and two buttons; the band column is fixed by the constructor.
void TFormCorrEdit::Show() {
  for (int row = 0; row < TCorrEdit::kRows; ++row)
    SGCorr->item(row, 1)->setText(Q(edit_.ValueText(row)));
  BtnSave->setEnabled(edit_.SaveEnabled());
  BtnRestore->setEnabled(edit_.RestoreEnabled());
}

// Opens the line edit over the value cell of the row. An editor still open is committed first, so
// moving to another cell does not lose its text.
void TFormCorrEdit::OpenEditor(int row) {
  if (editor_) CommitEditor();
  editorRow_ = row;
  // Comes before the rectangle is read, because making the cell current can scroll the grid.
  SGCorr->setCurrentCell(row, 1);
  // The viewport is the parent because visualItemRect gives viewport coordinates.
  editor_ = new QLineEdit(SGCorr->viewport());
  editor_->setObjectName(QStringLiteral("EditValue"));
  editor_->setGeometry(SGCorr->visualItemRect(SGCorr->item(row, 1)));
  editor_->setText(Q(edit_.ValueText(row)));
  editor_->installEventFilter(this);
  connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Filters each edit while typing; the final text is still handed to edit_ by CommitEditor.
    const QString cleaned = Q(TCorrEdit::CleanTyping(text.toStdString()));
    if (cleaned != text) editor_->setText(cleaned);
  });
  editor_->show();
  editor_->setFocus();
  editor_->selectAll();
}

// Stores the text, then closes the editor and refreshes, so the cell shows the value as edit_ now
// gives it. Does nothing when no editor is open.
void TFormCorrEdit::CommitEditor() {
  if (!editor_) return;
  edit_.Commit(editorRow_, editor_->text().toStdString());
  CloseEditor();
  Show();
}

// Deleted later: it may be handling its own key press.
void TFormCorrEdit::CloseEditor() {
  // Expects an open editor and stores nothing, so calling it alone discards the typing.
  editor_->hide();
  // The old editor exists until the event loop deletes it; without its name it cannot be found in
  // place of a new one.
  editor_->setObjectName(QString());
  editor_->removeEventFilter(this);
  editor_->deleteLater();
  // Marks the editor as closed at once, before the actual deletion, so that eventFilter and
  // OpenEditor no longer use it.
  editor_ = nullptr;
  SGCorr->setFocus();
}

bool TFormCorrEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == editor_) {
    const int row = editorRow_;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CommitEditor();
      return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      CommitEditor();
      // Up on row 0 and Down on the last row stay there: the value is committed and the editor
      // opens again on the same row.
      const int next = std::clamp(row + (key == Qt::Key_Up ? -1 : 1), 0, TCorrEdit::kRows - 1);
      OpenEditor(next);
      return true;
    }
    // Drops the typed text and leaves the dialog open; edit_ keeps its former value.
    if (key == Qt::Key_Escape) {
      CloseEditor();
      return true;
    }
  } else if (watched == SGCorr && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    OpenEditor(SGCorr->currentRow());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The close button, Escape on the grid and the window's close box come through here, and the
// dialog stays open while CanClose returns false.
void TFormCorrEdit::reject() {
  if (edit_.CanClose()) QDialog::reject();
}

}  // namespace phonix::ui
