// Whole reports of measured objects, compared with texts whose numbers were
// worked out by hand from the formulas (levels in 0.1 dB as the store keeps them).
#include <gtest/gtest.h>

#include "core/tenths.h"
#include "report_fixture.h"

namespace phonix::test {
namespace {

// The lines from the title to the measurement conditions of an object not
// loaded from a file, with the fixture's times and an empty site description.
std::vector<std::string> Head(const std::string& name,
                              const std::vector<std::string>& description) {
  std::vector<std::string> lines = {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ \t15.12.2026",
                                    "",
                                    "Obiekt badań: \t\t" + name,
                                    "Plik dyskowy danych: \tbrak",
                                    "",
                                    "Data rozpoczęcia badań: \t14.12.2026 09:30:05",
                                    "Data zakończenia badań: \t14.12.2026 11:05:30",
                                    "",
                                    "PRZEDMIOT BADAŃ: "};
  lines.insert(lines.end(), description.begin(), description.end());
  for (const char* line : {"", "STANOWISKO POMIAROWE: ", "", "WARUNKI POMIARU: "}) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The lines after the results: C1, C2 with the total corrected by them, then
// U beside the total and what it is made of. The results above stay as they were.
std::vector<std::string> Meteo(const std::string& c1, const std::string& c2,
                               const std::string& total) {
  return {"POPRAWKI METEOROLOGICZNE: ", " C1: \t\t" + c1, " C2: \t\t" + c2,
          " LwA + C1 + C2: \t" + total};
}
std::vector<std::string> MeteoMissing(const std::string& why) {
  return Meteo(why, why, why);
}
const std::string kNoConditions = "nie wyznaczono: brak temperatury / ciśnienia";
const std::string kOnly2011 = "nie wyznaczono: tylko dla PN-EN\u00A0ISO\u00A03744 :2011";
const std::string kOneCycle = "nie wyznaczono (mniej niż dwa cykle pomiarowe)";
std::vector<std::string> Uncertainty(const std::string& total, const std::string& sigmaR0,
                                     const std::string& sigmaOmc) {
  return {"",
          "NIEPEWNOŚĆ ROZSZERZONA: ",
          " " + total,
          " odchylenie standardowe odtwarzalności: \t" + sigmaR0,
          " odchylenie standardowe z cykli: \t" + sigmaOmc,
          ""};
}

using ReportTextTest = ReportFixture;

// Hemisphere r = 2 m: S = 8π = 25,13 m², 10·lg S = 14,0 dB. Background 60 dB,
// positions 80, 82, 78, 80 dB: grand mean 10·lg((2·10^8 + 10^8,2 + 10^7,8)/4)
// = 80,2 dB, ΔL = 20,2 dB > 15 so K1A = 0, LwA = 80,2 + 14,0 = 94,2 dB.
// Directivity 80,0 - 80,2 = -0,2 and so on; spread 82 - 78 = 4 against 10.
TEST_F(ReportTextTest, AOnlyHemisphere) {
  TData* root = NewObject({.positions = 4, .radius = 2});
  root->SetObjectDescription("Sprężarka śrubowa\r\nnr 17\r\n\r\n");
  root->SetPlaceDescription("");
  root->SetTemperature(21.5);
  root->SetPressure(1013);
  root->SetHumidity(45);
  const double positions[] = {80, 82, 78, 80};
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 60.0; });
  FillSeries(*Series(root, 1), [&](int, int p, int, int) { return positions[p]; });
  ASSERT_TRUE(root->HasLwA());

