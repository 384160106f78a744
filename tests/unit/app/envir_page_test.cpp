// The environment page: what it shows of an object, how typed values are
// cleaned, refused and applied, and where a correction column comes from and
// goes to (pattern, library table, the page's clipboard).
#include "app/pages/envir_page.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "app/pages/library_access.h"
#include "core/surfaces.h"
#include "library_fixture.h"

namespace phonix::test {
namespace {

// A grid row is the band index plus 16: row 0 is band -16, row 16 is band 0 and row 17 is band 1.
// The rows stay the same whatever bands the object has.
constexpr int kRow1k = 16;    // band index 0
constexpr int kRow1k25 = 17;  // band index 1, no octave centre

// Plays both parts the page needs, its host and its view, and passes itself twice to the page's
// constructor. Library choices are answered from the chosen queue, while modes, applied and focus
// record what the page called, so a test can check the calls as well as the results. The
// workspace, power, places and script members come from LibraryFixture.
class EnvirPageTest : public LibraryFixture, public TEnvirPageHost, public TEnvirPageView {
 protected:
  TWorkspace& Workspace() override { return ws; }
  TSoundPower& Power() override { return power; }
  const TFilePlaces& Places() override { return places; }
  // The mode is recorded before the queue is looked at, so a cancelled choice leaves its trace
  // too. An empty queue stands for Cancel: name is left untouched and the page gets false.
  bool ChooseLibraryEntry(int mode, std::string& name) override {
    modes.push_back(mode);
    if (chosen.empty()) return false;
    name = chosen.front();
    chosen.pop_front();
    return true;
  }
  void ObjectApplied(TData*) override { ++applied; }
  void ShowPage() override {}
  void FocusK2A() override { focus = "K2A"; }
  void FocusGrid() override { focus = "grid"; }

  // The bands run from -9 to 9, which are grid rows 7 to 25; the rows outside them can still be
  // typed into and copied.
  static TLayout Third() { return {.bandType = btThirdOctave, .bandMin = -9, .bandCount = 19}; }
  // Seven octaves three band indices apart cover the same range, -9, -6 and so on up to 9, so band
  // 1 is not among them.
  static TLayout Octave() { return {.bandType = btOctave, .bandMin = -9, .bandCount = 7}; }

  // The object must be the current element before the page loads, because LoadFromCurrent takes no
  // argument and reads the workspace. Values set on the object after this call need another load
  // to be shown.
  TData* Current(const TLayout& layout) {
    TData* root = NewObject(layout);
    ws.SetCurrentElement(root);
    page.LoadFromCurrent();
    return root;
  }
  // Types into a cell of the current page as the grid's editor does.
  void TypeCell(int column, int row, const std::string& text) {
    // CommitCell takes only the text, so the cell has to be selected first. The assertion leaves
    // just this helper when the cell is read-only; the calling test goes on.
    page.SelectCell(column, row);
    std::string editor;
    ASSERT_TRUE(page.BeginCellEdit(editor));
    page.CommitCell(text);
  }
  // Enter and exit come as a pair: the text is cleaned and judged on exit, for the field that was
  // entered.
  void TypeField(TEnvirField field, const std::string& text) {
    page.EditEnter(field);
    page.EditExit(field, text);
  }

