/*
 * Builds the prompt that asks for the calibrator on one channel's microphone, with the channel
 * number at twice the normal text size. The form keeps no state of its own: "OK" ends it through
 * accept and "Anuluj" through reject, so the dialog's result carries the answer.
 */
#include "ui/dialogs/ready_to_cal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/dialogs/dialog_placement.h"

namespace phonix::ui {

// The number is shown exactly as passed, so a caller that counts channels from 0 has to add one
// first: index 4 goes in as 5.
TFormReadyToCAL::TFormReadyToCAL(QWidget* owner, int channel) : QDialog(owner) {
  setObjectName("TFormReadyToCAL");
  setWindowTitle("Potwierdź gotowość");
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  auto* number = new QLabel(QString::number(channel));
  number->setObjectName("LabelChannel");
  QFont large = number->font();
  large.setPointSizeF(large.pointSizeF() * 2);
  large.setBold(true);
  number->setFont(large);
  number->setAlignment(Qt::AlignCenter);
  auto* texts = new QVBoxLayout;
  texts->addWidget(new QLabel("Załóż kalibrator na mikrofon kanału"), 0, Qt::AlignHCenter);
  texts->addWidget(number);
  texts->addWidget(new QLabel("i wciśnij 'OK'."), 0, Qt::AlignHCenter);
  texts->addSpacing(8);
  texts->addWidget(new QLabel("Aby przerwać, wciśnij 'Anuluj'."), 0, Qt::AlignHCenter);
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addLayout(texts, 1);
  auto* ok = new QPushButton("OK");
  ok->setObjectName("BtnOK");
  // Enter confirms, while Escape takes the same reject path as "Anuluj".
  ok->setDefault(true);
  auto* cancel = new QPushButton("Anuluj");
  cancel->setObjectName("BtnCancel");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  // The dialog is held at the size its contents ask for, so a longer number widens it and the user
  // cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  PlaceOnOwnerWhenShown(this, owner);
}

}  // namespace phonix::ui
