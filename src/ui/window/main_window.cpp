#include "ui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/device_config.h"
#include "app/help_file.h"
#include "app/window/category_tree.h"
#include "app/window/time_test.h"
#include "core/confirmation.h"
#include "core/element_kind.h"
#include "core/element_state.h"
#include "core/pending_edits.h"
#include "devices/links/comm32px.h"
#include "devices/meter/meter_driver.h"
#include "report/build_report.h"
#include "ui/dialogs/about_device.h"
#include "ui/dialogs/about_program.h"
#include "ui/dialogs/config_form.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/form_wait.h"
#include "ui/dialogs/wait_device.h"
#include "ui/monitor/spy_com_form.h"
#include "ui/pages/config_page.h"
#include "ui/pages/device_page.h"
#include "ui/pages/envir_page.h"
#include "ui/pages/meas_set_page.h"
#include "ui/pages/measure_page.h"
#include "ui/pages/object_page.h"
#include "ui/pages/page_services.h"
#include "ui/pages/place_page.h"
#include "ui/pages/report_page.h"
#include "ui/pages/sphere_page.h"
#include "ui/widgets/titled_panel.h"
#include "ui/window/category_view.h"
#include "ui/window/menu_logo.h"
#include "ui/window/node_images.h"
#include "ui/window/object_tree.h"

namespace phonix::ui {

namespace {

constexpr const char* kCaption = "Phonix Station";
constexpr const char* kNoPageText =
    "Wybrana kategoria może być wyświetlona tylko dla obiektu pomiarowego.";

// Mnemonics of the captions that follow the selection, and of the "Widok"
// items in the order of the category tree.
constexpr const char* kEraseMark = "Wyczyść &dane";
constexpr const char* kCloseMarks[] = {"Za&mknij", "U&suń"};
constexpr const char* kViewMarks[kCategoryCount] = {
    "&Dane obiektu",    "Dane &stanowiska", "&Warunki pomiaru:", "&Obiekt",
    "Ś&rodowisko",      "&Powierzchnia",    "&Pomiar / Wyniki",  "&Raport",
    "&Ustawienia:",     "&Aparatura",       "&Domyślny obiekt"};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// A menu text without its mnemonic marks: what hints and accessible names read.
QString Plain(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == '&') text.remove(i, 1);  // "&&" keeps one "&"
  return text;
}

// A caption built from a fixed beginning and a node's text: the beginning
// takes its mnemonic, the node's text shows an "&" as itself.
QString MenuText(const QString& caption, std::initializer_list<const char*> marked) {
  for (const char* m : marked) {
    const QString mark = QString::fromUtf8(m);
    const QString start = Plain(mark);
    if (caption.startsWith(start))
      return mark + caption.mid(start.size()).replace('&', QStringLiteral("&&"));
  }
  return QString(caption).replace('&', QStringLiteral("&&"));
}

std::vector<std::string> Std(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& s : list) out.push_back(s.toStdString());
  return out;
}

TFilePlaces PlacesOf(const TProgramSettings& settings, const QString& base) {
  TFilePlaces places;
  places.baseFolder = base.toStdString();
  places.dataFolder = settings.DataFolder.toStdString();
  places.backupFolder = settings.CopyFolder.toStdString();
  places.createBackup = settings.CreateBackup;
  places.restoreOpen = settings.RestoreOpen;
  return places;
}

}  // namespace

TFormPHNX::TFormPHNX(TProgramSettings& settings, const QString& baseFolder, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
  setObjectName(QStringLiteral("TFormPHNX"));
  setWindowTitle(QString::fromUtf8(kCaption));
  station_ = std::make_unique<TMeasureStation>(startDialog_);
  const TFilePlaces places = PlacesOf(settings_, baseFolder);
  dialogs_ = std::make_unique<TQtFileDialogs>(this, Workspace(), places);
  dialogs_->OnPatternsChanged = [this] { TreeChanged(); };
  files_ = std::make_unique<TFileCommands>(Workspace(), *dialogs_, places);
  wait_ = std::make_unique<TFormWait>(this);
  station_->statistics.WaitIndicator = wait_.get();
  files_->ServiceModeHook = [this] { SetServiceMode(); };
  // The report follows the object whose results changed.
  TReportSettings report;
  report.patternFile = places.PatternFile();
  report.sigmaR0 = [this] { return settings_.SigmaR0; };
  report.shortenName = [this](const std::string& name, const std::string& before) {
    const int half = screen() ? screen()->availableGeometry().width() / 2 : 600;
    return ShortenPath(this, Q(name), half - fontMetrics().horizontalAdvance(Q(before)))
        .toStdString();
  };
  pageHost_ = new TPageServices(
      Workspace(), *dialogs_, report,
      [this](TData*) {
        TVOpen->RefreshNodes();
        RefreshDataStatus();
        UpdateCommands();
      },
      this);
  const TNotifyEvent rebuildReport = ReportRefresher(Workspace(), pageHost_->ReportSettings());
  const TNotifyEvent refreshReport = [this, rebuildReport](TData* object) {
    rebuildReport(object);
    if (category_ == catReport) RefreshCurrentPage();
  };
  station_->power.OnResultsChanged = refreshReport;
  files_->RefreshReportHook = refreshReport;
  files_->StopMeasurementHook = [this] { station_->sequencer.BtnSTOPClick(); };
  files_->ShortenPath = [this](const std::string& path) {
    const int width = screen() ? screen()->availableGeometry().width() / 2 : 600;
    return ShortenPath(this, Q(path), width).toStdString();
  };

  BuildActions();
  BuildMenus();
  BuildToolBar();
  BuildPanels();
  BuildStatusBar();
  WireWorkspace();
  connect(&station_->panel, &TDevicePanel::MeterTypeChanged, this,
          &TFormPHNX::ConfigureMeterMonitor);
  station_->panel.ProgramActive = [] {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
  };
  connect(&station_->panel, &TDevicePanel::ReplyIn, this, [this] { Count(cntIn); });
  connect(&station_->panel, &TDevicePanel::ReplyOut, this, [this] { Count(cntOut); });
  qApp->installEventFilter(this);
  TComm32PX::SetErrorSound([] { QApplication::beep(); });

  ShowCategory(catDevice);
  TreeChanged();
  RecordDesignSizes();
}

