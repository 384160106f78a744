/*
 * Turns an element's flags into display texts and a node state; in both functions the conditions
 * are ranked and the first that holds decides.
 */
#include "core/element_state.h"

#include "core/bands.h"
#include "core/tdata.h"

namespace phonix {

TElementStatus ElementStatus(const TData& element) {
  TElementStatus status;
  // A loaded file that holds data but is not complete reads "Pomiary w toku"; "Brak pomiarów" is
  // reached only when HasData is false.
  if (element.Complete()) {
    status.text = "Kompletny";
  } else if (element.HasData()) {
    status.text = "Pomiary w toku";
  } else if (element.LoadedFromFile() || element.Modified()) {
    status.text = "Brak pomiarów";
  } else {
    status.text = "Nowy obiekt";
  }
  if (element.Reference()) {
    status.kindLetter = " W";
    status.kindHint = "Status pliku danych: WZORZEC";
  } else {
    status.kindLetter = " B";
    status.kindHint = "Status pliku danych: obiekt badany";
  }
  switch (element.BandType()) {
    case btOctave:
      status.bandLetter = " O";
      status.bandHint = "Zakres widmowy danych: oktawowy";
      break;
    case btThirdOctave:
      status.bandLetter = " T";
      status.bandHint = "Zakres widmowy danych: 1/3 oktawowy";
      break;
    default:
      status.bandLetter = " A";
      status.bandHint = "Zakres widmowy danych: A";
      break;
  }
  return status;
}

TNodeState NodeState(const TData& element, bool beingMeasured) {
  if (beingMeasured) return nsMeasured;
  // Tested before LoadedFromFile, so a loaded element changed since shows as modified. An element
  // neither changed nor loaded is nsPlain, even when complete.
  if (element.Modified()) return element.Complete() ? nsModifiedComplete : nsModified;
  if (element.LoadedFromFile()) return element.Complete() ? nsLoadedComplete : nsLoaded;
  return nsPlain;
}

}  // namespace phonix
