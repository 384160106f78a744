/*
 * Gathers the reasons that block a start as separate lines and joins them into one message.
 * StartRefusals goes on testing after a failure, so the user sees what applies at once.
 * CycleRefusal has to run beforehand, since its text reaches StartRefusals as a field of the
 * conditions. RefusalText then turns the resulting list into the shown text.
 */
#include "measure/start_check.h"

#include "devices/meter/meter_driver.h"

namespace phonix {
namespace {

std::string PositionsWithoutChannelText(const std::vector<int>& positions) {
  std::string list;
  for (const int position : positions) {
    if (!list.empty()) list += ", ";
    list += std::to_string(position);
  }
  return (positions.size() == 1 ? "Pozycja mikrofonu " + list + " nie ma"
                                : "Pozycje mikrofonu " + list + " nie mają") +
         " kanału multipleksera.";
}

}  // namespace

std::vector<std::string> StartRefusals(const TStartConditions& c, bool withInstruments) {
  std::vector<std::string> reasons;
  if (!c.ElementSelected) reasons.emplace_back("Nie wybrano obiektu pomiarowego.");
  if (c.Running) reasons.emplace_back("Pomiar jest już uruchomiony.");
  if (withInstruments && c.CalibrationRunning) {
    reasons.emplace_back("Uruchomiona jest procedura kalibracji multipleksera.");
  }
  if (c.ElementSelected && c.ReadOnly) {
    reasons.emplace_back("Obiekt pomiarowy posiada atrybut TYLKO DO ODCZYTU.");
  }
  if (withInstruments) {
    if (!c.MplxLinkOk) {
      reasons.emplace_back(c.MplxPortChosen ? "Brak połączenia z Multiplekserem."
                                            : "Nie wybrano portu Multipleksera.");
    }
    if (!c.MeterLinkOk) {
      if (c.MeterPortChosen) {
        reasons.emplace_back("Brak połączenia z Miernikiem.");
      } else {
        // A meter of link kind lkUsbDevice gets the text that speaks of the meter itself, not of a
        // port.
        reasons.emplace_back(MeterDriver(c.MeterType).LinkKind() == lkUsbDevice
                                 ? "Nie wybrano Miernika."
                                 : "Nie wybrano portu Miernika.");
      }
    }
    if (c.ServiceMode && !c.RandomPressed && !c.LinksOpen) {
      reasons.emplace_back("W trybie serwisowym musi być wciśnięty klawisz Random.");
    }
    if (c.UsedChannels == 0) reasons.emplace_back("Wszystkie kanały Multipleksera są wyłączone.");
    // A run on random levels without open links is not blocked by positions lacking a channel;
    // once the links are open the test applies even in service mode.
    const bool simulated = c.ServiceMode && c.RandomPressed && !c.LinksOpen;
    if (c.ElementSelected && !simulated && !c.PositionsWithoutChannel.empty()) {
      reasons.push_back(PositionsWithoutChannelText(c.PositionsWithoutChannel));
    }
  }
  if (c.ElementSelected && !c.CycleRefusal.empty()) reasons.push_back(c.CycleRefusal);
  return reasons;
}

std::string RefusalText(const std::vector<std::string>& reasons) {
  if (reasons.empty()) return {};
  std::string text = "Uruchomienie pomiaru nie jest możliwe.\r\n\r\n";
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += reasons[i];
  }
  return text;
}

std::string CycleRefusal(int parentIndex, int ownIndex, int count,
                         const std::function<bool(int index)>& complete) {
  // A cycle must come after its series in the list, so equal or reversed indexes are refused along
  // with negative ones.
  if (ownIndex < 0 || parentIndex < 0 || ownIndex <= parentIndex) {
    return "Nieprawidłowy indeks danych pomiarowych.";
  }
  // Walks back from the element just before this cycle: with the series at 4, own index 7 tests 6,
  // then 5. For own index 5 nothing is tested and the result is empty.
  for (int i = ownIndex - 1; i > parentIndex; --i) {
    // Tested before complete(i), so the callback is not handed an index past the list.
    if (i >= count) return "Nieprawidłowy indeks cyklu pomiarowego.";
    if (!complete(i)) return "Nie zakończono pomiarów poprzedniego cyklu.";
  }
  return {};
}

}  // namespace phonix
