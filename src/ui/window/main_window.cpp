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
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/device_config.h"
#include "app/help_file.h"
#include "app/window/category_tree.h"
#include "core/confirmation.h"
#include "core/element_state.h"
#include "devices/links/comm32px.h"
#include "report/build_report.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/form_wait.h"
#include "ui/dialogs/wait_device.h"
#include "ui/monitor/spy_com_form.h"
#include "ui/pages/config_page.h"
#include "ui/pages/device_page.h"
#include "ui/pages/envir_page.h"
#include "ui/pages/measure_page.h"
#include "ui/pages/object_data_page.h"
#include "ui/pages/object_settings_page.h"
#include "ui/pages/page_services.h"
#include "ui/pages/place_page.h"
#include "ui/pages/report_page.h"
#include "ui/pages/surface_page.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/titled_panel.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window_parts.h"
#include "ui/window/node_images.h"
#include "ui/window/object_tree.h"

namespace phonix::ui {

namespace {

constexpr const char* kCaption = "Phonix Station";
constexpr const char* kNoPageText =
    "Wybrana kategoria może być wyświetlona tylko dla obiektu pomiarowego.";

std::vector<std::string> Std(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& s : list) out.push_back(s.toStdString());
  return out;
}

}  // namespace

using window_parts::PlacesOf;
using window_parts::Q;

TFormPHNX::TFormPHNX(TProgramSettings& settings, const QString& baseFolder, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
  setObjectName(QStringLiteral("TFormPHNX"));
  setWindowTitle(QString::fromUtf8(kCaption));
  const TFilePlaces places = PlacesOf(settings_, baseFolder);
  hub_ = std::make_unique<TStation>(
      startDialog_,
      [this, &places](TWorkspace& workspace) -> TFileDialogs& {
        dialogs_ = std::make_unique<TQtFileDialogs>(this, workspace, places);
        return *dialogs_;
      },
      places);
  station_ = &hub_->Measure();
  files_ = &hub_->Files();
  // An open pattern may show a name the library changed.
  dialogs_->OnPatternsChanged = [this] {
    TVOpen->RefreshNodes();
    TreeChanged(nullptr);
  };
  wait_ = std::make_unique<TFormWait>(this);
  station_->statistics.WaitIndicator = wait_.get();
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
      [this](TData* object) {
        TVOpen->RefreshFile(object);
        RefreshDataStatus();
        UpdateCommands();
      },
      this);
  hub_->SetReportSettings(pageHost_->ReportSettings());
  files_->ShortenPath = [this](const std::string& path) {
    const int width = screen() ? screen()->availableGeometry().width() / 2 : 600;
    return ShortenPath(this, Q(path), width).toStdString();
  };

  BuildActions();
  BuildMenus();
  BuildToolBar();
  BuildPanels();
  BuildStatusBar();
  FollowStation();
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
  TreeChanged(nullptr);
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
  // Nothing that closes now reaches the window; the files go before the window does.
  hub_->disconnect();
  TWorkspace& w = Workspace();
  station_->statistics.WaitIndicator = nullptr;
  w.PendingEditsHook = nullptr;
  w.CloseAll();
}

// --- Building ------------------------------------------------------------------------

void TFormPHNX::BuildPanels() {
  TVOpen = new TObjectTree(*hub_);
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

  station_->sequencer.AutoSave = [this] { return settings_.AutoSave; };
  // A file never saved would ask for its name in the middle of the run: it waits for the user.
  station_->sequencer.SaveObject = [this](TData& root) {
    if (root.LoadedFromFile()) files_->SaveFile(&root, false, false);
  };
  waitDevice_ = new TFormWaitDevice(this);
  station_->instruments.SetWaitView(waitDevice_);
  // The defaults page is the highest: made with the window, it gives the
  // window its first size as when every page was.
  PageWidget(catConfig);
  // The stored instrument choices are applied once the window is up.
  QTimer::singleShot(0, this, [this] {
    station_->panel.ApplyDeviceConfig(DeviceConfigOf(settings_));
    devicesApplied_ = true;
    ShowDeviceStatus(station_->panel.Display());
  });
}

