// Program entry of Phonix Station.

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include "app/single_instance.h"
#include "ui/main_window.h"
#include "ui/message_dialog.h"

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

  phonix::ui::TFormPHNX window;
  phonix::ui::TMessageDialog dialog(&window);
  phonix::TScopedConfirmation confirmation(&dialog);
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
  return app.exec();
}
