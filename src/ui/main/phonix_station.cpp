// Program entry of Phonix Station.

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include "app/program_settings.h"
#include "app/single_instance.h"
#include "ui/dialogs/confirm_form.h"
#include "ui/window/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("VELARIS"));
  QApplication::setApplicationName(QStringLiteral("Phonix Station"));
  // The whole interface is Polish, so are its numbers: "94,0dB".
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

  QStringList parameters = app.arguments().mid(1);
  const bool exitAfterStart = parameters.removeAll(QStringLiteral("--exit-after-start")) > 0;

  phonix::TSingleInstance instance;
  if (!exitAfterStart && instance.HandOff(parameters)) return 0;
  if (!exitAfterStart) instance.Listen();

  const QString base = phonix::BaseFolder();
  auto store = phonix::OpenProgramSettings();
  phonix::TProgramSettings settings = phonix::TProgramSettings::Defaults(base);
  phonix::ReadConfiguration(*store, settings);
  phonix::PrepareFolders(base, settings);

  phonix::ui::TFormPHNX window;
  phonix::ui::TConfirmForm dialog(&window);
  phonix::TScopedConfirmation confirmation(&dialog);
  const QRect workArea = window.screen()->availableGeometry();
  if (const auto pos = settings.WinPos ? phonix::FitWinPos(*settings.WinPos, workArea) : std::nullopt) {
    window.setGeometry(pos->left, pos->top, pos->width, pos->height);
    if (pos->maximized) window.setWindowState(Qt::WindowMaximized);
  } else {
    window.move(workArea.center() - window.rect().center());
  }
  window.show();
  QObject::connect(&instance, &phonix::TSingleInstance::ParametersReceived, &window,
                   [&window](const QStringList&) {
                     window.showNormal();
                     window.raise();
                     window.activateWindow();
                   });

  if (exitAfterStart) {
    QTimer::singleShot(0, &window, [&window] {
      window.repaint();
      QApplication::quit();
    });
  }
  const int result = app.exec();

  const QRect normal = window.normalGeometry();
  settings.WinPos = phonix::TWinPos{normal.width(), normal.height(), normal.x(), normal.y(),
                                    window.isMaximized()};
  phonix::WriteConfiguration(*store, settings);
  return result;
}