  const std::string expected = Lines(
      Head("Nowy obiekt", {"Sprężarka śrubowa", "nr 17"}) +
      std::vector<std::string>{
          " Temperatura otoczenia: \t\t21,5°C", " Ciśnienie atmosferyczne: \t\t1013hPa",
          " Wilgotność względna: \t\t\t45%", " Powierzchnia pomiarowa: \t\tpółsferyczna",
          " Promień sfery pomiarowej: \t\t2,00m (S=25,13m^2)", " Ilość pozycji mikrofonu: \t\t4",
          " Powielone pozycje mikrofonu: \t\tbrak", " Ilość cykli pomiarowych: \t\t1",
          " Czas pomiaru pojedynczego cyklu: \t3s", " Zakres widmowy: \t\t\tcały zakres słyszalny",
          "WARUNKI POMIARU TŁA: ", " Ilość cykli pomiarowych: \t\t1",
          " Czas pomiaru pojedynczego cyklu: \t3s", "", "WPROWADZONE POPRAWKI: ",
          " poziom tła K1A (obliczona): \t0,0dB", " poprawka środowiskowa K2A: \tbrak", "",
          "KWALIFIKACJA ZMIERZONYCH WARTOŚCI I ŚRODOWISKA POMIAROWEGO wg "
          "PN-EN\u00A0ISO\u00A03744 :2011: ",
          "", " Lpmin: \t78,0dB (wartość średnia minimalna  - pozycja mikrofonu 3)",
          " Lpmax: \t82,0dB (wartość średnia maksymalna - pozycja mikrofonu 2)",
          // 14 + tab = 16, + 41 = 57, tab: the verdict column is 64.
          " Lpmax-Lpmin: \t4,0dB (kryterium: nie więcej niż 10,0dB) \t> kryterium spełnione", "",
          " Minimalny odstęp od poziomu tła (kryterium: co najmniej 6,0dB): ", "  zakres A: ",
          "   18,0dB (pozycja mikrofonu: 3)\t\t\t\t> kryterium spełnione",
          "   20,2dB (średnia na powierzchni pomiarowej)\t\t\t> kryterium spełnione", "",
          " Poprawka środowiskowa (kryterium: nie więcej niż 4,0dB): ",
          "  K2A: \tnie określono poprawki środowiskowej", "",
          "WSKAŹNIKI KIERUNKOWOŚCI (kryterium: nie więcej niż 5,0dB): ",
          " DI1: \t-0,2dB \t\t\t\t\t\t\t> kryterium spełnione",
          " DI2: \t 1,8dB \t\t\t\t\t\t\t> kryterium spełnione",
          " DI3: \t-2,2dB \t\t\t\t\t\t\t> kryterium spełnione",
          " DI4: \t-0,2dB \t\t\t\t\t\t\t> kryterium spełnione", "",
          "OBLICZONA MOC AKUSTYCZNA: ", " zakres A: 94,2dB", ""} +
            Meteo("-0,1dB", "0,0dB", "94,1dB") + Uncertainty("LwA = 94,2 dB, U = 3,0 dB (k = 2)", "1,5dB", kOneCycle));
  EXPECT_EQ(Report(root), expected);
}

// The meteorological lines of an object without their values: labels only.
const std::vector<std::string> kUnsetMeteo = {" Temperatura otoczenia: \t\t",
                                              " Ciśnienie atmosferyczne: \t\t",
                                              " Wilgotność względna: \t\t\t"};

// Conditions of an object without meteorological values.
std::vector<std::string> Conditions(const std::string& surface, const std::string& size,
                                    int positions, int cycles, int seconds,
                                    const std::string& range) {
  return kUnsetMeteo + std::vector<std::string>{
                           " Powierzchnia pomiarowa: \t\t" + surface,
                           size,
                           " Ilość pozycji mikrofonu: \t\t" + std::to_string(positions),
                           " Powielone pozycje mikrofonu: \t\tbrak",
                           " Ilość cykli pomiarowych: \t\t" + std::to_string(cycles),
                           " Czas pomiaru pojedynczego cyklu: \t" + std::to_string(seconds) + "s",
                           " Zakres widmowy: \t\t\t" + range,
                           "WARUNKI POMIARU TŁA: ",
                           " Ilość cykli pomiarowych: \t\t1",
                           " Czas pomiaru pojedynczego cyklu: \t" + std::to_string(seconds) + "s",
                           "",
                           "WPROWADZONE POPRAWKI: "};
}

const char* const kBandHeading[] = {
    "\t\tpoziom tła K1 \tśrodowiskowa \t\t\tosłona ",
    " pasmo \t\t(obliczona) \tK2 \t\tmikrofon\tprzeciwwietrzna\tinne "};
const std::string kIso2011 =
    "KWALIFIKACJA ZMIERZONYCH WARTOŚCI I ŚRODOWISKA POMIAROWEGO wg PN-EN\u00A0ISO\u00A03744 "
    ":2011: ";

TData* Plain(TData* root) {
  root->SetObjectDescription("");
  root->SetPlaceDescription("");
  return root;
}

// Each value left unset keeps its line with the label and nothing after it.
TEST_F(ReportTextTest, UnsetConditionsKeepTheirLabels) {
  TData* root = Plain(NewObject({.positions = 2}));
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
  FillSeries(*Series(root, 1), [](int, int, int, int) { return 70.0; });
  struct Case {
    double temperature, pressure, humidity;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {kUnsetValue, kUnsetValue, kUnsetValue, kUnsetMeteo},
      {-5.5,
       kUnsetValue,
       45,
       {" Temperatura otoczenia: \t\t-5,5°C", kUnsetMeteo[1], " Wilgotność względna: \t\t\t45%"}},
      {kUnsetValue,
       1013,
       kUnsetValue,
       {kUnsetMeteo[0], " Ciśnienie atmosferyczne: \t\t1013hPa", kUnsetMeteo[2]}},
  };
  for (const Case& c : cases) {
    root->SetTemperature(c.temperature);
    root->SetPressure(c.pressure);
    root->SetHumidity(c.humidity);
    const std::string expected = "\r\nWARUNKI POMIARU: \r\n" + Lines(c.lines) +
                                 "\r\n Powierzchnia pomiarowa: \t\tpółsferyczna\r\n";
    const std::string text = Report(root);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
}

// Box 5 × 5 × 3,75 m: a = b = 2,5, c = 3,75, S = 4(6,25 + 9,375 + 9,375) = 100 m²,
// 10·lg S = 20,0 dB. Octaves 500 Hz..2 kHz; position p at 70 + p dB in every band,
// background 50 dB: band means 10·lg((10^7 + 10^7,1 + 10^7,2 + 10^7,3)/4) = 71,6,
// ΔL = 21,6 > 15, K1 = 0. K2 = 0,5 / 1,2 / 0,8 dB: object band means 71,1 / 70,4 /
// 70,8, Lw 91,1 / 90,4 / 90,8, LwA = 10·lg(10^7,11 + 10^7,04 + 10^7,08) + 20 = 75,5 + 20.
// Position totals 70 + p + 10·lg 3 = 74,8 + p; background totals 54,8.
TEST_F(ReportTextTest, OctaveBox) {
  ws.Defaults().Dim_X = 5;
  ws.Defaults().Dim_Y = 5;
  ws.Defaults().Dim_Z = 3.75F;
  TData* root = Plain(NewObject(
      {.bandType = btOctave, .bandMin = -3, .bandCount = 3, .positions = 4, .areaType = 3}));
  root->SetCorrectionUsed(1, true);
  root->SetCorrection(1, -3, 0.5);
  root->SetCorrection(1, 0, 1.2);
  root->SetCorrection(1, 3, 0.8);
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
  FillSeries(*Series(root, 1), [](int, int p, int, int) { return 70.0 + p; });

  const std::string expected =
      Lines(Head("Nowy obiekt", {}) +
            Conditions("prostopadłościenna",
                       " Wymiary 2a × 2b × c: \t\t\t5,00m × 5,00m × 3,75m (S=100,0m^2)", 4, 1, 3,
                       "pasma oktawowe 500Hz÷2kHz") +
            std::vector<std::string>{
                kBandHeading[0], kBandHeading[1],
                " 500Hz\t\t0,0dB\t\t0,5dB\t\t------\t\t------\t\t------\t",
                " 1kHz\t\t0,0dB\t\t1,2dB\t\t------\t\t------\t\t------\t",
                " 2kHz\t\t0,0dB\t\t0,8dB\t\t------\t\t------\t\t------\t", "", kIso2011, "",
                " Lpmin: \t74,8dB (wartość średnia minimalna  - pozycja mikrofonu 1)",
                " Lpmax: \t77,8dB (wartość średnia maksymalna - pozycja mikrofonu 4)",
                // Four positions on a box: the limit is the number of positions.
                " Lpmax-Lpmin: \t3,0dB (kryterium: nie więcej niż 4,0dB) \t> kryterium spełnione",
                "", " Minimalny odstęp od poziomu tła (kryterium: co najmniej 6,0dB): ",
                "  20,0dB (pozycja mikrofonu: 1, pasmo: 500Hz) \t\t\t> kryterium spełnione",
                "  zakres A: ", "   20,0dB (pozycja mikrofonu: 1)\t\t\t\t> kryterium spełnione",
                "   21,6dB (średnia na powierzchni pomiarowej)\t\t\t> kryterium spełnione", "",
                " Maksymalna poprawka środowiskowa (kryterium: nie więcej niż 4,0dB): ",
                "  K2max: \t1,2dB (pasmo 1kHz)\t\t\t\t> kryterium spełnione", "",
                "OBLICZONA MOC AKUSTYCZNA: ", " 500Hz\t\t91,1dB", " 1kHz\t\t90,4dB",
                " 2kHz\t\t90,8dB", " zakres A \t95,5dB", ""} +
            MeteoMissing(kNoConditions) + Uncertainty("LwA = 95,5 dB, U = 3,0 dB (k = 2)", "1,5dB", kOneCycle));
  EXPECT_EQ(Report(root), expected);
}

// Quarter sphere of r = 1 m: S = π, 10·lg S = 4,97 dB. One-third octaves 1..1,6 kHz,
// three positions, two cycles: position p at 60 + p dB in cycle 1 and 62 + p in
// cycle 2, so the means are 61,1 + p; background 40 dB. The windscreen row holds
// 0,5 dB at 1 kHz only, which 1,25 kHz takes from its octave: object band means
// 61,7 / 61,7 / 62,2, Lw + 4,97. The microphone row is filled but not in use.
TEST_F(ReportTextTest, OneThirdOctaveWithCycles) {
  TData* root = Plain(NewObject({.bandType = btThirdOctave,
                                 .bandMin = 0,
                                 .bandCount = 3,
                                 .positions = 3,
                                 .seconds = 2,
                                 .cycles = 2,
                                 .standard = ts3744_1995,
                                 .areaType = 1,
                                 .radius = 1}));
  for (int band = 0; band < 3; ++band) root->SetCorrection(2, band, 9.9);
  root->SetCorrectionUsed(3, true);
  root->SetCorrection(3, 0, 0.5);
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 40.0; });
  FillSeries(*Series(root, 1), [](int c, int p, int, int) { return 60.0 + 2 * c + p; });

