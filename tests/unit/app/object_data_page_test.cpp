// The object page: the description, the sound power grid and the nominal
// sound power of an RSS pattern.
#include "app/pages/object_data_page.h"

#include <gtest/gtest.h>

#include "../core/power_fixture.h"
#include "core/number_format.h"

namespace phonix {
namespace {

// Index 0 is the 1 kHz third-octave band and one step is one band, so -16 is 25 Hz. NominalValue
// accepts a comma or a dot and ignores the unit. A second separator is dropped, which turns
// "8,1,2" into 8.12, while text without digits or with a minus inside the number gives no value.
TEST(ObjectPageText, BandLabelsAndNominalValues) {
  EXPECT_EQ(GridBandLabel(-16), "25 Hz");
  EXPECT_EQ(GridBandLabel(0), "1 kHz");
  EXPECT_EQ(GridBandLabel(1), "1,25 kHz");
  struct TCase {
    const char* text;
    std::optional<double> value;
  };
  const TCase cases[] = {{"94,3 dB", 94.3},    {"94.3", 94.3},        {"-1,5", -1.5},
                         {"8,1,2", 8.12},      {"abc", std::nullopt}, {"", std::nullopt},
                         {"1-2", std::nullopt}};
  for (const TCase& c : cases) EXPECT_EQ(NominalValue(c.text), c.value) << c.text;
}

// The fixture is both host and view, so the page calls back into the test object. The Show methods
// do nothing because the tests read the page's state directly. The page is declared last, so the
// fields its callbacks use are initialised before it and destroyed after it.
class ObjectPageTest : public test::PowerFixture, public TObjectPageHost, public TObjectPageView {
 protected:
  bool Busy() override { return busy; }
  void ObjectChanged(TData*) override { ++changed; }
  void ShowValues() override {}
  void ShowStates() override {}

  bool busy = false;
  int changed = 0;
  TObjectPage page{ws, power, *this, *this};
};

TEST_F(ObjectPageTest, NominalPowerOfAnRssPatternPerBand) {
  TData* root =
      NewObject({.bandType = btThirdOctave, .bandMin = -3, .bandCount = 3}, /*pattern=*/true);
  page.Load();
  EXPECT_EQ(page.DescriptionHeader(), "opis źródła dźwięku odniesienia:");
  EXPECT_TRUE(page.BandGridEnabled());
  EXPECT_FALSE(page.TotalRowEnabled());
  // Grid rows start at kBandIndexMin, so subtracting it turns band -3 (500 Hz) into its row.
  const int row500 = -3 - kBandIndexMin;
  page.EditNominal(row500, "80,04");
  EXPECT_EQ(page.Rows()[row500].nominal, "80,0 dB");
  page.EditNominal(row500 + 1, "80");
  page.EditNominal(row500 + 2, "300");  // above 204.7: back to what it was
  EXPECT_EQ(page.Rows()[row500 + 2].nominal, "");
  // The total is the energy sum of the bands: 80.0 and 80.0 dB give 83.01, shown as 83,0. The
  // refused third band adds nothing.
  EXPECT_EQ(page.Rows()[TObjectPage::kTotalRow].nominal, "83,0 dB");
  EXPECT_TRUE(page.ApplyEnabled());
  page.Apply();
  // Apply stores the rounded value the grid shows, 80.0, not the typed 80,04.
  EXPECT_DOUBLE_EQ(root->GetCorrection(-2, -3), 80.0);
  EXPECT_DOUBLE_EQ(root->GetCorrection(-2, -2), 80.0);
  EXPECT_FALSE(root->IsCorrectionSet(-2, -1));
  EXPECT_DOUBLE_EQ(root->GetRssLwA(), 83.0);
  EXPECT_FALSE(page.ApplyEnabled());
  EXPECT_EQ(changed, 1);

  // Emptied cells are unset again.
  page.EditNominal(row500, " ");
  page.EditNominal(row500 + 1, "");
  page.Apply();
  EXPECT_FALSE(root->IsCorrectionSet(-2, -3));
  EXPECT_FALSE(root->HasRssLwA());
}

TEST_F(ObjectPageTest, NominalPowerOfAnAOnlyPatternAndReadOnly) {
  TData* root = NewObject({}, /*pattern=*/true);
  page.Load();
  EXPECT_TRUE(page.TotalRowEnabled());
  page.EditNominal(TObjectPage::kTotalRow, "95,26");
  page.Apply();
  EXPECT_DOUBLE_EQ(root->GetRssLwA(), 95.3);

  ws.SetFileReadOnly(root, true);
  page.Load();
  page.EditNominal(TObjectPage::kTotalRow, "90");
  EXPECT_EQ(page.Rows()[TObjectPage::kTotalRow].nominal, "95,3 dB");
  EXPECT_FALSE(page.Modified());
  EXPECT_FALSE(page.CalculateEnabled());
}

TEST_F(ObjectPageTest, PlainObjectShowsItsResults) {
  TData* root = NewObject({.positions = 2, .seconds = 2, .radius = 4});
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
  FillSeries(*Series(root, 1), [](int, int, int, int) { return 70.0; });
  page.Load();
  EXPECT_EQ(page.DescriptionHeader(), "opis badanego obiektu:");
  ASSERT_TRUE(root->HasLwA());
  EXPECT_EQ(page.Rows()[TObjectPage::kTotalRow].computed, FormatFixed(root->GetLwA(), 1) + " dB");
  EXPECT_EQ(page.Rows()[TObjectPage::kTotalRow].band, "zakres A");
  // A plain object takes no nominal value, so this edit is dropped. The description set below
  // reaches the element without Apply.
  page.EditNominal(TObjectPage::kTotalRow, "90");
  EXPECT_FALSE(page.Modified());
  page.SetDescription("Wentylator");
  EXPECT_EQ(root->ObjectDescription(), "Wentylator");
  EXPECT_TRUE(page.CalculateEnabled());
  busy = true;
  EXPECT_FALSE(page.CalculateEnabled());
}

}  // namespace
}  // namespace phonix
