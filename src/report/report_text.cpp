/*
 * Builds the automatic part of the report as one Polish text, reading the object and its series
 * without changing them. A writer appends section after section to a shared string, so the order
 * of calls in Build is the order on the page. Layout rests on tabs: Spread measures where its
 * verdict starts, and later sections add tabs until their own verdicts reach that column. Missing
 * values become dashes or words. The result is empty only when the test of the two backgrounds
 * cannot be formed.
 */
#include "report/report_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/meteo_corrections.h"
#include "core/number_format.h"
#include "core/surfaces.h"
#include "core/tdata.h"
#include "core/tenths.h"
#include "core/uncertainty.h"
#include "core/workspace.h"
#include "report/text_width.h"

namespace phonix {

namespace {

// Row numbers of the correction table. Negative rows hold results: the power and, for a reference
// source, the nominal power and the calculated correction. Rows 0 to kRowLast hold the applied
// corrections, 0 being K1 and 1 the environmental one.
constexpr int kRowRssDiff = -3;
constexpr int kRowRssPower = -2;
constexpr int kRowPower = -1;
constexpr int kRowLast = 4;

constexpr const char* kNone = "------";
constexpr const char* kNoPosition = "--";
constexpr const char* kMet = "> kryterium spełnione";
constexpr const char* kFailed = "> KRYTERIUM NIESPEŁNIONE";

std::string Db(double value) {
  return FormatF1(value) + "dB";
}
std::string DbTenths(int tenths) {
  return Db(FromTenths(tenths));
}
const char* Verdict(bool met) {
  return met ? kMet : kFailed;
}

bool HasBands(const TData& object) {
  return object.BandType() != btLevelA;
}

// Empty for an A-only object, so callers can loop over the result without asking for the band type
// first.
std::vector<int> ObjectBands(const TData& object) {
  std::vector<int> bands;
  for (int b = 0; HasBands(object) && b < object.BandCount(); ++b) {
    bands.push_back(BandIndexOf(object.BandType(), object.BandMin(), b));
  }
  return bands;
}

// A band label and the tabs that bring the next column to the same stop.
std::string BandColumn(int band) {
  const std::string label = BandLabel(band);
  // With tab stops every 8 characters both cases end at column 16: a label of 6 and the leading
  // space take 7 and need two tabs, while a label of 7 fills 8 and needs one.
  return " " + label + (label.size() < 7 ? "\t\t" : "\t");
}

// A cell of the correction table: value, "BŁĄD" when invalid, else "------".
std::string TableCell(const TData& object, int row, int band) {
  if (object.IsCorrectionSet(row, band)) return Db(object.GetCorrection(row, band));
  if (object.IsCorrectionInvalid(row, band)) return "BŁĄD";
  return kNone;
}

// Text without its trailing line breaks, followed by one when not empty.
std::string Paragraph(const std::string& text) {
  // Two trailing breaks shrink to one. Text of nothing but line breaks finds no last character and
  // yields an empty string, not an empty line.
  const std::size_t end = text.find_last_not_of("\r\n");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1) + "\r\n";
}

std::string SurfaceDimensions(const TData& object) {
  const std::string area = "(S=" + FormatS(object.SurfaceArea(), 4) + "m^2)\r\n";
  // Area types described by a radius print one length. The others print three dimensions, and area
  // type 6 changes only the label in front of them.
  if (AreaTypeUsesRadius(object.AreaType())) {
    return " Promień sfery pomiarowej: \t\t" + FormatS(object.SphereRadius(), 3) + "m " + area;
  }
  return std::string(" Wymiary") + " " + (object.AreaType() == 6 ? "h × x × lm" : "2a × 2b × c") +
         ": \t\t\t" + FormatS(object.Dim_X(), 3) + "m × " + FormatS(object.Dim_Y(), 3) + "m × " +
         FormatS(object.Dim_Z(), 3) + "m " + area;
}

std::string BandRangeName(const TData& object) {
  switch (object.BandType()) {
    case btOctave:
    case btThirdOctave: {
      const std::vector<int> bands = ObjectBands(object);
      std::string name = object.BandType() == btOctave ? "pasma oktawowe" : "pasma 1/3 oktawowe";
      if (!bands.empty()) name += " " + BandLabel(bands.front()) + "÷" + BandLabel(bands.back());
      return name;
    }
    default: return "cały zakres słyszalny";
  }
}

// Meant for a single use: Build moves the text out. The writer keeps references, so workspace,
// object, series and style must outlive it.
class TReportWriter {
 public:
  TReportWriter(const TWorkspace& workspace, const TData& object, const TReportSeries& series,
                const TReportStyle& style)
      : workspace_(workspace), object_(object), series_(series), style_(style) {}