  const std::string expected =
      Lines(Head("Nowy obiekt", {}) +
            Conditions("wycinek półsfery przy ścianie",
                       " Promień sfery pomiarowej: \t\t1,00m (S=3,142m^2)", 3, 2, 2,
                       "pasma 1/3 oktawowe 1kHz÷1,6kHz") +
            std::vector<std::string>{
                kBandHeading[0], kBandHeading[1],
                " 1kHz\t\t0,0dB\t\t------\t\t------\t\t0,5dB\t\t------\t",
                " 1,25kHz\t0,0dB\t\t------\t\t------\t\t------\t\t------\t",
                " 1,6kHz\t\t0,0dB\t\t------\t\t------\t\t------\t\t------\t", "",
                "KWALIFIKACJA ZMIERZONYCH WARTOŚCI I ŚRODOWISKA POMIAROWEGO wg "
                "PN-EN\u00A0ISO\u00A03744 :1995: ",
                "",
                // Position totals 10·lg(3·10^6,0 (+2)) per cycle, 64,8 / 66,8 + p, mean 65,9 + p.
                " Lpmin: \t65,9dB (wartość średnia minimalna  - pozycja mikrofonu 1)",
                " Lpmax: \t67,9dB (wartość średnia maksymalna - pozycja mikrofonu 3)",
                " Lpmax-Lpmin: \t2,0dB (kryterium: nie więcej niż 5,0dB) \t> kryterium spełnione",
                "", " Minimalny odstęp od poziomu tła (kryterium: co najmniej 6,0dB): ",
                "  21,1dB (pozycja mikrofonu: 1, pasmo: 1kHz) \t\t\t> kryterium spełnione",
                "  zakres A: ", "   21,1dB (pozycja mikrofonu: 1)\t\t\t\t> kryterium spełnione",
                // 10·lg(3·10^6,22) = 67,0 against 44,8.
                "   22,2dB (średnia na powierzchni pomiarowej)\t\t\t> kryterium spełnione", "",
                " Maksymalna poprawka środowiskowa (kryterium: nie więcej niż 2,0dB): ",
                "  K2max: \tnie określono poprawki środowiskowej", "",
                // Position totals 65,5 / 66,5 / 67,5 against 10·lg(Σ 10^(band mean/10)) = 66,6;
                // this standard sets no limit.
                "WSKAŹNIKI KIERUNKOWOŚCI: ", " DI1: \t-1,1dB", " DI2: \t-0,1dB", " DI3: \t 0,9dB",
                "", "OBLICZONA MOC AKUSTYCZNA: ", " 1kHz\t\t66,7dB", " 1,25kHz\t66,7dB",
                " 1,6kHz\t\t67,2dB", " zakres A \t71,6dB", ""} +
            MeteoMissing(kOnly2011) +
                // Cycle totals 2 dB apart: σomc = √(1,1² + 0,9²) = 1,4, U = 2·√(1,5² + 1,4²) = 4,1.
                Uncertainty("LwA = 71,6 dB, U = 4,1 dB (k = 2)", "1,5dB", "1,4dB"));
  EXPECT_EQ(Report(root), expected);
}

