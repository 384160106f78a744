#pragma once
// Qt's own texts (the file, print, page set-up and folder dialogs, the text
// fields' context menus, the command line usage) in Polish, as the rest of
// the program speaks.

#include <QCoreApplication>

namespace phonix::ui {

// Loads Debian's "qtbase_pl" from Qt's translations folder into `app`; false
// when it is not installed, and Qt's texts stay English.
bool InstallQtTranslation(QCoreApplication& app);

}  // namespace phonix::ui
