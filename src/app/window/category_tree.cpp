/*
 * Holds the category tree as a flat table and answers questions about it by position. Parent and
 * child are linked only through mainIndex and subIndex. CategoryGroup, the step from a leaf to its
 * group, underlies the click, key and drawing rules.
 */
#include "app/window/category_tree.h"

namespace phonix {

// Row order must match TCategory, and a group's first child must come right after it, because
// ResolveCategoryClick adds one.
const std::array<TCategoryNode, kCategoryCount> kCategoryNodes{{
    {"Dane obiektu", 0, -1, false},
    {"Dane stanowiska", 1, -1, false},
    {"Warunki pomiaru:", 2, -1, true},
    {"Obiekt", 2, 0, false},
    {"Środowisko", 2, 1, false},
    {"Powierzchnia", 2, 2, false},
    {"Pomiar / Wyniki", 3, -1, false},
    {"Raport", 4, -1, false},
    {"Ustawienia:", 5, -1, true},
    {"Aparatura", 5, 0, false},
    {"Domyślny obiekt", 5, 1, false},
}};

namespace {

bool Valid(int position) {
  return position >= 0 && position < kCategoryCount;
}

int TopLevelPosition(int mainIndex) {
  for (int i = 0; i < kCategoryCount; ++i)
    if (kCategoryNodes[i].mainIndex == mainIndex && kCategoryNodes[i].subIndex < 0) return i;
  return -1;
}

}  // namespace

int CategoryGroup(int position) {
  if (!Valid(position) || kCategoryNodes[position].subIndex < 0) return -1;
  return TopLevelPosition(kCategoryNodes[position].mainIndex);
}

int CategoryByText(std::string_view text) {
  for (int i = 0; i < kCategoryCount; ++i)
    if (kCategoryNodes[i].text == text) return i;
  return -1;
}

int ResolveCategoryClick(int current, int clicked) {
  if (!Valid(clicked)) return -1;
  if (!kCategoryNodes[clicked].group) return clicked;
  // The group of the leaf already shown is refused: with 9 current, clicking 8 gives -1, but with
  // 7 current it gives 9.
  if (clicked == CategoryGroup(current)) return -1;
  return clicked + 1;  // the group's first child follows it
}

// From 4 the group is 2 with mainIndex 2, so the target is the top-level node with mainIndex 1,
// position 1. From 9 it is position 7.
int UpKeyTarget(int position) {
  const int group = CategoryGroup(position);
  if (group <= 0) return -1;
  return TopLevelPosition(kCategoryNodes[group].mainIndex - 1);
}

// The table is indexed without a range check, so position must be 0 to 10.
int CategoryImage(int position, int current) {
  if (kCategoryNodes[position].group)
    return position == CategoryGroup(current) ? ciCurrentGroup : ciGroup;
  return position == current ? ciCurrentLeaf : ciLeaf;
}

bool CategoryBold(int position, int current) {
  return position == current || position == CategoryGroup(current);
}

bool CategoryNavy(int position, int current, int selected) {
  return position == CategoryGroup(current) && position != selected;
}

bool CategoryNeedsFile(int position) {
  return CategoryGroup(position) != catSettings;
}

}  // namespace phonix