// Hemisphere r = 4 m (S = 100,5 m², 10·lg S = 20,0 dB), backgrounds 45 and 47 dB,
// object 52 dB. The higher background is the second: m = 5,0, d = 2,0: between
// the criteria with the backgrounds close enough. K1 from the lower background:
// -10·lg(1 - 10^-0,7) = 1,0 dB, LwA = 52 - 1 + 20 = 71,0 dB. The second
// background started first: its start is the start of the tests.
TEST_F(ReportTextTest, TwoBackgrounds) {
  TData* root = Plain(NewObject({.positions = 2, .standard = ts60076_2017, .radius = 4}));
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 45.0; });
  FillSeries(*Series(root, 1), [](int, int, int, int) { return 52.0; });
  FillSeries(*Series(root, 2), [](int, int, int, int) { return 47.0; });
  FixTimes(root);
  Series(root, 2)->LoadTimes(At(14, 8, 15), At(14, 8, 20));

  std::vector<std::string> head = Head("Nowy obiekt", {});
  head[5] = "Data rozpoczęcia badań: \t14.12.2026 08:15:00";
  head = head + kUnsetMeteo;
  const std::string expected =
      Lines(head + std::vector<std::string>{
                       " Powierzchnia pomiarowa: \t\tpółsferyczna",
                       " Promień sfery pomiarowej: \t\t4,00m (S=100,5m^2)",
                       " Ilość pozycji mikrofonu: \t\t2",
                       " Powielone pozycje mikrofonu: \t\tbrak",
                       " Ilość cykli pomiarowych: \t\t1",
                       " Czas pomiaru pojedynczego cyklu: \t3s",
                       " Zakres widmowy: \t\t\tcały zakres słyszalny",
                       "WARUNKI POMIARU TŁA: ",
                       " tło#1 \tIlość cykli pomiarowych: \t\t1",
                       " \tCzas pomiaru pojedynczego cyklu: \t3s",
                       " tło#2 \tIlość cykli pomiarowych: \t\t1",
                       " \tCzas pomiaru pojedynczego cyklu: \t3s",
                       "",
                       "WPROWADZONE POPRAWKI: ",
                       " poprawka środowiskowa K: \tbrak",
                       "",
                       "KWALIFIKACJA ZMIERZONYCH WARTOŚCI I ŚRODOWISKA POMIAROWEGO wg "
                       "PN-EN 60076-10 :2017: ",
                       "",
                       "\t\t\todstęp od wyższego tła \t|tło1 - tło2| \twynik testu",
                       " wartości kryterialne: \t   >=8,0dB \t\t   ------ \ttest zaliczony",
                       "\t\t\t   >=3,0dB , <8,0dB \t   <=3,0dB \ttest zaliczony",
                       "\t\t\t   >=3,0dB , <8,0dB \t   > 3,0dB \ttest niezaliczony",
                       "\t\t\t   < 3,0dB \t\t   ------ \ttest niezaliczony",
                       " wartości zmierzone: \t   5,0dB \t\t   2,0dB \tkryterium spełnione",
                       "",
                       "OBLICZONA MOC AKUSTYCZNA: ",
                       " zakres A: 71,0dB",
                       ""} +
      MeteoMissing(kOnly2011) +
      std::vector<std::string>{"", "NIEPEWNOŚĆ ROZSZERZONA: ",
                               " nie wyznaczono: nie dotyczy PN-EN 60076-10 :2017", ""});
  ASSERT_TRUE(BuildReport(ws, root, false, settings));
  EXPECT_EQ(root->ReportAutoText(), expected);
}

