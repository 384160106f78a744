/*
 * Decides whether an object's automatic report text may be rebuilt, gathers what the text needs
 * and stores the result. BuildReport checks the object first, asks the user if it runs
 * interactively, then looks up the measurement series. The object's text is set only after a new
 * one was produced, so a refusal at an earlier step leaves the old one in place. ReportRefresher
 * wraps the same path, without questions, in an event handler.
 */
#include "report/build_report.h"

#include <optional>
#include <vector>

#include "core/confirmation.h"
#include "core/workspace.h"
#include "report/report_text.h"
#include "report/text_width.h"

namespace phonix {

namespace {

std::string ShortName(const TReportSettings& settings, const TData& object,
                      const std::string& before) {
  const std::string name = object.GetDisplayName();
  return settings.shortenName ? settings.shortenName(name, before) : name;
}

// The questions of "Generuj raport"; true to go on.
bool ConfirmBuild(const TData& object, const TReportSettings& settings) {
  if (!object.Complete()) {
    ShowMessage(NotCompleteMessage(ShortName(settings, object, "")), "Błąd", styleExclamation);
    return false;
  }
  return AskYesNo(
      "UWAGA\r\nZa chwilę zostanie wygenerowany RAPORT z pomiaru mocy akustycznej "
      "obiektu: \r\n'" +
          ShortName(settings, object, "obiektu: '") + "'\r\n" +
          "Tekst tworzony automatycznie zostanie nadpisany.\r\n" + "Czy chcesz kontynuować?",
      "Sporządź raport", styleQuestion);
}

}  // namespace

std::string NotCompleteMessage(const std::string& name) {
  return "Pomiary ciśnienia akustycznego obiektu: '" + name + "'\r\n" +
         "nie zostały zakończone. \r\n" + "Nie można sporządzić RAPORTU.";
}

bool FindReportSeries(const TWorkspace& workspace, const TData& object, TReportSeries& series) {
  const std::vector<TData*> all = workspace.SeriesOf(&object);
  // Entries are taken by position alone: further ones are ignored, and the third pointer is null
  // when the standard needs just two.
  const std::size_t needed = StandardHasSecondBackground(object.Standard()) ? 3 : 2;
  if (all.size() < needed) return false;
  series = TReportSeries{all[0], all[1], needed > 2 ? all[2] : nullptr};
  return true;
}

bool BuildReport(const TWorkspace& workspace, TData* object, bool interactive,
                 const TReportSettings& settings) {
  // Null is accepted, so the refresh handler can pass its argument on unchecked.
  if (!object || object->Kind() != kindObject || object->ReadOnly() || !object->HasLwA()) {
    return false;
  }
  if (interactive && !ConfirmBuild(*object, settings)) return false;
  TReportSeries series;
  if (!FindReportSeries(workspace, *object, series)) return false;
  const TMonospaceWidth monospace;
  // settings.today is called without a check and must hold a function, while width and sigmaR0
  // have fallbacks.
  const TReportStyle style{settings.width ? *settings.width : monospace, settings.today(),
                           settings.patternFile,
                           settings.sigmaR0 ? settings.sigmaR0() : TSigmaR0{}};
  const std::optional<std::string> text = ReportAutoText(workspace, *object, series, style);
  if (!text) return false;
  object->SetReportAutoText(*text);
  return true;
}

// The copied settings still carry width as a plain pointer, so the measurer behind it must outlive
// the handler too.
TNotifyEvent ReportRefresher(const TWorkspace& workspace, const TReportSettings& settings) {
  // The settings are kept: callers hand over a temporary.
  return [&workspace, settings](TData* object) { BuildReport(workspace, object, false, settings); };
}

}  // namespace phonix
