#pragma once
// The memos of the report in Courier New 9 points (a metric twin where it is
// missing), their tab stops every eight characters, and the width of a
// report line in that font for the verdict column.

#include <QFont>
#include <optional>

#include "report/text_width.h"

namespace phonix {

QFont ReportMemoFont(bool bold = false);
// The memo's tab stop distance in pixels of the font's device.
double ReportTabDistance(const QFont& font);

class TFontTextWidth : public TTextWidth {
 public:
  explicit TFontTextWidth(const QFont& font = ReportMemoFont());
  double LineWidth(std::string_view line) const override;

 private:
  QFont font_;
  // Measured at the first line: loading the font is a good part of the start-up.
  mutable std::optional<double> tab_;
};

}  // namespace phonix
