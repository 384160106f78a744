/*
 * Builds the page where a measurement object is set up, with the values in force on the left and
 * the values being edited on the right. The edits live in model_, not in the widgets: signals hand
 * new values to its setters, and ShowValues and ShowStates copy its values and enabled flags back.
 * Decimal fields report through eventFilter instead, as an edit begun, ended or cancelled.
 * ShowValues blocks the signals of the controls that would otherwise report its own changes as
 * edits.
 */
#include "ui/pages/meas_set_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "app/measure_station.h"
#include "core/surfaces.h"
#include "measure/settings_rules.h"
#include "ui/widgets/band_acoustic.h"
#include "ui/widgets/int_edit2.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Returns the label so that a new one can be named within an expression. The value alone doesn't
// say what it is, so a screen reader needs this name.
QLabel* Named(QLabel* label, const QString& name) {
  label->setAccessibleName(name);
  return label;
}

}  // namespace

TFrMeasSet::TFrMeasSet(TMeasureStation& station, std::function<void()> applied, QWidget* parent)
    : QWidget(parent),
      station_(station),
      applied_(std::move(applied)),
      model_(station.workspace, station.statistics, station.power, *this, *this) {
  setAccessibleName("Obiekt");
  auto* layout = new QHBoxLayout(this);
  GroupCurrent = new QGroupBox("Parametry aktualne:");
  GroupEdits = new QGroupBox("Parametry ustawiane:");
  BuildCurrent(GroupCurrent);
  BuildEdits(GroupEdits);
  GroupCurrent->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
  GroupEdits->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  layout->addWidget(GroupCurrent, 2, Qt::AlignTop);
  layout->addWidget(GroupEdits, 3, Qt::AlignTop);
  // Nothing above loads an element, so this shows the state model_ has after its construction.
  // Both calls need the two boxes to be built.
  ShowValues();
  ShowStates();
}

void TFrMeasSet::BuildCurrent(QGroupBox* box) {
  auto* form = new QFormLayout(box);
  // The value is a reference to a member pointer, so the lambda itself fills the member. The
  // caption label is handed out for the rows whose caption ShowValues rewrites, and the others
  // pass nullptr.
  const auto row = [form](const QString& caption, QLabel*& value, QLabel** captionLabel) {
    auto* label = new QLabel(caption);
    value = Named(new QLabel, caption);
    // A value that contains a character such as "<" is then shown as it is and not read as markup.
    value->setTextFormat(Qt::PlainText);
    form->addRow(label, value);
    if (captionLabel) *captionLabel = label;
  };
  row("Wymagania według:", LabelStandard, nullptr);
  row("Powierzchnia pomiarowa:", LabelAreaType, nullptr);
  row("Promień sfery:", LabelSize, &CaptionSize);
  LabelArea = Named(new QLabel, "Pole powierzchni");
  form->addRow(QString(), LabelArea);
  row("Ilość pozycji:", LabelPositions, &CaptionPositions);
  row("Ilość cykli:", LabelCycles, &CaptionCycles);
  row("Czas pomiaru:", LabelTime, nullptr);
  auto* sigma = new QLabel("σ<sub>omc max</sub>:");
  // The visible caption contains markup, so the accessible name is written separately in plain
  // letters.
  LabelDevMax = Named(new QLabel, "σ omc max");
  form->addRow(sigma, LabelDevMax);
  row("Zakres widmowy:", LabelBands, nullptr);
  LabelBands->setWordWrap(true);
}

// Stores the field under its TDecimalField index, by which eventFilter later tells which one an
// event belongs to. The widget has no parent until the caller puts it into a layout.
QLineEdit* TFrMeasSet::DecimalEdit(TDecimalField field, const QString& name) {
  auto* edit = new QLineEdit;
  edit->setAccessibleName(name);
  edit->setMaximumWidth(60);
  edit->installEventFilter(this);
  decimals_[field] = edit;
  return edit;
}

