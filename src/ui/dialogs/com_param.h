#pragma once
// TFormCOMParam, "Konfiguracja portu szeregowego": speed, parity, data bits
// and stop bits of a serial instrument link. The caller shows it modally and
// takes GetParams after "Ustaw".

#include <QDialog>

#include "devices/links/com_param.h"

class QButtonGroup;
class QComboBox;

namespace phonix::ui {

class TFormCOMParam : public QDialog {
  Q_OBJECT

 public:
  TFormCOMParam(QWidget* owner, std::vector<int> allowed, const TPortRecord& defaults,
                const TPortRecord& current);

  void ShowParams(const TPortRecord& record);
  TPortRecord GetParams() const { return model_.GetParams(); }

 private:
  QButtonGroup* RadioGroup(const char* name, const QString& caption,
                           const std::vector<std::string>& items, QWidget** box);
  void ShowModel();

  TComParamModel model_;
  QComboBox* CBBaudRate;
  QButtonGroup* RGParity;
  QButtonGroup* RGDataBits;
  QButtonGroup* RGStopBits;
};

}  // namespace phonix::ui