// Each page is made the first time its category shows or it is asked for:
// the start-up waits for none of those never shown.
void TFormPHNX::BuildPage(int category) {
  // The pages of one object: the window follows what they apply.
  const auto follow = [this] {
    TVOpen->RefreshFile(Workspace().CurrentObject());
    RefreshDataStatus();
    UpdateCommands();
  };
  switch (category) {
    case catMeasSet: {
      auto* measSet = new TFrMeasSet(*station_, follow);
      SetPage(catMeasSet, measSet, &measSet->Model());
      break;
    }
    case catObject: {
      auto* object = new TFrObject(*station_, follow, [this] { return settings_.SigmaR0; });
      SetPage(catObject, object, &object->Model());
      break;
    }
    case catPlace: {
      auto* place = new TFrPlace(*pageHost_);
      SetPage(catPlace, place, &place->Page());
      break;
    }
    case catReport: {
      auto* reportPage = new TFrReport(*pageHost_);
      SetPage(catReport, reportPage, &reportPage->Page());
      reportPage->Page().FollowResults(*hub_, reportPage);
      // Its button's key: active only while the report page shows.
      reportPage->Action("BtnPrintReport")->setShortcut(Qt::CTRL | Qt::Key_P);
      break;
    }
    case catEnvir: {
      auto* envir = new TFrEnvir(Workspace(), station_->power, *dialogs_, follow);
      SetPage(catEnvir, envir, &envir->Page());
      break;
    }
    case catSphere: {
      auto* sphere = new TFrSphere(*station_, [follow](TData*) { follow(); });
      SetPage(catSphere, sphere, &sphere->Model());
      break;
    }
    case catMeasure:
      // "Pomiar": the page the measurement runs from and shows its readings on.
      measurePage_ = new TFrMeasure(*station_, *dialogs_, follow);
      measurePage_->SetSwapAction(Action("ActSwapCoordinates"));
      measurePage_->OnStartRefusalChanged = [this] { ShowStatusHint(); };
      SetPage(catMeasure, measurePage_, &measurePage_->Grid());
      break;
    case catConfig: {
      auto* defaults = new TFrConfig(Workspace(), *dialogs_, [this] { return files_->Places(); });
      SetPage(catConfig, defaults, &defaults->Page());
      break;
    }
    case catDevice: {
      // "Aparatura".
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
      SetPage(catDevice, deviceArea, &device->Page());
      device->UseCalibrationDialog(waitDevice_, settings_.CalibrateCorrection);
      break;
    }
    default:
      break;  // a group has no page of its own
  }
}

void TFormPHNX::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(true);
  // A hint longer than the field (a START refusal at a large scale) ends in
  // "…" and reads whole in the field's tool tip.
  PStatus0 = new TElidedLabel;
  PStatus0->setObjectName("PStatus0");
  PStatus1 = new QLabel;
  PStatus1->setObjectName("PStatus1");
  PStatus1->setToolTip("Status portu multipleksera");
  PStatus2 = new QLabel;
  PStatus2->setObjectName("PStatus2");
  PStatus2->setToolTip("Status portu miernika");
  for (QLabel* panel : {static_cast<QLabel*>(PStatus0), PStatus1, PStatus2}) panel->setFrameShape(QFrame::StyledPanel);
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

void TFormPHNX::FollowStation() {
  TStation* station = hub_.get();
  connect(station, &TStation::TreeChanged, this, &TFormPHNX::TreeChanged);
  connect(station, &TStation::CurrentChanged, this, [this] {
    RefreshDataStatus();
    UpdateCommands();
  });
  connect(station, &TStation::CurrentRefresh, this, [this] {
    RefreshDataStatus();
    RefreshCurrentPage();
    UpdateCommands();
  });
  connect(station, &TStation::ObjectCategoryAsked, this, [this] {
    TVCat->Select(catMeasSet);
    TVOpen->setFocus();
  });
  connect(station, &TStation::RunningChanged, this, &TFormPHNX::UpdateCommands);
  connect(station, &TStation::ServiceModeAsked, this, &TFormPHNX::SetServiceMode);
  connect(station, &TStation::PowerComputed, this, [this] {
    if (serviceMode_) Count(cntCount);
  });
  connect(station, &TStation::StatisticsUpdated, this, [this] {
    if (serviceMode_) Count(cntEvents);
  });
  Workspace().PendingEditsHook = [this] { return ConfirmPendingEdits(); };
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

void TFormPHNX::TreeChanged(TData* file) {
  const std::vector<TData*> roots = Workspace().Roots();
  for (const TData* root : roots)
    if (std::find(knownRoots_.begin(), knownRoots_.end(), root) == knownRoots_.end()) ++filesAdded_;
  knownRoots_.assign(roots.begin(), roots.end());
  const int before = rootCount_;
  rootCount_ = static_cast<int>(roots.size());

  // The nodes came and went one by one with their elements.
  TVOpen->RefreshFile(file);
  TVOpen->ShowSelection();
  TVOpen->setVisible(rootCount_ > 0);
  LabelNoFiles->setVisible(rootCount_ == 0);
  // The page comes with the first file and goes with the last.
  if ((before == 0) != (rootCount_ == 0) && category_ >= 0) {
    const int current = category_;
    category_ = -1;
    ShowCategory(current);
  }
  RefreshDataStatus();
  UpdateCommands();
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

// --- Files and help ------------------------------------------------------------------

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

void TFormPHNX::DefaultSizes() {
  if (isMaximized()) showNormal();
  resize(design_.window);
  ApplyDesignSplits();
  if (TVOpen->currentItem()) TVOpen->scrollToItem(TVOpen->currentItem());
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
  PStatus0->SetWholeText(hint.isEmpty() ? QString() : " " + hint);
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

namespace window_parts {

TFilePlaces PlacesOf(const TProgramSettings& settings, const QString& base) {
  TFilePlaces places;
  places.baseFolder = base.toStdString();
  places.dataFolder = settings.DataFolder.toStdString();
  places.backupFolder = settings.CopyFolder.toStdString();
  places.createBackup = settings.CreateBackup;
  places.restoreOpen = settings.RestoreOpen;
  return places;
}

}  // namespace window_parts

}  // namespace phonix::ui
