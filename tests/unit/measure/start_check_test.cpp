// The start conditions: every refusal line in its order, and the cycle rules.
#include "measure/start_check.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace phonix {
namespace {

// Baseline that passes each check, so a test changes only the fields it is about. Fields not
// listed keep the defaults of TStartConditions; a new condition that refuses by default has to be
// set here, or the tests built on this baseline gain an extra line.
TStartConditions Ready() {
  return {.ElementSelected = true,
          .MplxLinkOk = true,
          .MplxPortChosen = true,
          .MeterLinkOk = true,
          .MeterPortChosen = true,
          .LinksOpen = true,
          .UsedChannels = 10};
}

TEST(StartCheckTest, NothingRefusesAReadySetUp) {
  EXPECT_TRUE(StartRefusals(Ready(), true).empty());
  // No refusals give an empty text, without the heading that a filled list gets.
  EXPECT_EQ(RefusalText({}), "");
}

TEST(StartCheckTest, EveryFailedConditionInItsOrder) {
  TStartConditions c;  // nothing selected, nothing connected, no channel
  c.Running = true;
  c.CalibrationRunning = true;
  c.ReadOnly = true;  // not tested without an element
  c.ServiceMode = true;
  c.CycleRefusal = "x";  // not tested without an element
  const std::vector<std::string> expected = {
      "Nie wybrano obiektu pomiarowego.",
      "Pomiar jest już uruchomiony.",
      "Uruchomiona jest procedura kalibracji multipleksera.",
      "Nie wybrano portu Multipleksera.",
      "Nie wybrano portu Miernika.",
      "W trybie serwisowym musi być wciśnięty klawisz Random.",
      "Wszystkie kanały Multipleksera są wyłączone.",
  };
  EXPECT_EQ(StartRefusals(c, true), expected);
  const std::vector<std::string> withoutInstruments = {expected[0], expected[1]};
  // Without instruments the calibration, port, service mode and channel lines drop out, which
  // leaves the first two of the seven.
  EXPECT_EQ(StartRefusals(c, false), withoutInstruments);

  // Selecting an element removes the first line and lets ReadOnly and CycleRefusal count. With the
  // ports chosen but the links still down, the "no port" lines turn into "no connection" lines.
  c.ElementSelected = true;
  c.MplxPortChosen = true;
  c.MeterPortChosen = true;
  c.CycleRefusal = "Nie zakończono pomiarów poprzedniego cyklu.";
  const std::vector<std::string> selected = {
      "Pomiar jest już uruchomiony.",
      "Uruchomiona jest procedura kalibracji multipleksera.",
      "Obiekt pomiarowy posiada atrybut TYLKO DO ODCZYTU.",
      "Brak połączenia z Multiplekserem.",
      "Brak połączenia z Miernikiem.",
      "W trybie serwisowym musi być wciśnięty klawisz Random.",
      "Wszystkie kanały Multipleksera są wyłączone.",
      "Nie zakończono pomiarów poprzedniego cyklu.",
  };
  EXPECT_EQ(StartRefusals(c, true), selected);
  // The heading and a blank line come first, then the refusals joined by CRLF with none after the
  // last. Their relative order is the same as in the full list.
  EXPECT_EQ(RefusalText(StartRefusals(c, false)),
            "Uruchomienie pomiaru nie jest możliwe.\r\n\r\n"
            "Pomiar jest już uruchomiony.\r\n"
            "Obiekt pomiarowy posiada atrybut TYLKO DO ODCZYTU.\r\n"
            "Nie zakończono pomiarów poprzedniego cyklu.");
}

TEST(StartCheckTest, MissingMeterNamedByMeterType) {
  TStartConditions c = Ready();
  c.MeterLinkOk = false;
  c.MeterPortChosen = false;
  // With both the link and the port missing there is still one line, and the meter type picks its
  // wording: the meter itself here, its port for mtSvan.
  c.MeterType = mtQlm5Usb;
  EXPECT_EQ(StartRefusals(c, true), std::vector<std::string>{"Nie wybrano Miernika."});
  c.MeterType = mtSvan;
  EXPECT_EQ(StartRefusals(c, true), std::vector<std::string>{"Nie wybrano portu Miernika."});
}

TEST(StartCheckTest, ServiceModeNeedsRandomOnlyWithoutOpenLinks) {
  TStartConditions c = Ready();
  c.ServiceMode = true;
  // LinksOpen is still true from Ready(), so the Random key is not asked for.
  EXPECT_TRUE(StartRefusals(c, true).empty());
  c.LinksOpen = false;
  EXPECT_EQ(StartRefusals(c, true).size(), 1u);
  c.RandomPressed = true;
  EXPECT_TRUE(StartRefusals(c, true).empty());
}

TEST(StartCheckTest, PositionsBeyondTheMultiplexerAreRefusedUnlessSimulated) {
  TStartConditions c = Ready();
  c.PositionsWithoutChannel = {20};
  EXPECT_EQ(StartRefusals(c, true),
            std::vector<std::string>{"Pozycja mikrofonu 20 nie ma kanału multipleksera."});
  EXPECT_TRUE(StartRefusals(c, false).empty());
  // Two positions share one line in the plural rather than giving a line each.
  c.PositionsWithoutChannel = {20, 21};
  EXPECT_EQ(StartRefusals(c, true),
            std::vector<std::string>{"Pozycje mikrofonu 20, 21 nie mają kanału multipleksera."});
  // The list still holds 20 and 21. Random must be pressed as well, since service mode with closed
  // links would otherwise add its own refusal.
  c.ServiceMode = true;
  c.RandomPressed = true;
  c.LinksOpen = false;  // the simulated source needs no channel
  EXPECT_TRUE(StartRefusals(c, true).empty());
}

TEST(StartCheckTest, CycleNeedsEveryEarlierCycleComplete) {
  // Series at 1, cycles at 2..5; cycles 2 and 3 complete.
  const std::set<int> complete = {2, 3};
  auto isComplete = [&](int i) { return complete.contains(i); };
  EXPECT_EQ(CycleRefusal(1, 2, 6, isComplete), "");
  // The cycle at 4 needs 2 and 3 only; that 4 itself is not complete does not matter. The cycle at
  // 5 is refused because of 4.
  EXPECT_EQ(CycleRefusal(1, 4, 6, isComplete), "");
  EXPECT_EQ(CycleRefusal(1, 5, 6, isComplete), "Nie zakończono pomiarów poprzedniego cyklu.");
  EXPECT_EQ(CycleRefusal(-1, 2, 6, isComplete), "Nieprawidłowy indeks danych pomiarowych.");
  // A cycle has to lie after its series, so equal indexes are refused with the same text as a
  // negative series index. Index 8, past the bound of 6, gets the text about the cycle index
  // instead.
  EXPECT_EQ(CycleRefusal(2, 2, 6, isComplete), "Nieprawidłowy indeks danych pomiarowych.");
  EXPECT_EQ(CycleRefusal(1, 8, 6, isComplete), "Nieprawidłowy indeks cyklu pomiarowego.");
}

}  // namespace
}  // namespace phonix
