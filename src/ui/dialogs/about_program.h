#pragma once
// "O programie": name, version, purpose and the maker of the program.

#include <QDialog>
#include <QUrl>

namespace phonix::ui {

class TAboutProgram : public QDialog {
  Q_OBJECT

 public:
  // showHidden adds the line kept for Shift+Ctrl.
  TAboutProgram(QWidget* owner, bool showHidden);

  static QString HiddenLine();
};

// The maker's web address, shown here and opened from the menu bar's logo.
QUrl MakerWebAddress();

// Opens the box; holding Shift and Ctrl shows the hidden line.
void ShowAboutProgram(QWidget* owner);

}  // namespace phonix::ui