  std::deque<std::string> chosen;
  std::vector<int> modes;
  int applied = 0;
  std::string focus;
  // Declared last, so the page is destroyed first, while the queue and the records that its
  // callbacks write to still exist.
  TEnvirPage page{*this, *this};
};

// K2A stops at ±3000,0 dB like every correction; the meteorological values
// have no range and stop only short of the markers in tenths.
TEST_F(EnvirPageTest, FieldsAreCleanedRoundedAndRefusedBeyondTheLimit) {
  // For a refused value, shown is what the field held before the typing, not an empty text.
  struct Case {
    TEnvirField field;
    std::string typed;
    std::string shown;
  };
  // Cleaning comes before the limit: "1e9" loses its letter and is read as 19, and the minus of a
  // pressure is dropped. Tenths are rounded, not cut: 45,67 gives 45,7, while the exact halves
  // 1,25 and 4000,25 go to the even tenth, 1,2 and 4000,2. The largest humidity taken,
  // 214748364,6, is 2147483646 tenths; one tenth more is the largest 32-bit integer and is
  // refused.
  const Case cases[] = {
      {efEnvir, "-2,34", "-2,3"},
      {efTemp, "1.25", "1,2"},
      {efTemp, "abc", "7"},
      {efPress, "-5", "5"},
      {efHumin, "45,67", "45,7"},
      {efTemp, "", ""},
      {efEnvir, "3000,0", "3000,0"},
      // Beyond ±3000,0 the value would become the unset or invalid marker.
      {efEnvir, "3000,1", "7,0"},
      {efTemp, "-99999999999", "7"},
      {efPress, "1e9", "19"},
      {efPress, "99999", "99999"},
      {efTemp, "-4000,25", "-4000,2"},
      {efHumin, "214748364,6", "214748364,6"},
      {efHumin, "214748364,7", ""},
      {efTemp, "-214748364,7", "7"},
  };
  for (const Case& c : cases) {
    TData* root = Current({});
    root->SetTemperature(7);
    root->SetK2A(7);
    // Current loaded the page before the 7 was set on the object, so it is loaded again; otherwise
    // a refused value would not fall back to 7.
    page.LoadFromCurrent();
    page.EditEnter(c.field);
    // A field starts from what the object holds; pressure from its first edit.
    if (c.field == efPress) TypeField(efPress, "17");
    // Humidity is emptied first, which is why its refused value is expected to show as an empty
    // text.
    if (c.field == efHumin) TypeField(efHumin, "");
    page.EditEnter(c.field);
    page.EditExit(c.field, c.typed);
    EXPECT_EQ(page.FieldText(c.field), c.shown) << c.typed;
    ws.CloseAll();
  }
}

// The number typed for K2A is far beyond the limit and is refused, so Apply must leave the
// object's K2A unset while the temperature typed next to it is stored by the same call. One Apply
// reports the object once and leaves nothing pending.
TEST_F(EnvirPageTest, AppliedK2ANeverBecomesAMarker) {
  TData* root = Current({});
  TypeField(efEnvir, "12345678901");
  TypeField(efTemp, "21,5");
  page.Apply();
  EXPECT_FALSE(root->HasK2A());
  EXPECT_EQ(root->ScalarTenths(scK2A), kTenthsUnset);
  EXPECT_DOUBLE_EQ(root->GetTemperature(), 21.5);
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(page.HasPendingEdits());
}

// All three values lie beyond the 3000,0 that limits K2A. They must reach the object unrounded to
// any limit, and the fields must still show them after Apply.
TEST_F(EnvirPageTest, MeteorologicalValuesBeyondTheCorrectionLimitAreStored) {
  TData* root = Current({});
  TypeField(efTemp, "-3500");
  TypeField(efPress, "99999,9");
  TypeField(efHumin, "3000,1");
  page.Apply();
  EXPECT_DOUBLE_EQ(root->GetTemperature(), -3500);
  EXPECT_DOUBLE_EQ(root->GetPressure(), 99999.9);
  EXPECT_DOUBLE_EQ(root->GetHumidity(), 3000.1);
  EXPECT_EQ(page.FieldText(efPress), "99999,9");
  EXPECT_EQ(page.FieldText(efHumin), "3000,1");
}

TEST_F(EnvirPageTest, K1ALineFollowsTheObject) {
  // Background 50 dB; object+background 54 dB (margin below dLbkgMin 6) or 70 dB.
  struct Case {
    // An objectLevel of 0 means that no series is filled, which gives the row for an object not
    // yet measured.
    TStandard standard;
    double objectLevel;
    std::string value;
    bool bold, red, labels;
  };
  // With a margin d the correction is -10 lg(1 - 10^(-0.1 d)). For 70 dB the margin is 20 and the
  // result 0,04 shows as 0,0. For 54 dB the margin of 4 would give 2,2, but the line shows 1,3,
  // the value at the limit of 6, and turns red to mark that the margin is too small.
  const Case cases[] = {
      {ts3744_2011, 0, "zostanie obliczona", false, false, true},
      {ts3744_2011, 70, "0,0", true, false, true},
      {ts3744_2011, 54, "1,3", true, true, true},
      {ts60076_2017, 0, "\u2014\u2014\u2014", false, false, false},
  };
  for (const Case& c : cases) {
    TData* root = Current({.positions = 2, .standard = c.standard});
    if (c.objectLevel > 0) {
      // Series 0 holds the background and series 1 the object with background; a constant level in
      // every cell makes the margin the plain difference of the two numbers.
      FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
      FillSeries(*Series(root, 1), [&](int, int, int, int) { return c.objectLevel; });
    }
    page.LoadFromCurrent();
    EXPECT_EQ(page.K1A().value, c.value);
    EXPECT_EQ(page.K1A().bold, c.bold) << c.value;
    EXPECT_EQ(page.K1A().red, c.red) << c.value;
    EXPECT_EQ(page.K1A().labels, c.labels) << c.value;
    EXPECT_TRUE(page.LevelPanelVisible());
    // The level panel stays visible in each row, while the K2A subscript goes away for
    // ts60076_2017 only.
    EXPECT_EQ(page.K2ASubscriptVisible(), c.standard != ts60076_2017);
    ws.CloseAll();
  }
}

TEST_F(EnvirPageTest, CellColoursFollowCorK2MaxAndOctaves) {
  Current(Third());
  // The value is above the allowed K2 and its band belongs to the object, so the cell turns red.
  // Typing also ticks the column's box and makes the page pending.
  TypeCell(2, kRow1k25, "4,1");
  EXPECT_EQ(page.Cell(2, kRow1k25).text, "4,1 dB");
  EXPECT_EQ(page.Cell(2, kRow1k25).colour, TCellColour::Red);
  EXPECT_TRUE(page.Checked(2));
  EXPECT_TRUE(page.HasPendingEdits());
  // The cell cleans its text as the fields do: the letters go and 1.25 becomes 1,2. If nothing is
  // left, or the number passes the limit, the cell keeps the 1,2 it had.
  TypeCell(3, kRow1k, "1.25xyz");
  EXPECT_EQ(page.Cell(3, kRow1k).text, "1,2 dB");
  TypeCell(3, kRow1k, "letters");
  EXPECT_EQ(page.Cell(3, kRow1k).text, "1,2 dB");
  TypeCell(3, kRow1k, "-3000,5");
  EXPECT_EQ(page.Cell(3, kRow1k).text, "1,2 dB");
  ws.CloseAll();

  Current(Octave());
  // The same 4,1 that was red with third-octave bands is grey here, because the band is no octave
  // centre: grey goes before red.
  TypeCell(2, kRow1k25, "4,1");
  EXPECT_EQ(page.Cell(2, kRow1k25).colour, TCellColour::Grey);
  TypeCell(2, kRow1k, "4,1");
  EXPECT_EQ(page.Cell(2, kRow1k).colour, TCellColour::Red);
  // This column was never typed into, so grey follows from the row alone and not from a value.
  EXPECT_EQ(page.Cell(4, kRow1k25).colour, TCellColour::Grey);
}

TEST_F(EnvirPageTest, FindingsOfTheCorrectionSource) {
  TData* target = NewObject(
      {.bandType = btThirdOctave, .bandMin = -9, .bandCount = 19, .areaType = 0, .radius = 2});
  const TSourceGeometry same = GeometryOf(*target);
  // Each copy differs from the target in one respect only, so a finding can be traced to a single
  // cause.
  TSourceGeometry aOnly = same, box = same, radius = same, octave = same;
  aOnly.BandType = btLevelA;
  box.AreaType = 1;
  radius.SphereRadius = 3;
  octave.BandType = btOctave;
  struct Case {
    int column;
    TSourceKind kind;
    const TSourceGeometry* source;
    bool fromColumn2;
    int finding;
  };
  // The rows also fix the order of the checks. For the clipboard the surface type comes first: box
  // gives sfArea although the column is not environmental, while radius gives sfNotEnvironmental
  // and its different radius is not reported. A table brings no geometry, hence the null source.
  const Case cases[] = {
      {3, TSourceKind::Pattern, &aOnly, false, sfNone},  // not column 2: no check
      {2, TSourceKind::Table, nullptr, false, sfTable},
      {2, TSourceKind::Clipboard, &same, false, sfNotEnvironmental},
      {2, TSourceKind::Clipboard, &radius, false, sfNotEnvironmental},
      {2, TSourceKind::Clipboard, &box, false, sfArea},
      {2, TSourceKind::Clipboard, &same, true, sfNone},
      {2, TSourceKind::Pattern, &aOnly, false, sfNotAnalyser},
      {2, TSourceKind::Pattern, &box, false, sfArea},
      {2, TSourceKind::Pattern, &radius, false, sfRadius},
      {2, TSourceKind::Pattern, &octave, false, sfBands},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CorrectionFinding(*target, c.column, c.kind, c.source, c.fromColumn2), c.finding)
        << c.column << " " << static_cast<int>(c.kind);
  }
}

// A surface set by its radius (hemisphere, its sectors by walls, the far
// contour) is compared by the radius alone; a box or the near contour by its sizes.
TEST_F(EnvirPageTest, SurfacesAreComparedByWhatDefinesThem) {
  TData* target = NewObject(Third());
  target->SetSphereRadius(2);
  target->SetDim_X(5);
  target->SetDim_Y(4);
  target->SetDim_Z(3);
  for (int area = 0; area <= kAreaTypeMax; ++area) {
    target->SetAreaType(area);
    // Both copies are taken after the area type is set, so they agree with the target on it and
    // differ only in the radius or in one dimension.
    TSourceGeometry radius = GeometryOf(*target), size = radius;
    radius.SphereRadius = 2.5F;
    size.Dim_Y = 4.5F;
    const bool byRadius = area <= 2 || area == 7;
    EXPECT_EQ(CorrectionFinding(*target, 2, TSourceKind::Pattern, &radius, false),
              byRadius ? sfRadius : sfNone)
        << area;
    // The clipboard source is marked as coming from column 2, because otherwise sfNotEnvironmental
    // would be found before the sizes are compared.
    EXPECT_EQ(CorrectionFinding(*target, 2, TSourceKind::Clipboard, &size, true),
              byRadius ? sfNone : sfSize)
        << area;
  }
}

TEST_F(EnvirPageTest, ClipboardRoundTripAsksOnlyForTheEnvironmentalColumn) {
  Current(Third());
  TypeCell(3, kRow1k, "-1,5");
  // Row 0 is band -16, outside the object's own bands. It is filled to show that copying takes the
  // whole column, not only the bands in use.
  TypeCell(3, 0, "0,5");
  page.SelectCell(3, 0);
  page.CopyToClipboard();
  ASSERT_TRUE(page.Clipboard().valid);
  EXPECT_FALSE(page.Clipboard().fromEnvironmentalColumn);

  // Another surface: column 3 takes it as it is, column 2 asks.
  TData* other =
      NewObject({.bandType = btThirdOctave, .bandMin = -9, .bandCount = 19, .areaType = 1});
  ws.SetCurrentElement(other);
  page.LoadFromCurrent();
  page.SelectCell(3, 0);
  page.PasteFromClipboard();
  EXPECT_EQ(page.Cell(3, kRow1k).text, "-1,5 dB");
  EXPECT_TRUE(script.Asked().empty());
  page.SelectCell(2, 0);
  script.Then(ansNo);
  page.PasteFromClipboard();
  EXPECT_EQ(script.Last().caption, "Pobierz poprawkę środowiskową");
  EXPECT_EQ(script.Last().text,
            "UWAGA\r\nObiekt docelowy i źródłowy posiadają inaczej zdefiniowane powierzchnie "
            "pomiarowe.\r\nCzy na pewno pobrać poprawkę?");
  // After "no" the column is as empty as before; the same paste is then repeated with "yes" and
  // goes through, so the refusal did not spoil the clipboard.
  EXPECT_EQ(page.Cell(2, kRow1k).text, "");
  script.Then(ansYes);
  page.PasteFromClipboard();
  EXPECT_EQ(page.Cell(2, kRow1k).text, "-1,5 dB");
  EXPECT_EQ(focus, "grid");

  page.Apply();
  // Grid column n is correction n - 1 of the object: columns 2 and 3 are read back as corrections
  // 1 and 2, and row 0 as band -16.
  EXPECT_TRUE(other->GetCorrectionUsed(1));
  EXPECT_TRUE(other->GetCorrectionUsed(2));
  EXPECT_DOUBLE_EQ(other->GetCorrection(1, 0), -1.5);
  EXPECT_DOUBLE_EQ(other->GetCorrection(2, -16), 0.5);
  // Band 1 was never typed, and the copy must carry it as unset, not as 0.
  EXPECT_FALSE(other->IsCorrectionSet(2, 1));
}

TEST_F(EnvirPageTest, PatternSources) {
  // The two patterns differ in what they can give: the first has only an A-weighted total, the
  // second a value for each band, a tenth of its index, so that a wrong row would show.
  AddPattern("A-ważony", {.areaType = 0, .radius = 2}, [](TData& p) { p.SetRssDiffA(-2.34); });
  AddPattern("Widmo", Third(), [](TData& p) {
    for (int band = -9; band <= 9; ++band) p.SetCorrection(-3, band, band / 10.0);
  });

  // K2A of an A-weighted object.
  TData* root = Current({.radius = 2});
  chosen = {"A-ważony"};
  // The total of -2.34 goes into the K2A field rounded to a tenth, and the object gets this
  // rounded -2,3 on Apply, not the pattern's full value.
  page.GetK2AFromPattern();
  EXPECT_EQ(modes, std::vector<int>{lmChoosePattern});
  EXPECT_EQ(page.FieldText(efEnvir), "-2,3");
  EXPECT_EQ(focus, "K2A");
  page.Apply();
  EXPECT_DOUBLE_EQ(root->GetK2A(), -2.3);
  ws.CloseAll();

  // A band object refuses a pattern of A-weighted totals, takes a spectrum.
  Current(Third());
  page.SelectCell(2, 0);
  chosen = {"A-ważony"};
  // The answer only acknowledges the error message. The refused pattern must leave the page
  // without pending edits.
  script.Then(ansYes);
  page.OpenFromPattern();
  EXPECT_EQ(script.Last().caption, "BŁĄD");
  EXPECT_NE(script.Last().text.find("trybie analizatora"), std::string::npos);
  EXPECT_FALSE(page.HasPendingEdits());
  chosen = {"Widmo"};
  page.OpenFromPattern();
  // Row 17 is band 1 and gets 1 / 10 = 0,1. Row 0 is band -16, which the pattern does not set, so
  // it stays empty.
  EXPECT_EQ(page.Cell(2, kRow1k25).text, "0,1 dB");
  EXPECT_EQ(page.Cell(2, 0).text, "");
  EXPECT_TRUE(page.Checked(2));
}

TEST_F(EnvirPageTest, EraseAsksUntilTheBoxIsCleared) {
  Current(Third());
  TypeCell(4, 3, "2");
  // The second argument is the state the check box is left in: false clears "always ask", and the
  // next erase goes without a question.
  script.Then(ansYes, false);
  page.EraseColumn();
  EXPECT_EQ(script.Last().text,
            "Czy na pewno wyczyścić dane poprawek widmowych\r\nz kolumny 'osłona "
            "przeciwwietrzna'?");
  EXPECT_EQ(script.Last().checkBoxText, "Zawsze pytaj o potwierdzenie");
  EXPECT_EQ(page.Cell(4, 3).text, "");
  EXPECT_FALSE(page.Checked(4));
  EXPECT_FALSE(page.AskBeforeErase());
  TypeCell(4, 3, "2");
  page.EraseColumn();  // no question any more
  EXPECT_EQ(page.Cell(4, 3).text, "");
  ws.CloseAll();

  // An empty column erased after another edit keeps the page pending.
  Current(Third());
  TypeField(efTemp, "20");
  page.SelectCell(5, 0);
  // The column is already empty, so erasing it changes nothing; it must not reset the pending
  // state that the temperature left.
  page.EraseColumn();
  EXPECT_TRUE(page.ApplyEnabled());
}

TEST_F(EnvirPageTest, PatternColumnTwoIsReadOnlyButCanBeSaved) {
  // The second argument makes the object a pattern. Its correction 1 is grid column 2, which may
  // then be copied and saved as a table but not edited or switched.
  TData* pattern = NewObject(Third(), true);
  pattern->SetCorrection(1, 0, 1.0);
  ws.SetCurrentElement(pattern);
  page.LoadFromCurrent();
  EXPECT_FALSE(page.BoxEnabled(2));
  EXPECT_TRUE(page.BoxEnabled(3));
  page.SelectCell(2, kRow1k);
  std::string editor;
  EXPECT_FALSE(page.BeginCellEdit(editor));
  EXPECT_TRUE(page.SaveEnabled());
  page.CopyToClipboard();
  EXPECT_TRUE(page.Clipboard().fromEnvironmentalColumn);
  chosen = {"Tło hali"};
  page.SaveAsTable();
  EXPECT_EQ(TableNames(), std::vector<std::string>{"Tło hali"});
  EXPECT_EQ(modes.back(), lmSaveTable);
}

TEST_F(EnvirPageTest, FailedLibraryWriteIsReported) {
  // A base folder that cannot hold files.
  places.baseFolder = (folder / "plik").string();
  std::ofstream(places.baseFolder) << "x";
  Current(Third());
  TypeCell(3, 0, "1");
  chosen = {"Mikrofon"};
  script.Then(ansYes);
  page.SaveAsTable();
  EXPECT_EQ(script.Last().caption, "BŁĄD");
  EXPECT_EQ(script.Last().text,
            "Wystąpił błąd podczas zapisu pliku:\r\n" + places.CorrectionFile());
}

TEST_F(EnvirPageTest, TableIsFoundByNameAfterTheLibraryChanged) {
  // The two tables hold different values, 9 and -0,5, so the cell tells which one was really read.
  AddTable("Pierwsza", 9);
  AddTable("Mikrofon", -0.5);
  Current(Third());
  page.SelectCell(3, 0);
  // The list was read before "Pierwsza" went: its position now names nothing.
  ASSERT_TRUE(Library().RemoveCorrectionAt(*FindCorrectionTable(Library(), "Pierwsza")));
  chosen = {"Mikrofon"};
  page.OpenFromTable();
  EXPECT_EQ(page.Cell(3, kRow1k).text, "-0,5 dB");
  chosen = {"Pierwsza"};
  // The entry chosen is gone from the library: an error is shown and the column keeps the values
  // read before.
  script.Then(ansYes);
  page.OpenFromTable();
  EXPECT_EQ(script.Last().caption, "BŁĄD");
  EXPECT_EQ(page.Cell(3, kRow1k).text, "-0,5 dB");
}

TEST_F(EnvirPageTest, ReadOnlyOrMeasuredObjectIsNotEditable) {
  TData* root = Current(Third());
  EXPECT_TRUE(page.Editable());
  ws.SetMeasuredElement(Series(root, 0));
  // Refresh is enough to pick up a change of the measured element or of the read-only flag; no new
  // load is needed.
  page.Refresh();
  EXPECT_FALSE(page.Editable());
  EXPECT_FALSE(page.BoxEnabled(3));
  // The measurement is ended first, so that the read-only flag alone accounts for the next result.
  ws.SetMeasuredElement(nullptr);
  root->SetReadOnly(true);
  page.Refresh();
  EXPECT_FALSE(page.Editable());
  ws.SetCurrentElement(Series(root, 0));
  root->SetReadOnly(false);
  page.LoadFromCurrent();
  EXPECT_FALSE(page.Editable());  // a series shows its object, unchanged
  EXPECT_EQ(page.Object(), root);
}

}  // namespace
}  // namespace phonix::test
