// Program entry of Phonix Station.

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

#include <fontconfig/fontconfig.h>

#include "app/demo_mode.h"
#include "app/program_settings.h"
#include "app/single_instance.h"
#include "devices/links/port_list.h"
#include "ui/dialogs/confirm_form.h"
#include "ui/window/grab.h"
#include "ui/window/main_window.h"
#include "ui/window/qt_translation.h"

namespace {

// The start parameters, as Linux programs take them: "--help" and "--version"
// answer on the terminal and end.
struct TStartOptions {
  QCommandLineOption help{{"h", "help"}, "Wyświetla ten opis i kończy program."};
  QCommandLineOption version{{"v", "version"}, "Wyświetla numer wersji i kończy program."};
  QCommandLineOption demo{
      "demo",
      "Uruchamia program z symulatorem multipleksera i miernika, na ustawieniach osobnych "
      "od zwykłych; słowo po --demo wybiera miernik: qlm9 (domyślnie), qlm5, qlm5-usb, svan."};
  QCommandLineOption page{"page", "Kategoria pokazana na obrazie okna (--grab); domyślnie "
                                  "\"Aparatura\".",
                          "NAZWA"};
  QCommandLineOption grab{"grab",
                          "Otwiera pliki, pokazuje kategorię z --page, zapisuje obraz okna do "
                          "pliku PNG i kończy program, bez pytań i bez zmiany ustawień.",
                          "OBRAZ.png"};
  QCommandLineOption exitAfterStart{
      "exit-after-start",
      "Kończy program zaraz po pierwszym narysowaniu okna; wypisuje chwilę narysowania "
      "(ns zegara monotonicznego)."};

  explicit TStartOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "Phonix Station: poziom mocy akustycznej źródeł hałasu (PN-EN ISO 3744, 3746, "
        "PN-EN 60076-10).");
    parser.addOptions({help, version, demo, page, grab, exitAfterStart});
    parser.addPositionalArgument(
        "pliki", "Pliki danych pomiarowych (*.apm) do otwarcia; gdy program już działa, "
                 "otwiera je działający program.",
        "[pliki...]");
    parser.addPositionalArgument("kolbat", "Słowo serwisowe: włącza tryb serwisowy.",
                                 "[kolbat]");
  }
};

// What the command line answers on the terminal: the exit code, or none when
// the program is to start. Errors are left to a later parse when not `reportErrors`.
std::optional<int> TerminalAnswer(QCommandLineParser& parser, const TStartOptions& options,
                                  const QStringList& arguments, bool reportErrors) {
  if (!parser.parse(arguments)) {
    if (!reportErrors) return std::nullopt;
    std::fprintf(stderr, "phonix-station: %s\nWięcej: phonix-station --help\n",
                 qPrintable(parser.errorText()));
    return 2;
  }
  if (parser.isSet(options.help)) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    return 0;
  }
  if (parser.isSet(options.version)) {
    std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                qPrintable(QCoreApplication::applicationVersion()));
    return 0;
  }
  return std::nullopt;
}

// When the window was painted, on the clock every process shares: what a
// start-up measurement waits for, without the exit that follows.
void PrintPaintMoment() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
  std::fflush(stdout);
}

// Fontconfig reads its configuration and font caches at the first text; a
// thread of its own does it while the window system starts.
std::future<void> PrepareFonts() {
  return std::async(std::launch::async, [] { FcInit(); });
}

}  // namespace

