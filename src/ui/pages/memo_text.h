#pragma once
// Texts between the object ("\r\n" line breaks) and a plain text memo.

#include <QPlainTextEdit>
#include <string>

namespace phonix::ui {

// Sets the memo's text without a change notification, and only when it
// differs, so the caret stays where it was.
void ShowMemoText(QPlainTextEdit* memo, const std::string& text);
std::string MemoText(const QPlainTextEdit* memo);
// The read-only look of the memos of the object pages.
void ShowMemoReadOnly(QPlainTextEdit* memo, bool readOnly);

}  // namespace phonix::ui
