/*
 * Paints the report through the device-independent layout and can put the result into a PDF file.
 * PaintReport collects the object's texts, the logo's size and the charts, opens the painter and
 * hands PrintReport an adapter, which answers measuring calls with the target device's font
 * metrics and drawing calls with the painter. The layout counts from the sheet's edges, so the
 * adapter subtracts the border before it draws. WriteReportPdf runs the same painting into memory
 * and goes on to replace the file only when that succeeded.
 */
#include "print/report_print.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <optional>

#include "core/tdata.h"
#include "files/safe_file.h"
#include "print/level_chart.h"
#include "print/report_font.h"
#include "report/print_layout.h"
#include "report/report_charts.h"

namespace phonix {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class TPainterDevice : public TPrintDevice {
 public:
  TPainterDevice(QPainter& painter, QPagedPaintDevice& device, const QImage& logo,
                 const QMarginsF& border, const std::optional<TReportCharts>& charts)
      : painter_(painter), device_(device), logo_(logo), border_(border), charts_(charts) {
    // Tied to the device so that measured sizes come out in its resolution. The array follows the
    // order of TPrintFace: Header, Text, Title.
    fonts_[0] = QFont(ReportMemoFont(true), &device);
    fonts_[1] = QFont(ReportMemoFont(false), &device);
    fonts_[2] = fonts_[0];
    // The screen memo's tab stops in the device's resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen ? screen->logicalDotsPerInchX() : 96;
    // A screen distance of 56 pixels at 96 dpi becomes 56 * 300 / 96 = 175 units on a 300 dpi
    // device, so a stop keeps its physical distance.
    tab_ = ReportTabDistance(ReportMemoFont()) * device.logicalDpiX() / screenDpi;
  }

  TPrintPaper Paper() const override {
    // The device's width and height cover the printable area; adding the borders gives the whole
    // sheet, which the layout's margins are measured from.
    return {static_cast<double>(device_.width()) + border_.left() + border_.right(),
            static_cast<double>(device_.height()) + border_.top() + border_.bottom(),
            static_cast<double>(device_.logicalDpiX()),
            static_cast<double>(device_.logicalDpiY()),
            border_.left(),
            border_.top(),
            border_.right(),
            border_.bottom()};
  }
  double TextWidth(std::string_view text, TPrintFace face) const override {
    return QFontMetricsF(Font(face), &device_).horizontalAdvance(Q(text));
  }
  double LineHeight(TPrintFace face) const override {
    return QFontMetricsF(Font(face), &device_).lineSpacing();
  }
  double TabDistance() const override { return tab_; }
  void DrawText(double x, double y, std::string_view text, TPrintFace face) override {
    painter_.setFont(Font(face));
    const QFontMetricsF metrics(Font(face), &device_);
    // QPainter places text by its baseline while y is the top of the line, hence the ascent.
    painter_.drawText(QPointF(x - border_.left(), y - border_.top() + metrics.ascent()), Q(text));
  }
  void DrawLogo(double x, double y, double width, double height) override {
    painter_.drawImage(QRectF(x - border_.left(), y - border_.top(), width, height), logo_);
  }
  // The two charts one above the other, a line apart, in the title's face.
  void DrawCharts(double x, double y, double width, double height) override {
    if (!charts_) return;
    painter_.save();
    painter_.setFont(Font(TPrintFace::Title));
    const double gap = LineHeight(TPrintFace::Title);
    // One gap lies between the charts: a height of 1040 with a gap of 40 gives each chart 500, and
    // the second starts 540 below the first.
    const double each = (height - gap) / 2;
    double top = y - border_.top();
    for (const TChartData* chart : {&charts_->power, &charts_->positions}) {
      const QRect rect = QRectF(x - border_.left(), top, width, each).toRect();
      DrawMeasureChart(painter_, rect, *chart, ChartScaleOf(*chart, kRangeNone, kRangeNone), true);
      top += each + gap;
    }
    painter_.restore();
  }
  void NewPage() override { device_.newPage(); }

 private:
  const QFont& Font(TPrintFace face) const { return fonts_[static_cast<int>(face)]; }

  QPainter& painter_;
  QPagedPaintDevice& device_;
  // The logo and the charts are held by reference and must outlive the adapter; PaintReport keeps
  // both until the painting is over.
  const QImage& logo_;
  QMarginsF border_;
  const std::optional<TReportCharts>& charts_;
  QFont fonts_[3];
  double tab_ = 0;
};

}  // namespace

QImage ReportLogo() {
  return QImage(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Logo.bmp")));
}

int PaintReport(const TData& object, QPagedPaintDevice& device, const QImage& logo,
                const QMarginsF& border) {
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  TPrintContent content{object.ReportHeader(), object.ReportAutoText(), object.ReportUserText()};
  // Without a logo both sizes stay 0, which tells the layout to leave it out.
  if (!logo.isNull()) {
    content.logoWidth = logo.width();
    content.logoHeight = logo.height();
  }
  const std::optional<TReportCharts> charts = ReportCharts(object);
  content.charts = charts.has_value();
  TPainterDevice printer(painter, device, logo, border, charts);
  const int pages = PrintReport(content, printer);
  // Ending the painter can fail as well, and then the counted pages are not reported.
  return painter.end() ? pages : 0;
}

bool WriteReportPdf(const TData& object, const std::string& path, const QImage& logo,
                    const QPageSize& size, QPageLayout::Orientation orientation) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QStringLiteral("Phonix Station - ") +
                 QString::fromStdString(object.GetDisplayName()));
    pdf.setCreator(QStringLiteral("Phonix Station"));
    // The whole sheet is the painter's: the report sets its margins from the paper's edges.
    pdf.setPageLayout(QPageLayout(size, orientation, QMarginsF()));
    // Has to come before the painting, since the layout takes its dpi and text sizes from the
    // device when it starts.
    pdf.setResolution(300);
    if (PaintReport(object, pdf, logo) == 0) return false;
  }
  // Read only after the writer's scope has closed, when it can write nothing more to the buffer.
  const QByteArray& bytes = buffer.data();
  return ReplaceFileContent(path, TBytes(bytes.begin(), bytes.end()));
}

}  // namespace phonix
