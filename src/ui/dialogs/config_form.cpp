/*
 * Runs the configuration dialog as two panels in one stack: the main panel, and a folder panel
 * that takes its place while one folder is chosen. Folders and switches are edited in model_,
 * while σR0 stays in its spin boxes; AcceptMain passes both on to settings_. ChangeFolder notes
 * the folder line in line_, which FolderOk and ReturnToMain rely on afterwards. The tree and the
 * path field are linked one way, through a signal, so code that sets both must set the field last.
 */
#include "ui/dialogs/config_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QEvent>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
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

// Reads the bytes as UTF-8; toStdString is the way back for paths typed by the user.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// Keeps a reference to the settings, which must therefore outlive the dialog.
TFormConfig::TFormConfig(TProgramSettings& settings, TMountTable mounts, QWidget* owner)
    : QDialog(owner), settings_(settings), model_(settings, std::move(mounts)) {
  setObjectName(QStringLiteral("TFormConfig"));
  setWindowTitle(QStringLiteral("Konfiguracja programu"));
  auto* layout = new QVBoxLayout(this);
  panels_ = new QStackedWidget;
  // The order of adding sets the panel numbers, 0 for main and 1 for folders, which ShowPanel,
  // FolderPanelShown and BtnOk share.
  panels_->addWidget(BuildMain());
  panels_->addWidget(BuildFolderPanel());
  layout->addWidget(panels_);
  ShowPanel(0);
  // As wide as the window's client area.
  if (owner) resize(owner->width(), sizeHint().height());
  PlaceOnOwnerWhenShown(this, owner);
}

QWidget* TFormConfig::BuildMain() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  // The line's value indexes kFolderCaptions, LabelFolders and BtnChange, so the values must run
  // on from 0 and fit the two places of the member arrays.
  for (int line = flData; line <= flCopy; ++line) {
    auto* caption = new QLabel(QString::fromUtf8(kFolderCaptions[line]));
    auto* row = new QHBoxLayout;
    LabelFolders[line] = new QLabel;
    LabelFolders[line]->setAccessibleName(caption->text());
    LabelFolders[line]->setFrameShape(QFrame::StyledPanel);
    LabelFolders[line]->setCursor(Qt::PointingHandCursor);
    // The label takes the width the row leaves it and asks for none of its own; otherwise a long
    // path would widen the dialog.
    LabelFolders[line]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A QLabel has no click signal, so eventFilter turns the mouse release into ChangeFolder.
    LabelFolders[line]->installEventFilter(this);
    BtnChange[line] = new QPushButton(QStringLiteral("Zmień..."));
    BtnChange[line]->setAccessibleName(QStringLiteral("Zmień ") + caption->text());
    // Return stays with "OK" of the dialog; Space or a click opens the folder panel.
    BtnChange[line]->setAutoDefault(false);
    connect(BtnChange[line], &QPushButton::clicked, this,
            [this, line] { ChangeFolder(static_cast<TFolderLine>(line)); });
    row->addWidget(LabelFolders[line], 1);
    row->addWidget(BtnChange[line]);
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
  // Set before the connections below, so that showing the initial states does not write them back
  // to the model.
  ChBCreateBackup->setChecked(model_.createBackup);
  ChBAutoSave->setChecked(model_.autoSave);
  ChBRestoreOpen->setChecked(model_.restoreOpen);
  connect(ChBCreateBackup, &QCheckBox::toggled, this,
          [this](bool on) { model_.createBackup = on; });
  connect(ChBAutoSave, &QCheckBox::toggled, this, [this](bool on) { model_.autoSave = on; });
  connect(ChBRestoreOpen, &QCheckBox::toggled, this, [this](bool on) { model_.restoreOpen = on; });
  layout->addWidget(saving);
  layout->addWidget(history);
  layout->addWidget(BuildUncertainty());
  layout->addStretch(1);
  layout->addWidget(OkCancel(
      BtnOk[0], [this] { AcceptMain(); }, [this] { reject(); }));
  return panel;
}

