/*
 * Edits the defaults for a new measurement object: a category list switches between a text memo
 * and a form of numeric settings. Edits go straight to the page model page_, which holds the
 * values, and ShowValues copies the model back into the controls. The model is constructed with
 * references to this widget, which also gives it the workspace defaults and the file dialogs.
 * Controls that report programmatic changes are silenced during ShowValues, so that showing a
 * value is not taken for an edit.
 */
#include "ui/pages/config_page.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "measure/settings_rules.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/pages/memo_text.h"
#include "ui/pages/settings_panel.h"
#include "ui/widgets/int_edit2.h"
#include "ui/widgets/memo_edit.h"
#include "ui/widgets/spoken_names.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Adds a captioned number field with a lower limit of 1 and passes its new value to the callback
// on each OnChange. The callback is moved into the connection, which lives as long as the field.
TIntEdit2* IntEdit(QFormLayout* form, const QString& caption, std::function<void(int)> changed) {
  auto* edit = new TIntEdit2(nullptr, caption);
  edit->SetMinVal(1);
  QObject::connect(edit, &TIntEdit2::OnChange, edit,
                   [edit, changed = std::move(changed)] { changed(edit->Value()); });
  form->addRow(caption, edit);
  return edit;
}

// The callback receives the position of the chosen item, so the order of the items is part of the
// contract: for the open button 0 is the default and 1 a file. The menu is given an owner because
// QPushButton does not take ownership of it.
QPushButton* MenuButton(const QString& text, std::initializer_list<QString> items,
                        std::function<void(int)> chosen, QWidget* owner) {
  auto* button = new QPushButton(text);
  auto* menu = new QMenu(owner);
  int index = 0;
  for (const QString& item : items) {
    menu->addAction(item, owner, [chosen, index] { chosen(index); });
    ++index;
  }
  button->setMenu(menu);
  return button;
}

}  // namespace

TFrConfig::TFrConfig(TWorkspace& workspace, TQtFileDialogs& dialogs,
                     std::function<TFilePlaces()> places, QWidget* parent)
    : QWidget(parent),
      workspace_(workspace),
      dialogs_(dialogs),
      places_(std::move(places)),
      page_(*this, *this) {
  setObjectName(QStringLiteral("TFrConfig"));
  setAccessibleName(QStringLiteral("Domyślny obiekt"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Ustawienia NOWEGO OBIEKTU pomiarowego:"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);

  auto* top = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("Kategoria:"));
  CBCategory = new TSpokenCombo;
  CBCategory->setObjectName(QStringLiteral("CBCategory"));
  for (const char* name : kConfigCategoryNames) CBCategory->addItem(QString::fromUtf8(name));
  caption->setBuddy(CBCategory);
  // Emitted only when the user picks an entry, not when ShowValues sets the index.
  connect(CBCategory, &QComboBox::activated, this, [this](int i) { page_.SetCategory(i); });
  top->addWidget(caption);
  top->addWidget(CBCategory);
  top->addStretch(1);
  top->addWidget(MenuButton(
      QStringLiteral("Otwórz..."), {QStringLiteral("domyślny"), QStringLiteral("z pliku")},
      [this](int i) { i == 0 ? page_.OpenDefault() : page_.OpenFromFile(); }, this));
  top->addWidget(MenuButton(
      QStringLiteral("Zapisz..."), {QStringLiteral("jako domyślny"), QStringLiteral("do pliku")},
      [this](int i) { i == 0 ? page_.SaveAsDefault() : page_.SaveToFile(); }, this));
  layout->addLayout(top);

  pages_ = new QStackedWidget;
  auto* memoPage = new QWidget;
  auto* memoLayout = new QVBoxLayout(memoPage);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  LabelMemo = new QLabel;
  Memo = new TMemoEdit;
  Memo->setObjectName(QStringLiteral("MemoDefault"));
  memoLayout->addWidget(LabelMemo);
  memoLayout->addWidget(Memo, 1);
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { page_.TextEdited(MemoText(Memo)); });
  // ShowValues selects these by number, the memo as 0 and the settings as 1, so the order of the
  // two calls matters.
  pages_->addWidget(memoPage);
  pages_->addWidget(BuildSettings());
  layout->addWidget(pages_, 1);
  // Comes last, since showing the loaded values needs every control created above.
  page_.LoadFromCurrent();
}

