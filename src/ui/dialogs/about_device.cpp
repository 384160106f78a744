/*
 * Shows an instrument's identification text in a modal box that is cut to the size of that text.
 * The constructor normalises the line ends, measures the label and the lines in their own fonts
 * and fixes the text field's size from the result. The dialog's layout then follows that fixed
 * size, so the text must be set and measured before the dialog is laid out.
 */
#include "ui/dialogs/about_device.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/dialogs/dialog_placement.h"

namespace phonix::ui {

TAboutDevice::TAboutDevice(QWidget* owner, int mode, const QString& deviceText)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
  // The caption starts with the owner's title up to its first space; without an owner only the
  // fixed part remains.
  const QString program = owner ? owner->windowTitle().section(' ', 0, 0) : QString();
  setWindowTitle(program + (mode == 0 ? "   O multiplekserze" : "   O mierniku"));
  setAccessibleName(windowTitle());

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* label = new QLabel(QString::fromUtf8("Dane odczytane z przyrządu:"), panel);
  auto* memo = new QPlainTextEdit(panel);
  memo->setAccessibleName(label->text());
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Empty text still splits into one empty line, so the height below is that of at least one line.
  const QStringList lines = QString(deviceText).replace("\r\n", "\n").split('\n');
  memo->setPlainText(lines.join('\n'));

  // As wide as the widest of the label and the lines, as high as all lines.
  const QFontMetrics fm = memo->fontMetrics();
  int widest = label->fontMetrics().horizontalAdvance(label->text());
  for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
  // Frame and document margin count on both sides; with the scroll bars off, the field must hold
  // the text without scrolling.
  const int chrome =
      2 * (memo->frameWidth() + static_cast<int>(memo->document()->documentMargin()));
  memo->setFixedSize(widest + chrome + 4,
                     static_cast<int>(lines.size()) * fm.lineSpacing() + chrome + 2);
  label->setFixedHeight(label->fontMetrics().height() * 5 / 4);

  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(8, 6, 8, 8);
  panelLayout->setSpacing(0);
  panelLayout->addWidget(label);
  panelLayout->addWidget(memo);

  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(panel);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  PlaceOnOwnerWhenShown(this, owner);
}

void ShowAboutDevice(QWidget* owner, int mode, const QString& deviceText) {
  TAboutDevice box(owner, mode, deviceText);
  box.exec();
}

}  // namespace phonix::ui