// σR0 per standard; written to the settings with the rest by "OK".
QWidget* TFormConfig::BuildUncertainty() {
  auto* group = new QGroupBox(QStringLiteral("Niepewność rozszerzona wyniku (k = 2):"));
  auto* form = new QFormLayout(group);
  // The order ties EditSigmaR0[i] to its standard. AcceptMain reads the boxes back by position, so
  // a change here must be made there and in the array's size too.
  const TStandard standards[] = {ts3744_1995, ts3744_2011, ts3746_2011};
  for (std::size_t i = 0; i < std::size(standards); ++i) {
    auto* edit = new QDoubleSpinBox;
    edit->setObjectName(QStringLiteral("EditSigmaR0_%1").arg(i));
    // The program's numbers have the decimal comma whatever the environment's locale.
    edit->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    edit->setDecimals(1);
    edit->setSingleStep(0.1);
    // Decimals and range come before the value, which is rounded and clamped to them: a stored
    // 12.34 appears as 10.0, and "OK" stores what the box shows.
    edit->setRange(0.0, 10.0);
    edit->setSuffix(QStringLiteral(" dB"));
    edit->setValue(*settings_.SigmaR0.For(standards[i]));
    auto* label = new QLabel(QStringLiteral("σR0 wg ") + Q(StandardName(standards[i])) + ':');
    label->setBuddy(edit);
    edit->setAccessibleName(label->text());
    form->addRow(label, edit);
    EditSigmaR0[i] = edit;
  }
  return group;
}

QWidget* TFormConfig::BuildFolderPanel() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  LabelFolderTitle = new QLabel;
  // The dialog is the parent because a view does not own its model.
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
  // Must follow setModel, which gives the tree a new selection model. Each move in the tree puts
  // its path in the field, and FolderOk reads only the field, so a typed path counts as much as a
  // chosen one.
  connect(TreeFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { EditFolder->setText(folders_->filePath(current)); });
  // The model reads folders in the background and sorts each one when it is
  // in: the current folder, in sight before, is kept in sight.
  connect(folders_, &QAbstractItemModel::layoutAboutToBeChanged, this,
          [this] { currentInSight_ = CurrentInSight(); });
  connect(folders_, &QAbstractItemModel::layoutChanged, this, [this] {
    // Scrolls only if the sorting itself pushed the folder out of sight; a user who had already
    // scrolled away is not pulled back.
    if (currentInSight_ && !CurrentInSight()) ScrollToCurrent();
  });
  layout->addWidget(LabelFolderTitle);
  layout->addWidget(TreeFolders, 1);
  layout->addWidget(EditFolder);
  layout->addWidget(OkCancel(
      BtnOk[1], [this] { FolderOk(); }, [this] { FolderCancel(); }));
  return panel;
}

// Stores the new "OK" button in the caller's BtnOk slot, where ShowPanel later finds it. The box
// closes nothing by itself: the two handlers decide what happens.
QWidget* TFormConfig::OkCancel(QPushButton*& ok, std::function<void()> onOk,
                               std::function<void()> onCancel) {
  auto* box = new QDialogButtonBox;
  ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  box->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
  connect(box, &QDialogButtonBox::accepted, this, std::move(onOk));
  connect(box, &QDialogButtonBox::rejected, this, std::move(onCancel));
  return box;
}

// The "OK" of the panel shown is the dialog's default button. Set here, with
// the buttons inside the dialog: a default set before that is not the
// dialog's, and the first focused button would take its place for good.
void TFormConfig::ShowPanel(int panel) {
  panels_->setCurrentIndex(panel);
  BtnOk[panel]->setDefault(true);
}

// Puts the focus back on the "Zmień..." button of the line that was being edited.
void TFormConfig::ReturnToMain() {
  ShowPanel(0);
  BtnChange[line_]->setFocus();
}

// The shortened paths depend on the label widths. The resize event that comes with the first
// showing also fills the labels for the first time, as the constructor does not.
void TFormConfig::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowFolders();
}