TFormPHNX::~TFormPHNX() {
  destroying_ = true;
  // The monitors let go of the device panel while it still exists.
  for (QPointer<TFormSpyCOM>& monitor : monitors_) delete monitor;
  qApp->removeEventFilter(this);
  // The measurement page leaves the sequencer while the station still lives.
  delete measurePage_;
  measurePage_ = nullptr;
  pages_[catMeasure] = {};
  TComm32PX::SetErrorSound(nullptr);
  // The workspace's events point here; the files go before the window does.
  TWorkspace& w = Workspace();
  w.OnTreeChanged = nullptr;
  w.OnElementAdded = nullptr;
  w.OnElementRemoved = nullptr;
  w.OnNodeStateChanged = nullptr;
  w.OnCurrentChanged = nullptr;
  w.OnCurrentRefresh = nullptr;
  w.OnSelectObjectCategory = nullptr;
  w.OnElementDataChanged = nullptr;
  station_->power.OnComputed = nullptr;
  station_->power.OnResultsChanged = nullptr;
  station_->statistics.OnUpdated = nullptr;
  station_->statistics.WaitIndicator = nullptr;
  w.PendingEditsHook = nullptr;
  w.CloseAll();
}

// --- Building ------------------------------------------------------------------------

QAction* TFormPHNX::AddAction(const QString& name, const QString& text, void (TFormPHNX::*slot)()) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  action->setToolTip(Plain(text));
  action->setStatusTip(Plain(text));
  if (slot) connect(action, &QAction::triggered, this, slot);
  actions_[name] = action;
  return action;
}

