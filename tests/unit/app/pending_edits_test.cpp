// Which pages' unapplied edits are asked about and dropped when the window
// leaves a category.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/window/category_tree.h"
#include "app/window/pending_edits_guard.h"
#include "core/tdata.h"
#include "core/workspace.h"

namespace phonix {
namespace {

TEST(PendingEditPagesTest, OnlyTheEditPagesAskAndAllOfThemDrop) {
  TWorkspace workspace;
  const TData* object = workspace.NewObject();
  const TData* pattern = workspace.NewPattern();
  const TData* patternSeries = workspace.SeriesOf(pattern)[1];
  const std::vector<int> editPages{catObject, catMeasSet, catEnvir, catSphere};
  struct TCase {
    int category;
    const TData* current;
    std::set<int> withEdits;
    std::vector<int> expected;
  };
  const std::vector<TCase> cases{
      {catMeasSet, object, {catMeasSet}, {catMeasSet}},
      {catEnvir, nullptr, {catEnvir, catObject}, {catObject, catEnvir}},
      {catSphere, object, {catObject, catMeasSet, catEnvir, catSphere}, editPages},
      {catMeasSet, object, {catEnvir}, {}},  // the page left has none of its own
      {catObject, pattern, {catObject, catSphere}, {catObject, catSphere}},
      {catObject, object, {catObject}, {}},         // not a pattern
      {catObject, patternSeries, {catObject}, {}},  // not the pattern's root
      {catObject, nullptr, {catObject}, {}},
      {catMeasure, object, {catMeasure, catMeasSet}, {}},
      {catPlace, object, {catPlace}, {}},
      {catDevice, object, {catDevice}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << c.category);
    const auto pending = [&c](int category) { return c.withEdits.count(category) > 0; };
    EXPECT_EQ(PendingEditPages(c.category, c.current, pending), c.expected);
  }
}

}  // namespace
}  // namespace phonix
