/*
 * Declares a widget that is at once the view TEnvirPage draws on and the host it asks for the
 * workspace, the file places and a library entry. Widget and model thus hold each other, and the
 * model is a member, so they live and end together. The host side is inherited privately: outside
 * code can't reach it through the widget, while the model gets it by reference in the constructor.
 */
#pragma once
// TFrEnvir, "Środowisko": the meteorological conditions, K1A and K2A, and the
// spectral correction table with its use flags, over TEnvirPage.

#include <QWidget>
#include <array>
#include <functional>

#include "app/pages/envir_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace phonix::ui {

class TQtFileDialogs;

class TFrEnvir : public QWidget, public TEnvirPageView, private TEnvirPageHost {
  Q_OBJECT
 public:
  TFrEnvir(TWorkspace& workspace, TSoundPower& power, TQtFileDialogs& dialogs,
           std::function<void()> applied, QWidget* parent = nullptr);
  ~TFrEnvir() override;

  TEnvirPage& Page() { return page_; }

  void ShowPage() override;
  void FocusK2A() override;
  void FocusGrid() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // TEnvirPageHost
  TWorkspace& Workspace() override { return workspace_; }
  TSoundPower& Power() override { return power_; }
  const TFilePlaces& Places() override;
  bool ChooseLibraryEntry(int mode, std::string& name) override;
  // Called without a test, so the constructor must be given a callable function; an empty one
  // would throw here.
  void ObjectApplied(TData*) override { applied_(); }

  QLineEdit* Field(TEnvirField field) const { return fields_[field]; }
  void FitColumns();
  void FitCaption(QCheckBox* box, int width);
  void PlaceBoxes();
  void ShowOpenMenu();
  void ShowSaveMenu();

  TWorkspace& workspace_;
  TSoundPower& power_;
  TQtFileDialogs& dialogs_;
  std::function<void()> applied_;
  // Declared after the references and the callback that the host methods return or call, so those
  // are ready before the model is built.
  TEnvirPage page_;
  bool showing_ = false;

  // In pixels. It is also the width given to the band column.
  static constexpr int kMinColumnWidth = 70;

  std::array<QLineEdit*, kEnvirFieldCount> fields_{};
  QWidget* PanelLevel = nullptr;
  QLabel* LabelK1 = nullptr;
  QLabel* LabelK1Value = nullptr;
  QLabel* LabelK1Unit = nullptr;
  QLabel* LabelK2 = nullptr;
  QLabel* LabelK2Unit = nullptr;
  QPushButton* BtnGetCorr = nullptr;
  QGroupBox* GroupCorr = nullptr;
  QWidget* PanelBoxes = nullptr;
  // Indexed by table column. Element 0 stays null, as the band column has no box, so loops over
  // the boxes start at 1.
  std::array<QCheckBox*, TEnvirPage::kColumns> boxes_{};
  qreal baseCaptionSize_ = 0;
  QTableWidget* SGCorr = nullptr;
  QLabel* LabelHint = nullptr;
  QPushButton* BtnCorrErase = nullptr;
  QPushButton* BtnCorrOpen = nullptr;
  QPushButton* BtnCorrSave = nullptr;
  QPushButton* BtnRefresh = nullptr;
  QPushButton* BtnApply = nullptr;
};

}  // namespace phonix::ui
