#pragma once
// What the window shows of an element's state: the status texts with their
// letters and hints, and the state number behind the node images.

#include <string>

namespace phonix {

class TData;

struct TElementStatus {
  std::string text;        // "Kompletny", "Pomiary w toku", "Brak pomiarów", "Nowy obiekt"
  std::string kindLetter;  // " W" for an RSS pattern, " B" for an object under test
  std::string kindHint;
  std::string bandLetter;  // " A", " O", " T"
  std::string bandHint;
};

TElementStatus ElementStatus(const TData& element);

// Node states; the node image is the state + 4.
enum TNodeState : int {
  nsPlain = 0,
  nsModified = 1,
  nsLoaded = 2,
  nsMeasured = 3,  // the element or one of its descendants is being measured
  nsModifiedComplete = 4,
  nsLoadedComplete = 5,
};

// beingMeasured: the element or one of its descendants is being measured.
TNodeState NodeState(const TData& element, bool beingMeasured);

}  // namespace phonix
