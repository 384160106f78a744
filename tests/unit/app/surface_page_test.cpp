// The positions and channels page: states, channel edits, the list of
// positions counted twice, "Domyślne" and "Zastosuj".
#include "app/pages/surface_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/element_kind.h"
#include "core/tdata.h"
#include "measure/mplx.h"
#include "measure/position_list.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

using test::TScriptedConfirmation;

const std::string kBlocked5 =
    "Kanał 5 multipleksera jest zablokowany.\r\n"
    "Należy go odblokować przed uruchomieniem pomiaru,\r\n"
    "w przeciwnym wypadku ta pozycja mikrofonu będzie pominięta.";

// An object with one series of two cycles, on a strip of 19 used channels.
class SpherePageTest : public ::testing::Test, public TSpherePageHost, public TSpherePageView {
 protected:
  // The page reads the selected element and the strip when it loads, so both are set up before
  // Load is called.
  SpherePageTest() {
    strip.SetCount(19);
    strip.SetUsedMask(0xFFFFFFFF);
    object.SetChannelCount(19);
    for (auto* element : {&series, &cycle1, &cycle2}) element->SetChannelCount(19);
    selected = &object;
    page.Load();
  }

  TData* SelectedElement() override { return selected; }
  // The root is not in the list. Apply is expected to go through these elements in this order and
  // to take the root last.
  std::vector<TData*> ElementsOf(TData* root) override {
    EXPECT_EQ(root, &object);
    return {&series, &cycle1, &cycle2};
  }
  bool MeasuresObject(TData*) override { return measuring; }
  bool MplxLinkOK() override { return linkOK; }
  void RefreshNode(TData* element) override { refreshed.push_back(element); }
  void RecalcPositionMeans(TData* root) override { recalculated.push_back(root); }
  void ShowValues() override { ++shown; }
  void ShowStates() override {}

  std::vector<std::string> Column() const {
    std::vector<std::string> column;
    for (int row = 0; row < page.Rows(); ++row) column.push_back(page.CellText(row, 1));
    return column;
  }
  // Sorted, the channel numbers must be exactly 1 to n; a duplicate or a gap shifts some entry
  // away from i + 1.
  bool IsPermutation() const {
    std::vector<std::string> column = Column();
    std::vector<int> numbers;
    for (const std::string& text : column) numbers.push_back(std::stoi(text));
    std::sort(numbers.begin(), numbers.end());
    for (int i = 0; i < static_cast<int>(numbers.size()); ++i) {
      if (numbers[static_cast<std::size_t>(i)] != i + 1) return false;
    }
    return true;
  }
  // The assertion leaves only this helper, so a test whose row cannot be edited goes on with the
  // old cell value.
  void Edit(int row, const std::string& text) {
    ASSERT_TRUE(page.BeginEdit(row));
    page.EndEdit(text);
  }

  TMplx strip;
  TData object{kindObject};
  TData series{kindSeries};
  TData cycle1{kindCycle};
  TData cycle2{kindCycle};
  TData* selected = nullptr;
  bool measuring = false;
  bool linkOK = true;
  std::vector<TData*> refreshed;
  std::vector<TData*> recalculated;
  int shown = 0;
  // The fixture is both host and view of its page. The page is declared last, after the strip it
  // refers to, and is therefore destroyed first.
  TSpherePage page{strip, *this, *this};
};

TEST_F(SpherePageTest, LoadShowsTheMapAsChannelNumbers) {
  // The map counts from 0 and the cells from 1: index 0 set to 5 shows as channel 6 in the first
  // row. Row index 5, which had channel 6, then shows channel 1, so no channel is lost or doubled.
  object.SetChannelMap(0, 5);
  object.SetCountedTwice("3, 7");
  page.Load();
  EXPECT_EQ(page.Rows(), 19);
  EXPECT_EQ(page.CellText(0, 0), "1");
  EXPECT_EQ(page.CellText(0, 1), "6");
  EXPECT_EQ(page.CellText(5, 1), "1");
  EXPECT_EQ(page.CountedTwiceText(), "3, 7");
  EXPECT_FALSE(page.Modified());
  EXPECT_TRUE(page.DefaultEnabled());
  EXPECT_FALSE(page.ApplyEnabled());
}

