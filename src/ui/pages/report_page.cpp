/*
 * Shows a report as a header and two texts, lets the user edit and arrange them, and saves, copies
 * or prints the result. Actions are the centre of control: buttons and menu entries share them,
 * and Action finds them again by object name. Generating, saving, copying and text edits go to
 * page_, and ShowReport brings texts and enabled states back. ShowLayout handles the arrangement
 * alone, from the checked actions, without page_. Page setup and printing share one printer.
 */
#include "ui/pages/report_page.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/confirmation.h"
#include "files/safe_file.h"
#include "print/report_font.h"
#include "print/report_print.h"
#include "ui/pages/memo_text.h"
#include "ui/widgets/memo_edit.h"
#include "ui/widgets/titled_panel.h"

namespace phonix::ui {

namespace {

// Side of the square for the logo in pixels; the header memo takes its height from it too.
constexpr int kLogoBox = 64;

// The font is set before the tab distance, which is computed from it. Wrapping is off so that the
// lines stay as they are in the text, with a scroll bar for long ones.
QPlainTextEdit* Memo(const QString& name, const QString& accessible, bool bold) {
  auto* memo = new TMemoEdit;
  memo->setObjectName(name);
  memo->setAccessibleName(accessible);
  memo->setFont(ReportMemoFont(bold));
  memo->setTabStopDistance(ReportTabDistance(memo->font()));
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

}  // namespace

// The order matters: actions come first, because menus and tool bars look them up by name, then
// the memos and panels, then their connections. page_ gets this page as its view before any of
// these exist.
TFrReport::TFrReport(TReportPageHost& host, QWidget* parent) : QWidget(parent), page_(host, *this) {
  setObjectName(QStringLiteral("TFrReport"));
  setAccessibleName(QStringLiteral("Raport"));

  QAction* report = AddAction("BtnReport", "Generuj raport");
  connect(report, &QAction::triggered, this, [this] { page_.GenerateReport(); });
  QAction* header = AddAction("BtnShowHeader", "Pokaż nagłówek");
  header->setCheckable(true);
  // Checked before the connection is made, since toggled would otherwise run ShowLayout before
  // PanelHeader exists.
  header->setChecked(true);
  connect(header, &QAction::toggled, this, [this] { ShowLayout(); });
  // The group is exclusive by default, so choosing one arrangement unchecks the others.
  layouts_ = new QActionGroup(this);
  for (const auto& [name, text] : {std::pair{"BtnMemoUpDown", "Jeden nad drugim"},
                                   {"BtnMemoLeftRight", "Jeden obok drugiego"},
                                   {"BtnMemoAuto", "Tylko tekst automatyczny"},
                                   {"BtnMemoUser", "Tylko tekst użytkownika"}}) {
    QAction* a = AddAction(name, text);
    a->setCheckable(true);
    layouts_->addAction(a);
  }
  // The group's triggered signal follows a user's choice and not setChecked, so ShowLayout is
  // called explicitly at the end of the constructor.
  Action("BtnMemoUpDown")->setChecked(true);
  connect(layouts_, &QActionGroup::triggered, this, [this] { ShowLayout(); });
  QAction* save = AddAction("BtnSaveReport", "Zachowaj");
  connect(save, &QAction::triggered, this, [this] { page_.SaveReport(); });
  QAction* copy = AddAction("BtnClpbrdReport", "Kopiuj do schowka");
  connect(copy, &QAction::triggered, this, [this] { page_.CopyReport(); });
  QAction* setup = AddAction("BtnPrinterSetup", "Ustawienia drukarki");
  connect(setup, &QAction::triggered, this, [this] { PrinterSetup(); });
  QAction* print = AddAction("BtnPrintReport", "Drukuj");
  connect(print, &QAction::triggered, this, [this] { Print(); });

  MenuShow = new QMenu(this);
  MenuShow->setObjectName(QStringLiteral("MenuShow"));
  MenuShow->addAction(report);
  MenuShow->addAction(header);
  QMenu* both = MenuShow->addMenu(QStringLiteral("Tekst automatyczny i użytkownika"));
  // The submenu's own entry carries a check mark, which ShowLayout sets when both texts are in
  // view.
  MenuBoth = both->menuAction();
  MenuBoth->setCheckable(true);
  // The menu's items read in lower case where the buttons start a sentence.
  for (const char* name : {"BtnMemoUpDown", "BtnMemoLeftRight"}) {
    // A copy is needed because the wording differs: "Jeden nad drugim" becomes "jeden nad drugim".
    // Choosing the copy triggers the button's action, and that action's toggled signal sets the
    // copy's mark.
    QAction* item = new QAction(Action(name)->text().toLower(), both);
    item->setCheckable(true);
    connect(item, &QAction::triggered, Action(name), &QAction::trigger);
    connect(Action(name), &QAction::toggled, item, &QAction::setChecked);
    // BtnMemoUpDown was checked before this connection existed, so the starting state is copied by
    // hand.
    item->setChecked(Action(name)->isChecked());
    both->addAction(item);
  }
  MenuShow->addAction(Action("BtnMemoAuto"));
  MenuShow->addAction(Action("BtnMemoUser"));
  MenuShow->addSeparator();
  MenuShow->addAction(setup);
  MenuShow->addAction(print);
  MenuShow->addAction(save);
  MenuShow->addAction(copy);

  // Two rows: the commands, then the arrangement of the texts; a narrow page
  // folds the last buttons of a row into the bar's extension menu.
  auto* commands = new QToolBar;
  commands->setObjectName(QStringLiteral("PanelCommands"));
  auto* arrangement = new QToolBar;
  arrangement->setObjectName(QStringLiteral("PanelLayout"));
  auto* menuButton = new QToolButton;
  menuButton->setObjectName(QStringLiteral("BtnShowMenu"));
  menuButton->setText(QStringLiteral("Raport"));
  menuButton->setAccessibleName(QStringLiteral("Raport"));
  menuButton->setMenu(MenuShow);
  // A plain click opens the menu at once; the button has no command of its own.
  menuButton->setPopupMode(QToolButton::InstantPopup);
  commands->addWidget(menuButton);
  commands->addSeparator();
  // A tool bar keeps its buttons out of the Tab chain; here they are the page's
  // commands, so Tab reaches them as any other button.
  const auto add = [this](QToolBar* bar, const char* name) {
    // The tool bar creates the button when the action is added, so widgetForAction has a result
    // only after this call. The button then takes the action's name, which does not confuse
    // Action, as that looks for QAction objects only.
    bar->addAction(Action(name));
    QWidget* button = bar->widgetForAction(Action(name));
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::TabFocus);
  };
  for (const char* name :
       {"BtnReport", "BtnPrinterSetup", "BtnPrintReport", "BtnSaveReport", "BtnClpbrdReport"})
    add(commands, name);
  add(arrangement, "BtnShowHeader");
  arrangement->addSeparator();
  for (const char* name : {"BtnMemoUpDown", "BtnMemoLeftRight", "BtnMemoAuto", "BtnMemoUser"})
    add(arrangement, name);
  // The window's tool bar has its own "Zachowaj".
  commands->widgetForAction(save)->setAccessibleName(QStringLiteral("Zachowaj raport"));
  for (QToolBar* bar : {commands, arrangement}) bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The button that folds out the buttons of a narrow row is Qt's own, nameless.
  for (const auto& [bar, name] :
       {std::pair{commands, "Więcej poleceń raportu"}, {arrangement, "Więcej układów raportu"}})
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
      more->setAccessibleName(QString::fromUtf8(name));