QAction* TFormPHNX::Action(const QString& name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void TFormPHNX::BuildActions() {
  const auto hint = [](QAction* action, const QString& text) {
    action->setToolTip(text);
    action->setStatusTip(text);
  };
  const auto icon = [this](QAction* action, QStyle::StandardPixmap pixmap) {
    action->setIcon(style()->standardIcon(pixmap));
  };

  const auto keys = [](QAction* action, QKeyCombination key) { action->setShortcut(key); };

  QAction* a = AddAction("BtnNew", "&Nowy", nullptr);
  hint(a, "Nowy plik");
  keys(a, Qt::CTRL | Qt::Key_N);
  icon(a, QStyle::SP_FileIcon);
  connect(a, &QAction::triggered, this, [this] { Workspace().NewObject(); });

  a = AddAction("BtnOpen", "&Otwórz...", &TFormPHNX::OpenFiles);
  hint(a, "Otwórz z dysku");
  keys(a, Qt::CTRL | Qt::Key_O);
  icon(a, QStyle::SP_DialogOpenButton);

  a = AddAction("BtnSave", "&Zachowaj", nullptr);
  icon(a, QStyle::SP_DialogSaveButton);
  keys(a, Qt::CTRL | Qt::Key_S);
  connect(a, &QAction::triggered, this,
          [this] { files_->SaveFile(Workspace().CurrentElement(), false, true); });

  a = AddAction("BtnSaveAll", "Zachowaj &wszystkie", nullptr);
  icon(a, QStyle::SP_DriveFDIcon);
  connect(a, &QAction::triggered, this, [this] { files_->SaveAll(); });

  a = AddAction("ActSaveAs", "Zachowaj j&ako...", nullptr);
  keys(a, Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  connect(a, &QAction::triggered, this,
          [this] { files_->SaveFile(Workspace().CurrentElement(), true, true); });

  a = AddAction("ActSaveAsPattern", "Zachowaj jako wzo&rzec", nullptr);
  connect(a, &QAction::triggered, this, [this] { files_->SaveAsPattern(); });

  a = AddAction("BtnEraseData", kEraseMark, nullptr);
  icon(a, QStyle::SP_DialogResetButton);
  connect(a, &QAction::triggered, this, [this] { Workspace().EraseData(); });

  a = AddAction("BtnCloseFile", kCloseMarks[0], nullptr);
  icon(a, QStyle::SP_DialogCloseButton);
  connect(a, &QAction::triggered, this, [this] { files_->CloseSelected(true); });

  a = AddAction("ActRename", "Zmi&eń nazwę", nullptr);
  connect(a, &QAction::triggered, this, [this] { TVOpen->StartRename(); });

  a = AddAction("BtnReadOnly", "&Tylko do odczytu", nullptr);
  a->setCheckable(true);
  icon(a, QStyle::SP_MessageBoxWarning);
  connect(a, &QAction::triggered, this, [this] {
    // Read-only pages cannot keep edits: they are asked about first.
    if (ConfirmPendingEdits()) Workspace().ToggleReadOnly();
    UpdateCommands();
  });

  a = AddAction("ActExit", "Za&kończ", nullptr);
  keys(a, Qt::CTRL | Qt::Key_Q);
  connect(a, &QAction::triggered, this, &QWidget::close);

  a = AddAction("ActNewPattern", "&Nowy wzorzec", nullptr);
  connect(a, &QAction::triggered, this, [this] { Workspace().NewPattern(); });
  a = AddAction("ActOpenPattern", "&Otwórz dane pomiarowe", nullptr);
  connect(a, &QAction::triggered, this, [this] { files_->OpenPattern(); });
  a = AddAction("ActRenamePattern", "&Zmień nazwę", nullptr);
  connect(a, &QAction::triggered, this, [this] { files_->RenamePattern(); });
  connect(AddAction("ActExplorePatterns", "&wzorce RSS", nullptr), &QAction::triggered, this,
          [this] { dialogs_->Explore(cmPatterns); });
  connect(AddAction("ActExploreCorrections", "&poprawki widmowe", nullptr), &QAction::triggered,
          this, [this] { dialogs_->Explore(cmTables); });

  for (const char* name : {"ActChartCopy", "ActChartSave", "ActTableCopy", "ActTableSave"}) {
    const QString n = QString::fromLatin1(name);
    a = AddAction(n, n.endsWith("Copy") ? "&Kopiuj do schowka" : "&Zapisz na dysk", nullptr);
    const bool chart = n.startsWith("ActChart");
    const bool toFile = n.endsWith("Save");
    connect(a, &QAction::triggered, this, [this, chart, toFile] { Export(chart, toFile); });
  }
  a = AddAction("ActSwapCoordinates", "Zamień &współrzędne", nullptr);
  a->setCheckable(true);

  a = AddAction("ActDefaultSizes", "Domyślne ro&zmiary okna", &TFormPHNX::DefaultSizes);

  a = AddAction("BtnConfig", "Konfiguracja", nullptr);
  hint(a, "Konfiguracja programu");
  icon(a, QStyle::SP_FileDialogDetailedView);
  // The menu bar shows the same command as a plain title.
  QAction* menuConfig = AddAction("ActConfig", "&Konfiguracja", nullptr);
  connect(a, &QAction::triggered, menuConfig, &QAction::trigger);
  connect(menuConfig, &QAction::triggered, this, [this] {
    if (station_->sequencer.MeasurementRunning()) return;
    if (!ShowConfigurationDialog(settings_, this)) return;
    // The open and save dialogs start in the new data folder.
    const TFilePlaces places = PlacesOf(settings_, Q(files_->Places().baseFolder));
    files_->SetPlaces(places);
    dialogs_->SetPlaces(places);
    // U on "Dane obiektu" follows a new σR0; the page keeps what is being typed.
    if (category_ == catObject) RefreshCurrentPage();
  });

  a = AddAction("BtnHelp", "&Spis treści", &TFormPHNX::ShowHelp);
  // The main window's key only: the communication monitors have their own F1.
  keys(a, QKeyCombination(Qt::Key_F1));
  a->setShortcutContext(Qt::WindowShortcut);
  hint(a, "Otwórz plik pomocy");
  icon(a, QStyle::SP_DialogHelpButton);

  connect(AddAction("ActAboutMplx", "O &multiplekserze", nullptr), &QAction::triggered, this,
          [this] { ShowAboutDevice(this, 0, Q(station_->panel.MplxState().infoText)); });
  connect(AddAction("ActAboutMeter", "O m&ierniku", nullptr), &QAction::triggered, this,
          [this] { ShowAboutDevice(this, 1, Q(station_->panel.MeterState().infoText)); });
  connect(AddAction("ActAboutProgram", "O &programie", nullptr), &QAction::triggered, this,
          [this] { ShowAboutProgram(this); });

  // Service tools.
  a = AddAction("BtnSpyCOMMplx", "Monitor multipleksera", nullptr);
  icon(a, QStyle::SP_ComputerIcon);
  a->setCheckable(true);
  connect(a, &QAction::toggled, this, [this](bool on) { ToggleMonitor(0, on); });
  a = AddAction("BtnSpyCOMMeter", "Monitor miernika", nullptr);
  icon(a, QStyle::SP_DriveNetIcon);
  a->setCheckable(true);
  connect(a, &QAction::toggled, this, [this](bool on) { ToggleMonitor(1, on); });
  a = AddAction("BtnRandom", "Symulowane źródło", nullptr);
  icon(a, QStyle::SP_BrowserReload);
  a->setCheckable(true);
  connect(a, &QAction::toggled, this, [this](bool on) {
    station_->instruments.SetRandomPressed(on);
    station_->sequencer.RefreshStartButton();
    UpdateCommands();
  });
  icon(AddAction("BtnTimeTest", "Test czasu", &TFormPHNX::TimeTest), QStyle::SP_MediaPlay);

  connect(AddAction("PopupStart", "&Uruchom pomiar", nullptr), &QAction::triggered, this,
          [this] { RunFromPopup(true); });
  connect(AddAction("PopupStop", "&Zatrzymaj pomiar", nullptr), &QAction::triggered, this,
          [this] { RunFromPopup(false); });
}

void TFormPHNX::RunFromPopup(bool start) {
  // Reloading the page drops what was typed on it: not unasked.
  if (!ConfirmPendingEdits()) return;
  RefreshCurrentPage();
  TSequencer& run = station_->sequencer;
  if (start)
    run.BtnSTARTClick();  // does nothing unless a start is possible
  else if (run.MeasurementRunning())
    run.BtnSTOPClick();
  if ((category_ == catMeasSet || category_ == catEnvir || category_ == catSphere) &&
      pages_[category_].page)
    pages_[category_].page->Refresh();
  UpdateCommands();
}

void TFormPHNX::BuildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu("&Plik");
  for (const char* name :
       {"BtnNew", "BtnOpen", "BtnSave", "BtnSaveAll", "ActSaveAs", "ActSaveAsPattern",
        "BtnEraseData", "BtnCloseFile", "ActRename", "BtnReadOnly"})
    file->addAction(Action(name));
  MenuSwitch = file->addMenu("&Przełącz na obiekt");
  file->addSeparator();
  file->addAction(Action("ActExit"));

  QMenu* rss = bar->addMenu("&RSS");
  rss->addAction(Action("ActNewPattern"));
  rss->addAction(Action("ActOpenPattern"));
  rss->addAction(Action("ActRenamePattern"));
  QMenu* explore = rss->addMenu("&Eksploruj");
  explore->addAction(Action("ActExplorePatterns"));
  explore->addAction(Action("ActExploreCorrections"));

  MenuResults = bar->addMenu("W&yniki");
  QMenu* chart = MenuResults->addMenu("W&ykres");
  chart->addAction(Action("ActChartCopy"));
  chart->addAction(Action("ActChartSave"));
  QMenu* table = MenuResults->addMenu("&Tabela");
  table->addAction(Action("ActTableCopy"));
  table->addAction(Action("ActTableSave"));
  table->addAction(Action("ActSwapCoordinates"));
  connect(MenuResults, &QMenu::aboutToShow, this, [this, chart, table] {
    // The measurement page decides, on the element it would show.
    const TData* e = Workspace().CurrentElement();
    if (measurePage_ && e && !measurePage_->Holds(e)) measurePage_->LoadFromCurrent();
    chart->setEnabled(e && measurePage_ && measurePage_->Exportable(true));
    table->setEnabled(e && measurePage_ && measurePage_->Exportable(false));
  });

  QMenu* view = bar->addMenu("&Widok");
  QMenu* group = nullptr;
  for (int i = 0; i < kCategoryCount; ++i) {
    const TCategoryNode& node = kCategoryNodes[i];
    const QString text = MenuText(
        QString::fromUtf8(node.text.data(), static_cast<int>(node.text.size())), {kViewMarks[i]});
    if (node.group) {
      group = view->addMenu(text);
      continue;
    }
    QMenu* into = node.subIndex >= 0 && group ? group : view;
    into->addAction(text, this, [this, i] { TVCat->Select(i); });
  }
  view->addSeparator();
  view->addAction(Action("ActDefaultSizes"));

  bar->addAction(Action("ActConfig"));

  QMenu* help = bar->addMenu("Pomo&c");
  help->addAction(Action("BtnHelp"));
  help->addSeparator();
  help->addAction(Action("ActAboutMplx"));
  help->addAction(Action("ActAboutMeter"));
  help->addSeparator();
  help->addAction(Action("ActAboutProgram"));
  bar->setCornerWidget(new TMenuLogo(MakerWebAddress(), bar), Qt::TopRightCorner);

  // F10 opens the menu bar, as Alt and a letter open one menu.
  connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, bar,
          [bar] { bar->setActiveAction(bar->actions().first()); });

  PopupMenuData = new QMenu(this);
  PopupMenuData->addAction(Action("PopupStart"));
  PopupMenuData->addAction(Action("PopupStop"));
  PopupMenuData->addSeparator();
  PopupMenuData->addAction(Action("BtnEraseData"));
  PopupMenuData->addAction(Action("BtnCloseFile"));
}