// An RSS pattern in octaves 1 and 2 kHz on a hemisphere of r = 2 m (10·lg S =
// 14,0 dB): 80 and 75 dB at both positions over a background of 30 dB. Lw 94,0
// and 89,0 dB, LwA = 10·lg(10^8 + 10^7,5) + 14,0 = 81,2 + 14,0 = 95,2 dB. The
// nominal power is given for 1 kHz only (93,5 dB): correction 0,5 dB there and
// none at 2 kHz; in total 95,2 - 93,5 = 1,7 dB.
TEST_F(ReportTextTest, RssPattern) {
  TData* root = Plain(NewObject(
      {.bandType = btOctave, .bandMin = 0, .bandCount = 2, .positions = 2, .radius = 2}, true));
  root->SetCorrection(-2, 0, 93.5);
  root->SetRssLwA(93.5);
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 30.0; });
  FillSeries(*Series(root, 1), [](int, int, int b, int) { return b == 0 ? 80.0 : 75.0; });

  const std::string expected =
      Lines(Head("WZORZEC (wzorcowe źródło dźwięku)", {}) +
            Conditions("półsferyczna", " Promień sfery pomiarowej: \t\t2,00m (S=25,13m^2)", 2, 1, 3,
                       "pasma oktawowe 1kHz÷2kHz") +
            std::vector<std::string>{
                kBandHeading[0], kBandHeading[1],
                " 1kHz\t\t0,0dB\t\t------\t\t------\t\t------\t\t------\t",
                " 2kHz\t\t0,0dB\t\t------\t\t------\t\t------\t\t------\t", "", kIso2011, "",
                " Lpmin: \t81,2dB (wartość średnia minimalna  - pozycja mikrofonu 1)",
                " Lpmax: \t81,2dB (wartość średnia maksymalna - pozycja mikrofonu 1)",
                " Lpmax-Lpmin: \t0,0dB (kryterium: nie więcej niż 10,0dB) \t> kryterium spełnione",
                "", " Minimalny odstęp od poziomu tła (kryterium: co najmniej 6,0dB): ",
                "  45,0dB (pozycja mikrofonu: 1, pasmo: 2kHz) \t\t\t> kryterium spełnione",
                "  zakres A: ",
                // Background totals 10·lg(2·10^3) = 33,0.
                "   48,2dB (pozycja mikrofonu: 1)\t\t\t\t> kryterium spełnione",
                "   48,2dB (średnia na powierzchni pomiarowej)\t\t\t> kryterium spełnione", "",
                " Maksymalna poprawka środowiskowa (kryterium: nie więcej niż 4,0dB): ",
                "  K2max: \tnie określono poprawki środowiskowej", "",
                "WSKAŹNIKI KIERUNKOWOŚCI (kryterium: nie więcej niż 5,0dB): ",
                " DI1: \t 0,0dB \t\t\t\t\t\t\t> kryterium spełnione",
                " DI2: \t 0,0dB \t\t\t\t\t\t\t> kryterium spełnione", "",
                "OBLICZONA MOC AKUSTYCZNA: ", "\t\tobliczona \tnominalna \tobliczona ",
                " pasmo\t\tmoc akustyczna \tmoc akustyczna \tpoprawka ",
                " 1kHz\t\t94,0dB\t\t93,5dB\t\t0,5dB", " 2kHz\t\t89,0dB\t\t------\t\t------",
                " zakres A \t95,2dB\t\t93,5dB\t\t1,7dB", ""} +
            MeteoMissing(kNoConditions) + Uncertainty("LwA = 95,2 dB, U = 3,0 dB (k = 2)", "1,5dB", kOneCycle));
  EXPECT_EQ(Report(root), expected);
}