TEST_F(SpherePageTest, ReadOnlyAndEditableStates) {
  struct TCase {
    const char* what;
    TData* select;
    bool objectReadOnly, measuring, linkOK;
    bool readOnly, editable;
  };
  // Read-only and not editable are separate states: without the multiplexer link the grid is
  // locked, yet the view is not read-only and the list stays enabled.
  const TCase cases[] = {
      {"object", &object, false, false, true, false, true},
      {"series selected", &series, false, false, true, true, false},
      {"cycle selected", &cycle1, false, false, true, true, false},
      {"nothing selected", nullptr, false, false, true, true, false},
      {"read-only object", &object, true, false, true, true, false},
      {"run in the object", &object, false, true, true, true, false},
      {"multiplexer not connected", &object, false, false, false, false, false},
  };
  for (const TCase& c : cases) {
    selected = c.select;
    object.SetReadOnly(c.objectReadOnly);
    measuring = c.measuring;
    linkOK = c.linkOK;
    page.Load();
    EXPECT_EQ(page.ViewReadOnly(), c.readOnly) << c.what;
    EXPECT_EQ(page.GridEditable(), c.editable) << c.what;
    EXPECT_EQ(page.ListEnabled(), !c.readOnly) << c.what;
    EXPECT_EQ(page.BeginEdit(0), c.editable) << c.what;
    // Closes the editor that BeginEdit opened in an editable case, so the next case starts without
    // one.
    page.CancelEdit();
  }
}

TEST_F(SpherePageTest, TypingAChannelSwapsItWithTheRowThatHeldIt) {
  Edit(1, "5");
  EXPECT_EQ(page.CellText(1, 1), "5");
  EXPECT_EQ(page.CellText(4, 1), "2");
  EXPECT_TRUE(page.Modified());
  EXPECT_TRUE(page.ApplyEnabled());
  // A run of edits keeps the column a permutation.
  const std::pair<int, const char*> edits[] = {{0, "19"}, {18, "+3"}, {7, " 8"}, {2, "1"},
                                               {10, "2"}, {4, "11"},  {4, "11"}};
  // Starting with 5 in row 1 and 2 in row 4, "19" puts 1 into row 18. "+3" then trades that 1 with
  // row 2, and row 10 trades its 11 for the 2 of row 4. The other edits type the number already
  // there and change nothing, so row 18 ends with 3. A plus sign and a leading space are accepted.
  for (const auto& [row, text] : edits) {
    Edit(row, text);
    EXPECT_TRUE(IsPermutation()) << "after row " << row << " := " << text;
  }
  EXPECT_EQ(page.CellText(18, 1), "3");
}

TEST_F(SpherePageTest, InvalidChannelsRestoreTheOldValue) {
  // Channels counts from 0, so this switches off channel 7.
  strip.Channels(6)->SetEnabled(false);
  struct TCase {
    const char* text;
    const char* message;  // null: none
  };
  // A number above the strip's 19 channels or of a disabled channel is refused with a message.
  // Zero, negative numbers and text that is no number restore the old value without one.
  const TCase cases[] = {
      {"20", "Kanał 20 multipleksera nie jest dostępny."},
      {"7", "Kanał 7 multipleksera nie jest dostępny."},
      {"0", nullptr},
      {"-3", nullptr},
      {"abc", nullptr},
      {"", nullptr},
  };
  for (const TCase& c : cases) {
    TScriptedConfirmation script;
    if (c.message) script.Then(ansYes);
    Edit(2, c.text);
    EXPECT_EQ(page.CellText(2, 1), "3") << c.text;
    if (c.message) {
      ASSERT_EQ(script.Asked().size(), 1u);
      EXPECT_EQ(script.Last().text, c.message);
      EXPECT_EQ(script.Last().caption, "BŁĄD");
    }
  }
  EXPECT_FALSE(page.Modified());
}

TEST_F(SpherePageTest, ABlockedChannelIsTakenWithAWarningOnMeasuredRowsOnly) {
  object.SetChannelCount(10);
  page.Load();
  // Not used is weaker than not enabled: the channel can still be assigned, with a warning,
  // whereas a disabled one is refused.
  strip.Channels(4)->SetUsed(false);
  {
    TScriptedConfirmation script;
    script.Then(ansYes);
    Edit(1, "5");
    EXPECT_EQ(script.Last().text, kBlocked5);
    EXPECT_EQ(script.Last().caption, "UWAGA");
    EXPECT_EQ(script.Last().style, styleInformation);
  }
  EXPECT_EQ(page.CellText(1, 1), "5");
  TScriptedConfirmation quiet;  // position 15 lies beyond the 10 positions
  // Row 14 held channel 15 and row 1 held 5, so the swap leaves 15 in row 1.
  Edit(14, "5");
  EXPECT_EQ(page.CellText(14, 1), "5");
  EXPECT_EQ(page.CellText(1, 1), "15");
}

