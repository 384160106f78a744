// The measurement settings page: rules, texts, states, couplings, and
// "Zastosuj" on files with readings, answered yes and no.
#include "app/pages/object_settings_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../core/power_fixture.h"
#include "core/element_kind.h"
#include "measure/settings_rules.h"

namespace phonix {
namespace {

using test::TScriptedConfirmation;

const std::string kAllLost = "Zmiana spowoduje, że zostaną one utracone.";
const std::string kPartLost = "Zmiana spowoduje, że część z nich zostanie utracona.";

// The limit depends on the number of positions and of bands, 0 bands standing for the A level
// alone. The text leaves out parts that are zero: 2181 s is 36 * 60 + 21, and 3600 s gives just
// "1h " with its trailing space.
TEST(SettingsRules, MaximumTimeAndItsText) {
  EXPECT_EQ(MaxTimeFor(19, 0), 2181);
  EXPECT_EQ(MaxTimeText(2181), "Maksymalny czas pomiaru: 36min 21s");
  EXPECT_EQ(MaxTimeFor(10, 21), 177);
  EXPECT_EQ(MaxTimeText(3600), "Maksymalny czas pomiaru: 1h ");
  EXPECT_EQ(MaxTimeText(3723), "Maksymalny czas pomiaru: 1h 2min 3s");
  // 19 positions of 30 bands: the stores hold 68 samples, so 67 cycles at most.
  EXPECT_EQ(MaxCyclesFor(19, 30), 67);
  // With one position and no bands the stores are not what limits the count, so the fixed maximum
  // applies.
  EXPECT_EQ(MaxCyclesFor(1, 0), kMaxCycles);
}

// ts60076_2017 accepts only the surfaces 6 and 7 and turns others into 6. The other standards
// tried here turn 6 and 7 into 0 and keep their own surfaces, as 4 stays 4.
TEST(SettingsRules, SurfaceFollowsTheStandard) {
  struct TCase {
    TStandard standard;
    int areaType, expected;
  };
  const TCase cases[] = {
      {ts60076_2017, 0, 6}, {ts60076_2017, 5, 6}, {ts60076_2017, 7, 7}, {ts60076_2017, 6, 6},
      {ts3744_2011, 6, 0},  {ts3746_2011, 7, 0},  {ts3744_1995, 4, 4},  {ts3744_2011, 0, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(AreaTypeForStandard(c.standard, c.areaType), c.expected)
        << StandardCode(c.standard) << " " << c.areaType;
  }
  // An index that names no standard falls back to ts3744_2011 instead of failing.
  EXPECT_EQ(StandardFromIndex(7), ts3744_2011);
  EXPECT_EQ(StandardFromIndex(-1), ts3744_2011);
}

TEST(SettingsRules, DecimalFields) {
  struct TCase {
    const char* typed;
    bool refuseZero;
    const char* shown;  // empty: the remembered text comes back
  };
  const TCase cases[] = {
      {"2.50", true, "2,50"},  {"2,50", true, "2,50"}, {"12,5", true, "12,5"},
      {"4", true, "4,00"},     {"0", true, ""},        {"0,0", true, ""},
      {"", true, ""},          {"abc", true, ""},      {"1.2.3", true, "1,23"},
      {"x1,5m", true, "1,50"}, {"0", false, "0,00"},   {"125,4", true, "125"},
  };
  for (const TCase& c : cases) {
    const std::optional<double> value = CleanDecimal(c.typed, c.refuseZero);
    EXPECT_EQ(value ? FormatSize(*value) : std::string(), c.shown) << c.typed;
  }
  EXPECT_EQ(FormatDevMax(*CleanDecimal("2,25", false)), "2,3");
  EXPECT_EQ(FormatAreaText(100.531), "S=100,5m\u00B2");
}

// A page over a workspace with the statistics and the sound power bound.
class MeasSetPageTest : public test::PowerFixture,
                        public TMeasSetPageHost,
                        public TMeasSetPageView {
 protected:
  // A run blocks an element when it takes place in that element or below it, so a run in one
  // series leaves its sibling series free.
  bool ContainsRun(const TData* element) override {
    return running && ws.IsInSubtree(running, element);
  }
  int EnabledChannelCount() override { return enabledChannels; }
  void SettingsApplied() override { ++applied; }
  void ShowValues() override {}
  void ShowStates() override {}

  // The page works on what Load read from the current element, so the element has to be set first.
  // Edits made after this call start from its stored settings.
  void Select(TData* element) {
    ws.SetCurrentElement(element);
    page.Load();
  }
  // The index counts from 0, while the names count from 1: index 2 is "cykl#3". at() throws when
  // the series has no such cycle.
  TData* Cycle(TData* series, int i) { return ws.CyclesOf(series).at(i); }

  // Background 40 + p dB, object 60 + p + cycle dB, varying with the second.
  TData* FilledObject(TLayout layout) {
    // The expected levels below follow from these formulas, with all indexes from 0. Background
    // position 3 at second 2 is 40 + 3 + 0.2 = 43.2 dB; object cycle 1, position 0 at second 2 is
    // 60 + 0 + 1 + 0.4 = 61.4 dB.
    TData* root = NewObject(layout);
    FillSeries(*Series(root, 0), [](int, int p, int, int s) { return 40.0 + p + 0.1 * s; });
    FillSeries(*Series(root, 1), [](int c, int p, int, int s) { return 60.0 + p + c + 0.2 * s; });
    // A third series, the second background, exists only under the transformer standard, so it is
    // filled only when present.
    if (ws.SeriesOf(root).size() > 2) {
      FillSeries(*Series(root, 2), [](int, int p, int, int s) { return 41.0 + p + 0.1 * s; });
    }
    return root;
  }

  // Everything of a file that a "no" must leave as it was.
  struct TSnapshot {
    std::vector<std::string> names;
    std::vector<std::vector<int>> settings;
    std::vector<TStoreImage> stores;
    bool operator==(const TSnapshot& other) const {
      if (names != other.names || settings != other.settings) return false;
      // Snapshot adds one name and one store per element, so equal names above already mean
      // equally many stores, and indexing the other vector stays in range.
      for (std::size_t i = 0; i < stores.size(); ++i) {
        const TStoreImage& a = stores[i];
        const TStoreImage& b = other.stores[i];
        if (a.levels != b.levels || a.measured != b.measured || a.sampleCount != b.sampleCount) {
          return false;
        }
      }
      return true;
    }
  };
  // Elements are recorded in the order of FileElements, so an added, removed, renamed or reordered
  // element makes two snapshots differ even when the readings are the same.
  TSnapshot Snapshot(TData* root) const {
    TSnapshot snap;
    for (TData* e : ws.FileElements(root)) {
      snap.names.push_back(e->DataName());
      snap.settings.push_back({static_cast<int>(e->Standard()), e->AreaType(), e->BandType(),
                               e->BandMin(), e->BandCount(), e->ChannelCount(),
                               e->NeedMeasureTime(), e->Cycle(), e->UseSingleChannel(),
                               e->NumSingleChannel()});
      snap.stores.push_back(e->StoreImage());
    }
    return snap;
  }

  // The element being measured, or null when no run is active.
  TData* running = nullptr;
  // High enough that no other test that applies settings gets the warning about too few enabled
  // channels; the last test lowers it.
  int enabledChannels = 32;
  int applied = 0;
  // Declared last because the page holds on to this fixture as host and view, whose answers come
  // from the fields above.
  TMeasSetPage page{ws, stats, power, *this, *this};
};

TEST_F(MeasSetPageTest, LoadShowsTheSettingsInForce) {
  TData* root = NewObject({.positions = 19, .seconds = 30, .radius = 4});
  Select(root);
  const TMeasSetCurrent& c = page.Current();
  EXPECT_EQ(c.standard, StandardName(ts3744_2011));
  EXPECT_EQ(c.areaType, "półsferyczna");
  EXPECT_EQ(c.sizeCaption, "Promień sfery:");
  EXPECT_EQ(c.size, "4,00m");
  // A hemisphere of radius 4 m has the area 2 * pi * 16 = 100.53 m².
  EXPECT_EQ(c.area, "S=100,5m\u00B2");
  EXPECT_EQ(c.positions, "19");
  EXPECT_EQ(c.cycles, "1");
  EXPECT_EQ(c.time, "30s");
  EXPECT_EQ(c.devMax, "2,0dB");
  EXPECT_EQ(c.bands, "cały zakres słyszalny");
  EXPECT_EQ(page.TimeMax(), 2181);
  EXPECT_EQ(page.MaxTimeLabel(), "Maksymalny czas pomiaru: 36min 21s");

  // Octave bands lie three indexes apart, so seven bands from -9 (125 Hz) end at 9 (8 kHz). With a
  // cycle selected, the cycles field shows which cycle it is, index 1 as "2", instead of how many
  // there are.
  TData* octave = NewObject({.bandType = btOctave, .bandMin = -9, .bandCount = 7, .cycles = 2});
  Select(Cycle(Series(octave, 1), 1));
  EXPECT_EQ(page.Current().bands, "pasma oktawowe 125Hz÷8kHz");
  EXPECT_EQ(page.Current().cyclesCaption, "Kolejny cykl:");
  EXPECT_EQ(page.Current().cycles, "2");

  TData* background = Series(root, 0);
  background->SetUseSingleChannel(true);
  // The stored microphone number counts from 0 and the page shows it from 1, so 4 appears as
  // position 5.
  background->SetNumSingleChannel(4);
  Select(background);
  EXPECT_EQ(page.Current().positionsCaption, "Pozycja mikrofonu:");
  EXPECT_EQ(page.Current().positions, "5 (pojedynczy kanał)");
  EXPECT_EQ(page.ChannelsCaption(), "Numer pozycji:");
  EXPECT_EQ(page.Channels(), 5);
  // Its store keeps all 19 positions: the time is bounded by them.
  EXPECT_EQ(page.TimeMax(), 2181);
}

TEST_F(MeasSetPageTest, EditableStates) {
  TData* root = NewObject({.cycles = 2});
  struct TCase {
    const char* what;
    TData* select;
    bool readOnly, run;
    bool object, series, channels, single;
  };
  TData* background = Series(root, 0);
  TData* objectSeries = Series(root, 1);
  // The object's settings can be edited only on the root, and a series' own settings on the root
  // or a series, but not on a cycle. A read-only file or a run inside the selected element locks
  // everything; a run in the object series leaves the background editable.
  const TCase cases[] = {
      {"root", root, false, false, true, true, true, false},
      {"background", background, false, false, false, true, false, true},
      {"object series", objectSeries, false, false, false, true, false, false},
      {"cycle", Cycle(objectSeries, 0), false, false, false, false, false, false},
      {"read-only", root, true, false, false, false, false, false},
      {"run in a cycle of the root", root, false, true, false, false, false, false},
      {"run elsewhere than the background", background, false, true, false, true, false, true},
  };
  for (const TCase& c : cases) {
    ws.SetFileReadOnly(root, c.readOnly);
    // The run is placed in the second cycle, two levels below the root, so the root is locked
    // through its subtree and not by being measured itself.
    running = c.run ? Cycle(objectSeries, 1) : nullptr;
    Select(c.select);
    EXPECT_EQ(page.ObjectEditable(), c.object) << c.what;
    EXPECT_EQ(page.SeriesEditable(), c.series) << c.what;
    EXPECT_EQ(page.ChannelsEnabled(), c.channels) << c.what;
    EXPECT_EQ(page.SingleChannelEnabled(), c.single) << c.what;
    EXPECT_EQ(page.SingleChannelVisible(), c.select == background) << c.what;
  }
  // A single-channel background picks its position.
  running = nullptr;
  ws.SetFileReadOnly(root, false);
  Select(background);
  // In single-channel mode the channels field selects a position instead of a count, so it becomes
  // editable on a background, while the number of cycles gets locked.
  page.SetSingleChannel(true);
  EXPECT_TRUE(page.ChannelsEnabled());
  EXPECT_FALSE(page.CyclesEnabled());
}

// The steps run on one page without reloading, so each starts from the state the previous one
// left.
TEST_F(MeasSetPageTest, StandardCouplings) {
  Select(NewObject({.bandType = btOctave, .bandMin = -9, .bandCount = 7}));
  page.SetStandard(static_cast<int>(ts3746_2011));
  EXPECT_EQ(page.BandChoice(), btLevelA);
  EXPECT_FALSE(page.BandChoiceEnabled());
  EXPECT_FALSE(page.BandsEnabled());
  // ts3746_2011 measures the A level only, so a choice of bands is ignored while it is selected.
  page.SetBandChoice(btOctave);
  EXPECT_EQ(page.BandChoice(), btLevelA);

  page.SetStandard(static_cast<int>(ts60076_2017));
  EXPECT_EQ(page.AreaType(), 6);
  EXPECT_EQ(page.SizeCaption(), "h × x × lm [m]:");
  EXPECT_FALSE(page.SetAreaType(0));
  EXPECT_TRUE(page.SetAreaType(7));
  EXPECT_TRUE(page.UsesRadius());
  // The unknown index 9 selects ts3744_2011, which has no surface 7, so the surface set above
  // falls back to 0.
  page.SetStandard(9);
  EXPECT_EQ(page.StandardIndex(), static_cast<int>(ts3744_2011));
  EXPECT_EQ(page.AreaType(), 0);
  EXPECT_FALSE(page.SetAreaType(6));

  page.SetBandChoice(btThirdOctave);
  EXPECT_EQ(page.BandMin(), -10);
  EXPECT_EQ(page.BandMax(), 10);
  page.SetChannels(10);
  // Bands -10 to 10 are 21 third octaves, and ten positions of 21 bands allow 177 s. The limit
  // follows the unapplied edits, not the stored settings.
  EXPECT_EQ(page.TimeMax(), 177);
  // A first band beyond the range is moved to its end, 10, instead of being refused.
  page.SetBandMin(11);
  EXPECT_EQ(page.BandMin(), 10);
  EXPECT_TRUE(page.ApplyEnabled());
}

TEST_F(MeasSetPageTest, DecimalEditsAndTheArea) {
  Select(NewObject({.radius = 4}));
  // BeginDecimal remembers the text of the field. EndDecimal puts it back when the typed text is
  // refused, so a zero radius leaves 4,00 and does not count as a modification.
  page.BeginDecimal(dfRadius);
  page.EndDecimal(dfRadius, "0");
  EXPECT_EQ(page.DecimalText(dfRadius), "4,00");
  EXPECT_FALSE(page.Modified());
  page.BeginDecimal(dfRadius);
  page.EndDecimal(dfRadius, "2.50");
  EXPECT_EQ(page.DecimalText(dfRadius), "2,50");
  // The area follows the edit before Apply: 2 * pi * 2.5² = 39.27.
  EXPECT_EQ(page.AreaText(), "S=39,27m\u00B2");
  EXPECT_TRUE(page.Modified());
  page.BeginDecimal(dfDevMax);
  page.EndDecimal(dfDevMax, "1,55");
  EXPECT_EQ(page.DecimalText(dfDevMax), "1,6");
  page.BeginDecimal(dfDevMax);
  page.CancelDecimal(dfDevMax);
  EXPECT_EQ(page.DecimalText(dfDevMax), "1,6");
  page.Apply();
  EXPECT_FLOAT_EQ(ws.CurrentElement()->SphereRadius(), 2.5f);
  EXPECT_DOUBLE_EQ(ws.CurrentElement()->DevMax(), 1.6);
  // Apply on the root carries the radius to the series as well as to the root.
  for (TData* e : ws.FileElements(ws.CurrentElement())) EXPECT_FLOAT_EQ(e->SphereRadius(), 2.5f);
}

TEST_F(MeasSetPageTest, UntouchedSizesKeepTheirExactValue) {
  TData* root = NewObject({.areaType = 3});
  // On this surface the first size field shows Dim_X. Its text has two decimals, so writing it
  // back would turn 4.123 into 4.12; Apply must write only the sizes that were edited.
  root->SetDim_X(4.123f);
  Select(root);
  EXPECT_EQ(page.DecimalText(dfRadius), "4,12");
  page.BeginDecimal(dfDevMax);
  page.EndDecimal(dfDevMax, "3");
  page.Apply();
  EXPECT_FLOAT_EQ(root->Dim_X(), 4.123f);
  EXPECT_DOUBLE_EQ(root->DevMax(), 3.0);
  EXPECT_DOUBLE_EQ(Series(root, 1)->DevMax(), 3.0);
}

// Every change of "Zastosuj" on a file with readings in its series and
// cycles: "no" leaves the file as it was, "yes" loses exactly what was named.
TEST_F(MeasSetPageTest, ApplyAsksBeforeAnyReadingIsLost) {
  struct TCase {
    const char* what;
    TLayout layout;
    // Selects and edits; returns the element to apply on.
    std::function<void(TData* root)> edit;
    std::string question;  // empty: no question
    std::function<void(TData* root)> afterYes;
  };
  // The series are looked up at each call, because Apply can add or remove elements and the checks
  // must see the file as it is afterwards.
  const auto bg = [this](TData* root) { return Series(root, 0); };
  const auto os = [this](TData* root) { return Series(root, 1); };
  const TLayout twoCycles{.positions = 4, .seconds = 3, .cycles = 2};
  const TLayout oneCycle{.positions = 4, .seconds = 3};
  const TLayout transformer{.positions = 4, .seconds = 3, .standard = ts60076_2017, .areaType = 6};
  const TLayout octaves{
      .bandType = btOctave, .bandMin = -9, .bandCount = 3, .positions = 3, .seconds = 2};
  const std::vector<TCase> cases{
      {"more positions", twoCycles,
       [&](TData* root) {
         Select(root);
         page.SetChannels(5);
       },
       kAllLost,
       [&](TData* root) {
         for (TData* e : ws.FileElements(root)) {
           EXPECT_EQ(e->ChannelCount(), 5);
           EXPECT_FALSE(e->HasData());
         }
       }},
      {"shorter time on the object", twoCycles,
       [&](TData* root) {
         Select(root);
         page.SetTime(2);
       },
       kPartLost,
       [&](TData* root) {
         // Levels of position 3 at second 0: 40 + 3 for the background, 60 + 3 for the first cycle
         // and one more for the second.
         const std::vector<std::pair<TData*, double>> first{
             {bg(root), 43.0}, {Cycle(os(root), 0), 63.0}, {Cycle(os(root), 1), 64.0}};
         for (const auto& [e, level] : first) {
           EXPECT_EQ(e->NeedMeasureTime(), 2);
           EXPECT_EQ(e->SampleCount(), 2);
           EXPECT_TRUE(e->Complete());
           // Two seconds remain, and the second one is higher by the slope of FilledObject: 0.1 dB
           // for a background, 0.2 dB for a cycle. The tolerance leaves room for a mean rounded to
           // 0.1 dB.
           const double second = level + (e == bg(root) ? 0.1 : 0.2);
           EXPECT_NEAR(e->GetLevel(3, -1, -1), test::EnergyMean({level, second}), 0.051);
         }
         EXPECT_TRUE(root->HasLwA());
       }},
      {"longer time keeps every reading", twoCycles,
       [&](TData* root) {
         Select(root);
         page.SetTime(5);
       },
       "",
       [&](TData* root) {
         // The three seconds already measured stay, but they no longer fill the required five, so
         // the series is incomplete without any loss.
         EXPECT_EQ(bg(root)->SampleCount(), 3);
         EXPECT_TRUE(bg(root)->HasData());
         EXPECT_FALSE(bg(root)->Complete());
         EXPECT_EQ(Cycle(os(root), 1)->NeedMeasureTime(), 5);
       }},
      {"fewer cycles", twoCycles,
       [&](TData* root) {
         Select(root);
         page.SetCycles(1);
       },
       kPartLost,
       [&](TData* root) {
         // A single cycle is not kept as a child element: the cycles go and the series holds the
         // readings itself. Position 2 at second 1 of the first cycle is 60 + 2 + 0.2 = 62.2.
         EXPECT_TRUE(ws.CyclesOf(os(root)).empty());
         EXPECT_EQ(root->Cycle(), 1);
         // The first cycle's readings are the series' own now.
         EXPECT_DOUBLE_EQ(os(root)->GetLevel(2, -1, 1), 62.2);
         EXPECT_TRUE(os(root)->Complete());
         EXPECT_TRUE(root->HasLwA());
       }},
      {"more cycles", twoCycles,
       [&](TData* root) {
         Select(root);
         page.SetCycles(3);
       },
       "",
       [&](TData* root) {
         ASSERT_EQ(ws.CyclesOf(os(root)).size(), 3u);
         EXPECT_EQ(Cycle(os(root), 2)->DataName(), "cykl#3");
         EXPECT_FALSE(Cycle(os(root), 2)->HasData());
         EXPECT_DOUBLE_EQ(Cycle(os(root), 1)->GetLevel(0, -1, 2), 61.4);
         EXPECT_EQ(os(root)->Cycle(), 3);
         EXPECT_EQ(root->Cycle(), 3);
       }},
      {"one cycle to three moves the readings into the first", oneCycle,
       [&](TData* root) {
         Select(root);
         page.SetCycles(3);
       },
       "",
       [&](TData* root) {
         TData* first = Cycle(os(root), 0);
         EXPECT_DOUBLE_EQ(first->GetLevel(1, -1, 2), 61.4);
         EXPECT_TRUE(first->Complete());
         // The series' first sample holds the cycle's means.
         EXPECT_NEAR(os(root)->GetLevel(1, -1, 0), first->GetLevel(1, -1, -1), 1e-9);
         // Each sample of a series with cycles stands for one cycle. Only the first cycle has
         // readings, so sample 0 counts and sample 1 is left out.
         EXPECT_TRUE(os(root)->IsIncluded(1, -1, 0));
         EXPECT_FALSE(os(root)->IsIncluded(1, -1, 1));
       }},
      {"more positions and more cycles load no old store", oneCycle,
       [&](TData* root) {
         Select(root);
         page.SetChannels(6);
         page.SetCycles(2);
       },
       kAllLost,
       [&](TData* root) {
         // More cycles alone would move the old readings into the first cycle. The changed number
         // of positions makes them unusable, so they must not turn up there.
         for (TData* e : ws.FileElements(root)) EXPECT_FALSE(e->HasData()) << e->DataName();
         EXPECT_EQ(Cycle(os(root), 0)->ChannelCount(), 6);
       }},
      {"second background", twoCycles,
       [&](TData* root) {
         Select(root);
         page.SetStandard(static_cast<int>(ts60076_2017));
       },
       "",
       [&](TData* root) {
         // The second background is added after the object series, at index 2, so the existing
         // series keep their places and readings. The first one is only renamed.
         ASSERT_EQ(ws.SeriesOf(root).size(), 3u);
         EXPECT_EQ(bg(root)->DataName(), "tło#1");
         EXPECT_EQ(Series(root, 2)->DataName(), "tło#2");
         EXPECT_EQ(root->AreaType(), 6);
         EXPECT_TRUE(bg(root)->Complete());
         EXPECT_FALSE(root->GetCorrectionUsed(0));
       }},
      {"leaving the transformer standard", transformer,
       [&](TData* root) {
         Select(root);
         page.SetStandard(static_cast<int>(ts3744_2011));
       },
       kPartLost,
       [&](TData* root) {
         // The second background goes with its readings, hence the question about a partial loss.
         // The first keeps its readings and gets back the name without a number.
         ASSERT_EQ(ws.SeriesOf(root).size(), 2u);
         EXPECT_EQ(bg(root)->DataName(), "tło");
         EXPECT_TRUE(bg(root)->Complete());
         EXPECT_TRUE(root->HasLwA());
       }},
      {"A-only standard drops the bands", octaves,
       [&](TData* root) {
         Select(root);
         page.SetStandard(static_cast<int>(ts3746_2011));
       },
       kAllLost,
       [&](TData* root) {
         for (TData* e : ws.FileElements(root)) {
           EXPECT_EQ(e->BandType(), btLevelA);
           EXPECT_EQ(e->Standard(), ts3746_2011);
           EXPECT_FALSE(e->HasData());
         }
       }},
      {"first band moved, same count", octaves,
       [&](TData* root) {
         Select(root);
         page.SetBandMin(-6);
         page.SetBandMax(3);
       },
       kAllLost,
       [&](TData* root) {
         for (TData* e : ws.FileElements(root)) {
           // The bands -6, -3, 0 and 3 overlap the old -9, -6 and -3, yet no reading is carried
           // over, not even for the shared bands.
           EXPECT_EQ(e->BandMin(), -6);
           EXPECT_EQ(e->BandCount(), 4);
           EXPECT_FALSE(e->HasData()) << e->DataName();
         }
       }},
      {"shorter time on the background only", twoCycles,
       [&](TData* root) {
         Select(bg(root));
         page.SetTime(1);
       },
       kPartLost,
       [&](TData* root) {
         EXPECT_EQ(bg(root)->SampleCount(), 1);
         // A time set on one series stays there: the object's cycles keep all three seconds.
         EXPECT_EQ(Cycle(os(root), 0)->SampleCount(), 3);
       }},
      {"cycles of a background", twoCycles,
       [&](TData* root) {
         Select(bg(root));
         page.SetCycles(2);
       },
       "",
       [&](TData* root) {
         ASSERT_EQ(ws.CyclesOf(bg(root)).size(), 2u);
         // The background's readings move into its first cycle: 40 + 3 + 0.2 = 43.2. The object
         // series already had two cycles.
         EXPECT_DOUBLE_EQ(Cycle(bg(root), 0)->GetLevel(3, -1, 2), 43.2);
         EXPECT_EQ(root->Cycle(), 2);
       }},
      {"single microphone", twoCycles,
       [&](TData* root) {
         Select(bg(root));
         // The mode has to be set before the number, because only then does the channels field
         // mean a position; 3 is stored as index 2. The store keeps every position, so nothing is
         // lost and no question is asked.
         page.SetSingleChannel(true);
         page.SetChannels(3);
       },
       "",
       [&](TData* root) {
         EXPECT_TRUE(bg(root)->IsSingleChannelBackground());
         EXPECT_EQ(bg(root)->NumSingleChannel(), 2);
         EXPECT_DOUBLE_EQ(bg(root)->GetLevel(3, -1, 2), 43.2);
         EXPECT_TRUE(bg(root)->Complete());
       }},
  };
  for (const TCase& c : cases) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (yes ? " yes" : " no"));
      // Each pass gets a new file, since the previous one has been changed by Apply or removed.
      TData* root = FilledObject(c.layout);
      const TSnapshot before = Snapshot(root);
      c.edit(root);
      script.Clear();
      // An answer is prepared only where a question is expected. Clearing the script first keeps
      // earlier questions out of the count below.
      if (!c.question.empty()) script.Then(yes ? ansYes : ansNo);
      page.Apply();
      if (c.question.empty()) {
        EXPECT_TRUE(script.Asked().empty());
      } else {
        ASSERT_EQ(script.Asked().size(), 1u);
        EXPECT_NE(script.Last().text.find(c.question), std::string::npos) << script.Last().text;
      }
      // Without a question there is nothing to decline, so both passes must end in the changed
      // state.
      if (yes || c.question.empty()) {
        c.afterYes(root);
      } else {
        EXPECT_TRUE(Snapshot(root) == before);
      }
      ws.RemoveFile(root);
    }
  }
}

