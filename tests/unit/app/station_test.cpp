// The station below the window: every view that follows it hears each change,
// an element's removal while the element can still be read.
#include "app/station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/element_kind.h"
#include "measure/option_start_dialog.h"
#include "sim_process.h"

namespace phonix {
namespace {

// Answers false to each question and records a test failure, so a test that opens a dialog by
// mistake fails but does not hang. The comma operator lets one return statement do both.
class TNoDialogs : public TFileDialogs {
 public:
  bool SaveAs(TSaveChoice&) override { return ADD_FAILURE() << "save dialog", false; }
  bool ChoosePattern(std::uint64_t&, bool&) override { return ADD_FAILURE(), false; }
  bool NewPatternName(std::string&) override { return ADD_FAILURE(), false; }
  bool RenamePattern(const TData&, std::string&) override { return ADD_FAILURE(), false; }
};

class StationTest : public ::testing::Test {
 protected:
  StationTest() { test::EnsureApplication(); }

  TOptionStartDialog startDialog{{}};
  TNoDialogs dialogs;
  // The station gets its dialogs by reference through this function, so `dialogs` is declared
  // before it and destroyed after it.
  TStation station{startDialog, [this](TWorkspace&) -> TFileDialogs& { return dialogs; }, {}};
};

// What each of two views heard, in order.
struct THeard {
  std::vector<std::string> events;
};

TEST_F(StationTest, EveryListenerHearsElementsComeAndGoWhileTheyCanStillBeRead) {
  THeard first, second;
  // Each lambda copies the pointer `heard`, so the two sets of connections write to separate logs.
  for (THeard* heard : {&first, &second}) {
    QObject::connect(&station, &TStation::ElementAdded, [this, heard](TData* element, int) {
      EXPECT_TRUE(station.Workspace().Contains(element));
      heard->events.push_back("+" + std::to_string(element->Kind()));
    });
    QObject::connect(&station, &TStation::ElementRemoved, [this, heard](TData* element, int) {
      // Out of the list, not yet freed: its data is still there to let go of.
      EXPECT_FALSE(station.Workspace().Contains(element));
      heard->events.push_back("-" + std::to_string(element->Kind()));
    });
    QObject::connect(&station, &TStation::TreeChanged,
                     [heard] { heard->events.push_back("tree"); });
  }
  TData* root = station.Workspace().NewObject();
  ASSERT_NE(root, nullptr);
  // Marks where the events of CloseAll begin in the log.
  const std::size_t added = first.events.size();
  station.Workspace().CloseAll();

  // A new object brings further elements with it, and the object itself is announced first.
  ASSERT_GT(added, 1u);
  EXPECT_EQ(first.events.front(), "+" + std::to_string(kindObject));
  EXPECT_EQ(first.events, second.events);
  const auto count = [&](char sign) {
    // Only the first character is compared; "tree" entries start with a t and are left out of both
    // counts.
    return std::count_if(first.events.begin(), first.events.end(),
                         [sign](const std::string& e) { return e[0] == sign; });
  };
  EXPECT_EQ(count('+'), count('-'));
  // The search starts at `added`, so a tree change heard while the object was created does not
  // count.
  EXPECT_NE(std::find(first.events.begin() + static_cast<long>(added), first.events.end(), "tree"),
            first.events.end());
}

TEST_F(StationTest, ServiceWordAtStartUpIsAnnounced) {
  int asked = 0;
  QObject::connect(&station, &TStation::ServiceModeAsked, [&asked] { ++asked; });
  station.Files().ProcessParameters({}, true, {});
  EXPECT_EQ(asked, 0);
  // A connection to a plain lambda is direct, so the counter is up to date as soon as the call
  // returns.
  station.Files().ProcessParameters({"KOLBAT"}, true, {});
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace phonix