  // The standard picks one of two paths. With a second background, the test of the two backgrounds
  // replaces the spread, margin, environmental and directivity checks. Otherwise those four run,
  // and Spread has to come first because it sets the verdict column. If the test cannot be formed,
  // the sections already written are dropped with the writer.
  std::optional<std::string> Build() {
    Title();
    Conditions();
    BackgroundConditions();
    Corrections();
    text_ += "KWALIFIKACJA ZMIERZONYCH WARTOŚCI I ŚRODOWISKA POMIAROWEGO wg " +
             StandardName(object_.Standard()) + ": \r\n\r\n";
    OverloadNote();
    if (StandardHasSecondBackground(object_.Standard())) {
      if (!BackgroundTestTable()) return std::nullopt;
    } else {
      Spread();
      Margins();
      EnvironmentalCorrection();
      Directivity();
    }
    SoundPower();
    MeteoCorrections();
    Uncertainty();
    // A member is not moved on return by itself, so without std::move the whole text would be
    // copied.
    return std::move(text_);
  }

 private:
  bool IsSecondBackgroundStandard() const {
    return StandardHasSecondBackground(object_.Standard());
  }

  // Measures from behind the last line break, or the whole text if there is none. How far a tab
  // reaches depends on what stands before it, so the line is measured whole each time.
  double LastLineWidth() const {
    const std::size_t start = text_.rfind('\n');
    return style_.width.LineWidth(
        std::string_view(text_).substr(start == std::string::npos ? 0 : start + 1));
  }
  // Keeps the column that Spread has set, so the margin verdicts line up under the spread verdict.
  void SetColumnIfUnset() {
    if (!column_) column_ = LastLineWidth();
  }
  // Tabs until the last line reaches the verdict column, then the verdict.
  void PadAndVerdict(bool met) {
    while (LastLineWidth() < column_.value_or(0)) text_ += '\t';
    // A line already at or past the column gets no tab before its verdict. Nor does a line written
    // while the column is unset, since that counts as 0.
    text_ += Verdict(met);
  }

  // Items 1 to 4.
  void Title() {
    text_ += "RAPORT Z POMIARU MOCY AKUSTYCZNEJ \t" + FormatDate(style_.today) + "\r\n\r\n";
    text_ += "Obiekt badań: \t\t" + object_.GetDisplayName();
    if (object_.Reference()) text_ += " (wzorcowe źródło dźwięku)";
    std::string file = "brak";
    // A reference source is named by the pattern file from the style, another object by its own
    // data name. "brak" stays for an object not loaded from a file.
    if (object_.LoadedFromFile())
      file = object_.Reference() ? style_.patternFile : object_.DataName();
    text_ += "\r\nPlik dyskowy danych: \t" + file + "\r\n\r\n";
    text_ += "Data rozpoczęcia badań: \t" + FormatDateTime(EarliestStart()) + "\r\n" +
             "Data zakończenia badań: \t" + FormatDateTime(object_.LastChangeTime()) + "\r\n" +
             "\r\n";
    text_ += "PRZEDMIOT BADAŃ: \r\n" + Paragraph(object_.ObjectDescription()) + "\r\n" +
             "STANOWISKO POMIAROWE: \r\n" + Paragraph(object_.PlaceDescription()) + "\r\n" +
             "WARUNKI POMIARU: \r\n";
  }

