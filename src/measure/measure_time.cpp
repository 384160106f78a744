/*
 * Limits measuring time by truncating integer division; 9 positions and 30 bands give 43690 / 10 /
 * 31 = 140, less 3 is 137.
 */
#include "measure/measure_time.h"

namespace phonix {

int MaxMeasureTime(int positions, int bandCount) {
  return 43690 / (positions + 1) / (bandCount + 1) - 3;
}

}  // namespace phonix
