// The results for other programs: the JSON of each object of the report's
// fixtures parses, and every number and verdict in it is the one its report states.
#include "app/results_json.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <functional>

#include "core/number_format.h"
#include "report_fixture.h"

namespace phonix::test {
namespace {

// The report's tables put the unit straight after the number. The uncertainty line has a space
// there, so it calls FormatF1 itself.
std::string Db(double value) {
  return FormatF1(value) + "dB";
}
std::string Db(const QJsonValue& value) {
  return Db(value.toDouble());
}
// The report's band column: the label and the tabs to the next stop.
std::string BandColumn(const QJsonValue& band) {
  const std::string label = band.toString().toStdString();
  // With the leading space and tab stops every 8 columns, a label of 6 characters ends at column 7
  // and needs two tabs to reach 16; one of 7 characters already fills 8 columns and needs one.
  return " " + label + (label.size() < 7 ? "\t\t" : "\t");
}

// The whole line of the report holding `part`; empty when none does.
std::string LineOf(const std::string& text, const std::string& part) {
  // Only the first match is looked at, so `part` has to be specific enough to name a single line.
  const std::size_t at = text.find(part);
  if (at == std::string::npos) return {};
  // Report lines end in \r\n, so a line starts after the previous \n and stops before the next \r.
  // On the first line there is no \n and the start is 0; on a last line with no \r the rest of the
  // text is taken.
  const std::size_t start = text.rfind('\n', at);
  const std::size_t end = text.find('\r', at);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end == std::string::npos ? std::string::npos : end - start - 1);
}

// A check's value on its report line, with the verdict its "met" gives.
void ExpectStated(const std::string& report, const std::string& part, const QJsonValue& met) {
  const std::string line = LineOf(report, part);
  // The assertion leaves only this helper; the caller goes on with its next check.
  ASSERT_FALSE(line.empty()) << "no line with [" << part << "] in\n" << report;
  // A null verdict means the report must not judge the value either, so neither wording may stand
  // on the line.
  if (met.isNull()) {
    EXPECT_EQ(line.find("kryterium spełnione"), std::string::npos) << line;
    EXPECT_EQ(line.find("NIESPEŁNIONE"), std::string::npos) << line;
  } else {
    // The search is case-sensitive, so the lower-case wording for a met criterion cannot be found
    // inside the upper-case one for a failed criterion.
    EXPECT_NE(line.find(met.toBool() ? "kryterium spełnione" : "KRYTERIUM NIESPEŁNIONE"),
              std::string::npos)
        << line;
  }
}

// Rebuilds, from the JSON alone, the piece of text the report should hold for this check, then
// leaves the search and the verdict to ExpectStated. Tabs and spaces are part of that text, so a
// change in the report's layout fails here too.
void ExpectCheckInReport(const std::string& report, const QJsonObject& check) {
  const std::string name = check["check"].toString().toStdString();
  const QJsonValue value = check["value"];
  SCOPED_TRACE(name);
  if (name == "spread") {
    ExpectStated(report, " Lpmax-Lpmin: \t" + (value.isNull() ? "------" : Db(value)),
                 check["met"]);
  } else if (name == "directivity") {
    const std::string di = " DI" + std::to_string(check["position"].toInt()) + ": \t";
    // A value of zero or more gets a space where a negative one has its minus sign. The colon
    // after the position number keeps DI1 from matching the line of DI11.
    ExpectStated(report,
                 di + (value.isNull() ? "------" : (value.toDouble() >= 0 ? " " : "") + Db(value)),
                 check["met"]);
  } else if (name == "background-test") {
    // Both numbers must stand on one line, so the measured value and its difference cannot come
    // from different rows.
    ExpectStated(report,
                 " wartości zmierzone: \t   " + Db(value) + " \t\t   " + Db(check["difference"]),
                 check["met"]);
  } else if (name == "background-margin-surface") {
    ExpectStated(report, "   " + Db(value) + " (średnia na powierzchni pomiarowej)", check["met"]);
  } else if (name == "background-margin-A") {
    // The bracket closes right after the position number, which tells this line from the one for a
    // single band, where a comma and the band follow.
    ExpectStated(report,
                 "   " + Db(value) +
                     " (pozycja mikrofonu: " + std::to_string(check["position"].toInt()) + ")",
                 check["met"]);
  } else if (name == "background-margin-band") {
    ExpectStated(report,
                 "  " + Db(value) +
                     " (pozycja mikrofonu: " + std::to_string(check["position"].toInt()) +
                     ", pasmo: " + check["band"].toString().toStdString() + ")",
                 check["met"]);
  } else if (name == "environmental-correction") {
    // Null has to be tested first, since Db would print it as 0. A band name then selects the line
    // with the largest band correction, and no band name the single A-weighted one.
    ExpectStated(report,
                 value.isNull()             ? "nie określono poprawki środowiskowej"
                 : check["band"].isString() ? "  K2max: \t" + Db(value) + " (pasmo " +
                                                  check["band"].toString().toStdString() + ")"
                                            : "  K2A: \t" + Db(value),
                 check["met"]);
  } else {
    // A new kind of check in the JSON fails here until its report line is added above.
    ADD_FAILURE() << "a check the test does not know";
  }
}

class ResultsJsonTest : public ReportFixture {
 protected:
  // The JSON as another program reads it: written out and parsed again.
  QJsonObject Parsed(TData* root) {
    // A parse error is recorded but does not stop the test; the caller then gets an empty object,
    // and its own comparisons fail as well.
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(ResultsJson(ws, *root, TSigmaR0{}).toJson(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
  }
};

TEST_F(ResultsJsonTest, EveryFixtureParsesAndStatesTheReportsNumbers) {
  struct TFixture {
    const char* name;
    std::function<TData*()> build;
  };
  // The entries are functions, so each object is built only when the loop reaches it. The expected
  // values are not written down: JSON and report are both made from the same object and compared
  // with each other.
  const TFixture fixtures[] = {
      {"A-only hemisphere with its conditions",
       [this] {
         TData* root = NewObject({.positions = 4, .radius = 2});
         root->SetTemperature(21.5);
         root->SetPressure(1013);
         root->SetHumidity(45);
         // Four values for .positions = 4, so the index p stays inside the array. The levels lie
         // 18 to 22 dB above the 60 of series 0.
         const double positions[] = {80, 82, 78, 80};
         FillSeries(*Series(root, 0), [](int, int, int, int) { return 60.0; });
         FillSeries(*Series(root, 1), [&](int, int p, int, int) { return positions[p]; });
         return root;
       }},
      {"octave box with K2",
       [this] {
         // The box dimensions go into the workspace defaults before NewObject is called, and
         // nothing in this test puts them back afterwards. 3.75 has an exact float value, so no
         // rounding enters the area.
         ws.Defaults().Dim_X = 5;
         ws.Defaults().Dim_Y = 5;
         ws.Defaults().Dim_Z = 3.75F;
         TData* root = NewObject(
             {.bandType = btOctave, .bandMin = -3, .bandCount = 3, .positions = 4, .areaType = 3});
         root->SetCorrectionUsed(1, true);
         // Octave bands are numbered in steps of 3: three bands from -3 are -3, 0 and 3, and each
         // gets its own correction.
         root->SetCorrection(1, -3, 0.5);
         root->SetCorrection(1, 0, 1.2);
         root->SetCorrection(1, 3, 0.8);
         FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
         FillSeries(*Series(root, 1), [](int, int p, int, int) { return 70.0 + p; });
         return root;
       }},
      {"one-third octaves in two cycles",
       [this] {
         TData* root = NewObject({.bandType = btThirdOctave,
                                  .bandMin = 0,
                                  .bandCount = 3,
                                  .positions = 3,
                                  .seconds = 2,
                                  .cycles = 2,
                                  .standard = ts3744_1995,
                                  .areaType = 1,
                                  .radius = 1});
         FillSeries(*Series(root, 0), [](int, int, int, int) { return 40.0; });
         // The level depends on cycle and position: 60, 61, 62 in the first cycle and 62, 63, 64
         // in the second, so mixing up the two indexes would change the results.
         FillSeries(*Series(root, 1), [](int c, int p, int, int) { return 60.0 + 2 * c + p; });
         return root;
       }},
      {"two backgrounds",
       [this] {
         TData* root = NewObject({.positions = 2, .standard = ts60076_2017, .radius = 4});
         // Series 0 and 2 are the backgrounds, 2 dB apart; series 1 lies 7 dB above the first and
         // 5 dB above the second.
         FillSeries(*Series(root, 0), [](int, int, int, int) { return 45.0; });
         FillSeries(*Series(root, 1), [](int, int, int, int) { return 52.0; });
         FillSeries(*Series(root, 2), [](int, int, int, int) { return 47.0; });
         return root;
       }},
      {"failed checks at 23 °C and 1013,25 hPa",
       [this] {
         TData* root = NewObject({.bandType = btOctave,
                                  .bandMin = 0,
                                  .bandCount = 2,
                                  .positions = 2,
                                  .seconds = 2,
                                  .cycles = 2,
                                  .radius = 2});
         root->SetTemperature(23);
         root->SetPressure(1013.25);
         root->SetCorrectionUsed(1, true);
         root->SetCorrection(1, 0, 1.0);
         root->SetCorrection(1, 3, -5.0);
         // Positions at 74 and 77 stand only 4 and 7 dB above this level of 70.
         FillSeries(*Series(root, 0), [](int, int, int, int) { return 70.0; });
         FillSeries(*Series(root, 1), [](int, int p, int, int) { return 74.0 + 3 * p; });
         return root;
       }},
  };
  for (const TFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    TData* root = fixture.build();
    // Without a sound power level the comparisons below would have nothing to compare, so the test
    // ends here.
    ASSERT_TRUE(root->HasLwA());
    const std::string report = Report(root);
    const QJsonObject json = Parsed(root);

    const QJsonObject settings = json["settings"].toObject();
    EXPECT_EQ(settings["positions"].toInt(), root->ChannelCount());
    EXPECT_EQ(settings["cycles"].toInt(), root->Cycle());
    EXPECT_EQ(settings["time"].toInt(), root->NeedMeasureTime());
    EXPECT_NE(report.find(settings["standard"]["name"].toString().toStdString()),
              std::string::npos);
    // The JSON number is formatted the way the report does it before the search, so the two have
    // to agree only to the digits printed.
    EXPECT_NE(report.find("(S=" + FormatS(settings["surface"]["area"].toDouble(), 4) + "m^2)"),
              std::string::npos);
    const QJsonObject meteo = json["meteo"].toObject();
    EXPECT_EQ(meteo["temperature"].isNull(), !root->HasTemperature());
    EXPECT_EQ(meteo["pressure"].toDouble(-1), root->HasPressure() ? root->GetPressure() : -1);

    const QJsonObject results = json["results"].toObject();
    const QJsonArray bands = results["bands"].toArray();
    EXPECT_EQ(bands.size(), settings["bands"]["count"].toInt());
    for (const QJsonValue& entry : bands) {
      const QJsonObject band = entry.toObject();
      SCOPED_TRACE(band["band"].toString().toStdString());
      // The line break at the end ties this search to the table where Lw is the last column; the
      // next search needs K1 and K2 after the same band label.
      EXPECT_NE(report.find(BandColumn(band["band"]) + Db(band["Lw"]) + "\r\n"), std::string::npos);
      EXPECT_NE(report.find(BandColumn(band["band"]) + Db(band["K1"]) + "\t\t" +
                            (band["K2"].isNull() ? "------" : Db(band["K2"]))),
                std::string::npos);
    }
    // Without bands the A-weighted result is a line of its own with a colon; with bands it
    // continues the table and takes a tab.
    EXPECT_NE(report.find(" zakres A" + std::string(bands.isEmpty() ? ": " : " \t") +
                          Db(results["LwA"]) + "\r\n"),
              std::string::npos);

    // C1, C2 and their sum with LwA are set together or not at all, so a null C1 requires the
    // other two to be null.
    if (results["C1"].isNull()) {
      EXPECT_TRUE(results["C2"].isNull());
      EXPECT_TRUE(results["LwAC1C2"].isNull());
      EXPECT_NE(report.find(" C1: \t\tnie wyznaczono"), std::string::npos);
    } else {
      EXPECT_NE(report.find(" C1: \t\t" + Db(results["C1"]) + "\r\n C2: \t\t" + Db(results["C2"]) +
                            "\r\n"),
                std::string::npos);
      EXPECT_NE(report.find(" LwA + C1 + C2: \t" + Db(results["LwAC1C2"])), std::string::npos);
    }
    if (results["U"].isNull()) {
      EXPECT_NE(report.find("nie dotyczy"), std::string::npos);
    } else {
      EXPECT_NE(report.find("LwA = " + FormatF1(results["LwA"].toDouble()) +
                            " dB, U = " + FormatF1(results["U"].toDouble()) + " dB (k = 2)"),
                std::string::npos);
    }
    const QJsonArray checks = json["checks"].toArray();
    // With an empty list the loop below would pass without checking anything.
    EXPECT_FALSE(checks.isEmpty());
    for (const QJsonValue& check : checks) ExpectCheckInReport(report, check.toObject());
  }
}

// What is not set is null, never a number standing for it.
TEST_F(ResultsJsonTest, UnsetValuesAreNull) {
  TData* root = NewObject({.positions = 2});
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
  FillSeries(*Series(root, 1), [](int, int, int, int) { return 60.0; });
  const QJsonObject json = Parsed(root);
  for (const char* key : {"temperature", "pressure", "humidity"}) {
    // isNull is false for a key that does not exist, so the key has to be present and hold null.
    EXPECT_TRUE(json["meteo"][key].isNull()) << key;
  }
  for (const char* key : {"C1", "C2", "LwAC1C2", "K2A", "sigmaOmc"}) {
    EXPECT_TRUE(json["results"][key].isNull()) << key;
  }
  EXPECT_TRUE(json["settings"]["bands"]["from"].isNull());
  EXPECT_TRUE(json["object"]["file"].isNull());
  EXPECT_FALSE(json["results"]["LwA"].isNull());
}

}  // namespace
}  // namespace phonix::test