void TFormPHNX::BuildToolBar() {
  QToolBar* bar = addToolBar("ToolBar");
  bar->setObjectName("ToolBar");
  bar->setMovable(false);
  bar->setIconSize(QSize(20, 20));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const char* name : {"BtnNew", "BtnOpen", "BtnSave", "BtnSaveAll", "BtnEraseData",
                           "BtnCloseFile", "BtnReadOnly"})
    bar->addAction(Action(name));
  bar->addSeparator();
  bar->addAction(Action("BtnConfig"));
  bar->addSeparator();
  bar->addAction(Action("BtnHelp"));

  serviceTools_.push_back(bar->addSeparator());
  for (const char* name : {"BtnSpyCOMMplx", "BtnSpyCOMMeter", "BtnRandom", "BtnTimeTest"}) {
    bar->addAction(Action(name));
    serviceTools_.push_back(Action(name));
  }
  const char* counterNames[] = {"LabelCount", "LabelIn", "LabelOut", "LabelEvents"};
  for (std::size_t i = 0; i < counters_.size(); ++i) {
    serviceTools_.push_back(bar->addSeparator());
    auto* label = new QLabel("0");
    label->setObjectName(counterNames[i]);
    label->setAccessibleName(counterNames[i]);
    label->setMinimumWidth(40);
    if (i == 0) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
    counters_[i] = label;
    label->setToolTip(i == cntCount ? "Obliczenia mocy akustycznej"
                      : i == cntIn  ? "Odebrane odpowiedzi miernika"
                      : i == cntOut ? "Obsłużone odpowiedzi miernika"
                                    : "Aktualizacje statystyk");
    label->installEventFilter(this);
    serviceTools_.push_back(bar->addWidget(label));
  }
  for (QAction* tool : serviceTools_) tool->setVisible(false);
}

