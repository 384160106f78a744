/*
 * Builds the Polish names shown for series and cycles, with BackgroundName extending the text
 * SeriesName gives.
 */
#include "core/element_kind.h"

namespace phonix {

std::string SeriesName(bool background) {
  return background ? "tło" : "obiekt+tło";
}

std::string BackgroundName(int number) {
  return SeriesName(true) + "#" + std::to_string(number);
}

std::string CycleName(int index) {
  return "cykl#" + std::to_string(index + 1);
}

}  // namespace phonix
