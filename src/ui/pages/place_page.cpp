/*
 * Shows the description of the test site in one memo and passes each change of it to page_, which
 * holds the text. ShowPlace goes the other way and also sets whether the memo may be edited.
 */
#include "ui/pages/place_page.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/pages/memo_text.h"
#include "ui/widgets/memo_edit.h"

namespace phonix::ui {

TFrPlace::TFrPlace(TTextPageHost& host, QWidget* parent) : QWidget(parent), page_(host, *this) {
  setObjectName(QStringLiteral("TFrPlace"));
  setAccessibleName(QStringLiteral("Dane stanowiska"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(QStringLiteral("Opis stanowiska pomiarowego:"));
  MemoPlace = new TMemoEdit;
  MemoPlace->setObjectName(QStringLiteral("MemoPlace"));
  // Taken from the caption, so the two cannot differ.
  MemoPlace->setAccessibleName(caption->text());
  caption->setBuddy(MemoPlace);
  QFont font = MemoPlace->font();
  font.setPointSize(9);
  MemoPlace->setFont(font);
  layout->addWidget(caption);
  layout->addWidget(MemoPlace, 1);
  connect(MemoPlace, &QPlainTextEdit::textChanged, this,
          [this] { page_.Edited(MemoText(MemoPlace)); });
}

TFrPlace::~TFrPlace() {
  // The memo outlives the page model while the widget is torn down.
  MemoPlace->disconnect(this);
}

// Uses MemoPlace unchecked, so it may run only after the constructor has made the memo.
void TFrPlace::ShowPlace() {
  ShowMemoText(MemoPlace, page_.Text());
  ShowMemoReadOnly(MemoPlace, page_.ReadOnly());
}

}  // namespace phonix::ui
