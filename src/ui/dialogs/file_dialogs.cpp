/*
 * Asks the user for files, patterns and library entries, one modal dialog per call, built on the
 * stack or held by a unique_ptr so that it goes when the call returns. File questions share one Qt
 * dialog set-up; pattern and library questions share the library form, which gets this object as
 * its host. Answers go back through the caller's references, and false means that there is nothing
 * to use.
 */
#include "ui/dialogs/file_dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

#include "app/pages/library_access.h"
#include "core/confirmation.h"
#include "files/pattern_file.h"
#include "ui/dialogs/choice_corr_form.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QFileDialog* MakeDialog(QWidget* owner, const QString& title, const QString& folder,
                        const char* filter = kFileFilter) {
  auto* dialog = new QFileDialog(owner, title, folder);
  // The program's own dialog: the same everywhere, and the read-only box fits in it.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setNameFilters(QtNameFilters(QString::fromUtf8(filter)));
  return dialog;
}

}  // namespace

// Takes the parts in pairs: "Teksty|*.txt|Wszystkie|*" gives "Teksty (*.txt)" and "Wszystkie (*)".
// A last text without a pattern is dropped. The order is kept, because SaveAs turns list positions
// into filter numbers.
QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    // "Pliki pomiarowe (*.apm)" already names its patterns as Qt wants them.
    if (!text.contains(QLatin1Char('('))) text += QStringLiteral(" (") + parts[i + 1] + ')';
    filters << text;
  }
  return filters;
}

// `choice` carries the proposal in and the answer out; a cancelled dialog leaves it as it was.
bool TQtFileDialogs::SaveAs(TSaveChoice& choice) {
  std::unique_ptr<QFileDialog> dialog(
      MakeDialog(owner_, Q(choice.title), Q(choice.folder), choice.filter.c_str()));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);  // the file commands ask
  const QStringList filters = dialog->nameFilters();
  // filterIndex counts from 1 and the list from 0, so 2 selects filters[1]. An index outside the
  // list falls back to the first filter.
  dialog->selectNameFilter(filters.value(choice.filterIndex - 1, filters.value(0)));
  dialog->selectFile(Q(choice.fileName));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  choice.fileName = dialog->selectedFiles().first().toStdString();
  // Back to counting from 1; a filter that is not in the list gives -1 + 1 = 0.
  choice.filterIndex = static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1;
  return true;
}

bool TQtFileDialogs::Open(const QString& folder, TOpenChoice& choice) {
  std::unique_ptr<QFileDialog> dialog(MakeDialog(owner_, QStringLiteral("Otwórz"), folder));
  dialog->setFileMode(QFileDialog::ExistingFiles);
  auto* readOnly = new QCheckBox(QStringLiteral("Tylko do odczytu"));
  // Qt's own dialog lays itself out in a grid, so the box gets a new bottom row, from the second
  // column on. The layout makes the dialog its parent, which then deletes it.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
    grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
  if (dialog->exec() != QDialog::Accepted) return false;
  choice.files = dialog->selectedFiles();
  choice.readOnly = readOnly->isChecked();
  return !choice.files.isEmpty();
}

bool TQtFileDialogs::OpenOne(TSaveChoice& choice) {
  std::unique_ptr<QFileDialog> dialog(
      MakeDialog(owner_, Q(choice.title), Q(choice.folder), choice.filter.c_str()));
  dialog->setFileMode(QFileDialog::ExistingFile);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  choice.fileName = dialog->selectedFiles().first().toStdString();
  return true;
}

bool TQtFileDialogs::ChoosePattern(std::uint64_t& position, bool& readOnly) {
  TFormChoiceCorr form(*this, cmOpenPattern, nullptr, owner_);
  if (!form.ChooseEntry()) return false;
  // Found again by name: the list may be older than the file.
  const std::optional<std::uint64_t> found =
      FindPattern(TPatternFile(places_.PatternFile(), places_.Backup()), form.Choice().Name());
  // The entry is gone from the file: the caller's position and read-only flag stay untouched.
  if (!found) return false;
  position = *found;
  readOnly = form.ReadOnlyChecked();
  return true;
}

bool TQtFileDialogs::NewPatternName(std::string& name) {
  TFormChoiceCorr form(*this, cmSavePattern, nullptr, owner_);
  // The incoming name is the proposal, and it is replaced after the form is accepted.
  form.Choice().Propose(name);
  if (!form.ChooseEntry()) return false;
  name = form.Choice().Name();
  return true;
}

bool TQtFileDialogs::RenamePattern(const TData& root, std::string& name) {
  // Unlike the other modes, renaming hands the form the pattern's data as well.
  TFormChoiceCorr form(*this, cmRenamePattern, &root, owner_);
  form.Choice().Propose(name);
  if (!form.ChooseEntry()) return false;
  name = form.Choice().Name();
  return true;
}

bool TQtFileDialogs::ChooseLibraryEntry(int mode, std::string& name) {
  TFormChoiceCorr form(*this, mode, nullptr, owner_);
  // Both settings have to come before ChooseEntry, which asks the question.
  form.ShowReadOnlyBox(false);
  form.Choice().SetOpenTest(false);
  if (!form.ChooseEntry()) return false;
  name = form.Choice().Name();
  return true;
}

void TQtFileDialogs::Explore(int mode) {
  TFormChoiceCorr form(*this, mode, nullptr, owner_);
  // The result is dropped, since browsing chooses nothing for the caller.
  form.ChooseEntry();
}

void TQtFileDialogs::EditTable(const std::string& name, const TCorrectionValues& values) {
  TCorrEdit edit(places_, name, values);
  TFormCorrEdit form(edit, owner_);
  form.exec();
}

void TQtFileDialogs::PatternsChanged() {
  if (OnPatternsChanged) OnPatternsChanged();
}

QString ShortenPath(const QWidget* owner, const QString& path, int width) {
  // Without an owner the application's default font does the measuring.
  const QFontMetrics metrics(owner ? owner->font() : QFont());
  return metrics.elidedText(path, Qt::ElideMiddle, width);
}

}  // namespace phonix::ui