void TFrMeasSet::BuildEdits(QGroupBox* box) {
  auto* form = new QFormLayout(box);

  CBStandard = new QComboBox;
  CBStandard->setObjectName("CBStandard");
  // The row number is passed to SetStandard as it is, so the entries must follow the order of
  // StandardFromIndex without gaps, up to ts60076_2017 as the last.
  for (int i = 0; i <= static_cast<int>(ts60076_2017); ++i) {
    CBStandard->addItem(Q(StandardName(StandardFromIndex(i))));
  }
  // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
  // box does not change the model.
  connect(CBStandard, &QComboBox::activated, this, [this](int i) { model_.SetStandard(i); });
  // The short captions: the edit side is the narrower one.
  form->addRow(new QLabel("Wymagania:"), CBStandard);

  CBAreaType = new QComboBox;
  CBAreaType->setObjectName("CBAreaType");
  for (int i = 0; i <= kAreaTypeMax; ++i) CBAreaType->addItem(Q(AreaTypeName(i)));
  connect(CBAreaType, &QComboBox::activated, this, [this](int i) { model_.SetAreaType(i); });
  form->addRow(new QLabel("Powierzchnia:"), CBAreaType);

  auto* sizes = new QWidget;
  auto* sizeRow = new QHBoxLayout(sizes);
  sizeRow->setContentsMargins(0, 0, 0, 0);
  // The row serves both kinds of size. This field stays visible in either case, while ShowValues
  // shows or hides the two fields and signs after it.
  sizeRow->addWidget(DecimalEdit(dfRadius, "ESphereRadius"));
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
  LabelEditArea = Named(new QLabel, "Pole nowej powierzchni");
  form->addRow(QString(), LabelEditArea);
  CaptionDevMax = new QLabel("σ<sub>omc max</sub> [dB]:");
  form->addRow(CaptionDevMax, DecimalEdit(dfDevMax, "EDevMax"));

  RGBandChoice = new QGroupBox("Zakres widmowy:");
  auto* choices = new QVBoxLayout(RGBandChoice);
  bandChoices_ = new QButtonGroup(this);
  for (int i = btLevelA; i <= btThirdOctave; ++i) {
    auto* button = new QRadioButton(Q(BandChoiceName(i)));
    // The button's id is the band type itself, so idClicked can pass it straight to SetBandChoice,
    // and ShowValues finds the button again by the same number.
    bandChoices_->addButton(button, i);
    choices->addWidget(button);
  }
  connect(bandChoices_, &QButtonGroup::idClicked, this,
          [this](int id) { model_.SetBandChoice(id); });
  GroupBands = new QGroupBox("Pasma widmowe:");
  auto* bands = new QFormLayout(GroupBands);
  BandMin = new TBandAcoustic(nullptr, "f min");
  BandMax = new TBandAcoustic(nullptr, "f max");
  bands->addRow("f min", BandMin);
  bands->addRow("f max", BandMax);
  connect(BandMin, &TBandAcoustic::OnChange, this,
          [this] { model_.SetBandMin(BandMin->BandRange()); });
  connect(BandMax, &TBandAcoustic::OnChange, this,
          [this] { model_.SetBandMax(BandMax->BandRange()); });
  auto* spectrum = new QWidget;
  auto* spectrumRow = new QVBoxLayout(spectrum);
  spectrumRow->setContentsMargins(0, 0, 0, 0);
  spectrumRow->addWidget(RGBandChoice);
  spectrumRow->addWidget(GroupBands);
  form->addRow(spectrum);

  IntEditTimeMeas = new TIntEdit2(nullptr, "Czas pomiaru:");
  // The lower limit is fixed at 1 here, as for the channels and cycles below; the upper limits
  // depend on the model and are set in ShowValues.
  IntEditTimeMeas->SetMinVal(1);
  connect(IntEditTimeMeas, &TIntEdit2::OnChange, this,
          [this] { model_.SetTime(IntEditTimeMeas->Value()); });
  CaptionTimeMeas = new QLabel("Czas pomiaru:");
  form->addRow(CaptionTimeMeas, IntEditTimeMeas);
  LabelMaxTime = Named(new QLabel, "Maksymalny czas pomiaru");
  LabelMaxTime->setWordWrap(true);
  form->addRow(QString(), LabelMaxTime);

  IntEditChannels = new TIntEdit2(nullptr, "Ilość pozycji:");
  IntEditChannels->SetMinVal(1);
  connect(IntEditChannels, &TIntEdit2::OnChange, this,
          [this] { model_.SetChannels(IntEditChannels->Value()); });
  CaptionChannels = new QLabel("Ilość pozycji:");
  form->addRow(CaptionChannels, IntEditChannels);

  IntEditCycleMeas = new TIntEdit2(nullptr, "Ilość cykli:");
  IntEditCycleMeas->SetMinVal(1);
  connect(IntEditCycleMeas, &TIntEdit2::OnChange, this,
          [this] { model_.SetCycles(IntEditCycleMeas->Value()); });
  CaptionCycleMeas = new QLabel("Ilość cykli:");
  form->addRow(CaptionCycleMeas, IntEditCycleMeas);

  ChBSingleChannel = new QCheckBox("Użyj jednego mikrofonu");
  connect(ChBSingleChannel, &QCheckBox::clicked, this,
          [this](bool on) { model_.SetSingleChannel(on); });
  form->addRow(ChBSingleChannel);

  auto* buttons = new QWidget;
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  BtnApply = new QPushButton("Zastosuj");
  BtnRefresh = new QPushButton("Odśwież");
  BtnReopen = new QPushButton("Przywróć");
  BtnReopen->setEnabled(false);
  connect(BtnApply, &QPushButton::clicked, this, [this] {
    // A field being typed in counts as left.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    model_.Apply();
  });
  connect(BtnRefresh, &QPushButton::clicked, this, [this] { model_.Refresh(); });
  buttonRow->addStretch(1);
  for (QPushButton* button : {BtnApply, BtnRefresh, BtnReopen}) buttonRow->addWidget(button);
  form->addRow(buttons);

  // The controls that ShowStates enables or disables together by ObjectEditable. The list is
  // filled last because it copies pointers, which must be set by then.
  objectControls_ = {CBStandard, CBAreaType,    CaptionEditSize,
                     LabelUnit,  LabelEditArea, CaptionDevMax};
  for (QWidget* w : decimals_) objectControls_.push_back(w);
  for (QWidget* w : times_) objectControls_.push_back(w);
}