  // Takes the minimum over the object, its series and their cycles, because a series or cycle may
  // have begun before the object's own start time. Null series are skipped. The end date in Title
  // comes from the object alone.
  TDayCount EarliestStart() const {
    TDayCount earliest = object_.StartTime();
    for (const TData* series : {series_.background1, series_.objectSeries, series_.background2}) {
      if (!series) continue;
      earliest = std::min(earliest, series->StartTime());
      for (const TData* cycle : workspace_.CyclesOf(series)) {
        earliest = std::min(earliest, cycle->StartTime());
      }
    }
    return earliest;
  }

  // Items 5 to 8.
  void Conditions() {
    // An unset value leaves its label standing with nothing after it.
    const auto meteo = [this](const char* label, bool set, double value, const char* unit) {
      text_ += std::string(label) + (set ? FormatG(value) + unit : std::string()) + "\r\n";
    };
    meteo(" Temperatura otoczenia: \t\t", object_.HasTemperature(), object_.GetTemperature(), "°C");
    meteo(" Ciśnienie atmosferyczne: \t\t", object_.HasPressure(), object_.GetPressure(), "hPa");
    meteo(" Wilgotność względna: \t\t\t", object_.HasHumidity(), object_.GetHumidity(), "%");
    text_ += " Powierzchnia pomiarowa: \t\t" + AreaTypeName(object_.AreaType()) + "\r\n";
    text_ += SurfaceDimensions(object_);
    const std::string& twice = object_.CountedTwice();
    text_ += " Ilość pozycji mikrofonu: \t\t" + std::to_string(object_.ChannelCount()) + "\r\n" +
             " Powielone pozycje mikrofonu: \t\t" + (twice.empty() ? "brak" : twice) + "\r\n" +
             " Ilość cykli pomiarowych: \t\t" + std::to_string(object_.Cycle()) + "\r\n" +
             " Czas pomiaru pojedynczego cyklu: \t" + std::to_string(object_.NeedMeasureTime()) +
             "s\r\n" + " Zakres widmowy: \t\t\t" + BandRangeName(object_) + "\r\n";
  }

  // Item 9.
  void BackgroundConditions() {
    text_ += "WARUNKI POMIARU TŁA: \r\n";
    for (const TData* background : {series_.background1, series_.background2}) {
      if (!background) continue;
      std::string p = " ";
      // With two backgrounds, each block opens with the data name and no line break. The first
      // item therefore continues that line, and the tab in p sets the items off from the name.
      if (IsSecondBackgroundStandard()) {
        text_ += " " + background->DataName();
        p = " \t";
      }
      // The channel number is 0-based in the series, while the report counts microphones from 1.
      if (background->UseSingleChannel()) {
        text_ += p + "Użyto pojedynczego mikrofonu nr: \t" +
                 std::to_string(background->NumSingleChannel() + 1) + "\r\n";
      }
      text_ += p + "Ilość cykli pomiarowych: \t\t" + std::to_string(background->Cycle()) + "\r\n";
      text_ += p + "Czas pomiaru pojedynczego cyklu: \t" +
               std::to_string(background->NeedMeasureTime()) + "s\r\n";
    }
  }

