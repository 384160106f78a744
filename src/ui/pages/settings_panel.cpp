/*
 * Fills a caller's form with setting controls and keeps them in step with a TSettingsEditor. User
 * actions go out as calls on editor_: the combos, radio buttons and band selectors through their
 * signals, the decimal fields through eventFilter. The way back is ShowValues, which copies the
 * editor's values into the controls, and ShowStates, which enables or disables them. The
 * constructor fills just the choice lists, so the current values appear with the first ShowValues.
 */
#include "ui/pages/settings_panel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/bands.h"
#include "core/surfaces.h"
#include "measure/settings_rules.h"
#include "ui/widgets/band_acoustic.h"
#include "ui/widgets/spoken_names.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

TSettingsPanel::TSettingsPanel(TSettingsEditor& editor, QFormLayout* form, QWidget* owner)
    : QObject(owner), editor_(editor), owner_(owner) {
  CBStandard = new TSpokenCombo;
  CBStandard->setObjectName("CBStandard");
  for (int i = 0; i <= static_cast<int>(ts60076_2017); ++i) {
    CBStandard->addItem(Q(StandardName(StandardFromIndex(i))));
  }
  // The row number goes straight to the editor and ShowValues selects the row by the enum value,
  // so the rows must keep the enum's order. activated fires on a user's choice only, not on
  // setCurrentIndex.
  connect(CBStandard, &QComboBox::activated, this, [this](int i) { editor_.SetStandard(i); });
  // The short captions: the edit side is the narrower one.
  auto* standard = new QLabel("Wymagania:");
  standard->setBuddy(CBStandard);
  form->addRow(standard, CBStandard);

  CBAreaType = new TSpokenCombo;
  CBAreaType->setObjectName("CBAreaType");
  for (int i = 0; i <= kAreaTypeMax; ++i) CBAreaType->addItem(Q(AreaTypeName(i)));
  connect(CBAreaType, &QComboBox::activated, this, [this](int i) { editor_.SetAreaType(i); });
  auto* area = new QLabel("Powierzchnia:");
  area->setBuddy(CBAreaType);
  form->addRow(area, CBAreaType);

  auto* sizes = new QWidget;
  auto* sizeRow = new QHBoxLayout(sizes);
  sizeRow->setContentsMargins(0, 0, 0, 0);
  sizeRow->addWidget(DecimalEdit(dfRadius, "ESphereRadius"));
  // Builds "radius × Y × Z m" in one row. ShowValues hides either the two "×" with Y and Z, or the
  // unit label.
  for (int i = 0; i < 2; ++i) {
    times_[static_cast<std::size_t>(i)] = new QLabel("×");
    sizeRow->addWidget(times_[static_cast<std::size_t>(i)]);
    sizeRow->addWidget(DecimalEdit(i == 0 ? dfDimY : dfDimZ, i == 0 ? "Edit_Y" : "Edit_Z"));
  }
  LabelUnit = new QLabel("m");
  sizeRow->addWidget(LabelUnit);
  sizeRow->addStretch(1);
  CaptionEditSize = new QLabel("Promień sfery:");
  form->addRow(CaptionEditSize, sizes);
  LabelEditArea = new QLabel;
  LabelEditArea->setAccessibleName("Pole nowej powierzchni");
  form->addRow(QString(), LabelEditArea);
  CaptionDevMax = new QLabel("σ<sub>omc max</sub> [dB]:");
  form->addRow(CaptionDevMax, DecimalEdit(dfDevMax, "EDevMax"));
  // The visible caption carries markup for the subscript, so the spoken name is given as plain
  // text.
  decimals_[dfDevMax]->setAccessibleName(QString::fromUtf8("σomc max [dB]:"));

  RGBandChoice = new QGroupBox("Zakres widmowy:");
  auto* choices = new QVBoxLayout(RGBandChoice);
  bandChoices_ = new QButtonGroup(owner);
  // The button ids are the band choice values themselves, so a click needs no translation and
  // ShowValues can find the button by value.
  for (int i = btLevelA; i <= btThirdOctave; ++i) {
    auto* button = new QRadioButton(Q(BandChoiceName(i)));
    bandChoices_->addButton(button, i);
    choices->addWidget(button);
  }
  connect(bandChoices_, &QButtonGroup::idClicked, this,
          [this](int id) { editor_.SetBandChoice(id); });
  GroupBands = new QGroupBox("Pasma widmowe:");
  auto* bands = new QFormLayout(GroupBands);
  BandMin = new TBandAcoustic(nullptr, "f min");
  BandMax = new TBandAcoustic(nullptr, "f max");
  bands->addRow("f min", BandMin);
  bands->addRow("f max", BandMax);
  connect(BandMin, &TBandAcoustic::OnChange, this,
          [this] { editor_.SetBandMin(BandMin->BandRange()); });
  connect(BandMax, &TBandAcoustic::OnChange, this,
          [this] { editor_.SetBandMax(BandMax->BandRange()); });
  auto* spectrum = new QWidget;
  auto* spectrumRow = new QVBoxLayout(spectrum);
  spectrumRow->setContentsMargins(0, 0, 0, 0);
  spectrumRow->addWidget(RGBandChoice);
  spectrumRow->addWidget(GroupBands);
  form->addRow(spectrum);

  objectControls_ = {CBStandard, CBAreaType,    CaptionEditSize,
                     LabelUnit,  LabelEditArea, CaptionDevMax};
  // Runs after the rows are built, because DecimalEdit fills decimals_. No slot may still be null
  // here: ShowStates and ShowValues use the pointers unchecked.
  for (QWidget* w : decimals_) objectControls_.push_back(w);
  for (QWidget* w : times_) objectControls_.push_back(w);
}

