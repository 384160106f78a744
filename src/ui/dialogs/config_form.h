#pragma once
// TFormConfig, "Konfiguracja programu": the data and backup folders and the
// behaviour switches, over TConfigDialog, and σR0 per standard. The folder
// panel with its folder tree replaces the main panel while a folder is being
// chosen.

#include <QDialog>
#include <functional>

#include "app/config_dialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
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
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* BuildMain();
  QWidget* BuildUncertainty();
  QWidget* BuildFolderPanel();
  QWidget* OkCancel(QPushButton*& ok, std::function<void()> onOk, std::function<void()> onCancel);
  void ShowPanel(int panel);
  void ReturnToMain();
  void ShowFolders();
  void SelectInTree(const QString& path);
  bool CurrentInSight() const;
  void ScrollToCurrent();
  void AcceptMain();

  TProgramSettings& settings_;
  TConfigDialog model_;
  TFolderLine line_ = flData;
  bool currentInSight_ = false;

  QStackedWidget* panels_ = nullptr;
  QLabel* LabelFolders[2] = {};
  QPushButton* BtnChange[2] = {};
  QCheckBox* ChBCreateBackup = nullptr;
  QCheckBox* ChBAutoSave = nullptr;
  QCheckBox* ChBRestoreOpen = nullptr;
  // σR0 of ts3744_1995, ts3744_2011, ts3746_2011.
  QDoubleSpinBox* EditSigmaR0[3] = {};
  QLabel* LabelFolderTitle = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QTreeView* TreeFolders = nullptr;
  QLineEdit* EditFolder = nullptr;
  // "OK" of the main panel and of the folder panel.
  QPushButton* BtnOk[2] = {};
};

// ShowConfigurationDialog: true after "OK" changed the settings.
bool ShowConfigurationDialog(TProgramSettings& settings, QWidget* owner);

}  // namespace phonix::ui