void TFormPHNX::BuildPanels() {
  TVOpen = new TObjectTree(Workspace());
  TVOpen->OnChanging = [this](TData* target) { return SelectionChanging(target); };
  TVOpen->OnChanged = [this] { SelectionChanged(); };
  TVOpen->OnContextMenu = [this](TData* element, const QPoint& global) {
    ShowObjectMenu(element, global);
  };
  TVOpen->OnFilesDropped = [this](const QStringList& paths) { OpenDropped(paths); };

  LabelNoFiles = new QLabel("brak otwartych plików");
  LabelNoFiles->setAlignment(Qt::AlignCenter);
  LabelNoFiles->setAcceptDrops(true);
  LabelNoFiles->installEventFilter(this);

  PanelDataStatus = new QWidget;
  PanelDataStatus->setObjectName("PanelDataStatus");
  PanelDataStatus->setFixedHeight(19);
  auto* status = new QHBoxLayout(PanelDataStatus);
  status->setContentsMargins(0, 0, 0, 0);
  status->setSpacing(4);
  ImDataStatus = new QLabel;
  ImDataStatus->setFixedSize(19, 19);
  ImDataStatus->setAlignment(Qt::AlignCenter);
  LabelDataStatus = new QLabel;
  LabelDataStatus->setToolTip("Status pliku danych");
  LabelDataStatusType = new QLabel;
  LabelDataStatusBand = new QLabel;
  status->addWidget(ImDataStatus);
  status->addWidget(LabelDataStatus, 1);
  status->addWidget(LabelDataStatusType);
  status->addWidget(LabelDataStatusBand);

  auto* treeArea = new QWidget;
  auto* treeLayout = new QVBoxLayout(treeArea);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->setSpacing(2);
  treeLayout->addWidget(TVOpen, 1);
  treeLayout->addWidget(LabelNoFiles, 1);
  treeLayout->addWidget(PanelDataStatus);
  PLeftTop = TitledPanel("Obiekty pomiarowe:", treeArea, 2);
  // Files can be dropped anywhere on the object tree's panel.
  PLeftTop->setAcceptDrops(true);
  PLeftTop->installEventFilter(this);

  TVCat = new TCategoryView;
  TVCat->OnChanging = [this](int requested) {
    const int target = ResolveCategoryClick(category_, requested);
    if (target < 0 || target == category_) return -1;
    return ShowCategory(target) ? target : -1;
  };
  PLeftBottom = TitledPanel("Kategoria:", TVCat, 2);

  SplitterHoriz = new QSplitter(Qt::Vertical);
  SplitterHoriz->setObjectName("SplitterHoriz");
  SplitterHoriz->setChildrenCollapsible(false);
  SplitterHoriz->addWidget(PLeftTop);
  SplitterHoriz->addWidget(PLeftBottom);
  SplitterHoriz->setStretchFactor(0, 1);
  PanelLeft = SplitterHoriz;

  PanelClient = new QStackedWidget;
  PanelClient->setObjectName("PanelClient");
  LabelNoPage = new QLabel(QString::fromUtf8(kNoPageText));
  LabelNoPage->setAlignment(Qt::AlignCenter);
  LabelNoPage->setWordWrap(true);
  QFont bold = LabelNoPage->font();
  bold.setBold(true);
  LabelNoPage->setFont(bold);
  PanelClient->addWidget(LabelNoPage);
  for (int i = 0; i < kCategoryCount; ++i) {
    if (kCategoryNodes[i].group) continue;
    // Each category's page comes with its own work; until then an empty page.
    auto* empty = new QWidget;
    empty->setAccessibleName(QString::fromUtf8(kCategoryNodes[i].text.data(),
                                               static_cast<int>(kCategoryNodes[i].text.size())));
    pages_[i].widget = empty;
    PanelClient->addWidget(empty);
  }

  SplitterVert = new QSplitter(Qt::Horizontal);
  SplitterVert->setObjectName("SplitterVert");
  SplitterVert->setChildrenCollapsible(false);
  SplitterVert->addWidget(PanelLeft);
  SplitterVert->addWidget(PanelClient);
  SplitterVert->setStretchFactor(1, 1);
  setCentralWidget(SplitterVert);

  // The left panel: as wide as the widest category in bold, and the category
  // panel as high as its eleven rows.
  QFont boldTree = TVCat->font();
  boldTree.setBold(true);
  const QFontMetrics metrics(boldTree);
  int widest = 0;
  for (const TCategoryNode& node : kCategoryNodes)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(
                                  node.text.data(), static_cast<int>(node.text.size()))));
  const int leftWidth = widest + 2 * TVCat->indentation() + 16 + 5 + 30;
  design_.leftWidth = leftWidth;
  // The categories stay readable: a page that needs room widens the window.
  PanelLeft->setMinimumWidth(leftWidth);

  // The pages of one object: the window follows what they apply.
  const auto follow = [this] {
    TVOpen->RefreshNodes();
    RefreshDataStatus();
    UpdateCommands();
  };
  auto* measSet = new TFrMeasSet(*station_, follow);
  SetPage(catMeasSet, measSet, measSet);
  auto* object = new TFrObject(*station_, follow, [this] { return settings_.SigmaR0; });
  SetPage(catObject, object, object);
  auto* place = new TFrPlace(*pageHost_);
  SetPage(catPlace, place, &place->Page());
  auto* reportPage = new TFrReport(*pageHost_);
  SetPage(catReport, reportPage, &reportPage->Page());
  // Its button's key: active only while the report page shows.
  reportPage->Action("BtnPrintReport")->setShortcut(Qt::CTRL | Qt::Key_P);
  auto* envir = new TFrEnvir(Workspace(), station_->power, *dialogs_, follow);
  SetPage(catEnvir, envir, &envir->Page());
  auto* sphere = new TFrSphere(*station_, [follow](TData*) { follow(); });
  SetPage(catSphere, sphere, sphere);
  // "Pomiar": the page the measurement runs from and shows its readings on.
  measurePage_ = new TFrMeasure(*station_, *dialogs_, follow);
  measurePage_->SetSwapAction(Action("ActSwapCoordinates"));
  measurePage_->OnRunningChanged = [this] { UpdateCommands(); };
  measurePage_->OnStartRefusalChanged = [this] { ShowStatusHint(); };
  SetPage(catMeasure, measurePage_, measurePage_);
  station_->sequencer.AutoSave = [this] { return settings_.AutoSave; };
  // A file never saved would ask for its name in the middle of the run: it waits for the user.
  station_->sequencer.SaveObject = [this](TData& root) {
    if (root.LoadedFromFile()) files_->SaveFile(&root, false, false);
  };
  auto* defaults = new TFrConfig(Workspace(), *dialogs_, [this] { return files_->Places(); });
  SetPage(catConfig, defaults, &defaults->Page());

  // "Aparatura": the stored instrument choices are applied once the window is up.
  auto* device = new TFrDevice(station_->panel, station_->strip);
  device->OnWindowDisplay = [this](const TPanelDisplay& d) { ShowDeviceStatus(d); };
  auto* deviceArea = new QScrollArea;
  deviceArea->setAccessibleName(device->accessibleName());
  deviceArea->setFrameShape(QFrame::NoFrame);
  deviceArea->setWidgetResizable(true);
  deviceArea->setWidget(device);
  // The window is at least as wide as the device page: its groups are never cut.
  deviceArea->setMinimumWidth(device->sizeHint().width() +
                              deviceArea->verticalScrollBar()->sizeHint().width());
  SetPage(catDevice, deviceArea, nullptr);
  auto* waitDevice = new TFormWaitDevice(this);
  station_->instruments.SetWaitView(waitDevice);
  device->UseCalibrationDialog(waitDevice, settings_.CalibrateCorrection);
  QTimer::singleShot(0, this, [this] {
    station_->panel.ApplyDeviceConfig(DeviceConfigOf(settings_));
    devicesApplied_ = true;
    ShowDeviceStatus(station_->panel.Display());
  });
}

void TFormPHNX::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(true);
  PStatus0 = new QLabel;
  PStatus0->setObjectName("PStatus0");
  PStatus1 = new QLabel;
  PStatus1->setObjectName("PStatus1");
  PStatus1->setToolTip("Status portu multipleksera");
  PStatus2 = new QLabel;
  PStatus2->setObjectName("PStatus2");
  PStatus2->setToolTip("Status portu miernika");
  for (QLabel* panel : {PStatus0, PStatus1, PStatus2}) panel->setFrameShape(QFrame::StyledPanel);
  bar->addWidget(PStatus0, 2);
  bar->addWidget(PStatus1, 1);
  bar->addWidget(PStatus2, 1);
}

void TFormPHNX::ShowDeviceStatus(const TPanelDisplay& d) {
  if (PStatus1 == nullptr) return;
  const auto show = [](QLabel* panel, const QString& text, bool error) {
    panel->setText(text);
    panel->setAccessibleName(panel->toolTip() + ": " + text);
    panel->setStyleSheet(error ? "color: red" : "color: navy");
  };
  show(PStatus1, d.mplxStatus, d.mplxStatusError);
  show(PStatus2, d.meterStatus, d.meterStatusError);
  // The positions grid is editable only while the multiplexer answers.
  if (category_ == catSphere && pages_[catSphere].page) pages_[catSphere].page->Refresh();
  if (devicesApplied_) StoreDeviceChoices(station_->panel, settings_);
}

