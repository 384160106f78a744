/*
 * Settles which element a start measures, with a dialog where the choice is open. RequestStart
 * first lets DirectChoice decide; when that returns false, the dialog model is prepared and shown,
 * and its request is used instead. The chosen element then becomes the workspace's current one,
 * and ConfirmData asks about data it already holds. A default request, not accepted, is the answer
 * when nothing starts.
 */
#include "measure/start_choice.h"

#include <algorithm>
#include <vector>

#include "core/confirmation.h"
#include "core/standards.h"
#include "core/tdata.h"
#include "core/workspace.h"
#include "measure/start_terms.h"

namespace phonix {
namespace {

// Partly measured cycles, or a mix of empty and complete ones, are not uniform. An empty list
// passes, since std::all_of is true on it, so a caller that goes on to cycles.front() must test
// for that first.
bool CyclesUniform(const std::vector<TData*>& cycles) {
  return std::all_of(cycles.begin(), cycles.end(),
                     [](const TData* c) { return IsEmptyElement(*c); }) ||
         std::all_of(cycles.begin(), cycles.end(), [](const TData* c) { return c->Complete(); });
}

void SinglePosition(const TData& element, TStartRequest& request) {
  if (!element.IsSingleChannelBackground()) return;
  request.OnePosition = true;
  request.Position = element.NumSingleChannel();
}

}  // namespace

TStartRequest TStartChoice::RequestStart(TData* selected) {
  if (!selected) return {};
  TStartRequest request;
  if (!DirectChoice(selected, request)) {
    TStartDialogModel model;
    if (!model.Prepare(workspace_, selected) || !dialog_.Execute(model)) return {};
    request = model.Accept();
  }
  if (!request.Accepted || !request.Element) return {};
  // Runs before the questions, so answering no still leaves the chosen element current.
  if (request.Element != workspace_.CurrentElement()) workspace_.SetCurrentElement(request.Element);
  if (!ConfirmData(*request.Element)) return {};
  return request;
}

bool TStartChoice::DirectChoice(TData* selected, TStartRequest& request) {
  SinglePosition(*selected, request);
  switch (selected->Kind()) {
    case kindObject: return ObjectChoice(selected, request);
    case kindSeries:
      if (selected->Cycle() <= 1) {
        if (!selected->IsSingleChannelBackground() && !IsEmptyElement(*selected)) return false;
        request.Element = selected;
      } else {
        const std::vector<TData*> cycles = workspace_.CyclesOf(selected);
        if (cycles.empty() || !CyclesUniform(cycles)) return false;
        request.Element = cycles.front();
        request.ContinueCycles = true;
      }
      break;
    case kindCycle: {
      if (!IsEmptyElement(*selected)) return false;
      const TData* series = workspace_.ParentOf(selected);
      if (!series) return false;
      // Cycles are taken to follow their series directly: a series at index 4 with 3 cycles has
      // its last at 7.
      const TData* last = workspace_.Element(workspace_.IndexOf(series) + series->Cycle());
      // True with Accepted still false ends the start without opening the dialog.
      if (!last || last->Kind() != kindCycle) return true;  // nothing starts
      // With mixed cycles only the last one may start here, since continuing from it reaches no
      // later cycle.
      if (!CyclesUniform(workspace_.CyclesOf(series)) && last != selected) return false;
      request.Element = selected;
      request.ContinueCycles = true;
      break;
    }
    default: return false;
  }
  request.Accepted = true;
  return true;
}

bool TStartChoice::ObjectChoice(TData* object, TStartRequest& request) {
  std::vector<TData*> series = workspace_.SeriesOf(object);
  const std::size_t count = StandardHasSecondBackground(object->Standard()) ? 3 : 2;
  if (series.size() < count) return false;
  series.resize(count);
  TData* chosen = nullptr;
  for (TData* candidate : series) {
    // The candidate is left out of the test, so one series may be incomplete. Two incomplete ones
    // leave no direct choice and the dialog opens.
    const bool othersComplete = std::all_of(series.begin(), series.end(), [&](const TData* s) {
      return s == candidate || s->Complete();
    });
    if (IsEmptyElement(*candidate) && othersComplete) {
      chosen = candidate;
      break;
    }
  }
  if (!chosen) return false;
  // Clears the position fields DirectChoice may have set from the object itself.
  request = {};
  request.Element = chosen;
  if (chosen->Cycle() > 1) {
    const std::vector<TData*> cycles = workspace_.CyclesOf(chosen);
    if (!cycles.empty()) request.Element = cycles.front();
  }
  request.ContinueCycles = true;
  SinglePosition(*chosen, request);
  // A no leaves Accepted false but the function still returns true, so the dialog does not follow
  // as a second question.
  request.Accepted = AskYesNo(
      "Uruchomić pomiar elementu '" + StartElementName(workspace_, *request.Element) + "'?",
      "Phonix Station");
  return true;
}

bool TStartChoice::ConfirmData(const TData& element) {
  const std::string name = element.GetDisplayName();
  if (element.Complete()) {
    return AskYesNo("Element '" + name + "' zawiera kompletne dane pomiarowe.\r\n" +
                        "Uruchomienie procedury pomiaru spowoduje ich utratę.\r\n" +
                        "Czy na pewno kontynuować?",
                    "UWAGA", styleExclamation, 1);
  }
  if (!IsEmptyElement(element)) {
    return AskYesNo("Element '" + name + "' zawiera już pewne dane pomiarowe.\r\n" +
                        "Czy chcesz kontynuować badanie?",
                    "KONTYNUACJA POMIARÓW", styleQuestion, 0);
  }
  return true;
}

}  // namespace phonix