  MemoHeader = Memo("MemoHeader", "Nagłówek raportu", true);
  // The frame lies inside the widget's height, so it is added on both sides to leave the text area
  // as tall as the logo: with a frame of 1 the memo is 66 high.
  MemoHeader->setFixedHeight(kLogoBox + 2 * MemoHeader->frameWidth());
  ImageLogo = new QLabel;
  ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
  ImageLogo->setFixedSize(kLogoBox, kLogoBox);
  ImageLogo->setAlignment(Qt::AlignCenter);
  // The logo is read from the program's folder. A missing or unreadable file gives a null pixmap,
  // which is not scaled, and the label is hidden so the header takes the whole width. A picture of
  // 128 x 32 is shown as 64 x 16.
  const QPixmap logo(QDir(QCoreApplication::applicationDirPath()).filePath("Logo.bmp"));
  ImageLogo->setPixmap(logo.isNull() ? logo
                                     : logo.scaled(kLogoBox, kLogoBox, Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation));
  ImageLogo->setVisible(!logo.isNull());
  PanelHeader = new QWidget;
  auto* headerLayout = new QHBoxLayout(PanelHeader);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->addWidget(ImageLogo, 0, Qt::AlignVCenter);
  headerLayout->addWidget(MemoHeader, 1);

  MemoAuto = Memo("MemoAuto", "Tekst generowany automatycznie", false);
  MemoUser = Memo("MemoUser", "Tekst użytkownika", false);
  PanelAuto =
      TitledPanel(QStringLiteral("tekst generowany automatycznie (może być edytowany):"), MemoAuto);
  PanelUser = TitledPanel(QStringLiteral("tekst użytkownika:"), MemoUser);
  SplitterMemo = new QSplitter(Qt::Vertical);
  SplitterMemo->setObjectName(QStringLiteral("SplitterMemo"));
  // Dragging the handle cannot shrink either text to nothing; only ShowLayout hides one.
  SplitterMemo->setChildrenCollapsible(false);
  SplitterMemo->addWidget(PanelAuto);
  SplitterMemo->addWidget(PanelUser);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(commands);
  layout->addWidget(arrangement);
  layout->addWidget(PanelHeader);
  layout->addWidget(SplitterMemo, 1);