int main(int argc, char* argv[]) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a file size limit fails, as on a full disk
  QCoreApplication::setOrganizationName(QStringLiteral("VELARIS"));
  QCoreApplication::setApplicationName(QStringLiteral("Phonix Station"));
  QCoreApplication::setApplicationVersion(QStringLiteral(PHONIX_VERSION));
  {
    // "--help" and "--version" need no display: they are answered before the
    // window system is reached. Qt's own options (-platform) wait for the window's parse.
    QCoreApplication terminal(argc, argv);
    phonix::ui::InstallQtTranslation(terminal);
    QCommandLineParser parser;
    const TStartOptions options(parser);
    if (const auto code = TerminalAnswer(parser, options, terminal.arguments(), false)) return *code;
  }
  // Reading the serial ports and the fonts takes a while: both go on beside
  // the start of the window system.
  phonix::PrefetchSerialPorts();
  const std::future<void> fonts = PrepareFonts();
  QApplication app(argc, argv);
  // The installed desktop entry: window managers match the window to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("pl.velaris.PhonixStation"));
  // Each picture is decoded at once and handed to the window manager: the
  // sizes window managers show, no larger.
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128})
    icon.addFile(QStringLiteral(":/icons/phonix-station-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
  // The whole interface is Polish, so are its numbers: "94,0dB".
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

  // Qt's own dialogs and menus speak Polish too.
  phonix::ui::InstallQtTranslation(app);
  QCommandLineParser parser;
  const TStartOptions options(parser);
  if (const auto code = TerminalAnswer(parser, options, app.arguments(), true)) return *code;

  QStringList parameters = parser.positionalArguments();
  const bool exitAfterStart = parser.isSet(options.exitAfterStart);
  std::optional<phonix::ui::TGrabRequest> grab;
  if (parser.isSet(options.grab)) {
    grab.emplace();
    grab->output = parser.value(options.grab);
    if (parser.isSet(options.page)) grab->page = parser.value(options.page);
  }
  QString demoError;
  std::optional<phonix::TDemoRequest> demo;
  if (parser.isSet(options.demo)) {
    // The word right after "--demo" may name the meter; the parser counts it a file.
    const QStringList arguments = app.arguments();
    QStringList demoWords{QStringLiteral("--demo")};
    const qsizetype at = arguments.indexOf(demoWords.first());
    if (at + 1 < arguments.size()) demoWords << arguments[at + 1];
    demo = phonix::TakeDemoRequest(demoWords, demoError);
    if (demo && demoWords.isEmpty()) parameters.removeOne(arguments[at + 1]);
  }
  if (!demoError.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(demoError));
    return 2;
  }
  // A picture of the window runs on its own: no hand-off, no settings written.
  const bool standalone = exitAfterStart || grab.has_value();

  // A demo is a program of its own beside the user's: it takes no hand-offs.
  phonix::TSingleInstance instance;
  if (!standalone && !demo &&
      instance.Start(parameters) == phonix::TSingleInstance::TRole::HandedOff)
    return 0;

  const QString base = phonix::BaseFolder();
  auto store = demo ? phonix::OpenDemoSettings() : phonix::OpenProgramSettings();
  phonix::TProgramSettings settings = phonix::TProgramSettings::Defaults(base);
  phonix::ReadConfiguration(*store, settings);
  phonix::PrepareFolders(base, settings);

  // Made before the window, so that it ends after the window has let its ports go.
  std::unique_ptr<phonix::TDemoSimulator> simulator;
  if (demo) {
    simulator = std::make_unique<phonix::TDemoSimulator>(*demo);
    if (!simulator->Start(QApplication::applicationDirPath(), demoError)) {
      if (grab) {
        std::fprintf(stderr, "%s\n", qPrintable(demoError));
      } else {
        QMessageBox::warning(nullptr, QStringLiteral("Phonix Station"), demoError);
      }
      return 1;
    }
    simulator->PublishPorts();
    simulator->ApplyTo(settings);
  }

  phonix::ui::TFormPHNX window(settings, base);
  if (demo) window.setWindowTitle(window.windowTitle() + QStringLiteral(" (demo)"));
  phonix::ui::TConfirmForm dialog(&window);
  phonix::ui::TGrabConfirmation grabAnswers;
  phonix::TScopedConfirmation confirmation(grab ? static_cast<phonix::TConfirmation*>(&grabAnswers)
                                                : &dialog);
  const QRect workArea = window.screen()->availableGeometry();
  if (const auto pos =
          settings.WinPos && !grab ? phonix::FitWinPos(*settings.WinPos, workArea) : std::nullopt) {
    window.setGeometry(pos->left, pos->top, pos->width, pos->height);
    if (pos->maximized) window.setWindowState(Qt::WindowMaximized);
  } else {
    window.move(workArea.center() - window.rect().center());
  }
  window.show();
  QObject::connect(&instance, &phonix::TSingleInstance::ParametersReceived, &window,
                   [&window](const QStringList& handed) { window.ProcessHandOff(handed); });

  if (grab) return phonix::ui::GrabWindow(window, parameters, *grab, demo.has_value());
  window.StartUp(parameters, standalone ? QStringList() : phonix::ReadHistory(*store));

  if (exitAfterStart) {
    QTimer::singleShot(0, &window, [&window] {
      window.repaint();
      PrintPaintMoment();
      QApplication::quit();
    });
  }
  const int result = app.exec();
  if (!standalone) {
    if (window.History()) phonix::WriteHistory(*store, *window.History());
    phonix::WriteConfiguration(*store, settings);
  }
  return result;
}
