#pragma once
// "O multiplekserze" and "O mierniku": the identification an instrument sent.

#include <QDialog>

namespace phonix::ui {

class TAboutDevice : public QDialog {
  Q_OBJECT

 public:
  // mode 0 the multiplexer, 1 the meter.
  TAboutDevice(QWidget* owner, int mode, const QString& deviceText);
};

void ShowAboutDevice(QWidget* owner, int mode, const QString& deviceText);

}  // namespace phonix::ui