void TFormConfig::ShowFolders() {
  for (int line = flData; line <= flCopy; ++line) {
    const QString folder = Q(model_.Folder(static_cast<TFolderLine>(line)));
    // The width passed is the label's less 8 pixels, but at least 40: a label of 300 gives 292,
    // one of 30 gives 40. The tooltip keeps the full path.
    LabelFolders[line]->setText(
        ShortenPath(LabelFolders[line], folder, std::max(LabelFolders[line]->width() - 8, 40)));
    LabelFolders[line]->setToolTip(folder);
  }
}

bool TFormConfig::FolderPanelShown() const {
  return panels_->currentIndex() == 1;
}

// A path the file system model cannot find leaves the tree as it was. Otherwise the move triggers
// currentChanged, which overwrites the path field.
void TFormConfig::SelectInTree(const QString& path) {
  const QModelIndex index = folders_->index(path);
  if (!index.isValid()) return;
  TreeFolders->setCurrentIndex(index);
  ScrollToCurrent();
}

// A partly visible row counts as in sight. The result is false while the folder panel is hidden,
// and for a row inside a collapsed folder, whose rectangle is empty.
bool TFormConfig::CurrentInSight() const {
  const QModelIndex current = TreeFolders->currentIndex();
  return current.isValid() && TreeFolders->isVisible() &&
         TreeFolders->viewport()->rect().intersects(TreeFolders->visualRect(current));
}

void TFormConfig::ScrollToCurrent() {
  TreeFolders->scrollTo(TreeFolders->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TFormConfig::ChangeFolder(TFolderLine line) {
  line_ = line;
  LabelFolderTitle->setText(QString::fromUtf8(kFolderCaptions[line]));
  const std::string folder = model_.Folder(line);
  // Shown first, so that the tree scrolls within its real height.
  ShowPanel(1);
  SelectInTree(Q(NearestExistingFolder(folder)));
  // After SelectInTree, which has just put the tree's path in the field. The field must show the
  // model's folder, even where the tree could only go to an existing one above it.
  EditFolder->setText(Q(folder));
  EditFolder->setFocus();
}

void TFormConfig::FolderOk() {
  // A refused folder leaves the panel open with the typed text, so that it can be corrected.
  if (!model_.TakeFolder(line_, EditFolder->text().toStdString())) return;
  ReturnToMain();
  ShowFolders();
}

// There is nothing to undo: browsing and typing do not reach the model before FolderOk.
void TFormConfig::FolderCancel() {
  ReturnToMain();
}

// If the model refuses, the dialog stays open and σR0 is not written. The three values are in the
// order of the standards in BuildUncertainty.
void TFormConfig::AcceptMain() {
  if (!model_.Accept(settings_)) return;
  settings_.SigmaR0 = {EditSigmaR0[0]->value(), EditSigmaR0[1]->value(), EditSigmaR0[2]->value()};
  accept();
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
    // Return in the path field moves the tree to the typed folder. The event is consumed here, or
    // the dialog would press its default "OK" and take the folder at once. Key_Enter is the
    // keypad's key.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const QString folder = Q(NormalisedFolder(EditFolder->text().toStdString()));
      SelectInTree(folder);
      // Set after the tree has moved, so the normalised path stays in the field even when the tree
      // cannot find it.
      EditFolder->setText(folder);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Esc in the folder panel is its "Anuluj"; the close box still closes the dialog.
void TFormConfig::keyPressEvent(QKeyEvent* event) {
  if (FolderPanelShown() && event->matches(QKeySequence::Cancel)) {
    FolderCancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Blocks until the dialog is closed, so the form's reference to the settings holds throughout.
// "Anuluj", Esc on the main panel and the close box all give false.
bool ShowConfigurationDialog(TProgramSettings& settings, QWidget* owner) {
  TFormConfig form(settings, TMountTable::System(), owner);
  return form.exec() == QDialog::Accepted;
}

}  // namespace phonix::ui