void TFormPHNX::RecordDesignSizes() {
  // The window starts as small as its pages allow, within the screen where it can.
  QSize size = sizeHint().expandedTo(QSize(900, 600));
  if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
  size = size.expandedTo(minimumSizeHint());
  resize(size);
  design_.window = size;
  // The splits need the laid-out window.
  QTimer::singleShot(0, this, [this] { ApplyDesignSplits(); });
}

void TFormPHNX::ApplyDesignSplits() {
  if (design_.categoriesHeight == 0) {
    // Eleven rows of the laid-out tree under the panel's title.
    const int treeHeight = TVCat->sizeHintForRow(0) * kCategoryCount + 2 * TVCat->frameWidth() + 2;
    design_.categoriesHeight =
        PLeftBottom->sizeHint().height() - TVCat->sizeHint().height() + treeHeight;
    PLeftBottom->setMinimumHeight(design_.categoriesHeight / 2);
  }
  SplitterVert->setSizes({design_.leftWidth, std::max(width() - design_.leftWidth, 1)});
  const int total = std::max(SplitterHoriz->height(), 2 * design_.categoriesHeight);
  SplitterHoriz->setSizes({total - design_.categoriesHeight, design_.categoriesHeight});
}

void TFormPHNX::WireWorkspace() {
  TWorkspace& w = Workspace();
  w.OnTreeChanged = [this] { TreeChanged(); };
  w.OnElementAdded = [this](TData* element, int) { TVOpen->InsertNode(element); };
  w.OnElementRemoved = [this](TData* element, int) { ElementLeaving(element); };
  w.OnNodeStateChanged = [this](TData* element) { TVOpen->RefreshNode(element); };
  w.OnCurrentChanged = [this](TData*, TData*) {
    TVOpen->ShowCurrent();
    RefreshDataStatus();
    UpdateCommands();
  };
  w.OnCurrentRefresh = [this] {
    TVOpen->RefreshNodes();
    RefreshDataStatus();
    RefreshCurrentPage();
    UpdateCommands();
  };
  w.OnSelectObjectCategory = [this] {
    TVCat->Select(catMeasSet);
    TVOpen->setFocus();
  };
  w.PendingEditsHook = [this] { return ConfirmPendingEdits(); };
  station_->power.OnComputed = [this] {
    if (serviceMode_) Count(cntCount);
  };
  station_->statistics.OnUpdated = [this] {
    if (serviceMode_) Count(cntEvents);
  };
}

// --- Start and close -----------------------------------------------------------------

void TFormPHNX::StartUp(const QStringList& parameters, const QStringList& history) {
  files_->LoadDefaults();
  // The defaults page was filled before the file was read.
  if (TPage* defaults = pages_[catConfig].page) defaults->LoadFromCurrent();
  files_->ProcessParameters(Std(parameters), true, Std(history));
}

void TFormPHNX::ProcessHandOff(const QStringList& parameters) {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  files_->ProcessParameters(Std(parameters), false, {});
}

void TFormPHNX::closeEvent(QCloseEvent* event) {
  // A close that arrives inside a wait of the running logic (a nested event
  // loop) completes once that wait has unwound: nothing is freed under it.
  if (QThread::currentThread()->loopLevel() > 1) {
    event->ignore();
    QTimer::singleShot(100, this, &QWidget::close);
    return;
  }
  closing_ = true;
  std::vector<std::string> history;
  const bool ok = files_->CloseProgram(history);
  closing_ = false;
  if (!ok) {
    event->ignore();
    return;
  }
  if (settings_.RestoreOpen) {
    QStringList files;
    for (const std::string& path : history) files << Q(path);
    history_ = files;
  }
  const QRect normal = normalGeometry();
  settings_.WinPos =
      TWinPos{normal.width(), normal.height(), normal.x(), normal.y(), isMaximized()};
  event->accept();
}

// --- Tree events ---------------------------------------------------------------------

void TFormPHNX::TreeChanged() {
  const std::vector<TData*> roots = Workspace().Roots();
  for (const TData* root : roots)
    if (std::find(knownRoots_.begin(), knownRoots_.end(), root) == knownRoots_.end()) ++filesAdded_;
  knownRoots_.assign(roots.begin(), roots.end());
  const int before = rootCount_;
  rootCount_ = static_cast<int>(roots.size());

  // The nodes came and went one by one with their elements.
  TVOpen->ShowCurrent();
  TVOpen->setVisible(rootCount_ > 0);
  LabelNoFiles->setVisible(rootCount_ == 0);
  // The page comes with the first file and goes with the last.
  if ((before == 0) != (rootCount_ == 0) && category_ >= 0) {
    const int current = category_;
    category_ = -1;
    ShowCategory(current);
  }
  RefreshDataStatus();
  BuildSwitchMenu();
  UpdateCommands();
}

// The element is out of the list but not yet freed: the tree and the pages
// let go of it now, whatever structure change took it.
void TFormPHNX::ElementLeaving(const TData* element) {
  TVOpen->RemoveNode(element);
  for (const TPageSlot& slot : pages_)
    if (slot.page && slot.page->Holds(element)) slot.page->LoadFromCurrent();
}

bool TFormPHNX::SelectionChanging(TData* target) {
  if (destroying_) return false;
  if (!Workspace().Selectable(target)) return false;
  return ConfirmPendingEdits();
}

void TFormPHNX::SelectionChanged() {
  pendingGuard_.Clear();
  RefreshDataStatus();
  UpdateCommands();
  ReloadCategoryPage(category_);
}

void TFormPHNX::RefreshDataStatus() {
  const TData* e = Workspace().CurrentElement();
  PanelDataStatus->setVisible(e != nullptr);
  if (!e) return;
  const TElementStatus s = ElementStatus(*e);
  ImDataStatus->setPixmap(DataStatusImage(e->ReadOnly()));
  ImDataStatus->setToolTip(e->ReadOnly() ? "Tylko do odczytu" : "Status pliku danych");
  LabelDataStatus->setText(Q(s.text));
  LabelDataStatusType->setText(Q(s.kindLetter));
  LabelDataStatusType->setToolTip(Q(s.kindHint));
  LabelDataStatusBand->setText(Q(s.bandLetter));
  LabelDataStatusBand->setToolTip(Q(s.bandHint));
}

