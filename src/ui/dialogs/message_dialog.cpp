/*
 * Turns a confirmation request into a modal message box and its outcome into a reply. The button
 * set becomes a list of labels with answers, the list becomes real buttons, and after the box
 * closes the clicked button is looked up to find its answer.
 */
#include "ui/dialogs/message_dialog.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace phonix::ui {

namespace {

QMessageBox::Icon IconOf(int style) {
  // Just these bits of the style choose the icon; other bits are masked off, and an unlisted value
  // shows the question mark.
  switch (style & 0x70) {
    case styleStop: return QMessageBox::Critical;
    case styleExclamation: return QMessageBox::Warning;
    case styleInformation: return QMessageBox::Information;
    default: return QMessageBox::Question;
  }
}

}  // namespace

TConfirmReply TMessageDialog::Ask(const TConfirmRequest& request) {
  QMessageBox box(owner_);
  box.setWindowTitle(QString::fromStdString(request.caption));
  box.setText(QString::fromStdString(request.text).replace("\r\n", "\n"));
  // Text with angle brackets, such as a file name, is shown as it stands and not read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setIcon(IconOf(request.style));

  struct Choice {
    const char* label;
    int answer;
    // Qt finds the Escape button through the roles: the single reject button, or else the single
    // "no" button, so Escape in a yes/no box answers "Nie".
    QMessageBox::ButtonRole role;
  };
  std::vector<Choice> choices;
  switch (request.buttons) {
    // A lone OK counts as yes.
    case TButtons::Ok: choices = {{"OK", ansYes, QMessageBox::AcceptRole}}; break;
    case TButtons::YesNo:
      choices = {{"Tak", ansYes, QMessageBox::YesRole}, {"Nie", ansNo, QMessageBox::NoRole}};
      break;
    case TButtons::YesNoCancel:
      choices = {{"Tak", ansYes, QMessageBox::YesRole},
                 {"Nie", ansNo, QMessageBox::NoRole},
                 {"Anuluj", ansCancel, QMessageBox::RejectRole}};
      break;
    case TButtons::ToAll:
      choices = {{"Tak", ansYes, QMessageBox::YesRole},
                 {"Nie", ansNo, QMessageBox::NoRole},
                 {"Pomiń", ansSkip, QMessageBox::ActionRole},
                 {"Tak na wszystkie", ansYesAll, QMessageBox::YesRole},
                 {"Nie na wszystkie", ansNoAll, QMessageBox::NoRole},
                 {"Anuluj", ansCancel, QMessageBox::RejectRole}};
      break;
  }
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  for (const Choice& c : choices)
    buttons.emplace_back(box.addButton(QString::fromUtf8(c.label), c.role), c.answer);
  // The requested default is honoured for yes/no alone; other sets start on their first button.
  if (request.buttons == TButtons::YesNo && request.defaultButton == 1)
    box.setDefaultButton(static_cast<QPushButton*>(buttons[1].first));
  else
    box.setDefaultButton(static_cast<QPushButton*>(buttons[0].first));

  QCheckBox* check = nullptr;
  if (!request.checkBoxText.empty()) {
    check = new QCheckBox(QString::fromStdString(request.checkBoxText));
    check->setChecked(request.checked);
    box.setCheckBox(check);
  }

  box.exec();
  // ansCancel stands if no listed button was clicked.
  TConfirmReply reply{ansCancel, request.checked};
  for (const auto& [button, answer] : buttons)
    if (box.clickedButton() == button) reply.answer = answer;
  // Read whatever the answer was, so a cancelled box can still change the flag.
  if (check) reply.checked = check->isChecked();
  return reply;
}

}  // namespace phonix::ui
