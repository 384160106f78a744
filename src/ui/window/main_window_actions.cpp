// TFormPHNX: its actions, menus and tool bar, and the states of its commands.
#include "ui/window/main_window.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

#include "app/window/category_tree.h"
#include "ui/dialogs/about_device.h"
#include "ui/dialogs/about_program.h"
#include "ui/dialogs/config_form.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/pages/measure_page.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window_parts.h"
#include "ui/window/menu_logo.h"
#include "ui/window/object_tree.h"

namespace phonix::ui {

namespace {

// Mnemonics of the captions that follow the selection, and of the "Widok"
// items in the order of the category tree.
constexpr const char* kEraseMark = "Wyczyść &dane";
// The close command's caption follows the selection and can begin either way, so UpdateCommands
// passes both beginnings to MenuText. The first is also the action's text until UpdateCommands
// first runs.
constexpr const char* kCloseMarks[] = {"Za&mknij", "U&suń"};
// Indexed by category number: BuildMenus pairs entry i with kCategoryNodes[i]. Without its mark
// each text must still be the exact beginning of that node's text, otherwise MenuText finds no
// match and the item loses its mnemonic.
constexpr const char* kViewMarks[kCategoryCount] = {
    "&Dane obiektu",    "Dane &stanowiska", "&Warunki pomiaru:", "&Obiekt",
    "Ś&rodowisko",      "&Powierzchnia",    "&Pomiar / Wyniki",  "&Raport",
    "&Ustawienia:",     "&Aparatura",       "&Domyślny obiekt"};

// A menu text without its mnemonic marks: what hints and accessible names read.
QString Plain(QString text) {
  // The index is not stepped back after a removal, so the character that moves into the gap is
  // skipped. "A&&B" loses the "&" at 1, the second one lands there unread, and "A&B" remains.
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == '&') text.remove(i, 1);  // "&&" keeps one "&"
  return text;
}

// A caption built from a fixed beginning and a node's text: the beginning
// takes its mnemonic, the node's text shows an "&" as itself.
QString MenuText(const QString& caption, std::initializer_list<const char*> marked) {
  // The first mark whose plain form begins the caption wins. "Usuń A&B" fails on "Zamknij",
  // matches "Usuń" and becomes "U&suń A&&B": one mnemonic, and the name's own "&" shown literally.
  for (const char* m : marked) {
    const QString mark = QString::fromUtf8(m);
    const QString start = Plain(mark);
    if (caption.startsWith(start))
      return mark + caption.mid(start.size()).replace('&', QStringLiteral("&&"));
  }
  // No beginning matched, or the list was empty as in BuildSwitchMenu: the whole text counts as a
  // name, gets no mnemonic, and has each "&" doubled.
  return QString(caption).replace('&', QStringLiteral("&&"));
}

}  // namespace

using window_parts::PlacesOf;
using window_parts::Q;

// The window owns the action, and the name is its key for Action(). Names must be unique, since a
// second action under one name would replace the first in the map. A null slot means the caller
// connects the action itself.
QAction* TFormPHNX::AddAction(const QString& name, const QString& text, void (TFormPHNX::*slot)()) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  action->setToolTip(Plain(text));
  action->setStatusTip(Plain(text));
  if (slot) connect(action, &QAction::triggered, this, slot);
  actions_[name] = action;
  return action;
}