TEST_F(MeasSetPageTest, PartialDataInOneSeriesIsAskedAbout) {
  // Only the background holds readings, and only some of them.
  TData* root = NewObject({.positions = 4, .seconds = 3});
  // Two of the twelve readings exist, position 0 at seconds 0 and 1. Six positions would lose both
  // and a time of 1 s the later one, so either edit must ask.
  Series(root, 0)->PutLevel(0, -1, 40.0, 0);
  Series(root, 0)->PutLevel(0, -1, 40.0, 1);
  for (const auto& edit :
       std::vector<std::function<void()>>{[&] { page.SetChannels(6); }, [&] { page.SetTime(1); }}) {
    // Loading again makes the second edit start from the stored settings instead of adding to the
    // refused six positions.
    Select(root);
    edit();
    script.Clear();
    script.Then(ansNo);
    page.Apply();
    EXPECT_EQ(script.Asked().size(), 1u);
    EXPECT_TRUE(Series(root, 0)->HasData());
  }
}

TEST_F(MeasSetPageTest, RenormalisesPositionsCountedTwiceAndWarnsAboutChannels) {
  TData* root = NewObject({.positions = 10, .countedTwice = "3, 9"});
  enabledChannels = 7;
  Select(root);
  page.SetChannels(8);
  script.Then(ansYes);
  page.Apply();
  // With eight positions left, position 9 no longer exists and drops out of the list, while 3
  // stays.
  for (TData* e : ws.FileElements(root)) EXPECT_EQ(e->CountedTwice(), "3");
  // The object has no readings to lose, so the one message is the warning that eight channels are
  // needed and seven are enabled. The settings are applied all the same.
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_NE(script.Last().text.find("Uruchomienie pomiaru nie będzie możliwe."), std::string::npos);
  EXPECT_EQ(applied, 1);
}

}  // namespace
}  // namespace phonix
