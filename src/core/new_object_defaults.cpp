/*
 * Holds the built-in description texts, keeps a set of defaults consistent when its standard
 * changes, and copies the set into a new root object. SetStandard adjusts surface, bands and
 * limits together, so assigning the Standard field directly would leave them at those of the
 * previous standard. ApplyDefaults only reads the defaults and writes through the root's setters.
 */
#include "core/new_object_defaults.h"

#include "core/surfaces.h"
#include "core/tdata.h"

namespace phonix {

const char* const kDefaultObjectDescription =
    "Typ źródła dźwięku:\r\nDane techniczne:\r\nWymiary:\r\nProducent:\r\nNumer seryjny:\r\n"
    "Rok produkcji:\r\nWarunki pracy:\r\nWarunki montażu:";

const char* const kDefaultPlaceDescription =
    "Opis środowiska badawczego:\r\n\r\nAparatura pomiarowa:\r\n"
    " • Miernik poziomu dźwięku:\r\n"
    "   - Typ: \r\n   - Producent: \r\n   - Numer seryjny: \r\n   - Wzorcowania dokonano: \r\n"
    " • Multiplekser:\r\n"
    "   - Typ:           KMX-20\r\n   - Producent:     VELARIS\r\n   - Numer seryjny: \r\n"
    "   - Wzorcowania dokonano: \r\n"
    " • Kalibrator akustyczny:\r\n"
    "   - Typ: \r\n   - Producent: \r\n   - Numer seryjny: \r\n   - Wzorcowania dokonano: ";

void TDefault::SetStandard(TStandard standard) {
  Standard = standard;
  AreaType = AreaTypeForStandard(standard, AreaType);
  // One-way: a later change to a standard that allows bands leaves the A level and zero bands in
  // place.
  if (!StandardAllowsBands(standard)) {
    BandType = btLevelA;
    BandCount = 0;
  }
  const TStandardLimits limits = StandardDefaults(standard);
  dLbkgMin = limits.dLbkgMin;
  dLbkgMax = limits.dLbkgMax;
  dLbkgMinCr1 = limits.dLbkgMinCr1;
  dLbkgMinCr2 = limits.dLbkgMinCr2;
  DifBkg1_2 = limits.DifBkg1_2;
  CorK2Max = limits.CorK2Max;
}

void ApplyDefaults(TData& root, const TDefault& defaults) {
  root.SetLayout(defaults.BandType, defaults.BandCount, defaults.NeedMeasureTime, defaults.Cycle,
                 defaults.ChannelCount, defaults.BandMin);
  root.SetStandard(defaults.Standard);
  root.SetAreaType(defaults.AreaType);
  // Only the dimensions the surface type uses are written; the others stay as the root had them.
  if (AreaTypeUsesRadius(defaults.AreaType)) {
    root.SetSphereRadius(defaults.SphereRadius);
  } else {
    root.SetDim_X(defaults.Dim_X);
    root.SetDim_Y(defaults.Dim_Y);
    root.SetDim_Z(defaults.Dim_Z);
  }
  root.SetDevMax(defaults.DevMax);
  root.SetCountedTwice(defaults.CountedTwice);
  root.SetObjectDescription(defaults.ObjectDescription);
  root.SetPlaceDescription(defaults.PlaceDescription);
  root.SetReportHeader(defaults.ReportHeader);
  root.SetReportUserText(defaults.ReportUserText);
  // Must stay last, so that whatever the setters above do to the flag, a fresh root does not count
  // as edited.
  root.SetModified(false);
}

}  // namespace phonix