TEST_F(SpherePageTest, EscapeAndRefreshDropEdits) {
  ASSERT_TRUE(page.BeginEdit(3));
  page.CancelEdit();
  EXPECT_EQ(page.CellText(3, 1), "4");
  Edit(3, "9");
  page.BeginListEdit();
  page.EndListEdit("4;5");
  // Cancelling a second edit goes back to the text accepted by the first, not to the list stored
  // in the object.
  page.BeginListEdit();
  page.CancelListEdit();
  EXPECT_EQ(page.CountedTwiceText(), "4, 5");
  // Reload reads the object again, where neither edit was applied: row 3 returns from 9 to 4 and
  // the list to empty.
  page.Reload();
  EXPECT_EQ(page.CellText(3, 1), "4");
  EXPECT_EQ(page.CountedTwiceText(), "");
  EXPECT_FALSE(page.Modified());
}

TEST(PositionListTest, NormalisesNumbersAndSeparators) {
  // Each run of digits is a number and whatever lies between runs is a separator, so "x12" and
  // "12a" both give 12. Leading zeros go, and a number that is all zeros is dropped: " ,0, 00,5 ,"
  // leaves only 5.
  const std::pair<const char*, const char*> cases[] = {
      {"3;;07,x12", "3, 7, 12"},
      {" ,0, 00,5 ,", "5"},
      {"", ""},
      {"12a", "12"},
      {"1 1", "1, 1"},
      {"abc", ""},
      {"0010", "10"},
      {"99999999999", "99999999999"},
  };
  for (const auto& [text, normal] : cases) EXPECT_EQ(NormalisePositionList(text), normal) << text;
  // The text keeps a number too large for a 32-bit int as it is, but its value is capped, so it
  // still compares as larger than the position counts used here.
  EXPECT_EQ(PositionValue("99999999999"), 1000000);
}

TEST_F(SpherePageTest, ListEditsNormaliseWithoutChecking) {
  page.BeginListEdit();
  // Position 40 is above the 19 declared ones and stays in the list; positions that are too high
  // are removed only by Apply.
  page.EndListEdit("3;;07,x12,40");
  EXPECT_EQ(page.CountedTwiceText(), "3, 7, 12, 40");
  EXPECT_TRUE(page.Modified());
}

TEST_F(SpherePageTest, ApplyCopiesTheMapAndListToEverySeriesAndCycle) {
  object.SetChannelMap(25, 30);  // beyond the rows: copied as well
  page.Load();
  Edit(0, "2");
  // The list text is taken even without a BeginListEdit before it.
  page.EndListEdit("1,,4");
  TScriptedConfirmation script;
  page.Apply();
  // The first row now has channel 2 and the second got channel 1 in exchange, which is 1 and 0 in
  // the map counted from 0.
  EXPECT_EQ(object.GetChannelMap(0), 1);
  EXPECT_EQ(object.GetChannelMap(1), 0);
  EXPECT_EQ(object.CountedTwice(), "1, 4");
  for (TData* element : {&series, &cycle1, &cycle2}) {
    // The whole map is compared, so index 25, which has no row on the page, must be copied too.
    EXPECT_EQ(element->ChannelMap(), object.ChannelMap());
    EXPECT_EQ(element->CountedTwice(), "1, 4");
  }
  EXPECT_EQ(refreshed, (std::vector<TData*>{&series, &cycle1, &cycle2, &object}));
  EXPECT_TRUE(recalculated.empty());  // no data anywhere
  EXPECT_FALSE(page.Modified());
  EXPECT_EQ(page.CellText(0, 1), "2");
}

TEST_F(SpherePageTest, ApplyRecomputesMeansWhenTheListChangesOnAFileWithData) {
  // A single level in one cycle is enough for the file to count as having data.
  cycle2.PutLevel(0, -1, 85.0, 0);
  page.EndListEdit("2");
  page.Apply();
  // The means are recomputed once for the whole object, not once for each element that took the
  // new list.
  EXPECT_EQ(recalculated, (std::vector<TData*>{&object}));
  // A changed map alone does not touch the means.
  Edit(0, "3");
  page.Apply();
  EXPECT_EQ(recalculated.size(), 1u);
}

TEST_F(SpherePageTest, ApplyRemovesPositionsAboveTheDeclaredCount) {
  object.SetChannelCount(10);
  page.Load();
  struct TCase {
    const char* list;
    const char* kept;
    const char* message;
  };
  // All positions above 10 are named in one message, worded for one or for several. From "12, 4,
  // 15" both 12 and 15 go and 4 stays.
  const TCase cases[] = {
      {"3, 12", "3",
       "Pozycja mikrofonu 12\r\njest większa od zadeklarowanej wartości maksymalnej\r\n"
       "i zostanie usunięta."},
      {"12, 4, 15", "4",
       "Pozycje mikrofonu 12, 15\r\nsą większe od zadeklarowanej wartości maksymalnej\r\n"
       "i zostaną usunięte."},
  };
  for (const TCase& c : cases) {
    TScriptedConfirmation script;
    script.Then(ansYes);
    page.EndListEdit(c.list);
    page.Apply();
    EXPECT_EQ(object.CountedTwice(), c.kept);
    EXPECT_EQ(script.Last().text, c.message);
    EXPECT_EQ(script.Last().caption, "UWAGA");
  }
}