  // Item 10.
  void Corrections() {
    // Standards with a second background have no K1 column. The header and the row loop must drop
    // it together, or the values would stand under the wrong headings; the environmental column is
    // then called K instead of K2.
    const bool withK1 = !IsSecondBackgroundStandard();
    text_ += "\r\nWPROWADZONE POPRAWKI: \r\n";
    if (HasBands(object_)) {
      text_ += std::string("\t\t") + (withK1 ? "poziom tła K1 \t" : "") +
               "środowiskowa \t\t\tosłona \r\n pasmo \t\t" + (withK1 ? "(obliczona) \t" : "") +
               "K" + (withK1 ? "2" : "") + " \t\tmikrofon\t" + "przeciwwietrzna\tinne \r\n";
      for (const int band : ObjectBands(object_)) {
        text_ += BandColumn(band);
        for (int row = withK1 ? 0 : 1; row <= kRowLast; ++row) {
          // A correction that is not in use shows dashes even if the table holds a value for it,
          // so the report lists only what was applied.
          text_ += object_.GetCorrectionUsed(row) ? TableCell(object_, row, band) : kNone;
          text_ += row < kRowLast ? "\t\t" : "\t";
        }
        text_ += "\r\n";
      }
    } else {
      if (withK1) {
        text_ += " poziom tła K1A (obliczona): \t";
        // Three cases are told apart: a value, a result marked invalid ("BŁĄD"), and no K1A at all
        // ("brak").
        if (object_.HasK1A()) {
          text_ += Db(object_.GetK1A());
        } else {
          text_ += object_.IsK1AInvalid() ? "BŁĄD" : "brak";
        }
        text_ += "\r\n";
      }
      text_ += std::string(" poprawka środowiskowa K") + (withK1 ? "2A" : "") + ": \t" +
               (object_.HasK2A() ? Db(object_.GetK2A()) : "brak") + "\r\n";
    }
    text_ += "\r\n";
  }

  // Item 12.
  void OverloadNote() {
    const TOverloadFound found = FindOverloads(workspace_, series_);
    if (!found.background && !found.object) return;
    text_ += " UWAGA: Nastąpiło przekroczenie zakresu pomiarowego podczas pomiarów";
    // The words are chosen by exclusion: background alone adds "tła", object alone adds "obiektu",
    // and with both the sentence stays general.
    if (!found.object) text_ += " tła";
    if (!found.background) text_ += " obiektu";
    text_ += ". \r\n\r\n";
  }

  // Item 13.
  bool BackgroundTestTable() {
    const std::optional<TBackgroundTest> test = BackgroundTest(object_, series_);
    // Returns before the table is begun, and false makes Build give up the whole report.
    if (!test) return false;
    const std::string cr1 = FormatF1(object_.dLbkgMinCr1());
    const std::string cr2 = FormatF1(object_.dLbkgMinCr2());
    const std::string dif = FormatF1(object_.DifBkg1_2());
    const std::string none = kNone;
    // The four criterion rows spell out the branches of BackgroundTest from the highest margin
    // down, with the object's own limits. The outer two show dashes for the difference because it
    // plays no part there. The verdict has a column of this table, so it is not padded to column_.
    text_ +=
        "\t\t\todstęp od wyższego tła \t|tło1 - tło2| \twynik testu\r\n"
        " wartości kryterialne: \t   >=" +
        cr2 + "dB \t\t" + "   " + none + " \t" + "test zaliczony" + "\r\n" + "\t\t\t   >=" + cr1 +
        "dB , " + "<" + cr2 + "dB \t" + "   <=" + dif + "dB \t" + "test zaliczony" + "\r\n" +
        "\t\t\t   >=" + cr1 + "dB , " + "<" + cr2 + "dB \t" + "   > " + dif + "dB \t" +
        "test niezaliczony" + "\r\n" + "\t\t\t   < " + cr1 + "dB \t\t" + "   " + none + " \t" +
        "test niezaliczony" + "\r\n" + " wartości zmierzone: \t   " + DbTenths(test->marginTenths) +
        " \t\t" + "   " + DbTenths(test->differenceTenths) + " \t" +
        (test->passed ? "kryterium spełnione" : "KRYTERIUM NIESPEŁNIONE") + "\r\n\r\n";
    return true;
  }

