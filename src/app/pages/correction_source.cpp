/*
 * Decides whether a correction from a pattern, the clipboard or a library table suits the target
 * object. CorrectionFinding returns the first finding that applies, not a combination, and
 * ConfirmCorrectionSource turns it into silent consent, a question or a refusal.
 */
#include "app/pages/correction_source.h"

#include "core/confirmation.h"
#include "core/surfaces.h"
#include "core/tdata.h"

namespace phonix {

TSourceGeometry GeometryOf(const TData& object) {
  return {object.AreaType(), object.SphereRadius(), object.Dim_X(),
          object.Dim_Y(),    object.Dim_Z(),        object.BandType()};
}

int CorrectionFinding(const TData& target, int column, TSourceKind kind,
                      const TSourceGeometry* source, bool fromEnvironmentalColumn) {
  const bool bands = target.BandType() != btLevelA;
  // With bands, only column 2 depends on the measurement surface; the other columns take a
  // correction from anywhere.
  if (bands && column != 2) return sfNone;
  if (kind == TSourceKind::Table) return sfTable;
  int finding = sfNone;
  // Held back rather than returned: a pattern or surface mismatch found below outranks it, while
  // it outranks radius, size and band differences. A microphone column copied from an object with
  // another radius gives sfNotEnvironmental.
  if (kind == TSourceKind::Clipboard && column == 2 && !fromEnvironmentalColumn) {
    finding = sfNotEnvironmental;
  }
  if (!source) return finding;
  if (bands && source->BandType == btLevelA) return sfNotAnalyser;
  if (source->AreaType != target.AreaType()) return sfArea;
  if (finding != sfNone) return finding;
  // Hemisphere, its sectors by walls and the far contour are all set by their radius.
  if (AreaTypeUsesRadius(target.AreaType())) {
    if (source->SphereRadius != target.SphereRadius()) return sfRadius;
  } else if (source->Dim_X != target.Dim_X() || source->Dim_Y != target.Dim_Y() ||
             source->Dim_Z != target.Dim_Z()) {
    return sfSize;
  }
  // Two different band types are only questioned; a source with A levels alone was refused above.
  if (bands && source->BandType != target.BandType()) return sfBands;
  return sfNone;
}

bool ConfirmCorrectionSource(int finding, TSourceKind kind) {
  if (finding == sfNone) return true;
  // The one finding the user can't override, as such a source has no band values to take.
  if (finding == sfNotAnalyser) {
    ShowMessage(std::string("Nie można pobrać poprawek widmowych środowiska, ponieważ\r\n") +
                    "pomiary wzorca nie zostały wykonane w trybie analizatora.",
                "BŁĄD", styleExclamation);
    return false;
  }
  const std::string subject =
      kind == TSourceKind::Pattern ? "Obiekt pomiarowy i wzorzec " : "Obiekt docelowy i źródłowy ";
  std::string message;
  switch (finding) {
    case sfNotEnvironmental:
      message = "Tabela poprawek w schowku nie jest poprawką środowiskową.";
      break;
    case sfTable: message = "Tabela poprawek widmowych nie musi być poprawką środowiskową."; break;
    case sfArea:
      message = subject + "posiadają inaczej zdefiniowane powierzchnie pomiarowe.";
      break;
    case sfRadius: message = subject + "posiadają różne promienie sfery pomiarowej."; break;
    case sfSize: message = subject + "posiadają różne rozmiary powierzchni pomiarowej."; break;
    default: message = subject + "posiadają inaczej zdefiniowane pasma widmowe."; break;
  }
  return AskYesNo("UWAGA\r\n" + message + "\r\n" + "Czy na pewno pobrać poprawkę?",
                  "Pobierz poprawkę środowiskową", styleQuestion);
}

}  // namespace phonix