void TFormPHNX::ShowObjectMenu(TData* element, const QPoint& global) {
  const TWorkspace& w = Workspace();
  if (!element || element->ReadOnly()) return;
  TSequencer& run = station_->sequencer;
  if (run.MeasurementRunning() && element != w.MeasuredElement()) return;
  // The items are enabled exactly as the measurement page's BtnSTART and BtnSTOP.
  run.RefreshStartButton();
  Action("PopupStart")->setEnabled(run.RefusalText().empty());
  Action("PopupStop")->setEnabled(run.MeasurementRunning());
  PopupMenuData->popup(global);
}

// --- Categories ----------------------------------------------------------------------

void TFormPHNX::SetPage(int category, QWidget* widget, TPage* page) {
  TPageSlot& slot = pages_[category];
  const bool shown = PanelClient->currentWidget() == slot.widget;
  if (slot.widget) {
    PanelClient->removeWidget(slot.widget);
    slot.widget->deleteLater();
  }
  slot = {widget, page};
  PanelClient->addWidget(widget);
  if (shown) PanelClient->setCurrentWidget(widget);
}

bool TFormPHNX::ShowCategory(int position) {
  // A page's load may let window messages run: a second change must not
  // start inside the first.
  if (destroying_ || changingCategory_ || position < 0 || position >= kCategoryCount) return false;
  const QScopedValueRollback guard(changingCategory_, true);
  if (!ConfirmPendingEdits()) return false;
  const int target = ResolveCategoryClick(category_, position);
  if (target < 0) return false;
  if (Workspace().Roots().empty() && CategoryNeedsFile(target)) {
    PanelClient->setCurrentWidget(LabelNoPage);
  } else {
    ReloadCategoryPage(target);
    PanelClient->setCurrentWidget(pages_[target].widget);
  }
  category_ = target;
  TVCat->SetCurrent(target);
  UpdateCommands();
  ShowStatusHint();
  return true;
}

void TFormPHNX::ReloadCategoryPage(int position) {
  if (position < 0) return;
  // The settings pages show what is in memory, with or without open files.
  if (CategoryNeedsFile(position) && (!Workspace().CurrentElement() || TVOpen->isHidden())) return;
  if (TPage* page = pages_[position].page) {
    page->LoadFromCurrent();
    page->Refresh();
  }
}

void TFormPHNX::RefreshCurrentPage() {
  ReloadCategoryPage(category_);
}

bool TFormPHNX::PagePending(int category) const {
  const TPage* page = pages_[category].page;
  return page && page->HasPendingEdits();
}

std::optional<TEditContext> TFormPHNX::EditContext() const {
  if (!TVOpen->currentItem()) return std::nullopt;
  TEditContext context;
  context.element = station_->workspace.CurrentElement();
  context.filesAdded = filesAdded_;
  if (category_ >= 0) {
    context.mainIndex = kCategoryNodes[category_].mainIndex;
    context.subIndex = kCategoryNodes[category_].subIndex;
  }
  context.node = TVOpen->SelectionPlace();
  return context;
}

bool TFormPHNX::ConfirmPendingEdits() {
  const TData* e = Workspace().CurrentElement();
  const bool rootPattern = e && e->Kind() == kindObject && e->Reference();
  const bool pending =
      (category_ == catObject && rootPattern && PagePending(catObject)) ||
      ((category_ == catMeasSet || category_ == catEnvir || category_ == catSphere) &&
       PagePending(category_));
  const bool ok = pendingGuard_.Confirm(EditContext(), pending, files_->BatchPastFirst(),
                                        [this] { return AskDiscardPendingEdits(closing_); });
  if (ok && pending) {
    for (int category : {catObject, catMeasSet, catEnvir, catSphere})
      if (PagePending(category)) pages_[category].page->DropEdits();
  }
  return ok;
}

// --- Commands ------------------------------------------------------------------------

void TFormPHNX::UpdateCommands() {
  commands_ = CommandStates(Workspace(), station_->sequencer.MeasurementRunning(), category_);
  const TCommandStates& c = commands_;
  Action("BtnSave")->setEnabled(c.save);
  Action("ActSaveAs")->setEnabled(c.saveAs);
  Action("BtnSaveAll")->setEnabled(c.saveAll);
  QAction* close = Action("BtnCloseFile");
  close->setEnabled(c.close);
  close->setText(MenuText(Q(c.closeCaption), {kCloseMarks[0], kCloseMarks[1]}));
  close->setToolTip(Q(c.closeCaption));
  QAction* erase = Action("BtnEraseData");
  erase->setEnabled(c.erase);
  erase->setText(MenuText(Q(c.eraseCaption), {kEraseMark}));
  erase->setToolTip(Q(c.eraseCaption));
  QAction* readOnly = Action("BtnReadOnly");
  readOnly->setEnabled(c.readOnly);
  readOnly->setChecked(c.readOnlyChecked);
  MenuSwitch->setEnabled(c.switchObject);
  Action("ActSaveAsPattern")->setEnabled(c.saveAsPattern);
  Action("ActRenamePattern")->setEnabled(c.renamePattern);
  MenuResults->menuAction()->setEnabled(c.results);
  Action("ActRename")->setEnabled(c.renameElement);
  Action("BtnConfig")->setEnabled(c.config);
  Action("ActConfig")->setEnabled(c.config);
}

void TFormPHNX::BuildSwitchMenu() {
  MenuSwitch->clear();
  for (TData* root : Workspace().Roots()) {
    MenuSwitch->addAction(MenuText(Q(TWorkspace::NodeText(*root)), {}), this,
                          [this, root] { TVOpen->Select(root); });
  }
}

void TFormPHNX::OpenFiles() {
  TOpenChoice choice;
  if (!dialogs_->Open(Q(files_->DialogFolder()), choice)) return;
  OpenBatch(choice.files, choice.readOnly);
}

