#include "ui/dialogs/confirm_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "ui/dialogs/confirm_layout.h"
#include "ui/dialogs/dialog_placement.h"

namespace phonix::ui {

namespace {

struct TIcon {
  QStyle::StandardPixmap pixmap;
  const char* name;
};

// A style without icon bits keeps the question icon.
TIcon IconOf(int style) {
  switch (style & 0x70) {
    case styleStop: return {QStyle::SP_MessageBoxCritical, "Błąd"};
    case styleExclamation: return {QStyle::SP_MessageBoxWarning, "Uwaga"};
    case styleInformation: return {QStyle::SP_MessageBoxInformation, "Informacja"};
    default: return {QStyle::SP_MessageBoxQuestion, "Pytanie"};
  }
}

}  // namespace

TConfirmDialog::TConfirmDialog(QWidget* owner, const TConfirmRequest& request)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString::fromStdString(request.caption));
  setAccessibleName(windowTitle());
  // Esc, the close box and no click at all answer Cancel.
  setResult(ansCancel);

  ImageIcon = new QLabel(this);
  const TIcon icon = IconOf(request.style);
  ImageIcon->setPixmap(style()->standardIcon(icon.pixmap, nullptr, this).pixmap(32, 32));
  ImageIcon->setAccessibleName(QString::fromUtf8(icon.name));

  // Plain text shows "&" as itself; lines are split at "\r\n".
  LabelTxt = new QLabel(QString::fromStdString(request.text).replace("\r\n", "\n"), this);
  LabelTxt->setTextFormat(Qt::PlainText);
  LabelTxt->setTextInteractionFlags(Qt::TextSelectableByMouse);

  BtnYes = AddButton(request.buttons == TButtons::Ok ? "OK" : "Tak", ansYes);
  BtnNo = AddButton("Nie", ansNo);
  BtnSkip = AddButton("Pomiń", ansSkip);
  BtnYesAll = AddButton("Tak na wszystkie", ansYesAll);
  BtnNoAll = AddButton("Nie na wszystkie", ansNoAll);
  BtnCancel = AddButton("Anuluj", ansCancel);

  CheckBox = new QCheckBox(QString::fromStdString(request.checkBoxText), this);
  CheckBox->setChecked(request.checked);
  CheckBox->setVisible(!request.checkBoxText.empty());

  TConfirmMetrics metrics;
  metrics.label = LabelTxt->sizeHint();
  // A line wider than the screen wraps at words; the margin on each side
  // leaves room for the window frame.
  LabelTxt->setWordWrap(true);
  metrics.maxClientWidth = WorkAreaOf(owner).width() - 2 * metrics.icon.left();
  metrics.labelHeightForWidth = [this](int width) { return LabelTxt->heightForWidth(width); };
  for (QPushButton* b : {BtnYes, BtnNo, BtnSkip, BtnYesAll, BtnNoAll, BtnCancel})
    metrics.button = metrics.button.expandedTo(QSize(b->sizeHint().width(), 0));
  metrics.button.setHeight(std::max(metrics.button.height(), fontMetrics().height() + 8));
  if (CheckBox->isVisibleTo(this)) metrics.checkBox = CheckBox->sizeHint();
  const TConfirmLayout l = LayOutConfirm(request.buttons, metrics);

  ImageIcon->setGeometry(l.icon);
  LabelTxt->setGeometry(l.label);
  BtnYes->setGeometry(l.yes);
  BtnNo->setGeometry(l.no);
  BtnSkip->setGeometry(l.skip);
  BtnYesAll->setGeometry(l.yesAll);
  BtnNoAll->setGeometry(l.noAll);
  BtnCancel->setGeometry(l.cancel);
  CheckBox->setGeometry(l.checkBox);
  BtnNo->setVisible(l.noVisible);
  BtnSkip->setVisible(l.skipVisible);
  BtnYesAll->setVisible(l.toAllVisible);
  BtnNoAll->setVisible(l.toAllVisible);
  BtnCancel->setVisible(l.cancelVisible);
  setFixedSize(l.client);

  // Tab order follows the rows; the default answer of a question comes first.
  QPushButton* first =
      request.buttons == TButtons::YesNo && request.defaultButton >= 1 ? BtnNo : BtnYes;
  QWidget* previous = first;
  for (QWidget* w : std::initializer_list<QWidget*>{BtnYes, BtnNo, BtnSkip, BtnYesAll, BtnNoAll,
                                                    BtnCancel, CheckBox}) {
    if (w == first) continue;
    setTabOrder(previous, w);
    previous = w;
  }
  first->setDefault(true);
  first->setFocus();
  PlaceOnOwnerWhenShown(this, owner);
}

QPushButton* TConfirmDialog::AddButton(const char* caption, int answer) {
  // Each button keeps its own Return (auto-default): the focused one answers,
  // and the default button only while no button has the focus.
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
  return button;
}

bool TConfirmDialog::Checked() const {
  return CheckBox->isChecked();
}

void TConfirmDialog::reject() {
  done(ansCancel);
}

TConfirmReply TConfirmForm::Ask(const TConfirmRequest& request) {
  TConfirmDialog dialog(owner_, request);
  QApplication::beep();
  const int answer = dialog.exec();
  return TConfirmReply{answer, dialog.Checked()};
}

}  // namespace phonix::ui
