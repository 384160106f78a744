// Program entry of Phonix Station.

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include "ui/main_window.h"
#include "ui/message_dialog.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("VELARIS"));
  QApplication::setApplicationName(QStringLiteral("Phonix Station"));
  // The whole interface is Polish, so are its numbers: "94,0dB".
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

  const bool exitAfterStart = app.arguments().contains(QStringLiteral("--exit-after-start"));

  phonix::ui::TFormPHNX window;
  phonix::ui::TMessageDialog dialog(&window);
  phonix::TScopedConfirmation confirmation(&dialog);
  window.show();

  if (exitAfterStart) {
    QTimer::singleShot(0, &window, [&window] {
      window.repaint();
      QApplication::quit();
    });
  }
  return app.exec();
}
