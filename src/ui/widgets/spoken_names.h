#pragma once
// What a screen reader says for a control: the text a person reads beside it.

#include <QComboBox>
#include <QString>

class QLabel;

namespace phonix::ui {

// Qt on Linux names a combo box after its current item, so two port
// selectors both read "COM1" and what they choose is lost. This one reads its
// name (accessible name or buddy label) and gives the item as its value.
class TSpokenCombo : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
};

// A caption as spoken: its lines joined.
QString Spoken(const QString& caption);

// `label` names `control`: the buddy for the keyboard, the label's text as
// the name (also for the controls that are not buddies of their label).
void NameByLabel(QWidget* control, QLabel* label);

}  // namespace phonix::ui