// Turns focus and key events of a decimal field into model calls. Focus events are passed on,
// because the line edit needs them for its cursor; the handled keys are consumed and go no
// further.
bool TFrMeasSet::eventFilter(QObject* watched, QEvent* event) {
  for (int f = 0; f < kDecimalFieldCount; ++f) {
    QLineEdit* edit = decimals_[static_cast<std::size_t>(f)];
    if (watched != edit) continue;
    const auto field = static_cast<TDecimalField>(f);
    if (event->type() == QEvent::FocusIn) {
      model_.BeginDecimal(field);
    } else if (event->type() == QEvent::FocusOut) {
      model_.EndDecimal(field, edit->text().toStdString());
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        model_.CancelDecimal(field);
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter commits but leaves the focus where it is, so no FocusIn will follow. A new edit is
        // begun at once, which gives the later FocusOut or Escape an edit to end, and the selected
        // text is replaced by the next key typed.
        model_.EndDecimal(field, edit->text().toStdString());
        model_.BeginDecimal(field);
        edit->selectAll();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFrMeasSet::LoadFromCurrent() {
  // Readings or results arriving for the element keep what is being typed.
  if (model_.Modified() && model_.Element() == station_.workspace.CurrentElement()) {
    model_.RefreshStates();
    return;
  }
  model_.Load();
}

// The workspace's mark counts only while the sequencer is running a measurement; with the run
// stopped the answer is false for any element.
bool TFrMeasSet::ContainsRun(const TData* element) {
  return station_.sequencer.MeasurementRunning() && station_.workspace.IsBeingMeasured(element);
}

int TFrMeasSet::EnabledChannelCount() {
  return station_.strip.EnabledCount();
}

void TFrMeasSet::SettingsApplied() {
  // The callback may be empty, and calling an empty one would throw.
  if (applied_) applied_();
}

void TFrMeasSet::ShowValues() {
  const TMeasSetCurrent& c = model_.Current();
  LabelStandard->setText(Q(c.standard));
  LabelAreaType->setText(Q(c.areaType));
  // An empty caption falls back to the text the label was built with, so the caption of an earlier
  // element does not remain. The positions and cycles below do the same.
  CaptionSize->setText(Q(c.sizeCaption.empty() ? "Promień sfery:" : c.sizeCaption));
  LabelSize->setText(Q(c.size));
  LabelArea->setText(Q(c.area));
  CaptionPositions->setText(Q(c.positionsCaption.empty() ? "Ilość pozycji:" : c.positionsCaption));
  LabelPositions->setText(Q(c.positions));
  CaptionCycles->setText(Q(c.cyclesCaption.empty() ? "Ilość cykli:" : c.cyclesCaption));
  LabelCycles->setText(Q(c.cycles));
  LabelTime->setText(Q(c.time));
  LabelDevMax->setText(Q(c.devMax));
  LabelBands->setText(Q(c.bands));

  // The blockers last to the end of the method. Without them, setting a limit or value below could
  // raise a change signal and write a half-drawn state back into the model.
  const QSignalBlocker b1(CBStandard), b2(CBAreaType), b3(BandMin), b4(BandMax),
      b5(IntEditTimeMeas), b6(IntEditChannels), b7(IntEditCycleMeas), b8(ChBSingleChannel);
  CBStandard->setCurrentIndex(model_.StandardIndex());
  if (auto* items = qobject_cast<QStandardItemModel*>(CBAreaType->model())) {
    const TStandard standard = StandardFromIndex(model_.StandardIndex());
    for (int i = 0; i <= kAreaTypeMax; ++i) {
      // A surface that doesn't suit the standard is shown in the placeholder colour but can still
      // be chosen. If the box had another kind of model, the cast would give null and the
      // colouring would be skipped.
      const bool fits = AreaTypeFitsStandard(standard, i);
      items->item(i)->setForeground(fits ? palette().text() : palette().placeholderText());
    }
  }
  CBAreaType->setCurrentIndex(model_.AreaType());
  CaptionEditSize->setText(Q(model_.SizeCaption()));
  for (int f = 0; f < kDecimalFieldCount; ++f) {
    decimals_[static_cast<std::size_t>(f)]->setText(
        Q(model_.DecimalText(static_cast<TDecimalField>(f))));
  }
  // A size given by a radius needs one field and its unit; otherwise the other two fields and
  // their signs appear and the unit is hidden.
  const bool radius = model_.UsesRadius();
  for (QWidget* w :
       {static_cast<QWidget*>(decimals_[dfDimY]), static_cast<QWidget*>(decimals_[dfDimZ]),
        static_cast<QWidget*>(times_[0]), static_cast<QWidget*>(times_[1])}) {
    w->setVisible(!radius);
  }
  LabelUnit->setVisible(radius);
  LabelEditArea->setText(Q(model_.AreaText()));

  // button() returns null for an id without a button, and then the old choice stays checked.
  // setChecked does not raise idClicked, so the group needs no blocker.
  if (QAbstractButton* button = bandChoices_->button(model_.BandChoice())) button->setChecked(true);
  // Any choice but third octaves, the A level included, puts the selectors on octave bands.
  const int bandType = model_.BandChoice() == btThirdOctave ? btThirdOctave : btOctave;
  // The limits are first opened to the full range, then the values are set, then each selector is
  // limited by the other's value. With old limits of 5 and 10 still in place, a new lower band of
  // 12 would lie outside the range of BandMin.
  for (TBandAcoustic* selector : {BandMin, BandMax}) {
    selector->SetBandType(bandType);
    selector->SetBandRangeMin(kBandIndexMin);
    selector->SetBandRangeMax(kBandIndexMax);
  }
  BandMin->SetBandRange(model_.BandMin());
  BandMax->SetBandRange(model_.BandMax());
  BandMin->SetBandRangeMax(model_.BandMax());
  BandMax->SetBandRangeMin(model_.BandMin());

  // The limit goes before the value: with an old limit of 30, a new time of 60 would be out of
  // range. Channels and cycles below keep the same order.
  IntEditTimeMeas->SetMaxVal(model_.TimeMax());
  IntEditTimeMeas->SetValue(model_.Time());
  LabelMaxTime->setText(Q(model_.MaxTimeLabel()));
  CaptionChannels->setText(Q(model_.ChannelsCaption()));
  // The caption can change with the model, so the name read out for the edit has to change with
  // it.
  IntEditChannels->SetAccessibleCaption(Q(model_.ChannelsCaption()));
  IntEditChannels->SetMaxVal(model_.ChannelsMax());
  IntEditChannels->SetValue(model_.Channels());
  IntEditCycleMeas->SetMaxVal(model_.CyclesMax());
  IntEditCycleMeas->SetValue(model_.Cycles());
  ChBSingleChannel->setChecked(model_.SingleChannel());
  ChBSingleChannel->setVisible(model_.SingleChannelVisible());
}

// Sets enabled flags and writes no text or value, so it can run without overwriting a field in
// use.
void TFrMeasSet::ShowStates() {
  const bool object = model_.ObjectEditable();
  for (QWidget* w : objectControls_) w->setEnabled(object);
  RGBandChoice->setEnabled(model_.BandChoiceEnabled());
  GroupBands->setEnabled(model_.BandsEnabled());
  IntEditTimeMeas->setEnabled(model_.SeriesEditable());
  LabelMaxTime->setEnabled(model_.SeriesEditable());
  CaptionTimeMeas->setEnabled(model_.SeriesEditable());
  IntEditCycleMeas->setEnabled(model_.CyclesEnabled());
  CaptionCycleMeas->setEnabled(model_.CyclesEnabled());
  IntEditChannels->setEnabled(model_.ChannelsEnabled());
  CaptionChannels->setEnabled(model_.ChannelsEnabled());
  ChBSingleChannel->setEnabled(model_.SingleChannelEnabled());
  decimals_[dfDevMax]->setEnabled(object);
  BtnApply->setEnabled(model_.ApplyEnabled());
  BtnRefresh->setEnabled(model_.RefreshEnabled());
}

}  // namespace phonix::ui
