/*
 * Declares a widget that plays two private roles for the page object it owns: as host it supplies
 * defaults, file places and dialogs, and as view it redraws the values. Outside code reaches the
 * page object through Page() and cannot use the widget as host or view directly, since both bases
 * are private.
 */
#pragma once
// TFrConfig, "Domyślny obiekt": the texts and settings a new object takes,
// over TConfigPage.

#include <QWidget>
#include <functional>

#include "app/pages/config_page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace phonix {
class TWorkspace;
}

namespace phonix::ui {

class TIntEdit2;
class TQtFileDialogs;
class TSettingsPanel;

class TFrConfig : public QWidget, private TConfigPageHost, private TConfigPageView {
  Q_OBJECT

 public:
  TFrConfig(TWorkspace& workspace, TQtFileDialogs& dialogs, std::function<TFilePlaces()> places,
            QWidget* parent = nullptr);
  ~TFrConfig() override;

  TConfigPage& Page() { return page_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // TConfigPageHost
  TDefault& Defaults() override;
  TFilePlaces Places() override { return places_(); }
  bool ChooseOpenFile(TSaveChoice& choice) override;
  TFileDialogs& Dialogs() override;
  // TConfigPageView
  void ShowValues() override;

  QWidget* BuildSettings();

  TWorkspace& workspace_;
  TQtFileDialogs& dialogs_;
  // Called anew on each Places() request, so the answer can change while the page lives. It must
  // hold a callable, as calling an empty std::function throws.
  std::function<TFilePlaces()> places_;
  // Declared after places_ and the two references, so it is built after them and destroyed before
  // places_ goes.
  TConfigPage page_;

  QComboBox* CBCategory = nullptr;
  QStackedWidget* pages_ = nullptr;
  QLabel* LabelMemo = nullptr;
  QPlainTextEdit* Memo = nullptr;
  TSettingsPanel* settings_ = nullptr;
  TIntEdit2* IntEditTimeMeas = nullptr;
  QLabel* LabelMaxTime = nullptr;
  TIntEdit2* IntEditChannels = nullptr;
  TIntEdit2* IntEditCycleMeas = nullptr;
  QLineEdit* EDoubleMic = nullptr;
};

}  // namespace phonix::ui
