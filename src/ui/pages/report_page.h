#pragma once
// TFrReport, "Raport": the header beside the logo, the automatic and the
// user text one above the other, side by side or alone, and the commands of
// the report on buttons and in the menu "Raport".

#include <QPrinter>
#include <QWidget>
#include <memory>

#include "app/pages/report_page.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;

namespace phonix::ui {

class TFrReport : public QWidget, public TReportPageView {
  Q_OBJECT
 public:
  TFrReport(TReportPageHost& host, QWidget* parent = nullptr);
  ~TFrReport() override;

  TReportPage& Page() { return page_; }
  void ShowReport() override;
  bool Shown() const override;
  QAction* Action(const QString& name) const;

 private:
  QAction* AddAction(const QString& name, const QString& text);
  void ShowLayout();
  // "Ustawienia drukarki" and "Drukuj".
  void PrinterSetup();
  void Print();
  // Made when first asked for: a printer asks the print system for its default
  // printer, which the page's first paint does not need.
  QPrinter& Printer();

  TReportPage page_;
  QWidget* PanelHeader = nullptr;
  QLabel* ImageLogo = nullptr;
  QPlainTextEdit* MemoHeader = nullptr;
  QSplitter* SplitterMemo = nullptr;
  QWidget* PanelAuto = nullptr;
  QWidget* PanelUser = nullptr;
  QPlainTextEdit* MemoAuto = nullptr;
  QPlainTextEdit* MemoUser = nullptr;
  QMenu* MenuShow = nullptr;
  QAction* MenuBoth = nullptr;
  QActionGroup* layouts_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace phonix::ui
