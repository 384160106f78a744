/*
 * Turns one measured object into a nested JSON document. ResultsJson drives the work: it gathers
 * the band values, totals and uncertainty, then adds the blocks built by Settings and Checks.
 * Small helpers carry a missing value as an empty optional until it is written as null, so its key
 * stays present. Checks also needs the workspace, because it first looks up the series that belong
 * to the object.
 */
#include "app/results_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <optional>
#include <vector>

#include "core/bands.h"
#include "core/meteo_corrections.h"
#include "core/standards.h"
#include "core/surfaces.h"
#include "core/tdata.h"
#include "core/tenths.h"
#include "report/build_report.h"
#include "report/report_checks.h"

namespace phonix {
namespace {

// Row numbers handed to the correction calls of TData. The power row is the one row that
// Correction reads without asking whether it is in use.
constexpr int kRowPower = -1;
constexpr int kRowK1 = 0;
constexpr int kRowK2 = 1;

// One named null lets a conditional expression pair it with a QString or a QJsonObject, since the
// other side then converts to QJsonValue.
const QJsonValue kNull(QJsonValue::Null);

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Levels to the tenth the report shows; lengths to the hundredth.
QJsonValue Rounded(std::optional<double> value, double per = 10) {
  // With per = 10, 84.26 becomes 842.6, rounds to 843 and is written as 84.3; with per = 100,
  // 1.234 becomes 123.4 and is written as 1.23.
  return value ? QJsonValue(std::round(*value * per) / per) : kNull;
}
// Whole tenths need only the division: 32 is written as 3.2. The divisor is 10.0 because an
// integer one would cut off the fraction.
QJsonValue Tenths(std::optional<int> tenths) {
  return tenths ? QJsonValue(*tenths / 10.0) : kNull;
}
// Callers evaluate both arguments first, so the getter runs even when the flag is false; its value
// is then dropped here.
std::optional<double> Scalar(bool has, double value) {
  return has ? std::optional<double>(value) : std::nullopt;
}
// A correction row that is not in use is as unset as a cell without a value.
std::optional<double> Correction(const TData& object, int row, int band) {
  if (row != kRowPower && !object.GetCorrectionUsed(row)) return std::nullopt;
  return Scalar(object.IsCorrectionSet(row, band), object.GetCorrection(row, band));
}

// Gives an empty list for an A-level object, since the loop condition fails at once. Callers must
// therefore test for empty before using front or back.
std::vector<int> ObjectBands(const TData& object) {
  std::vector<int> bands;
  for (int b = 0; object.BandType() != btLevelA && b < object.BandCount(); ++b) {
    bands.push_back(BandIndexOf(object.BandType(), object.BandMin(), b));
  }
  return bands;
}

QJsonObject Settings(const TData& object) {
  const bool radius = AreaTypeUsesRadius(object.AreaType());
  QJsonObject surface{{"type", object.AreaType()},
                      {"name", Q(AreaTypeName(object.AreaType()))},
                      {"radius", radius ? Rounded(object.SphereRadius(), 100) : kNull},
                      {"dimensions", radius ? kNull
                                            : QJsonObject{{"2a", Rounded(object.Dim_X(), 100)},
                                                          {"2b", Rounded(object.Dim_Y(), 100)},
                                                          {"c", Rounded(object.Dim_Z(), 100)}}},
                      {"area", object.SurfaceArea()}};
  const std::vector<int> bands = ObjectBands(object);
  const char* bandTypes[] = {"A", "octave", "third-octave"};
  // A band type that is neither octave nor third-octave falls to index 0, "A". Its band list is
  // empty, so "from" and "to" are null and the count is 0.
  QJsonObject range{{"type", bandTypes[object.BandType() == btOctave        ? 1
                                       : object.BandType() == btThirdOctave ? 2
                                                                            : 0]},
                    {"from", bands.empty() ? kNull : Q(BandLabel(bands.front()))},
                    {"to", bands.empty() ? kNull : Q(BandLabel(bands.back()))},
                    {"count", static_cast<int>(bands.size())}};
  return {{"standard", QJsonObject{{"code", StandardCode(object.Standard())},
                                   {"name", Q(StandardName(object.Standard()))}}},
          {"surface", surface},
          {"bands", range},
          {"positions", object.ChannelCount()},
          {"cycles", object.Cycle()},
          {"time", object.NeedMeasureTime()}};
}

QJsonObject Check(const char* name, QJsonValue value, QJsonValue limit, QJsonValue met) {
  return {{"check", name}, {"value", value}, {"limit", limit}, {"met", met}};
}
// Three outcomes: true, false, and null when there was nothing to judge, so a reader can tell a
// failed check from one that could not be made.
QJsonValue Met(bool known, bool met) {
  return known ? QJsonValue(met) : kNull;
}

// The checks the report states for the object, in its order.
QJsonArray Checks(const TWorkspace& workspace, const TData& object) {
  QJsonArray checks;
  TReportSeries series;
  // Without report series there is nothing to check, and the array stays empty.
  if (!FindReportSeries(workspace, object, series)) return checks;
  // Standards with a second background get this one check and return; the spread, margin,
  // environmental and directivity checks below are for the others.
  if (StandardHasSecondBackground(object.Standard())) {
    const std::optional<TBackgroundTest> test = BackgroundTest(object, series);
    QJsonObject check =
        Check("background-test", test ? Tenths(test->marginTenths) : kNull,
              Rounded(object.dLbkgMinCr1()), Met(test.has_value(), test && test->passed));
    check["difference"] = test ? Tenths(test->differenceTenths) : kNull;
    check["differenceLimit"] = Rounded(object.DifBkg1_2());
    check["limitHigh"] = Rounded(object.dLbkgMinCr2());
    checks.append(check);
    return checks;
  }
  // The spread is the difference of two whole tenths, so the subtraction is exact: 853 and 821
  // give 32, written as 3.2. If either end is missing, both value and verdict are null.
  const TSpread spread = PositionSpread(object, *series.objectSeries);
  const bool spreadKnown = spread.min && spread.max;
  QJsonObject spreadCheck =
      Check("spread", spreadKnown ? Tenths(spread.max->tenths - spread.min->tenths) : kNull,
            spread.limit, Met(spreadKnown, spreadKnown && spread.passed()));
  spreadCheck["min"] = spread.min ? Tenths(spread.min->tenths) : kNull;
  spreadCheck["max"] = spread.max ? Tenths(spread.max->tenths) : kNull;
  checks.append(spreadCheck);

  const TData& o = *series.objectSeries;
  const TData& b = *series.background1;
  const QJsonValue marginLimit = Rounded(object.dLbkgMin());
  // Shared by the background margins below. An undefined band leaves the key out, while a null
  // band writes it as null; this separates a check that has no band from one whose band was not
  // found.
  const auto margin = [&](const char* name, std::optional<int> tenths, QJsonValue position,
                          QJsonValue band) {
    QJsonObject check = Check(name, Tenths(tenths), marginLimit,
                              Met(tenths.has_value(), tenths && MarginMet(*tenths, object)));
    check["position"] = position;
    if (!band.isUndefined()) check["band"] = band;
    checks.append(check);
  };
  if (object.BandType() != btLevelA) {
    const std::optional<TFoundLevel> band = LowestBandMargin(o, b);
    margin("background-margin-band", band ? std::optional<int>(band->tenths) : std::nullopt,
           band ? QJsonValue(band->position) : kNull,
           band ? QJsonValue(Q(BandLabel(band->band))) : kNull);
  }
  const std::optional<TFoundLevel> total = LowestTotalMargin(o, b);
  margin("background-margin-A", total ? std::optional<int>(total->tenths) : std::nullopt,
         total ? QJsonValue(total->position) : kNull, QJsonValue(QJsonValue::Undefined));
  // The surface margin is computed only when a total margin exists; otherwise its value and
  // verdict are null.
  margin("background-margin-surface", total ? SurfaceMargin(o, b) : std::nullopt, kNull,
         QJsonValue(QJsonValue::Undefined));

  const QJsonValue k2Limit = Rounded(object.CorK2Max());
  // With bands, the largest correction is judged and its band named; an A-level object is judged
  // on its single K2A instead.
  if (object.BandType() != btLevelA) {
    const std::optional<TFoundLevel> largest = LargestEnvironmentalCorrection(object);
    QJsonObject check = Check(
        "environmental-correction", largest ? Tenths(largest->tenths) : kNull, k2Limit,
        Met(largest.has_value(), largest && EnvironmentalCorrectionMet(largest->tenths, object)));
    check["band"] = largest ? QJsonValue(Q(BandLabel(largest->band))) : kNull;
    checks.append(check);
  } else {
    const bool has = object.HasK2A();
    checks.append(
        Check("environmental-correction", has ? Tenths(object.ScalarTenths(scK2A)) : kNull, k2Limit,
              Met(has, has && EnvironmentalCorrectionMet(object.ScalarTenths(scK2A), object))));
  }

  if (object.AreaType() >= 0 && object.AreaType() <= 2 && object.IsIncluded(-1, -1, -1)) {
    // A standard may have no limit; the indices are then still listed, with a null limit and
    // verdict. Otherwise whole tenths are compared and equality passes: against a limit of 50
    // tenths, 50 is met and 51 is not.
    const std::optional<double> limit = DirectivityLimit(object.Standard());
    for (const TDirectivityIndex& index : DirectivityIndices(object)) {
      QJsonObject check = Check(
          "directivity", Tenths(index.tenths), Rounded(limit),
          Met(index.tenths && limit, index.tenths && limit && *index.tenths <= ToTenths(*limit)));
      check["position"] = index.position;
      checks.append(check);
    }
  }
  return checks;
}

}  // namespace

QJsonDocument ResultsJson(const TWorkspace& workspace, const TData& object,
                          const TSigmaR0& sigmaR0) {
  // The meteorological corrections and the uncertainty below are each worked out once and may be
  // empty; the keys that depend on them are then null, while the others are still filled from the
  // object.
  const std::optional<TMeteoCorrections> meteo = MeteoCorrectionsOf(object);
  // LwA + C1 + C2 as the report adds them: the shown corrections.
  const auto corrected = [&meteo](std::optional<double> level) {
    // The level goes into the sum as read and rounding comes last: 84.26 with a shown sum of 0.3
    // gives 84.56, written as 84.6.
    return level && meteo ? Rounded(*level + ShownSum(*meteo)) : kNull;
  };
  QJsonArray bands;
  for (const int band : ObjectBands(object)) {
    const std::optional<double> power = Correction(object, kRowPower, band);
    bands.append(QJsonObject{{"band", Q(BandLabel(band))},
                             {"K1", Rounded(Correction(object, kRowK1, band))},
                             {"K2", Rounded(Correction(object, kRowK2, band))},
                             {"Lw", Rounded(power)},
                             {"LwC1C2", corrected(power)}});
  }
  const std::optional<double> lwA = Scalar(object.HasLwA(), object.GetLwA());
  const std::optional<TUncertainty> u = UncertaintyOf(object, sigmaR0);
  const QJsonObject results{
      {"bands", bands},
      {"K1A", Rounded(Scalar(object.HasK1A(), object.GetK1A()))},
      {"K2A", Rounded(Scalar(object.HasK2A(), object.GetK2A()))},
      {"LwA", Rounded(lwA)},
      {"C1", Rounded(meteo ? std::optional<double>(meteo->C1) : std::nullopt)},
      {"C2", Rounded(meteo ? std::optional<double>(meteo->C2) : std::nullopt)},
      {"LwAC1C2", corrected(lwA)},
      {"U", u ? Rounded(u->U) : kNull},
      {"sigmaR0", u ? Rounded(u->sigmaR0) : kNull},
      {"sigmaOmc", u ? Rounded(u->sigmaOmc) : kNull}};
  return QJsonDocument(QJsonObject{
      {"object", QJsonObject{{"name", Q(object.GetDisplayName())},
                             {"file", object.LoadedFromFile() ? Q(object.DataName()) : kNull}}},
      {"settings", Settings(object)},
      {"meteo",
       QJsonObject{
           {"temperature", Rounded(Scalar(object.HasTemperature(), object.GetTemperature()))},
           {"pressure", Rounded(Scalar(object.HasPressure(), object.GetPressure()))},
           {"humidity", Rounded(Scalar(object.HasHumidity(), object.GetHumidity()))}}},
      {"results", results},
      {"checks", Checks(workspace, object)}});
}

}  // namespace phonix
