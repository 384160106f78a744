#include "ui/dialogs/config_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "ui/dialogs/dialog_placement.h"
#include "ui/dialogs/file_dialogs.h"

namespace phonix::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QDialogButtonBox* OkCancel(QWidget* owner, std::function<void()> ok, std::function<void()> cancel) {
  auto* box = new QDialogButtonBox;
  QPushButton* okButton = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  box->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
  okButton->setDefault(true);
  QObject::connect(box, &QDialogButtonBox::accepted, owner, std::move(ok));
  QObject::connect(box, &QDialogButtonBox::rejected, owner, std::move(cancel));
  return box;
}

}  // namespace

TFormConfig::TFormConfig(TProgramSettings& settings, TMountTable mounts, QWidget* owner)
    : QDialog(owner), settings_(settings), model_(settings, std::move(mounts)) {
  setObjectName(QStringLiteral("TFormConfig"));
  setWindowTitle(QStringLiteral("Konfiguracja programu"));
  auto* layout = new QVBoxLayout(this);
  panels_ = new QStackedWidget;
  panels_->addWidget(BuildMain());
  panels_->addWidget(BuildFolderPanel());
  layout->addWidget(panels_);
  // As wide as the window's client area.
  if (owner) resize(owner->width(), sizeHint().height());
  PlaceOnOwnerWhenShown(this, owner);
}

QWidget* TFormConfig::BuildMain() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  for (int line = flData; line <= flCopy; ++line) {
    auto* caption = new QLabel(QString::fromUtf8(kFolderCaptions[line]));
    auto* row = new QHBoxLayout;
    LabelFolders[line] = new QLabel;
    LabelFolders[line]->setAccessibleName(caption->text());
    LabelFolders[line]->setFrameShape(QFrame::StyledPanel);
    LabelFolders[line]->setCursor(Qt::PointingHandCursor);
    LabelFolders[line]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LabelFolders[line]->installEventFilter(this);
    auto* change = new QPushButton(QStringLiteral("Zmień..."));
    change->setAccessibleName(QStringLiteral("Zmień ") + caption->text());
    connect(change, &QPushButton::clicked, this,
            [this, line] { ChangeFolder(static_cast<TFolderLine>(line)); });
    row->addWidget(LabelFolders[line], 1);
    row->addWidget(change);
    layout->addWidget(caption);
    layout->addLayout(row);
  }

  auto* saving = new QGroupBox(QStringLiteral("Zapis plików pomiarowych:"));
  auto* savingLayout = new QVBoxLayout(saving);
  ChBCreateBackup = new QCheckBox(QStringLiteral("Sporządzaj kopie zapasowe"));
  ChBAutoSave = new QCheckBox(QStringLiteral("Zapisuj automatycznie podczas pomiarów"));
  savingLayout->addWidget(ChBCreateBackup);
  savingLayout->addWidget(ChBAutoSave);
  auto* history = new QGroupBox(QStringLiteral("Historia plików pomiarowych:"));
  auto* historyLayout = new QVBoxLayout(history);
  ChBRestoreOpen = new QCheckBox(QStringLiteral("Otwieraj automatycznie ostatnio używane"));
  historyLayout->addWidget(ChBRestoreOpen);
  ChBCreateBackup->setChecked(model_.createBackup);
  ChBAutoSave->setChecked(model_.autoSave);
  ChBRestoreOpen->setChecked(model_.restoreOpen);
  connect(ChBCreateBackup, &QCheckBox::toggled, this,
          [this](bool on) { model_.createBackup = on; });
  connect(ChBAutoSave, &QCheckBox::toggled, this, [this](bool on) { model_.autoSave = on; });
  connect(ChBRestoreOpen, &QCheckBox::toggled, this, [this](bool on) { model_.restoreOpen = on; });
  layout->addWidget(saving);
  layout->addWidget(history);
  layout->addStretch(1);
  layout->addWidget(OkCancel(
      this, [this] { AcceptMain(); }, [this] { reject(); }));
  return panel;
}

QWidget* TFormConfig::BuildFolderPanel() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  LabelFolderTitle = new QLabel;
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setRootPath(QStringLiteral("/"));
  TreeFolders = new QTreeView;
  TreeFolders->setObjectName(QStringLiteral("TreeFolders"));
  TreeFolders->setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column) TreeFolders->hideColumn(column);
  TreeFolders->header()->hide();
  TreeFolders->setMinimumHeight(220);
  EditFolder = new QLineEdit;
  EditFolder->setObjectName(QStringLiteral("EditFolder"));
  EditFolder->installEventFilter(this);
  connect(TreeFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { EditFolder->setText(folders_->filePath(current)); });
  layout->addWidget(LabelFolderTitle);
  layout->addWidget(TreeFolders, 1);
  layout->addWidget(EditFolder);
  layout->addWidget(OkCancel(
      this, [this] { FolderOk(); }, [this] { FolderCancel(); }));
  return panel;
}

void TFormConfig::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowFolders();
}

void TFormConfig::ShowFolders() {
  for (int line = flData; line <= flCopy; ++line) {
    const QString folder = Q(model_.Folder(static_cast<TFolderLine>(line)));
    LabelFolders[line]->setText(
        ShortenPath(LabelFolders[line], folder, std::max(LabelFolders[line]->width() - 8, 40)));
    LabelFolders[line]->setToolTip(folder);
  }
}

bool TFormConfig::FolderPanelShown() const {
  return panels_->currentIndex() == 1;
}

void TFormConfig::SelectInTree(const QString& path) {
  const QModelIndex index = folders_->index(path);
  if (!index.isValid()) return;
  TreeFolders->setCurrentIndex(index);
  TreeFolders->scrollTo(index);
}

void TFormConfig::ChangeFolder(TFolderLine line) {
  line_ = line;
  LabelFolderTitle->setText(QString::fromUtf8(kFolderCaptions[line]));
  const std::string folder = model_.Folder(line);
  SelectInTree(Q(NearestExistingFolder(folder)));
  EditFolder->setText(Q(folder));
  panels_->setCurrentIndex(1);
  EditFolder->setFocus();
}

void TFormConfig::FolderOk() {
  if (!model_.TakeFolder(line_, EditFolder->text().toStdString())) return;
  panels_->setCurrentIndex(0);
  ShowFolders();
}

void TFormConfig::FolderCancel() {
  panels_->setCurrentIndex(0);
}

void TFormConfig::AcceptMain() {
  if (model_.Accept(settings_)) accept();
}

bool TFormConfig::eventFilter(QObject* watched, QEvent* event) {
  for (int line = flData; line <= flCopy; ++line) {
    if (watched == LabelFolders[line] && event->type() == QEvent::MouseButtonRelease) {
      ChangeFolder(static_cast<TFolderLine>(line));
      return true;
    }
  }
  if (watched == EditFolder && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const QString folder = Q(NormalisedFolder(EditFolder->text().toStdString()));
      SelectInTree(folder);
      EditFolder->setText(folder);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool ShowConfigurationDialog(TProgramSettings& settings, QWidget* owner) {
  TFormConfig form(settings, TMountTable::System(), owner);
  return form.exec() == QDialog::Accepted;
}

}  // namespace phonix::ui
