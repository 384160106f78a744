#pragma once
// The fixed category tree of the main window and its rules: which node a
// click really selects, the Up-key jump out of a group, the node images and
// the drawing, and which categories need an open file.

#include <array>
#include <string_view>

namespace phonix {

// Node positions in tree order.
enum TCategory : int {
  catObject = 0,      // "Dane obiektu"
  catPlace = 1,       // "Dane stanowiska"
  catConditions = 2,  // "Warunki pomiaru:" (group)
  catMeasSet = 3,     // "Obiekt"
  catEnvir = 4,       // "Środowisko"
  catSphere = 5,      // "Powierzchnia"
  catMeasure = 6,     // "Pomiar / Wyniki"
  catReport = 7,      // "Raport"
  catSettings = 8,    // "Ustawienia:" (group)
  catDevice = 9,      // "Aparatura"
  catConfig = 10,     // "Domyślny obiekt"
};

struct TCategoryNode {
  std::string_view text;
  int mainIndex;  // place among the six top-level nodes (of the group for a leaf in one)
  int subIndex;   // place within the group, -1 at the top level
  bool group;
};

inline constexpr int kCategoryCount = 11;
extern const std::array<TCategoryNode, kCategoryCount> kCategoryNodes;

// Category tree images (the element images follow them: state + 4).
enum TCategoryImage : int { ciLeaf = 0, ciCurrentLeaf = 1, ciGroup = 2, ciCurrentGroup = 3 };

// The group of a leaf, -1 for a top-level node.
int CategoryGroup(int position);
// The position of a node by its text, -1 when there is none.
int CategoryByText(std::string_view text);

// What selecting `clicked` while `current` (a leaf) is shown does: the leaf
// to show, or -1 when the selection is refused and nothing changes.
int ResolveCategoryClick(int current, int clicked);

// The node the Up key jumps to from `position`, or -1 when the key moves as usual.
int UpKeyTarget(int position);

int CategoryImage(int position, int current);
// Bold: the current leaf and its group. Navy: the group of the current leaf
// unless it is the selected node itself.
bool CategoryBold(int position, int current);
bool CategoryNavy(int position, int current, int selected);

// The categories under "Ustawienia:" need no open file.
bool CategoryNeedsFile(int position);

}  // namespace phonix