  // Item 14.
  void Spread() {
    const TSpread spread = PositionSpread(object_, *series_.objectSeries);
    const auto level = [](const std::optional<TFoundLevel>& found) {
      return found ? DbTenths(found->tenths) : std::string(kNone);
    };
    const auto position = [](const std::optional<TFoundLevel>& found) {
      return found ? std::to_string(found->position) : std::string(kNoPosition);
    };
    // Subtracts in tenths and formats afterwards, so the printed range agrees with the two printed
    // levels: 721 and 684 give 37.
    const std::string range =
        spread.min && spread.max ? DbTenths(spread.max->tenths - spread.min->tenths) : kNone;
    text_ += " Lpmin: \t" + level(spread.min) +
             " (wartość średnia minimalna  - pozycja mikrofonu " + position(spread.min) + ")\r\n" +
             " Lpmax: \t" + level(spread.max) +
             " (wartość średnia maksymalna - pozycja mikrofonu " + position(spread.max) + ")\r\n" +
             " Lpmax-Lpmin: \t" + range + " (kryterium: nie więcej niż " +
             std::to_string(spread.limit) + ",0dB) " + "\t";
    // Measured before the verdict is appended, so this is where the verdict starts. It is set even
    // without an included position, because the later sections align to it.
    column_ = LastLineWidth();
    // passed() is also false when there are no levels. Asking for min and max first keeps missing
    // data from being printed as a failed criterion.
    if (spread.min && spread.max) text_ += Verdict(spread.passed());
    text_ += "\r\n\r\n";
  }

  // Item 15.
  void Margins() {
    // Needs both the object series and the first background; they are read directly through their
    // pointers.
    const TData& o = *series_.objectSeries;
    const TData& b = *series_.background1;
    // Set by a failing verdict below and not cleared again, so one failure among up to three
    // margins brings the closing note. A missing margin prints dashes and does not count as a
    // failure.
    bool failed = false;
    const auto verdict = [&](int margin) {
      const bool met = MarginMet(margin, object_);
      failed = failed || !met;
      PadAndVerdict(met);
    };
    text_ += " Minimalny odstęp od poziomu tła (kryterium: co najmniej " +
             FormatF1(object_.dLbkgMin()) + "dB): ";
    SetColumnIfUnset();
    text_ += "\r\n";
    if (HasBands(object_)) {
      if (const std::optional<TFoundLevel> band = LowestBandMargin(o, b)) {
        text_ += "  " + DbTenths(band->tenths) +
                 " (pozycja mikrofonu: " + std::to_string(band->position) +
                 ", pasmo: " + BandLabel(band->band) + ") " + "\t";
        verdict(band->tenths);
      } else {
        text_ += std::string("  ") + kNone + "\t (pozycja mikrofonu: " + kNoPosition +
                 ", pasmo: " + kNone + ") ";
      }
      text_ += "\r\n";
    }
    text_ += "  zakres A: \r\n";
    const std::optional<TFoundLevel> total = LowestTotalMargin(o, b);
    if (total) {
      text_ += "   " + DbTenths(total->tenths) +
               " (pozycja mikrofonu: " + std::to_string(total->position) + ")" + "\t";
      verdict(total->tenths);
    } else {
      text_ += std::string("   ") + kNone + " (pozycja mikrofonu: " + kNoPosition + ")" + "\t";
    }
    text_ += "\r\n";
    // The surface margin is not asked for when no position has a total margin, even if both grand
    // means are included.
    const std::optional<int> surface = total ? SurfaceMargin(o, b) : std::nullopt;
    if (surface) {
      text_ += "   " + DbTenths(*surface) + " (średnia na powierzchni pomiarowej)" + "\t";
      verdict(*surface);
    } else {
      text_ += std::string("   ") + kNone + " (średnia na powierzchni pomiarowej)" + "\t";
    }
    text_ += "\r\n";
    if (failed) {
      text_ += " UWAGA:\r\n Wymagania normy " + StandardName(object_.Standard()) +
               " dotyczące hałasu tła nie zostały spełnione.\r\n" +
               " Wynik stanowi górną granicę poziomu mocy akustycznej.\r\n";
    }
    text_ += "\r\n";
  }