// Octaves 1 and 2 kHz, two positions, two cycles; background 70 dB, object 74 dB:
// ΔL = 4,0 < 6, so K1 = 1,3 dB and every margin check fails. K2 is +1,0 at 1 kHz
// and -5,0 at 2 kHz: the largest in magnitude is -5,0, over the 4,0 limit.
// Object band means 74 - 2,3 = 71,7 and 74 + 3,7 = 77,7: Lw 85,7 and 91,7,
// LwA = 10·lg(10^7,17 + 10^7,77) + 14,0 = 78,7 + 14,0 = 92,7 dB. One reading of
// the second cycle was overloaded.
TEST_F(ReportTextTest, OverloadAndFailedChecks) {
  TData* root = Plain(NewObject({.bandType = btOctave,
                                 .bandMin = 0,
                                 .bandCount = 2,
                                 .positions = 2,
                                 .seconds = 2,
                                 .cycles = 2,
                                 .radius = 2}));
  root->SetCorrectionUsed(1, true);
  root->SetCorrection(1, 0, 1.0);
  root->SetCorrection(1, 3, -5.0);
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 70.0; });
  FillSeries(*Series(root, 1), [](int, int, int, int) { return 74.0; });
  ws.CyclesOf(Series(root, 1)).at(1)->SetOverload(0, 0, true, 1);

  const std::string failed = "> KRYTERIUM NIESPEŁNIONE";
  const std::string expected =
      Lines(Head("Nowy obiekt", {}) +
            Conditions("półsferyczna", " Promień sfery pomiarowej: \t\t2,00m (S=25,13m^2)", 2, 2, 2,
                       "pasma oktawowe 1kHz÷2kHz") +
            std::vector<std::string>{
                kBandHeading[0],
                kBandHeading[1],
                " 1kHz\t\t1,3dB\t\t1,0dB\t\t------\t\t------\t\t------\t",
                " 2kHz\t\t1,3dB\t\t-5,0dB\t\t------\t\t------\t\t------\t",
                "",
                kIso2011,
                "",
                " UWAGA: Nastąpiło przekroczenie zakresu pomiarowego podczas pomiarów obiektu. ",
                "",
                " Lpmin: \t77,0dB (wartość średnia minimalna  - pozycja mikrofonu 1)",
                " Lpmax: \t77,0dB (wartość średnia maksymalna - pozycja mikrofonu 1)",
                " Lpmax-Lpmin: \t0,0dB (kryterium: nie więcej niż 10,0dB) \t> kryterium spełnione",
                "",
                " Minimalny odstęp od poziomu tła (kryterium: co najmniej 6,0dB): ",
                "  4,0dB (pozycja mikrofonu: 1, pasmo: 1kHz) \t\t\t" + failed,
                "  zakres A: ",
                "   4,0dB (pozycja mikrofonu: 1)\t\t\t\t\t" + failed,
                "   4,0dB (średnia na powierzchni pomiarowej)\t\t\t" + failed,
                " UWAGA:",
                " Wymagania normy PN-EN\u00A0ISO\u00A03744 :2011 dotyczące hałasu tła nie zostały "
                "spełnione.",
                " Wynik stanowi górną granicę poziomu mocy akustycznej.",
                "",
                " Maksymalna poprawka środowiskowa (kryterium: nie więcej niż 4,0dB): ",
                "  K2max: \t-5,0dB (pasmo 2kHz)\t\t\t\t" + failed,
                "",
                "WSKAŹNIKI KIERUNKOWOŚCI (kryterium: nie więcej niż 5,0dB): ",
                " DI1: \t 0,0dB \t\t\t\t\t\t\t> kryterium spełnione",
                " DI2: \t 0,0dB \t\t\t\t\t\t\t> kryterium spełnione",
                "",
                "OBLICZONA MOC AKUSTYCZNA: ",
                " 1kHz\t\t85,7dB",
                " 2kHz\t\t91,7dB",
                " zakres A \t92,7dB",
                ""} +
            MeteoMissing(kNoConditions) + Uncertainty("LwA = 92,7 dB, U = 3,0 dB (k = 2)", "1,5dB", "0,0dB"));
  EXPECT_EQ(Report(root), expected);
}