TFrConfig::~TFrConfig() {
  // The memo outlives the page model while the widget is torn down.
  Memo->disconnect(this);
}

QWidget* TFrConfig::BuildSettings() {
  auto* box = new QGroupBox(QString::fromUtf8(kConfigCategoryNames[ccSettings]));
  // Together with the stretch below it, this keeps the box at its natural height at the top of the
  // page instead of letting it spread downwards.
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* form = new QFormLayout(box);
  settings_ = new TSettingsPanel(page_, form, this);
  IntEditTimeMeas =
      IntEdit(form, QStringLiteral("Czas pomiaru:"), [this](int v) { page_.SetTime(v); });
  LabelMaxTime = new QLabel;
  LabelMaxTime->setAccessibleName(QStringLiteral("Maksymalny czas pomiaru"));
  form->addRow(QString(), LabelMaxTime);
  IntEditChannels =
      IntEdit(form, QStringLiteral("Ilość pozycji:"), [this](int v) { page_.SetChannels(v); });
  IntEditCycleMeas =
      IntEdit(form, QStringLiteral("Ilość cykli:"), [this](int v) { page_.SetCycles(v); });
  EDoubleMic = new QLineEdit;
  EDoubleMic->setObjectName(QStringLiteral("EDoubleMic"));
  EDoubleMic->installEventFilter(this);
  form->addRow(QStringLiteral("Powielone pozycje mikrofonu:"), EDoubleMic);
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(box);
  column->addStretch(1);
  return holder;
}

// Commits the microphone field as a whole, when it loses the focus or on Enter, so half-typed text
// does not reach the model. Escape puts the model's text back. The handled keys are consumed here,
// while the focus event goes on to the field, which needs it too.
bool TFrConfig::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EDoubleMic) {
    if (event->type() == QEvent::FocusOut) {
      page_.EndCountedTwice(EDoubleMic->text().toStdString());
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        ShowValues();
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        page_.EndCountedTwice(EDoubleMic->text().toStdString());
        EDoubleMic->selectAll();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

TDefault& TFrConfig::Defaults() {
  return workspace_.Defaults();
}

bool TFrConfig::ChooseOpenFile(TSaveChoice& choice) {
  return dialogs_.OpenOne(choice);
}

TFileDialogs& TFrConfig::Dialogs() {
  return dialogs_;
}

void TFrConfig::ShowValues() {
  // Setting a number would otherwise fire OnChange and write to the model while its values are
  // still being shown. The microphone field needs no blocker, as only the event filter reads it.
  const QSignalBlocker b1(CBCategory), b2(IntEditTimeMeas), b3(IntEditChannels),
      b4(IntEditCycleMeas);
  CBCategory->setCurrentIndex(page_.Category());
  const bool settings = page_.Category() == ccSettings;
  pages_->setCurrentIndex(settings ? 1 : 0);
  // In the settings category the memo keeps its old text, as its page is hidden.
  if (!settings) {
    LabelMemo->setText(Q(page_.TextCaption()));
    LabelMemo->setVisible(!page_.TextCaption().empty());
    Memo->setAccessibleName(CBCategory->currentText());
    ShowMemoText(Memo, page_.Text());
  }
  settings_->ShowValues();
  settings_->ShowStates(true, page_.BandChoiceEnabled(), page_.BandsEnabled());
  // The limit depends on the other settings, so it is renewed before the value, which then meets
  // the current maximum and not the previous one. The same order holds for positions and cycles.
  IntEditTimeMeas->SetMaxVal(page_.TimeMax());
  IntEditTimeMeas->SetValue(page_.Time());
  LabelMaxTime->setText(Q(page_.MaxTimeLabel()));
  IntEditChannels->SetMaxVal(kMaxPositions);
  IntEditChannels->SetValue(page_.Channels());
  IntEditCycleMeas->SetMaxVal(page_.CyclesMax());
  IntEditCycleMeas->SetValue(page_.Cycles());
  EDoubleMic->setText(Q(page_.CountedTwice()));
}

}  // namespace phonix::ui
