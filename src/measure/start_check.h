#pragma once
// The conditions under which an automatic measurement may start, and the
// refusal text that lists every one that fails, in a fixed order.

#include <functional>
#include <string>
#include <vector>

#include "devices/meter/meter_type.h"

namespace phonix {

// What the check looks at; the sequencer gathers it from the workspace, the
// device panel and the multiplexer strip.
struct TStartConditions {
  bool ElementSelected = false;
  bool Running = false;
  bool CalibrationRunning = false;
  bool ReadOnly = false;
  bool MplxLinkOk = false;
  bool MplxPortChosen = false;
  bool MeterLinkOk = false;
  bool MeterPortChosen = false;
  TMeterType MeterType = kDefaultMeterType;
  bool ServiceMode = false;
  bool RandomPressed = false;
  bool LinksOpen = false;  // the multiplexer link and the current meter's link
  int UsedChannels = 0;
  // Positions (1-based) of the selected element whose channel lies beyond
  // the multiplexer's channels: a run would select it for ever.
  std::vector<int> PositionsWithoutChannel;
  // Set for a cycle element only: its refusal from CycleRefusal, or empty.
  std::string CycleRefusal;
};

// The reasons, one line each, in the order they are tested.
std::vector<std::string> StartRefusals(const TStartConditions& conditions, bool withInstruments);

// "Uruchomienie pomiaru nie jest możliwe." and the reasons; empty when none.
std::string RefusalText(const std::vector<std::string>& reasons);

// A cycle element at index ownIndex of the element list whose series is at
// parentIndex: every cycle before it must be complete. complete(i) tells it
// for the element at index i; count is the length of the list.
std::string CycleRefusal(int parentIndex, int ownIndex, int count,
                         const std::function<bool(int index)>& complete);

}  // namespace phonix
