#include "ui/pages/memo_text.h"

#include <QPalette>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>

namespace phonix::ui {

namespace {

// The memo's characters as they stand: toPlainText() turns non-breaking
// spaces (the standards' names hold them) into plain ones, so such a text
// never matched and was set anew at every refresh, caret and scroll lost, and
// an edit stored it without them.
QString Characters(const QPlainTextEdit* memo) {
  QString text = memo->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

}  // namespace

void ShowMemoText(QPlainTextEdit* memo, const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (Characters(memo) == shown) return;
  const QSignalBlocker block(memo);
  memo->setPlainText(shown);
}

std::string MemoText(const QPlainTextEdit* memo) {
  QString text = Characters(memo);
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text.toStdString();
}

void ShowMemoReadOnly(QPlainTextEdit* memo, bool readOnly) {
  memo->setReadOnly(readOnly);
  QPalette palette = memo->palette();
  QColor base = QPalette().color(QPalette::Base);
  // The read-only background: the window colour less 15 per component.
  if (readOnly) {
    const QColor window = QPalette().color(QPalette::Window);
    base = QColor(std::max(window.red() - 15, 0), std::max(window.green() - 15, 0),
                  std::max(window.blue() - 15, 0));
  }
  palette.setColor(QPalette::Base, base);
  memo->setPalette(palette);
}

}  // namespace phonix::ui