// Makes the field, registers it under its TDecimalField and routes its events through eventFilter.
// It has no parent yet; the layout that receives it sees to that.
QLineEdit* TSettingsPanel::DecimalEdit(TDecimalField field, const QString& name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setMaximumWidth(60);
  edit->installEventFilter(this);
  decimals_[field] = edit;
  return edit;
}

void TSettingsPanel::SpeakSizes() {
  // The box sizes share one caption ("2a × 2b × c [m]:"): each field reads its own factor.
  const QString caption = CaptionEditSize->text();
  // "2a × 2b × c [m]:" splits into "2a", "2b" and "c", giving the names "2a [m]", "2b [m]" and "c
  // [m]". "Promień sfery:" yields one part, so the radius field takes the whole caption and the
  // other two names stay as they were.
  const QStringList factors = QString(caption).remove(" [m]:").split(QString::fromUtf8(" × "));
  if (factors.size() != 3) {
    decimals_[dfRadius]->setAccessibleName(caption);
    return;
  }
  const TDecimalField fields[] = {dfRadius, dfDimY, dfDimZ};
  for (int i = 0; i < 3; ++i) decimals_[fields[i]]->setAccessibleName(factors[i] + " [m]");
}

// Turns focus and keys of a decimal field into an edit session: focus in begins it, focus out
// commits the text, Escape cancels it. Focus events still go on to the field, which needs them for
// its cursor.
bool TSettingsPanel::eventFilter(QObject* watched, QEvent* event) {
  for (int f = 0; f < kDecimalFieldCount; ++f) {
    QLineEdit* edit = decimals_[static_cast<std::size_t>(f)];
    if (watched != edit) continue;
    const auto field = static_cast<TDecimalField>(f);
    if (event->type() == QEvent::FocusIn) {
      editor_.BeginDecimal(field);
    } else if (event->type() == QEvent::FocusOut) {
      editor_.EndDecimal(field, edit->text().toStdString());
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        editor_.CancelDecimal(field);
        return true;
      }
      // Enter commits but the focus stays, so no FocusIn will follow; the next session is begun by
      // hand for the later focus out to end.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        editor_.EndDecimal(field, edit->text().toStdString());
        editor_.BeginDecimal(field);
        edit->selectAll();
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void TSettingsPanel::ShowValues() {
  const TSettingsEdits& edits = editor_.Edits();
  // The blockers last to the end of the method, so that filling the controls does not call the
  // editor back with half-updated values.
  const QSignalBlocker b1(CBStandard), b2(CBAreaType), b3(BandMin), b4(BandMax);
  CBStandard->setCurrentIndex(static_cast<int>(edits.Standard()));
  if (auto* items = qobject_cast<QStandardItemModel*>(CBAreaType->model())) {
    for (int i = 0; i <= kAreaTypeMax; ++i) {
      // A surface that does not fit the standard is only greyed; it can still be chosen.
      const bool fits = AreaTypeFitsStandard(edits.Standard(), i);
      items->item(i)->setForeground(fits ? owner_->palette().text()
                                         : owner_->palette().placeholderText());
    }
  }
  CBAreaType->setCurrentIndex(edits.AreaType());
  CaptionEditSize->setText(Q(edits.SizeCaption()));
  // Reads the caption label, so it must follow the setText above.
  SpeakSizes();
  for (int f = 0; f < kDecimalFieldCount; ++f) {
    decimals_[static_cast<std::size_t>(f)]->setText(
        Q(edits.DecimalText(static_cast<TDecimalField>(f))));
  }
  const bool radius = edits.UsesRadius();
  for (QWidget* w :
       {static_cast<QWidget*>(decimals_[dfDimY]), static_cast<QWidget*>(decimals_[dfDimZ]),
        static_cast<QWidget*>(times_[0]), static_cast<QWidget*>(times_[1])}) {
    w->setVisible(!radius);
  }
  LabelUnit->setVisible(radius);
  LabelEditArea->setText(Q(edits.AreaText()));

  if (QAbstractButton* button = bandChoices_->button(edits.BandChoice())) button->setChecked(true);
  // The selectors know octaves and thirds only, so a choice such as btLevelA shows them in
  // octaves.
  const int bandType = edits.BandChoice() == btThirdOctave ? btThirdOctave : btOctave;
  for (TBandAcoustic* selector : {BandMin, BandMax}) {
    selector->SetBandType(bandType);
    // The limits are opened fully before the values are set, then narrowed against each other.
    // With an old upper limit of 10 and a new minimum of 12, the stale limit would otherwise still
    // hold while 12 is being set.
    selector->SetBandRangeMin(kBandIndexMin);
    selector->SetBandRangeMax(kBandIndexMax);
  }
  BandMin->SetBandRange(edits.BandMin());
  BandMax->SetBandRange(edits.BandMax());
  // Each selector ends where the other stands, which keeps f min from passing f max.
  BandMin->SetBandRangeMax(edits.BandMax());
  BandMax->SetBandRangeMin(edits.BandMin());
}

void TSettingsPanel::ShowStates(bool objectEditable, bool bandChoiceEnabled, bool bandsEnabled) {
  for (QWidget* w : objectControls_) w->setEnabled(objectEditable);
  RGBandChoice->setEnabled(bandChoiceEnabled);
  GroupBands->setEnabled(bandsEnabled);
}

}  // namespace phonix::ui
