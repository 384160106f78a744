/*
 * Shows the current measurement settings in one box and lets the user change them in another, both
 * over model_. Each edit goes straight to a setter of the model, and the Zastosuj button calls
 * Apply. The model sees this page as its view, through ShowValues and ShowStates, and as its host,
 * through ContainsRun, EnabledChannelCount and SettingsApplied, which answer from the station or
 * notify the window. Signals are blocked while values are shown, so showing does not count as
 * editing.
 */
#include "ui/pages/object_settings_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/measure_station.h"
#include "ui/pages/settings_panel.h"
#include "ui/widgets/int_edit2.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Returns the label it was given, so a new label can be named within an expression. The name tells
// a screen reader which quantity a bare value belongs to.
QLabel* Named(QLabel* label, const QString& name) {
  label->setAccessibleName(name);
  return label;
}

}  // namespace

// model_ receives this page before the widgets exist. Both boxes must be built before the first
// ShowValues and ShowStates, which use the widget pointers unchecked.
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
  // The vertical policy Maximum, with the top alignment below, keeps each box at the height of its
  // content instead of stretching it with the page.
  GroupCurrent->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
  GroupEdits->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  layout->addWidget(GroupCurrent, 2, Qt::AlignTop);
  layout->addWidget(GroupEdits, 3, Qt::AlignTop);
  ShowValues();
  ShowStates();
}

void TFrMeasSet::BuildCurrent(QGroupBox* box) {
  auto* form = new QFormLayout(box);
  // Stores the new value label in the member passed by reference. captionLabel is null for rows
  // whose caption stays fixed; the others are kept because ShowValues rewrites their text.
  const auto row = [form](const QString& caption, QLabel*& value, QLabel** captionLabel) {
    auto* label = new QLabel(caption);
    value = Named(new QLabel, caption);
    // Without this QLabel would guess the format, and a value that looks like markup would be
    // rendered as such.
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
  // The caption needs markup for its subscript, while the accessible name must be plain text. The
  // row helper uses one string for both, so this row is put together by hand.
  auto* sigma = new QLabel("σ<sub>omc max</sub>:");
  LabelDevMax = Named(new QLabel, "σ omc max");
  form->addRow(sigma, LabelDevMax);
  row("Zakres widmowy:", LabelBands, nullptr);
  LabelBands->setWordWrap(true);
}

void TFrMeasSet::BuildEdits(QGroupBox* box) {
  auto* form = new QFormLayout(box);

  // The panel works on the same model_ and form as the fields below. ShowValues and ShowStates
  // call it, so it must exist before they run.
  settings_ = new TSettingsPanel(model_, form, this);

  IntEditTimeMeas = new TIntEdit2(nullptr, "Czas pomiaru:");
  // The lower limit of the number fields is fixed at 1 here; their upper limits depend on the
  // model and are set in ShowValues.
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
  // clicked reports the user's action only, unlike toggled, which setChecked would emit as well.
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
  connect(BtnRefresh, &QPushButton::clicked, this, [this] { model_.Reload(); });
  buttonRow->addStretch(1);
  for (QPushButton* button : {BtnApply, BtnRefresh, BtnReopen}) buttonRow->addWidget(button);
  form->addRow(buttons);
}

// Both conditions are needed: a measurement must be running, and the workspace must count this
// element as being measured.
bool TFrMeasSet::ContainsRun(const TData* element) {
  return station_.sequencer.MeasurementRunning() && station_.workspace.IsBeingMeasured(element);
}

int TFrMeasSet::EnabledChannelCount() {
  return station_.strip.EnabledCount();
}

void TFrMeasSet::SettingsApplied() {
  // The callback may be empty, and calling it then would throw.
  if (applied_) applied_();
}

// Copies the model into both boxes: first the current settings as plain texts, then the editable
// fields with their limits.
void TFrMeasSet::ShowValues() {
  const TMeasSetCurrent& c = model_.Current();
  LabelStandard->setText(Q(c.standard));
  LabelAreaType->setText(Q(c.areaType));
  // An empty caption falls back to the one the row was built with, so the row keeps a caption: an
  // empty sizeCaption gives "Promień sfery:". The positions and cycles below work the same way.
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

  // The blockers last until the end of the method. Without them SetValue and setChecked could
  // report changes, and the model would be edited with values it has just supplied.
  const QSignalBlocker b5(IntEditTimeMeas), b6(IntEditChannels), b7(IntEditCycleMeas),
      b8(ChBSingleChannel);
  settings_->ShowValues();
  // The limit goes in before the value, so the value meets the new range and not that of the
  // previous selection. The same order holds for positions and cycles.
  IntEditTimeMeas->SetMaxVal(model_.TimeMax());
  IntEditTimeMeas->SetValue(model_.Time());
  LabelMaxTime->setText(Q(model_.MaxTimeLabel()));
  CaptionChannels->setText(Q(model_.ChannelsCaption()));
  // The caption comes from the model, so the visible label and the accessible one are changed
  // together.
  IntEditChannels->SetAccessibleCaption(Q(model_.ChannelsCaption()));
  IntEditChannels->SetMaxVal(model_.ChannelsMax());
  IntEditChannels->SetValue(model_.Channels());
  IntEditCycleMeas->SetMaxVal(model_.CyclesMax());
  IntEditCycleMeas->SetValue(model_.Cycles());
  ChBSingleChannel->setChecked(model_.SingleChannel());
  ChBSingleChannel->setVisible(model_.SingleChannelVisible());
}

// Captions follow their fields, so a locked setting is greyed as a whole. Time depends on
// SeriesEditable alone, while cycles and positions each have a condition of their own.
void TFrMeasSet::ShowStates() {
  settings_->ShowStates(model_.ObjectEditable(), model_.BandChoiceEnabled(), model_.BandsEnabled());
  IntEditTimeMeas->setEnabled(model_.SeriesEditable());
  LabelMaxTime->setEnabled(model_.SeriesEditable());
  CaptionTimeMeas->setEnabled(model_.SeriesEditable());
  IntEditCycleMeas->setEnabled(model_.CyclesEnabled());
  CaptionCycleMeas->setEnabled(model_.CyclesEnabled());
  IntEditChannels->setEnabled(model_.ChannelsEnabled());
  CaptionChannels->setEnabled(model_.ChannelsEnabled());
  ChBSingleChannel->setEnabled(model_.SingleChannelEnabled());
  BtnApply->setEnabled(model_.ApplyEnabled());
  BtnRefresh->setEnabled(model_.RefreshEnabled());
}

}  // namespace phonix::ui