  connect(MemoHeader, &QPlainTextEdit::textChanged, this,
          [this] { page_.HeaderEdited(MemoText(MemoHeader)); });
  connect(MemoAuto, &QPlainTextEdit::textChanged, this,
          [this] { page_.AutoTextEdited(MemoText(MemoAuto)); });
  connect(MemoUser, &QPlainTextEdit::textChanged, this,
          [this] { page_.UserTextEdited(MemoText(MemoUser)); });
  // Both calls use the memos, panels and actions unchecked, so they come last.
  ShowLayout();
  ShowReport();
}

TFrReport::~TFrReport() {
  // The memos outlive the page model while the widget is torn down.
  for (QPlainTextEdit* memo : {MemoHeader, MemoAuto, MemoUser}) memo->disconnect(this);
}

// The page owns the action, and the object name is the key by which Action finds it.
QAction* TFrReport::AddAction(const QString& name, const QString& text) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  action->setToolTip(text);
  return action;
}

// Searches the page's direct children only, so the renamed copies in the submenu are not
// considered. An unknown name gives null, which the callers do not test for.
QAction* TFrReport::Action(const QString& name) const {
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Derives the whole arrangement from the checked actions, so it can be called at any time after
// construction. BtnMemoLeftRight gives two visible panels side by side; BtnMemoAuto hides the
// user's text and clears the submenu's mark.
void TFrReport::ShowLayout() {
  PanelHeader->setVisible(Action("BtnShowHeader")->isChecked());
  const QAction* chosen = layouts_->checkedAction();
  // With nothing checked the name is empty, and neither text panel is shown.
  const QString name = chosen ? chosen->objectName() : QString();
  const bool split = name == "BtnMemoUpDown" || name == "BtnMemoLeftRight";
  MenuBoth->setChecked(split);
  SplitterMemo->setOrientation(name == "BtnMemoLeftRight" ? Qt::Horizontal : Qt::Vertical);
  PanelAuto->setVisible(split || name == "BtnMemoAuto");
  PanelUser->setVisible(split || name == "BtnMemoUser");
  if (split) {
    // Measured along the orientation set above. The second part takes the remainder, so an odd
    // size is fully used: 401 gives 200 and 201.
    const int whole = SplitterMemo->orientation() == Qt::Vertical ? SplitterMemo->height()
                                                                  : SplitterMemo->width();
    SplitterMemo->setSizes({whole / 2, whole - whole / 2});
  }
}

// The pages are stacked: the one not shown is hidden within the window.
bool TFrReport::Shown() const {
  // Unlike isVisible, this does not depend on the window itself being shown.
  return isVisibleTo(window());
}

// Brings the texts and states from page_ to the widgets. Saving, copying and printing need an
// existing report, while generating one has its own condition.
void TFrReport::ShowReport() {
  ShowMemoText(MemoHeader, page_.Header());
  ShowMemoText(MemoAuto, page_.AutoText());
  ShowMemoText(MemoUser, page_.UserText());
  const bool readOnly = page_.ReadOnly();
  for (QPlainTextEdit* memo : {MemoHeader, MemoAuto, MemoUser}) memo->setReadOnly(readOnly);
  Action("BtnReport")->setEnabled(page_.ReportEnabled());
  Action("BtnSaveReport")->setEnabled(page_.HasReport());
  Action("BtnClpbrdReport")->setEnabled(page_.HasReport());
  Action("BtnPrintReport")->setEnabled(page_.HasReport());
}

// Created on first use and then kept, so what is chosen in the page setup still applies when
// printing.
QPrinter& TFrReport::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  return *printer_;
}

void TFrReport::PrinterSetup() {
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    ShowMessage("Brak domyślnej drukarki w systemie.", "Bład", styleExclamation);
    return;
  }
  QPageSetupDialog(&Printer(), this).exec();
}

// Takes one of two routes after the dialog: a PDF file is written by WriteReportPdf, while a real
// printer is painted on directly. Without an object or after a cancelled dialog nothing happens.
void TFrReport::Print() {
  const TData* object = page_.Object();
  if (!object) return;
  // Qt's dialog also prints to a PDF file where the system has no printer.
  QPrinter& printer = Printer();
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string name = object->GetDisplayName();
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    // The paper and its orientation as chosen in the dialog.
    const QPageLayout chosen = printer.pageLayout();
    // On this route the printer object only supplies the file name, paper size and orientation;
    // nothing is painted on it.
    const std::string path = printer.outputFileName().toStdString();
    if (!WriteReportPdf(*object, path, ReportLogo(), chosen.pageSize(), chosen.orientation()))
      ShowSaveError(path);
    return;
  }
  printer.setDocName(QStringLiteral("Phonix Station - ") + QString::fromStdString(name));
  // The painter starts at the printable area's corner, inside the printer's border.
  printer.setFullPage(false);
  // paperRect is the whole sheet and pageRect its printable part, both in device pixels, so their
  // differences are the unprintable strips on the four sides. A sheet from 0 to 4960 with a
  // printable part from 100 to 4860 has 100 on the left and on the right.
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  const QMarginsF border(page.left() - paper.left(), page.top() - paper.top(),
                         paper.right() - page.right(), paper.bottom() - page.bottom());
  // A result of 0 counts as a failed print.
  if (PaintReport(*object, printer, ReportLogo(), border) == 0)
    ShowMessage("Nie można wydrukować raportu.", "Błąd", styleExclamation);
}

}  // namespace phonix::ui