  // Item 16.
  void EnvironmentalCorrection() {
    const bool bands = HasBands(object_);
    text_ += std::string(bands ? " Maksymalna poprawka " : " Poprawka ") +
             "środowiskowa (kryterium: nie więcej niż " + FormatF1(object_.CorK2Max()) +
             "dB): \r\n";
    if (bands) {
      text_ += "  K2max: \t";
      // The value is printed with its sign and band, though it was chosen by magnitude. With no
      // correction in use, or none set in the bands, a sentence takes the place of value and
      // verdict.
      if (const std::optional<TFoundLevel> largest = LargestEnvironmentalCorrection(object_)) {
        text_ += DbTenths(largest->tenths) + " (pasmo " + BandLabel(largest->band) + ")" + "\t";
        PadAndVerdict(EnvironmentalCorrectionMet(largest->tenths, object_));
      } else {
        text_ += "nie określono poprawki środowiskowej";
      }
    } else {
      text_ += "  K2A: \t";
      if (object_.HasK2A()) {
        text_ += Db(object_.GetK2A()) + "\t";
        // K2A is passed in tenths, the unit of the band case, so both kinds of object go through
        // the same check.
        PadAndVerdict(EnvironmentalCorrectionMet(object_.ScalarTenths(scK2A), object_));
      } else {
        text_ += "nie określono poprawki środowiskowej";
      }
    }
    text_ += "\r\n\r\n";
  }

  // Item 17.
  void Directivity() {
    // Only area types 0 to 2 with an included grand mean get this section. The test must stay
    // ahead of DirectivityIndices, which reads the grand mean without asking whether it is
    // included.
    if (object_.AreaType() > 2 || object_.AreaType() < 0 || !object_.IsIncluded(-1, -1, -1)) {
      return;
    }
    // A standard may have no limit. The indices are then listed without a criterion or verdicts.
    const std::optional<double> limit = DirectivityLimit(object_.Standard());
    text_ += "WSKAŹNIKI KIERUNKOWOŚCI";
    if (limit) text_ += " (kryterium: nie więcej niż " + FormatF1(*limit) + "dB)";
    text_ += ": \r\n";
    for (const TDirectivityIndex& index : DirectivityIndices(object_)) {
      text_ += " DI" + std::to_string(index.position) + ": \t";
      if (index.tenths) {
        // The extra space stands where a minus sign would, so values of either sign line up.
        text_ += (*index.tenths >= 0 ? " " : "") + DbTenths(*index.tenths);
        if (limit) {
          text_ += " ";
          // Compares with the sign, unlike the environmental check: against a limit of 5.0 dB, 51
          // tenths fail and -60 pass.
          PadAndVerdict(*index.tenths <= ToTenths(*limit));
        }
      } else {
        text_ += kNone;
      }
      text_ += "\r\n";
    }
    text_ += "\r\n";
  }

  // Item 19.
  void SoundPower() {
    text_ += "OBLICZONA MOC AKUSTYCZNA: \r\n";
    const bool pattern = object_.Reference();
    // A plain A-only object needs one line. A reference source takes the table even without bands,
    // because its calculated power, nominal power and correction stand side by side; only the
    // "zakres A" row is then filled.
    if (!HasBands(object_) && !pattern) {
      text_ += " zakres A: " + (object_.HasLwA() ? Db(object_.GetLwA()) : kNone) + "\r\n";
      return;
    }
    if (pattern) {
      text_ +=
          "\t\tobliczona \tnominalna \tobliczona \r\n"
          " pasmo\t\tmoc akustyczna \tmoc akustyczna \tpoprawka \r\n";
    }
    for (const int band : ObjectBands(object_)) {
      text_ += BandColumn(band) + TableCell(object_, kRowPower, band);
      if (pattern) {
        text_ += "\t\t" + TableCell(object_, kRowRssPower, band) + "\t\t" +
                 TableCell(object_, kRowRssDiff, band);
      }
      text_ += "\r\n";
    }
    text_ += " zakres A \t" + (TotalShown() ? Db(object_.GetLwA()) : kNone);
    if (pattern) {
      text_ += "\t\t" + (object_.HasRssLwA() ? Db(object_.GetRssLwA()) : kNone) + "\t\t" +
               (object_.HasRssDiffA() ? Db(object_.GetRssDiffA()) : kNone);
    }
    text_ += "\r\n";
  }

