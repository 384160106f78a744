#include "devices/panel/panel_display.h"

#include <cmath>

#include "core/level_means.h"

namespace phonix {
namespace {

QString OneDecimal(double value) { return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')); }

}  // namespace

double DisplayedLevel(double level) {
  // The meters' "no value" (and the 65535 word read as tenths) shows nothing.
  return IsNoLevel(level) ? 0 : level;
}

QString LevelDisplayText(double level) {
  level = DisplayedLevel(level);
  if (std::lround(level * 10) == 0) return QStringLiteral("___,_dB");
  return OneDecimal(level) + QStringLiteral("dB");
}

QString CalibratorText(double level) { return OneDecimal(level) + QStringLiteral("dB"); }

}  // namespace phonix
