#include "devices/panel/panel_display.h"

#include <cmath>

namespace phonix {
namespace {

QString OneDecimal(double value) { return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')); }

}  // namespace

QString LevelDisplayText(double level) {
  if (std::lround(level * 10) == 65535) level = 0;
  if (std::lround(level * 10) == 0) return QStringLiteral("___,_dB");
  return OneDecimal(level) + QStringLiteral("dB");
}

QString CalibratorText(double level) { return OneDecimal(level) + QStringLiteral("dB"); }

}  // namespace phonix
