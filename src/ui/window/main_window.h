#pragma once
// TFormPHNX, the main window: the object tree above the category tree on the
// left, the page of the current category on the right, the menus, the tool
// bar and the status bar. It routes every command to the workspace and the
// file commands and decides which page shows and which commands are enabled;
// the rules themselves live in app/window.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "app/program_settings.h"
#include "app/station.h"
#include "app/window/command_states.h"
#include "app/window/page.h"
#include "app/window/pending_edits_guard.h"
#include "ui/dialogs/start_meas_form.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QSplitter;
class QToolButton;

namespace phonix::ui {

class TFormSpyCOM;

class TCategoryView;
class TElidedLabel;
class TFormWait;
class TFormWaitDevice;
class TFrMeasure;
class TPageServices;
class TObjectTree;
class TQtFileDialogs;

class TFormPHNX : public QMainWindow {
  Q_OBJECT
 public:
  // settings: read by the caller, kept up to date here (placement at close);
  // baseFolder holds the pattern and defaults files.
  TFormPHNX(TProgramSettings& settings, const QString& baseFolder, QWidget* parent = nullptr);
  ~TFormPHNX() override;

  TWorkspace& Workspace() { return station_->workspace; }
  TMeasureStation& Station() { return *station_; }
  TFileCommands& Files() { return *files_; }
  TCategoryView* CategoryTree() const { return TVCat; }
  TObjectTree* ObjectTree() const { return TVOpen; }
  QLabel* NoFilesLabel() const { return LabelNoFiles; }
  QAction* Action(const QString& name) const;

  // Start-up: the defaults file, then the parameters and the recently used files.
  void StartUp(const QStringList& parameters, const QStringList& history);
  // A second start handed its parameters over.
  void ProcessHandOff(const QStringList& parameters);
  // The files to reopen next time, valid after the window closed; empty
  // optional when the list is to stay as it is.
  const std::optional<QStringList>& History() const { return history_; }

  // The page of a category, null until it was first made.
  TPage* Page(int category) const { return pages_[category].page; }
  // The widget of a category's page, made on the first call; null for a group.
  QWidget* PageWidget(int category);
  // Puts a page in for a category (the window owns the widget); the page
  // follows the station from then on.
  void SetPage(int category, QWidget* widget, TPage* page);

  bool ShowCategory(int position);
  void ReloadCategoryPage(int position);
  void RefreshCurrentPage();
  void UpdateCommands();
  void BuildSwitchMenu();
  void SetServiceMode();
  bool ServiceMode() const { return serviceMode_; }
  bool ConfirmPendingEdits();
  int CurrentCategory() const { return category_; }
  const TCommandStates& Commands() const { return commands_; }
  // "Domyślne rozmiary okna".
  void DefaultSizes();
  // The time test of the service mode.
  void TimeTest();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBar();
  void BuildPanels();
  void BuildPage(int category);
  void BuildStatusBar();
  // The device panel's part of the window: the two link status panels; the
  // instrument choices are kept in the settings once the stored ones are applied.
  void ShowDeviceStatus(const TPanelDisplay& display);
  // The window follows the station.
  void FollowStation();
  void TreeChanged(TData* file);
  void SelectionChanged();
  bool SelectionChanging(TData* target);
  void RefreshDataStatus();
  // PStatus0: the hint of the control under the mouse.
  void ShowStatusHint();
  void ShowObjectMenu(TData* element, const QPoint& global);
  // "Uruchom pomiar" / "Zatrzymaj pomiar" of the object tree's pop-up menu.
  void RunFromPopup(bool start);
  void OpenFiles();
  void OpenDropped(const QStringList& paths);
  void OpenBatch(QStringList paths, bool readOnly);
  void ShowHelp();
  void Export(bool chart, bool toFile);
  void RecordDesignSizes();
  void ApplyDesignSplits();
  std::optional<TEditContext> EditContext() const;
  bool PagePending(int category) const;
  QAction* AddAction(const QString& name, const QString& text, void (TFormPHNX::*slot)());

  TProgramSettings& settings_;
  TStartMeasDialog startDialog_{this};
  std::unique_ptr<TQtFileDialogs> dialogs_;  // made with the station, outlives it
  // Everything below the window; the window follows its signals.
  std::unique_ptr<TStation> hub_;
  TMeasureStation* station_ = nullptr;  // hub_'s
  TFileCommands* files_ = nullptr;      // hub_'s
  std::unique_ptr<TFormWait> wait_;
  TPageServices* pageHost_ = nullptr;  // the site and report pages' window
  TFrMeasure* measurePage_ = nullptr;
  TFormWaitDevice* waitDevice_ = nullptr;
  TPendingEditsGuard pendingGuard_;
  TCommandStates commands_;
  std::optional<QStringList> history_;

  int category_ = -1;
  bool destroying_ = false;
  bool closing_ = false;
  bool changingCategory_ = false;
  bool serviceMode_ = false;
  bool devicesApplied_ = false;
  int filesAdded_ = 0;
  int rootCount_ = 0;
  std::vector<const TData*> knownRoots_;
  struct TPageSlot {
    QWidget* widget = nullptr;
    TPage* page = nullptr;
  };
  std::array<TPageSlot, 11> pages_{};
  struct TDesignSizes {
    QSize window;
    int leftWidth = 0;
    int categoriesHeight = 0;
  } design_;

  // Window parts, by their system names.
  QWidget* PanelLeft = nullptr;
  QSplitter* SplitterVert = nullptr;
  QSplitter* SplitterHoriz = nullptr;
  QWidget* PLeftTop = nullptr;
  QWidget* PLeftBottom = nullptr;
  TObjectTree* TVOpen = nullptr;
  QLabel* LabelNoFiles = nullptr;
  QWidget* PanelDataStatus = nullptr;
  QLabel* ImDataStatus = nullptr;
  QLabel* LabelDataStatus = nullptr;
  QLabel* LabelDataStatusType = nullptr;
  QLabel* LabelDataStatusBand = nullptr;
  TCategoryView* TVCat = nullptr;
  QStackedWidget* PanelClient = nullptr;
  QLabel* LabelNoPage = nullptr;
  TElidedLabel* PStatus0 = nullptr;
  QPointer<QWidget> hovered_;
  QLabel* PStatus1 = nullptr;
  QLabel* PStatus2 = nullptr;
  QMenu* MenuSwitch = nullptr;
  QMenu* MenuResults = nullptr;
  QMenu* PopupMenuData = nullptr;
  std::vector<QAction*> serviceTools_;
  enum TCounter { cntCount = 0, cntIn = 1, cntOut = 2, cntEvents = 3 };
  void Count(TCounter counter);
  void ResetCounter(TCounter counter);
  std::array<QLabel*, 4> counters_{};  // LabelCount, LabelIn, LabelOut, LabelEvents
  std::array<long, 4> counts_{};
  std::map<QString, QAction*> actions_;
  // The communication monitors of the multiplexer (0) and the meter (1).
  void ToggleMonitor(int which, bool on);
  void ConfigureMeterMonitor();
  std::array<QPointer<TFormSpyCOM>, 2> monitors_;
};

}  // namespace phonix::ui
