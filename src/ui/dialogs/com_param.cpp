/*
 * Builds the serial port dialog in code and keeps its widgets in step with model_. A change by the
 * user goes straight into the model through a signal; in the other direction ShowModel copies the
 * model into the widgets at construction, in ShowParams and after "Domyślne". Combo indexes and
 * radio ids are passed to the model unchanged, so the items must stay in the order of the model's
 * own lists. "Anuluj" and "Ustaw" only set the dialog's result: edits stay in the model either
 * way.
 */
#include "ui/dialogs/com_param.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/dialogs/dialog_placement.h"
#include "ui/widgets/spoken_names.h"

namespace phonix::ui {

TFormCOMParam::TFormCOMParam(QWidget* owner, std::vector<int> allowed, const TPortRecord& defaults,
                             const TPortRecord& current)
    : QDialog(owner), model_(std::move(allowed), defaults, current) {
  setObjectName("TFormCOMParam");
  setWindowTitle("Konfiguracja portu szeregowego");
  auto* label = new QLabel("Prędkość transmisji:");
  label->setObjectName("LabelBaudRate");
  CBBaudRate = new TSpokenCombo;
  CBBaudRate->setObjectName("CBBaudRate");
  label->setBuddy(CBBaudRate);
  for (const std::string& text : model_.SpeedTexts())
    CBBaudRate->addItem(QString::fromStdString(text));
  // Connected after the combo is filled: the first item added to an empty combo becomes current,
  // and that signal would put index 0 in place of the speed from the current record.
  connect(CBBaudRate, &QComboBox::currentIndexChanged, this,
          [this](int index) { model_.SetSpeedIndex(index); });

  QWidget* parity = nullptr;
  QWidget* dataBits = nullptr;
  QWidget* stopBits = nullptr;
  RGParity = RadioGroup("RGParity", "Parzystość:", TComParamModel::ParityItems(), &parity);
  RGDataBits = RadioGroup("RGDataBits", "Bity danych:", TComParamModel::DataBitsItems(), &dataBits);
  RGStopBits = RadioGroup("RGStopBits", "Bity stopu:", TComParamModel::StopBitsItems(), &stopBits);
  // idClicked comes from clicks and not from setChecked, so ShowModel can set these groups without
  // writing back to the model.
  connect(RGParity, &QButtonGroup::idClicked, this, [this](int id) { model_.SetParity(id); });
  connect(RGDataBits, &QButtonGroup::idClicked, this, [this](int id) { model_.SetDataBits(id); });
  connect(RGStopBits, &QButtonGroup::idClicked, this, [this](int id) { model_.SetStopBits(id); });
  // Neighbouring groups are equally wide.
  const int groupWidth = std::max(
      {parity->sizeHint().width(), dataBits->sizeHint().width(), stopBits->sizeHint().width()});
  for (QWidget* group : {parity, dataBits, stopBits}) group->setMinimumWidth(groupWidth);

  auto* setDefault = new QPushButton("Domyślne");
  setDefault->setObjectName("BtnSetDefault");
  auto* cancel = new QPushButton("Anuluj");
  cancel->setObjectName("BtnCancel");
  auto* ok = new QPushButton("Ustaw");
  ok->setObjectName("BtnOK");
  ok->setDefault(true);
  for (QPushButton* button : {setDefault, cancel, ok}) {
    // Focus on a button does not make it the default, so Return presses "Ustaw" even from "Anuluj"
    // or "Domyślne"; Space presses the focused one.
    button->setAutoDefault(false);
    button->setMinimumHeight(28);
  }
  connect(setDefault, &QPushButton::clicked, this, [this] {
    model_.SetDefault();
    ShowModel();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* speed = new QHBoxLayout;
  speed->addWidget(label);
  speed->addSpacing(4);
  speed->addWidget(CBBaudRate);
  speed->addStretch(1);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  // Parity and data bits span both rows; stop bits take only the upper one, which leaves room for
  // "Domyślne" below them.
  grid->addWidget(parity, 0, 0, 2, 1);
  grid->addWidget(dataBits, 0, 1, 2, 1);
  grid->addWidget(stopBits, 0, 2);
  grid->addWidget(setDefault, 1, 2, Qt::AlignBottom);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addSpacing(8);
  buttons->addWidget(ok);
  auto* client = new QVBoxLayout(this);
  client->addLayout(speed);
  client->addLayout(grid);
  client->addLayout(buttons);
  // Sized to its texts and not resizable.
  client->setSizeConstraint(QLayout::SetFixedSize);
  cancel->setFixedWidth(setDefault->sizeHint().width());
  ok->setFixedWidth(setDefault->sizeHint().width());
  // Every item of a group in the chain; only the checked one takes tab focus.
  QList<QWidget*> order{CBBaudRate};
  for (QButtonGroup* group : {RGParity, RGDataBits, RGStopBits}) {
    for (QAbstractButton* radio : group->buttons()) order.append(radio);
  }
  order << setDefault << cancel << ok;
  // Runs after the layouts have taken the widgets into the dialog, since setTabOrder links only
  // widgets of one window.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  ShowModel();
  PlaceOnOwnerWhenShown(this, owner ? owner->window() : nullptr);
}

// Makes a titled box with one radio button per item, whose id is its index: the third item gets id
// 2. The returned group belongs to the box and is deleted with it; the box itself has no parent
// until the caller puts it in a layout.
QButtonGroup* TFormCOMParam::RadioGroup(const char* name, const QString& caption,
                                        const std::vector<std::string>& items, QWidget** box) {
  auto* group = new QGroupBox(caption);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(group);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(QString::fromStdString(items[i]));
    radio->setObjectName(QString(name) + QString::number(i));
    buttons->addButton(radio, static_cast<int>(i));
    layout->addWidget(radio);
  }
  // Tab enters the group at its checked item: the others take no tab focus
  // (the arrows move among them).
  connect(buttons, &QButtonGroup::buttonToggled, group, [buttons] {
    for (QAbstractButton* radio : buttons->buttons())
      radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  });
  layout->addStretch(1);
  *box = group;
  return buttons;
}

void TFormCOMParam::ShowParams(const TPortRecord& record) {
  model_.ShowParams(record);
  ShowModel();
}

void TFormCOMParam::ShowModel() {
  {
    // Without the block, showing the speed would call SetSpeedIndex as if the user had chosen it.
    const QSignalBlocker block(CBBaudRate);
    CBBaudRate->setCurrentIndex(model_.SpeedIndex());
  }
  const auto check = [](QButtonGroup* group, int id) {
    // An id with no button, such as -1, leaves the group as it was.
    if (QAbstractButton* button = group->button(id)) button->setChecked(true);
  };
  check(RGParity, model_.Parity());
  check(RGDataBits, model_.DataBits());
  check(RGStopBits, model_.StopBits());
}

}  // namespace phonix::ui
