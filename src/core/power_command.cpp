/*
 * Runs the sound power command for one object: it refuses unsuitable objects, names the first
 * unfinished series, asks before overwriting an existing total, and then has TSoundPower
 * recompute. The recomputation takes each series and finally the object, while the file's elements
 * are marked as recomputing. Each refusal returns before any result is touched.
 */
#include "core/power_command.h"

#include <vector>

#include "core/confirmation.h"
#include "core/sound_power.h"
#include "core/workspace.h"

namespace phonix {

namespace {

constexpr const char* kNotPossible = "Obliczenie mocy akustycznej nie jest możliwe.";
constexpr const char* kCommandCaption = "Oblicz moc akustyczną";
constexpr const char* kOverwriteQuestion =
    "Jest już określona moc akustyczna obiektu\r\n"
    "na podstawie przeprowadzonych pomiarów.\r\n"
    "Może być ona obliczona ponownie.\r\n"
    "Zostanie wygenerowany nowy RAPORT,\r\n"
    "a jego tekst automatyczny będzie nadpisany.\r\n"
    "Czy chcesz kontynuować?";

// Marks the elements of a file as recomputing for the life of a scope, so
// that their last change times stay those of the measurement.
class TRecomputing {
 public:
  explicit TRecomputing(std::vector<TData*> elements) : elements_(std::move(elements)) {
    for (TData* element : elements_) element->SetRecomputing(true);
  }
  ~TRecomputing() {
    for (TData* element : elements_) element->SetRecomputing(false);
  }
  // A copy would clear the marks when it is destroyed, while the first guard is still in use.
  TRecomputing(const TRecomputing&) = delete;
  TRecomputing& operator=(const TRecomputing&) = delete;

 private:
  std::vector<TData*> elements_;
};

}  // namespace

std::string IncompleteSeriesMessage(const TSoundPower& power, const TData& object) {
  const std::vector<TData*> series = power.MeasurementSeries(&object);
  // MeasurementSeries gives none, two or three series, so three slots are enough; a slot without a
  // series stays false.
  std::vector<bool> complete(3, false);
  bool anyComplete = false;
  for (std::size_t i = 0; i < series.size(); ++i) {
    complete[i] = power.SeriesComplete(*series[i]);
    anyComplete = anyComplete || complete[i];
  }
  // An empty list must not pass as complete: it falls through to the general message, since
  // nothing set anyComplete.
  if (!series.empty() && complete[0] && complete[1] && (series.size() < 3 || complete[2])) {
    return std::string();
  }
  std::string text;
  if (!anyComplete) {
    text = "Pomiary ciśnienia akustycznego nie zostały zakończone.";
  } else {
    text = "Nie zostały zakończone pomiary ciśnienia akustycznego";
    // Only the first unfinished series is named, in list order: with the first background and the
    // object both open, the text speaks of the background.
    if (!complete[0]) {
      text += series.size() > 2 ? " tła#1." : " tła.";
    } else if (!complete[1]) {
      text += " obiektu.";
    } else {
      text += " tła#2.";
    }
  }
  return text + "\r\n" + kNotPossible;
}

TPowerCommandResult CalculateSoundPower(TSoundPower& power, TData* object, bool ask) {
  if (!object || object->Kind() != kindObject || object->ReadOnly()) {
    return TPowerCommandResult::NotAllowed;
  }
  const std::string missing = IncompleteSeriesMessage(power, *object);
  if (!missing.empty()) {
    if (ask) ShowMessage(missing, "Błąd", styleExclamation);
    return TPowerCommandResult::Incomplete;
  }
  if (ask && object->HasLwA() && !AskYesNo(kOverwriteQuestion, kCommandCaption)) {
    return TPowerCommandResult::Declined;
  }
  const std::vector<TData*> series = power.MeasurementSeries(object);
  // Created after the last early return and destroyed when the function ends, so the marks cover
  // both recalculation steps.
  TRecomputing marks(power.Workspace().FileElements(object));
  for (TData* one : series) power.RecalcResults(one);
  power.RecalcResults(object);
  return TPowerCommandResult::Computed;
}

}  // namespace phonix