void TFormPHNX::OpenDropped(const QStringList& paths) {
  raise();
  activateWindow();
  OpenBatch(paths, false);
}

void TFormPHNX::OpenBatch(QStringList paths, bool readOnly) {
  paths.sort();
  files_->OpenBatch(Std(paths), readOnly);
}

void TFormPHNX::ShowHelp() {
  const QString help = HelpIndex(QCoreApplication::applicationDirPath());
  if (!QFileInfo::exists(help) || !QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
    ShowMessage("Nie można otworzyć pliku pomocy:\r\n" + help.toStdString(), kCaption,
                styleExclamation);
}

void TFormPHNX::Export(bool chart, bool toFile) {
  // An export shows the page it exports from.
  if (measurePage_ && ShowCategory(catMeasure)) measurePage_->Export(chart, toFile);
}

void TFormPHNX::DefaultSizes() {
  if (isMaximized()) showNormal();
  resize(design_.window);
  ApplyDesignSplits();
  if (TVOpen->currentItem()) TVOpen->scrollToItem(TVOpen->currentItem());
}

// --- Service mode --------------------------------------------------------------------

void TFormPHNX::SetServiceMode() {
  serviceMode_ = true;
  station_->panel.SetServiceMode(true);
  for (QAction* tool : serviceTools_) tool->setVisible(true);
  RefreshCurrentPage();
}

void TFormPHNX::TimeTest() {
  const TData* e = Workspace().CurrentElement();
  if (!e) return;
  TLevelStatistics& statistics = station_->statistics;
  const TTimeTestResult result = RunTimeTest(
      *e, station_->sequencer.MeasurementRunning(), station_->instruments.CalibrationRunning(),
      [&statistics](TData* sender, int ch, int band, int sample) {
        statistics.UpdateStatistics(sender, ch, band, sample);
      });
  ShowMessage(result.text, result.caption, result.ran ? styleInformation : styleExclamation);
}

void TFormPHNX::Count(TCounter counter) {
  counters_[counter]->setText(QString::number(++counts_[counter]));
  // The meter's replies pile up when more than one waits to be handled.
  if (counter == cntIn || counter == cntOut) {
    const bool behind = counts_[cntIn] > counts_[cntOut] + 1;
    counters_[cntIn]->setStyleSheet(behind ? "color: rgb(224, 0, 0)" : QString());
  }
}

void TFormPHNX::ResetCounter(TCounter counter) {
  const bool link = counter == cntIn || counter == cntOut;
  for (TCounter c : {cntCount, cntIn, cntOut, cntEvents}) {
    if (c == counter || (link && (c == cntIn || c == cntOut))) {
      counts_[c] = 0;
      counters_[c]->setText("0");
      counters_[c]->setStyleSheet(QString());
    }
  }
}

// --- Communication monitors ------------------------------------------------------

void TFormPHNX::ToggleMonitor(int which, bool on) {
  QPointer<TFormSpyCOM>& monitor = monitors_[static_cast<std::size_t>(which)];
  if (!on) {
    if (monitor) monitor->close();
    return;
  }
  if (!monitor) {
    monitor = new TFormSpyCOM(
        this, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    TSpyCom& spy = monitor->Spy();
    spy.SetViewModes(3, 3, 3);
    if (which == 0) {
      spy.SetFrameFormats(1, 2, 2);
      spy.SetLinkIcon(0);
      spy.SetDeviceTitle("KMX-20");
      station_->panel.SetMplxMonitor(&spy);
    } else {
      station_->panel.SetMeterMonitor(&spy);
      ConfigureMeterMonitor();
    }
    QAction* button = Action(which == 0 ? "BtnSpyCOMMplx" : "BtnSpyCOMMeter");
    monitor->OnClosed = [this, which, button] {
      if (which == 0) {
        station_->panel.SetMplxMonitor(nullptr);
      } else {
        station_->panel.SetMeterMonitor(nullptr);
      }
      const QSignalBlocker block(button);
      button->setChecked(false);
    };
  }
  if (monitor->isMaximized()) {
    monitor->show();
  } else {
    monitor->showNormal();
  }
  monitor->raise();
  monitor->activateWindow();
}

void TFormPHNX::ConfigureMeterMonitor() {
  if (!monitors_[1]) return;
  TSpyCom& spy = monitors_[1]->Spy();
  const TMeterType type = station_->panel.MeterType();
  spy.SetDeviceTitle(kMeterTypeNames[type]);
  const TMeterDriver& driver = MeterDriver(type);
  spy.SetFrameFormats(1, driver.MonitorFrameFormat(), driver.MonitorFrameFormat());
  spy.SetLinkIcon(driver.LinkKind() == lkUsbDevice ? 1 : 0);
}

// --- Hints in the status bar ---------------------------------------------------------

void TFormPHNX::ShowStatusHint() {
  if (!PStatus0) return;  // the page reports before the status bar is built
  QString hint;
  for (QWidget* w = hovered_; w && w != this && hint.isEmpty(); w = w->parentWidget())
    hint = w->toolTip();
  // Where the mouse gives no hint, the measurement page says why START is disabled.
  if (hint.isEmpty() && measurePage_ && PanelClient->currentWidget() == measurePage_)
    hint = measurePage_->StartRefusal();
  hint = hint.simplified();
  PStatus0->setText(hint.isEmpty() ? QString() : " " + hint);
}

bool TFormPHNX::eventFilter(QObject* watched, QEvent* event) {
  // While a recomputation shows its wait window the window takes no keys.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && wait_ &&
      wait_->isVisible())
    return true;
  if (event->type() == QEvent::MouseButtonPress) {
    for (TCounter c : {cntCount, cntIn, cntOut, cntEvents}) {
      if (watched == counters_[c]) {
        ResetCounter(c);
        return true;
      }
    }
  }
  if (watched == PLeftTop || watched == LabelNoFiles) {
    // Drops on the panel around the tree open files as drops on the tree do.
    if (event->type() == QEvent::DragEnter) {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      QStringList paths;
      for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
      drop->acceptProposedAction();
      OpenDropped(paths);
      return true;
    }
  }
  if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) {
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this) {
      hovered_ = widget;
      ShowStatusHint();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace phonix::ui
