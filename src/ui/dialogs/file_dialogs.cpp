#include "ui/dialogs/file_dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/confirmation.h"
#include "files/pattern_file.h"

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

bool TQtFileDialogs::SaveAs(TSaveChoice& choice) {
  std::unique_ptr<QFileDialog> dialog(
      MakeDialog(owner_, Q(choice.title), Q(choice.folder), choice.filter.c_str()));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);  // the file commands ask
  const QStringList filters = dialog->nameFilters();
  dialog->selectNameFilter(filters.value(choice.filterIndex - 1, filters.value(0)));
  dialog->selectFile(Q(choice.fileName));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  choice.fileName = dialog->selectedFiles().first().toStdString();
  choice.filterIndex = static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1;
  return true;
}

bool TQtFileDialogs::Open(const QString& folder, TOpenChoice& choice) {
  std::unique_ptr<QFileDialog> dialog(MakeDialog(owner_, QStringLiteral("Otwórz"), folder));
  dialog->setFileMode(QFileDialog::ExistingFiles);
  auto* readOnly = new QCheckBox(QStringLiteral("Tylko do odczytu"));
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
  std::vector<TPatternEntry> patterns;
  TPatternFile(places_.PatternFile(), places_.Backup()).ListPatterns(patterns);
  if (patterns.empty()) {
    ShowMessage("Plik wzorców RSS nie zawiera żadnego wzorca.", "Phonix Station", styleInformation);
    return false;
  }
  QDialog dialog(owner_);
  dialog.setWindowTitle(QStringLiteral("Wzorce RSS"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget;
  list->setAccessibleName(QStringLiteral("Wzorce RSS"));
  for (const TPatternEntry& entry : patterns) list->addItem(Q(entry.Name));
  list->setCurrentRow(0);
  auto* box = new QCheckBox(QStringLiteral("Tylko do odczytu"));
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  layout->addWidget(list);
  layout->addWidget(box);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return false;
  position = patterns[static_cast<std::size_t>(list->currentRow())].Position;
  readOnly = box->isChecked();
  return true;
}

bool TQtFileDialogs::AskPatternName(const QString& title, std::string& name) {
  bool ok = false;
  const QString text = QInputDialog::getText(owner_, title, QStringLiteral("Nazwa wzorca:"),
                                             QLineEdit::Normal, Q(name), &ok);
  if (!ok || text.trimmed().isEmpty()) return false;
  name = text.toStdString();
  return true;
}

bool TQtFileDialogs::NewPatternName(std::string& name) {
  return AskPatternName(QStringLiteral("Zachowaj jako wzorzec"), name);
}

bool TQtFileDialogs::RenamePattern(const TData& root, std::string& name) {
  const std::string oldName = name;
  if (!AskPatternName(QStringLiteral("Zmień nazwę wzorca"), name)) return false;
  // A pattern already in the file is renamed there too; one not yet saved
  // takes its new name when it is.
  TPatternFile file(places_.PatternFile(), places_.Backup());
  std::vector<TPatternEntry> patterns;
  file.ListPatterns(patterns);
  std::vector<std::uint64_t> found;
  for (const TPatternEntry& entry : patterns)
    if (entry.Name == oldName) found.push_back(entry.Position);
  if (found.empty() || !root.LoadedFromFile()) return true;
  if (found.size() > 1 || !file.SetPatternNameAt(name, found.front())) {
    ShowMessage("Nie udało się zmienić nazwy wzorca '" + oldName + "' w pliku wzorców.", "Błąd",
                styleExclamation);
    return false;
  }
  return true;
}

QString ShortenPath(const QWidget* owner, const QString& path, int width) {
  const QFontMetrics metrics(owner ? owner->font() : QFont());
  return metrics.elidedText(path, Qt::ElideMiddle, width);
}

}  // namespace phonix::ui