  // LwA stands in the results: for band objects only beside a band result.
  bool TotalShown() const {
    // Without LwA the bands do not matter. An A-only object has an empty band list, so HasLwA
    // decides alone; otherwise one band with its power set is enough.
    if (!object_.HasLwA()) return false;
    const std::vector<int> bands = ObjectBands(object_);
    return bands.empty() || std::any_of(bands.begin(), bands.end(), [this](int band) {
             return object_.IsCorrectionSet(kRowPower, band);
           });
  }

  // After the results, which stay uncorrected: C1, C2 and the results with them.
  void MeteoCorrections() {
    text_ += "\r\nPOPRAWKI METEOROLOGICZNE: \r\n";
    const std::optional<TMeteoCorrections> c = MeteoCorrectionsOf(object_);
    // The reason is written in place of all three values, so the section keeps its lines and says
    // why they are absent.
    if (!c) {
      const std::string why = MeteoMissingText(object_);
      text_ += " C1: \t\t" + why + "\r\n C2: \t\t" + why + "\r\n LwA + C1 + C2: \t" + why +
               "\r\n";
      return;
    }
    // One sum serves all bands and LwA: with 0.3 dB, a band of 80.0 becomes 80.3 and an LwA of
    // 85.0 becomes 85.3. The additions are made for the text only, and the object keeps its
    // values.
    const double sum = ShownSum(*c);
    text_ += " C1: \t\t" + Db(c->C1) + "\r\n C2: \t\t" + Db(c->C2) + "\r\n";
    if (HasBands(object_)) {
      text_ += " Lw + C1 + C2: \r\n";
      for (const int band : ObjectBands(object_)) {
        text_ += BandColumn(band) + (object_.IsCorrectionSet(kRowPower, band)
                                         ? Db(object_.GetCorrection(kRowPower, band) + sum)
                                         : kNone) +
                 "\r\n";
      }
    }
    text_ += " LwA + C1 + C2: \t" + (TotalShown() ? Db(object_.GetLwA() + sum) : kNone) + "\r\n";
  }

  void Uncertainty() {
    text_ += "\r\nNIEPEWNOŚĆ ROZSZERZONA: \r\n";
    const std::optional<TUncertainty> u = UncertaintyOf(object_, style_.sigmaR0);
    if (!u) {
      text_ += " " + UncertaintyMissingText(object_.Standard()) + "\r\n";
      return;
    }
    // U can be known while LwA is not shown. The line then keeps U and puts dashes in place of
    // LwA.
    text_ += " " + (TotalShown() ? UncertaintyLine(object_.GetLwA(), u->U)
                                 : "LwA = " + std::string(kNone) + ", U = " + FormatF1(u->U) +
                                       " dB (k = 2)") +
             "\r\n";
    text_ += " odchylenie standardowe odtwarzalności: \t" + Db(u->sigmaR0) + "\r\n";
    // The deviation from the cycles is optional within a valid result, so U may stand above a text
    // saying that this part is missing.
    text_ += " odchylenie standardowe z cykli: \t" +
             (u->sigmaOmc ? Db(*u->sigmaOmc) : std::string(kSigmaOmcMissing)) + "\r\n";
  }

  const TWorkspace& workspace_;
  const TData& object_;
  const TReportSeries& series_;
  const TReportStyle& style_;
  std::string text_;
  std::optional<double> column_;  // W: where the verdicts stand
};

}  // namespace

// Each call uses a new writer, so no text or verdict column carries over from an earlier report.
std::optional<std::string> ReportAutoText(const TWorkspace& workspace, const TData& object,
                                          const TReportSeries& series, const TReportStyle& style) {
  return TReportWriter(workspace, object, series, style).Build();
}

}  // namespace phonix
