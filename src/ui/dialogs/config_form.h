#pragma once
// TFormConfig, "Konfiguracja programu": the data and backup folders and the
// behaviour switches, over TConfigDialog. The folder panel with its folder
// tree replaces the main panel while a folder is being chosen.

#include <QDialog>

#include "app/config_dialog.h"

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeView;

namespace phonix::ui {

class TFormConfig : public QDialog {
  Q_OBJECT

 public:
  TFormConfig(TProgramSettings& settings, TMountTable mounts, QWidget* owner);

  TConfigDialog& Model() { return model_; }
  // "Zmień..." of a folder line.
  void ChangeFolder(TFolderLine line);
  // "OK" and "Anuluj" of the folder panel.
  void FolderOk();
  void FolderCancel();
  bool FolderPanelShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* BuildMain();
  QWidget* BuildFolderPanel();
  void ShowFolders();
  void SelectInTree(const QString& path);
  void AcceptMain();

  TProgramSettings& settings_;
  TConfigDialog model_;
  TFolderLine line_ = flData;

  QStackedWidget* panels_ = nullptr;
  QLabel* LabelFolders[2] = {};
  QCheckBox* ChBCreateBackup = nullptr;
  QCheckBox* ChBAutoSave = nullptr;
  QCheckBox* ChBRestoreOpen = nullptr;
  QLabel* LabelFolderTitle = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QTreeView* TreeFolders = nullptr;
  QLineEdit* EditFolder = nullptr;
};

// ShowConfigurationDialog: true after "OK" changed the settings.
bool ShowConfigurationDialog(TProgramSettings& settings, QWidget* owner);

}  // namespace phonix::ui
