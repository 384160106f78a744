/*
 * Times PutLevel over the bands of a scratch element that takes the layout of the given one, then
 * formats the total and the time per band. Three refusals come first and return with ran still
 * false and a text that names the reason.
 */
#include "app/window/time_test.h"

#include <chrono>

#include "core/element_kind.h"
#include "core/number_format.h"

namespace phonix {

TTimeTestResult RunTimeTest(const TData& element, bool measuring, bool calibrating,
                            const TNotifySetMeasure& onSetMeasure) {
  TTimeTestResult result;
  result.caption = "Błąd";
  if (element.ReadOnly()) {
    result.text = "Dane tylko do odczytu";
    return result;
  }
  if (measuring) {
    result.text = "Najpierw zatrzymaj pomiar";
    return result;
  }
  if (calibrating) {
    result.text = "Najpierw zakończ procedurę kalibracji";
    return result;
  }
  // A cycle would pass its means on into a series it does not have here.
  TData scratch(element.Kind() == kindCycle ? kindSeries : element.Kind());
  scratch.SetLayout(element.BandType(), element.BandCount(), element.NeedMeasureTime(),
                    element.Cycle(), element.ChannelCount(), element.BandMin());
  scratch.OnSetMeasure = onSetMeasure;

  const int bands = element.BandCount();
  // Without bands the loop runs once, with band -1; with 8 bands it runs over 0..7, so cells
  // becomes 1 or 8.
  const int first = bands > 0 ? 0 : -1;
  const int last = bands > 0 ? bands - 1 : -1;
  const auto start = std::chrono::steady_clock::now();
  for (int band = first; band <= last; ++band) scratch.PutLevel(0, band, 100.0, 0);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  result.ran = true;
  result.cells = last - first + 1;
  result.seconds = elapsed.count();
  result.caption = "Phonix Station";
  // The divisor falls back to 1 for the single pass without bands.
  result.text = FormatG(result.seconds) + "s\r\n" +
                FormatFixed(result.seconds / (bands > 0 ? bands : 1), 3) + "s/komórkę";
  return result;
}

}  // namespace phonix