// Null for a name that was never added. The menus, the tool bar and UpdateCommands use the result
// unchecked, so BuildActions has to run before them and the spellings must agree.
QAction* TFormPHNX::Action(const QString& name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

// The handlers reach the workspace, files_, dialogs_ and TVOpen through the window when they are
// triggered, not here, so those need to exist by the first trigger and not yet while the actions
// are made.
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
  // The current element is looked up at the click, so the handler never holds an element that was
  // closed since. "Save as" below makes the same call with the second argument true.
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

  // This caption is the starting text; UpdateCommands replaces it with one that fits the
  // selection.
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
  // A click flips the check mark before this runs. If the pending edits are kept, nothing is
  // toggled, and UpdateCommands puts the mark back to the element's real state. The handler hangs
  // on triggered because setChecked in UpdateCommands emits toggled, which would call it again.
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

  // The name carries the meaning: "ActChartSave" gives chart and toFile both true, "ActTableCopy"
  // gives both false. Renaming one of these actions changes its text and what it exports.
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
  // The button passes its click on, so both share one handler. trigger() does nothing on a
  // disabled action, which is why UpdateCommands switches the two together.
  connect(a, &QAction::triggered, menuConfig, &QAction::trigger);
  connect(menuConfig, &QAction::triggered, this, [this] {
    // Asked again at the click, because the enabled state dates from the last UpdateCommands.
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

  // The device's text is read when the command is chosen, so it is the state of that moment. The
  // number picks the device: 0 the multiplexer, 1 the meter, as for the monitors.
  connect(AddAction("ActAboutMplx", "O &multiplekserze", nullptr), &QAction::triggered, this,
          [this] { ShowAboutDevice(this, 0, Q(station_->panel.Mplx().State().infoText)); });
  connect(AddAction("ActAboutMeter", "O m&ierniku", nullptr), &QAction::triggered, this,
          [this] { ShowAboutDevice(this, 1, Q(station_->panel.Meter().State().infoText)); });
  connect(AddAction("ActAboutProgram", "O &programie", nullptr), &QAction::triggered, this,
          [this] { ShowAboutProgram(this); });

  // Service tools.
  a = AddAction("BtnSpyCOMMplx", "Monitor multipleksera", nullptr);
  icon(a, QStyle::SP_ComputerIcon);
  a->setCheckable(true);
  // toggled also reports a check mark set from code. ToggleMonitor therefore blocks the button's
  // signals when it clears the mark after the monitor was closed by hand.
  connect(a, &QAction::toggled, this, [this](bool on) { ToggleMonitor(0, on); });
  a = AddAction("BtnSpyCOMMeter", "Monitor miernika", nullptr);
  icon(a, QStyle::SP_DriveNetIcon);
  a->setCheckable(true);
  connect(a, &QAction::toggled, this, [this](bool on) { ToggleMonitor(1, on); });
  a = AddAction("BtnRandom", "Symulowane źródło", nullptr);
  icon(a, QStyle::SP_BrowserReload);
  a->setCheckable(true);
  // The new state goes to the instruments first, so that the start button and the commands are
  // worked out with it.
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

// Start and stop take the same path: settle pending edits, reload the page, make sure the
// measurement page exists, then act on the sequencer. If the user keeps the edits, nothing is
// started or stopped.
void TFormPHNX::RunFromPopup(bool start) {
  // Reloading the page drops what was typed on it: not unasked.
  if (!ConfirmPendingEdits()) return;
  RefreshCurrentPage();
  // The measurement page follows every run: it is there before one starts.
  PageWidget(catMeasure);
  TSequencer& run = station_->sequencer;
  if (start)
    run.BtnSTARTClick();  // does nothing unless a start is possible
  else if (run.MeasurementRunning())
    run.BtnSTOPClick();
  // The pages under "Warunki pomiaru:" follow a run that starts or ends.
  if (CategoryGroup(category_) == catConditions && pages_[category_].page)
    pages_[category_].page->Refresh();
  // Comes last because the enabled states depend on whether a measurement is running, which the
  // click above may have changed.
  UpdateCommands();
}

// Menus, tool bar and pop-up menu share the same QAction objects, so one setEnabled or setText in
// UpdateCommands shows everywhere the command appears.
void TFormPHNX::BuildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu("&Plik");
  for (const char* name :
       {"BtnNew", "BtnOpen", "BtnSave", "BtnSaveAll", "ActSaveAs", "ActSaveAsPattern",
        "BtnEraseData", "BtnCloseFile", "ActRename", "BtnReadOnly"})
    file->addAction(Action(name));
  MenuSwitch = file->addMenu("&Przełącz na obiekt");
  // Listed when opened: files come and go far more often than the menu is read.
  connect(MenuSwitch, &QMenu::aboutToShow, this, &TFormPHNX::BuildSwitchMenu);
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
  // Whether there is something to export is worked out at each opening. With no current element
  // both submenus are disabled; otherwise the grid is loaded first if it holds another element,
  // since Exportable answers for what the grid holds.
  connect(MenuResults, &QMenu::aboutToShow, this, [this, chart, table] {
    // The measurement page decides, on the element it would show.
    const TData* e = Workspace().CurrentElement();
    // Makes the page if it was never visited, so measurePage_ is tested only after this call.
    PageWidget(catMeasure);
    if (measurePage_ && e && !measurePage_->Grid().Holds(e)) measurePage_->Grid().LoadFromCurrent();
    chart->setEnabled(e && measurePage_ && measurePage_->Exportable(true));
    table->setEnabled(e && measurePage_ && measurePage_->Exportable(false));
  });

  QMenu* view = bar->addMenu("&Widok");
  QMenu* group = nullptr;
  // group remembers the latest submenu, so a group node must come before its children in
  // kCategoryNodes. A node with subIndex of 0 or more goes into that submenu; one with a negative
  // subIndex goes straight into the menu.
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

  // Erase and close are the File menu's own actions and follow UpdateCommands here too. The start
  // and stop items exist in this menu only.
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

  // serviceTools_ gathers the separators, buttons and counters of the service mode, so that they
  // can be hidden below and shown by SetServiceMode in one loop each.
  serviceTools_.push_back(bar->addSeparator());
  for (const char* name : {"BtnSpyCOMMplx", "BtnSpyCOMMeter", "BtnRandom", "BtnTimeTest"}) {
    bar->addAction(Action(name));
    serviceTools_.push_back(Action(name));
  }
  const char* counterNames[] = {"LabelCount", "LabelIn", "LabelOut", "LabelEvents"};
  // The position is the TCounter value: names, labels and counts must keep the order count, in,
  // out, events.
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
    // A QLabel has no click signal, so the window watches the label's events through its
    // eventFilter.
    label->installEventFilter(this);
    // A widget in a tool bar is shown and hidden through the action addWidget returns, not by the
    // label's own setVisible, so the action is what is kept.
    serviceTools_.push_back(bar->addWidget(label));
  }
  for (QAction* tool : serviceTools_) tool->setVisible(false);
}

// Works everything out afresh from the workspace, the running measurement and the category, so it
// can be called after any change, in any order and repeatedly. Commands not set here, such as
// BtnNew, keep their state.
void TFormPHNX::UpdateCommands() {
  commands_ = CommandStates(Workspace(), station_->sequencer.MeasurementRunning(), category_);
  const TCommandStates& c = commands_;
  Action("BtnSave")->setEnabled(c.save);
  Action("ActSaveAs")->setEnabled(c.saveAs);
  Action("BtnSaveAll")->setEnabled(c.saveAll);
  QAction* close = Action("BtnCloseFile");
  close->setEnabled(c.close);
  // The menu text needs the mnemonic and doubled "&" signs; the tool tip takes the caption as it
  // is.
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
  // A menu's entry in the bar is its menuAction, so disabling that greys the title.
  MenuResults->menuAction()->setEnabled(c.results);
  Action("ActRename")->setEnabled(c.renameElement);
  Action("BtnConfig")->setEnabled(c.config);
  Action("ActConfig")->setEnabled(c.config);
}

void TFormPHNX::BuildSwitchMenu() {
  // Deletes the items of the last opening, and with them the root pointers their handlers
  // captured, which may belong to files closed since.
  MenuSwitch->clear();
  for (TData* root : Workspace().Roots()) {
    MenuSwitch->addAction(MenuText(Q(TWorkspace::NodeText(*root)), {}), this,
                          [this, root] { TVOpen->Select(root); });
  }
}

// ShowCategory returns false when pending edits are kept or another page change is under way, and
// then nothing is exported. Export(true, false) copies the chart to the clipboard.
void TFormPHNX::Export(bool chart, bool toFile) {
  // An export shows the page it exports from.
  if (measurePage_ && ShowCategory(catMeasure)) measurePage_->Export(chart, toFile);
}

}  // namespace phonix::ui
