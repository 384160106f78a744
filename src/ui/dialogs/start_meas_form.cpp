/*
 * Puts the start dialog's model on screen and sends every user action straight back to it. The
 * constructor builds the controls and copies in the captions, visibility and enabled states once;
 * after that a click goes through Choose to the model, and ShowModel reads back what the model
 * decided. Edits reach the model as they are made and the form does not undo them on "Anuluj", so
 * the caller has to go by the result of Execute.
 */
#include "ui/dialogs/start_meas_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "ui/dialogs/dialog_placement.h"
#include "ui/widgets/int_edit2.h"

namespace phonix::ui {

// CustomizeWindowHint drops the default window decorations, which is why the title, system menu
// and close button are each asked for again.
TFormStartMeas::TFormStartMeas(TStartDialogModel& model, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      model_(model) {
  setObjectName("TFormStartMeas");
  setWindowTitle("Uruchom POMIAR");
  setAccessibleName(windowTitle());

  ImageIcon = new QLabel;
  ImageIcon->setPixmap(
      style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));
  ImageIcon->setAccessibleName("Pytanie");
  ImageIcon->setAlignment(Qt::AlignTop);
  LabelQuestion = new QLabel(QString::fromUtf8("Co chcesz zrobić?"));

  // Choices 1.4 line heights apart, each as wide as its text.
  choiceGrid_ = new QGridLayout;
  choiceGrid_->setContentsMargins(0, 0, 0, 0);
  choiceGrid_->setVerticalSpacing(0);
  // Rounded to whole pixels: a font 17 pixels high gives 23.8, so rows at least 24 apart.
  const int pitch = static_cast<int>(std::lround(1.4 * fontMetrics().height()));
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < TStartDialogModel::kChoiceCount; ++i) {
    auto* button = new QRadioButton;
    button->setObjectName(QString("RB%1").arg(i + 1));
    // The button's id in the group is the model's choice index, counted from 0, while the object
    // names count from 1: RB1 has id 0.
    group->addButton(button, i);
    choiceGrid_->addWidget(button, i, 0, Qt::AlignLeft);
    choiceGrid_->setRowMinimumHeight(i, pitch);
    choices_[static_cast<std::size_t>(i)] = button;
  }
  // idClicked comes from clicks and not from setChecked, so ShowModel can check a button without
  // running Choose again.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { Choose(id); });
  IntEditChannel = new TIntEdit2(nullptr, "pozycja mikrofonu");
  IntEditChannel->setObjectName("IntEditChannel");
  IntEditChannel->SetMaxLength(2);
  IntEditChannel->SetWidthDigitNumber(2);
  IntEditChannel->SetMinVal(model_.EditMin());
  IntEditChannel->SetMaxVal(model_.EditMax());
  IntEditChannel->SetValue(model_.EditValue());
  // Connected after the range and the value are set, so that filling the edit does not write back
  // into the model.
  connect(IntEditChannel, &TIntEdit2::OnChange, this, [this] {
    model_.SetEditValue(IntEditChannel->Value());
    ShowModel();
  });
  choiceGrid_->addWidget(IntEditChannel, model_.EditBeside(), 1, Qt::AlignLeft);
  // The empty third column takes the spare width, which keeps the edit right beside the choice
  // texts.
  choiceGrid_->setColumnStretch(2, 1);

  ChBAutoRepeat = new QCheckBox(QString::fromUtf8("Kontynuuj pomiar dla następnych cykli"));
  ChBAutoRepeat->setObjectName("ChBAutoRepeat");
  connect(ChBAutoRepeat, &QCheckBox::toggled, this,
          [this](bool on) { model_.SetAutoRepeatChecked(on); });

  BtnOK = new QPushButton("OK");
  BtnOK->setObjectName("BtnOK");
  BtnOK->setDefault(true);
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  BtnCancel = new QPushButton("Anuluj");
  BtnCancel->setObjectName("BtnCancel");
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* text = new QVBoxLayout;
  text->addWidget(LabelQuestion);
  text->addLayout(choiceGrid_);
  text->addWidget(ChBAutoRepeat);
  auto* top = new QHBoxLayout;
  top->addWidget(ImageIcon, 0, Qt::AlignTop);
  top->addSpacing(8);
  top->addLayout(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  // The border does not follow the mouse: the form keeps the size of its contents.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Captions, visibility and enabled states are read here and not in ShowModel, as is the state of
  // "OK" below. A model that changed them while the form is open would not be seen to do so.
  for (int i = 0; i < TStartDialogModel::kChoiceCount; ++i) {
    const TStartDialogModel::TChoice& choice = model_.Choice(i);
    QRadioButton* button = choices_[static_cast<std::size_t>(i)];
    button->setText(QString::fromStdString(choice.Caption));
    button->setVisible(choice.Visible());
    button->setEnabled(choice.Enabled);
  }
  IntEditChannel->setVisible(model_.EditVisible());
  // The toggled signal is already connected, so checking the box hands the model its own value
  // back through SetAutoRepeatChecked.
  ChBAutoRepeat->setChecked(model_.AutoRepeatChecked());
  BtnOK->setEnabled(model_.OkEnabled());
  ShowModel();
  // The keyboard starts on the preselected choice, not on the first one.
  choices_[static_cast<std::size_t>(model_.Chosen())]->setFocus();
  PlaceOnOwnerWhenShown(this, owner);
}

void TFormStartMeas::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QApplication::beep();
}

// The model has the last word: ShowModel checks the button that Chosen() names, whether or not it
// is the one clicked.
void TFormStartMeas::Choose(int index) {
  model_.Choose(index);
  ShowModel();
}

// Chosen() is used as an array index without a check, so it must stay within 0 to kChoiceCount -
// 1. Checking that button clears the others, as the group is exclusive.
void TFormStartMeas::ShowModel() {
  choices_[static_cast<std::size_t>(model_.Chosen())]->setChecked(true);
  if (model_.EditVisible()) {
    // The edit moves beside the choice it belongs to.
    choiceGrid_->removeWidget(IntEditChannel);
    choiceGrid_->addWidget(IntEditChannel, model_.EditBeside(), 1, Qt::AlignLeft);
    // Without the blocker SetValue could emit OnChange, whose handler stores the value and calls
    // ShowModel again from inside itself. The value is written even after the user's own edit, so
    // the field shows what the model holds after SetEditValue.
    const QSignalBlocker quiet(IntEditChannel);
    IntEditChannel->SetValue(model_.EditValue());
    IntEditChannel->setEnabled(model_.EditEnabled());
  }
  ChBAutoRepeat->setEnabled(model_.AutoRepeatEnabled());
}

// The form lives only for this call, and exec runs until it is closed. True means "OK"; "Anuluj",
// Escape and the close box give false.
bool TStartMeasDialog::Execute(TStartDialogModel& model) {
  TFormStartMeas form(model, owner_);
  return form.exec() == QDialog::Accepted;
}

}  // namespace phonix::ui
