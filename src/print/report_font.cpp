/*
 * Supplies the report's fixed-pitch memo font and measures lines set in it, adding up the pieces
 * between tabs and moving to the next tab stop after each tab.
 */
#include "print/report_font.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace phonix {

QFont ReportMemoFont(bool bold) {
  QFont font(QStringLiteral("Courier New"), 9);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setBold(bold);
  return font;
}

double ReportTabDistance(const QFont& font) {
  return 8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
}

TFontTextWidth::TFontTextWidth(const QFont& font) : font_(font) {}

double TFontTextWidth::LineWidth(std::string_view line) const {
  const QFontMetricsF metrics(font_);
  double x = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    const std::string_view part = line.substr(start, tab - start);
    x += metrics.horizontalAdvance(
        QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
    if (tab == std::string_view::npos) return x;
    if (!tab_) tab_ = ReportTabDistance(font_);
    // Text that ends exactly on a stop goes to the following one: with stops 56 apart, x = 56
    // gives 112. The 1e-9 absorbs rounding just below a stop.
    x = (std::floor(x / *tab_ + 1e-9) + 1) * *tab_;
    start = tab + 1;
  }
}

}  // namespace phonix
