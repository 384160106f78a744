// Program entry of Phonix Station.

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/demo_mode.h"
#include "app/program_settings.h"
#include "app/single_instance.h"
#include "ui/dialogs/confirm_form.h"
#include "ui/window/grab.h"
#include "ui/window/main_window.h"

int main(int argc, char* argv[]) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a file size limit fails, as on a full disk
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("VELARIS"));
  QApplication::setApplicationName(QStringLiteral("Phonix Station"));
  // The installed desktop entry and icon: window managers match the window to them.
  QGuiApplication::setDesktopFileName(QStringLiteral("pl.velaris.PhonixStation"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("phonix-station")));
  // The whole interface is Polish, so are its numbers: "94,0dB".
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

  QStringList parameters = app.arguments().mid(1);
  const bool exitAfterStart = parameters.removeAll(QStringLiteral("--exit-after-start")) > 0;
  const std::optional<phonix::ui::TGrabRequest> grab = phonix::ui::TakeGrabRequest(parameters);
  QString demoError;
  const std::optional<phonix::TDemoRequest> demo = phonix::TakeDemoRequest(parameters, demoError);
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