// An object below its background has no valid K1 there: the cell says so and
// the negative margin fails the check.
TEST_F(ReportTextTest, BackgroundAboveTheObject) {
  TData* a = Plain(NewObject({.positions = 2}));
  FillSeries(*Series(a, 0), [](int, int, int, int) { return 62.0; });
  FillSeries(*Series(a, 1), [](int, int, int, int) { return 60.0; });
  ASSERT_TRUE(a->IsK1AInvalid());
  std::string text = Report(a);
  EXPECT_NE(text.find("\r\n poziom tła K1A (obliczona): \tBŁĄD\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n   -2,0dB (pozycja mikrofonu: 1)\t\t\t\t> KRYTERIUM NIESPEŁNIONE\r\n"),
            std::string::npos)
      << text;

  TData* bands =
      Plain(NewObject({.bandType = btOctave, .bandMin = 0, .bandCount = 2, .positions = 2}));
  FillSeries(*Series(bands, 0), [](int, int, int b, int) { return b == 0 ? 62.0 : 40.0; });
  FillSeries(*Series(bands, 1), [](int, int, int, int) { return 60.0; });
  text = Report(bands);
  EXPECT_NE(
      text.find("\r\n 1kHz\t\tBŁĄD\t\t------\t\t------\t\t------\t\t------\t\r\n 2kHz\t\t0,0dB\t"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n  -2,0dB (pozycja mikrofonu: 1, pasmo: 1kHz) \t\t\t> KRYTERIUM "
                      "NIESPEŁNIONE\r\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace phonix::test