TEST_F(SpherePageTest, ApplyAsksAboutPositionsOnUnavailableChannels) {
  Edit(2, "7");  // position 3 on channel 7, position 7 on channel 3
  // Must follow the edit above, because a disabled channel can no longer be typed into a row.
  strip.Channels(6)->SetEnabled(false);
  TScriptedConfirmation script;
  // Each entry in the list is asked about by itself, even a repeated one. The first 3 is on
  // channel 7 and kept with yes, 7 is on channel 3 and needs no question, and the second 3 is
  // dropped with no.
  script.Then(ansYes).Then(ansNo);
  page.EndListEdit("3, 7, 3");
  page.Apply();
  ASSERT_EQ(script.Asked().size(), 2u);
  EXPECT_EQ(script.Asked()[0].text,
            "Kanał 7 multipleksera nie jest aktualnie dostępny.\r\n"
            "Czy chcesz użyć pozycji nr 3?");
  EXPECT_EQ(script.Asked()[0].buttons, TButtons::YesNo);
  EXPECT_EQ(object.CountedTwice(), "3, 7");
}

TEST_F(SpherePageTest, DefaultGivesTheIdentityMapAndTheTenthPosition) {
  Edit(0, "4");
  page.Default();
  EXPECT_TRUE(IsPermutation());
  for (int row = 0; row < 19; ++row) EXPECT_EQ(page.CellText(row, 1), std::to_string(row + 1));
  EXPECT_EQ(page.CountedTwiceText(), "10");

  struct TCase {
    int channelCount;
    bool tenthEnabled;
    const char* list;
  };
  // The tenth position is proposed only if its channel is enabled and there are enough positions:
  // 19 will do, 10 will not.
  for (const TCase c : {TCase{10, true, ""}, TCase{19, false, ""}}) {
    object.SetChannelCount(c.channelCount);
    strip.Channels(9)->SetEnabled(c.tenthEnabled);
    page.Load();
    page.Default();
    EXPECT_EQ(page.CountedTwiceText(), c.list);
  }
  // Nothing to change: still unmodified.
  strip.Channels(9)->SetEnabled(true);
  object.SetChannelCount(19);
  // The object already holds what Default would set, so the page must compare values and not take
  // the call itself as a change.
  object.SetCountedTwice("10");
  page.Load();
  page.Default();
  EXPECT_FALSE(page.Modified());
}

TEST_F(SpherePageTest, CellLooks) {
  object.SetChannelCount(10);
  page.Load();
  // The strip is changed after Load and the page is not loaded again, so CellLook has to read the
  // channel states at the time of the call.
  strip.Channels(2)->SetUsed(false);
  strip.Channels(3)->SetEnabled(false);
  EXPECT_EQ(page.GridHint(true), "Wciśnij F2 lub ENTER aby edytować");
  EXPECT_EQ(page.GridHint(false), "");
  struct TCase {
    int row, col;
    bool focused;
    TCellBackground background;
    TCellText text;
  };
  // Column 0 depends on the position count alone, column 1 on the channel's state. Focus
  // highlights an unused channel but not a disabled one, which keeps its read-only background and
  // grey text.
  const TCase cases[] = {
      {0, 0, false, TCellBackground::Grid, TCellText::WindowText},
      {12, 0, false, TCellBackground::Grid, TCellText::Grey},  // beyond the positions
      {2, 1, false, TCellBackground::Grid, TCellText::Grey},   // not used
      {3, 1, false, TCellBackground::ReadOnly, TCellText::Grey},
      {0, 1, true, TCellBackground::Highlight, TCellText::HighlightText},
      {2, 1, true, TCellBackground::Highlight, TCellText::InactiveCaptionText},
      {3, 1, true, TCellBackground::ReadOnly, TCellText::Grey},  // not a valid channel
  };
  for (const TCase& c : cases) {
    const TCellLook look = page.CellLook(c.row, c.col, c.focused);
    EXPECT_EQ(look.background, c.background) << c.row << "," << c.col;
    EXPECT_EQ(look.text, c.text) << c.row << "," << c.col;
  }
}

}  // namespace
}  // namespace phonix
