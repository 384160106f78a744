#pragma once
// The report on paper: its pages painted on a printer or a PDF writer with
// the memos' fonts, and the PDF file written as every file of the program is,
// complete or not at all.

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <string>

class QPagedPaintDevice;

namespace phonix {

class TData;

// "Logo.bmp" in the program's folder; a null image when missing or unreadable.
QImage ReportLogo();

// Paints the report of the object on a device whose painter starts at the
// paper's corner; `border` is the device's unprintable border in device units
// (left, top, right, bottom). The number of pages, 0 when painting failed.
int PaintReport(const TData& object, QPagedPaintDevice& device, const QImage& logo,
                const QMarginsF& border = {});

// The printed pages as a PDF file on paper of `size` in `orientation`; the
// margins are the report's own for a device without an unprintable border.
bool WriteReportPdf(const TData& object, const std::string& path, const QImage& logo,
                    const QPageSize& size = QPageSize(QPageSize::A4),
                    QPageLayout::Orientation orientation = QPageLayout::Portrait);

}  // namespace phonix
