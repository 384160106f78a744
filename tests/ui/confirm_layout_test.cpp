/*
 * Checks the arithmetic behind the confirmation dialog without creating a widget. LayOutConfirm
 * turns a button set and measured sizes into rectangles and visibility flags, and PlaceDialog
 * turns a dialog size, an optional owner and a work area into a top-left corner. The tests set
 * just the label, check box and width limit, so the expected pixels also rest on the default
 * values in TConfirmMetrics and change with them.
 */
#include "ui/dialogs/confirm_layout.h"

#include <gtest/gtest.h>

#include "ui/dialogs/dialog_placement.h"

namespace phonix::ui {
namespace {

// Input sizes and expected pixels for one form. A default QSize as checkBox stands for a dialog
// without one.
struct LayoutCase {
  const char* name;
  TButtons buttons;
  QSize label;
  QSize checkBox;
  // Expected
  QSize client;
  // Left and top edges; the entry of a button the form hides is 0 and is not compared.
  int yesLeft, noLeft, cancelLeft, cancelTop, row1Top;
};

class ConfirmLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ConfirmLayoutTable, PlacesButtonsAndSizesClient) {
  const LayoutCase& c = GetParam();
  TConfirmMetrics m;
  m.label = c.label;
  m.checkBox = c.checkBox;
  const TConfirmLayout l = LayOutConfirm(c.buttons, m);
  // The width is the larger of text row and button row: 52 + 300 + 13 = 365 against 241 + 101 + 13
  // = 355 for three buttons. The height ends 6 px below the last row: 58 + 22 + 6 = 86, and a 20
  // px check box adds 20 + 6, giving 112.
  EXPECT_EQ(l.client, c.client);
  EXPECT_EQ(l.yes.left(), c.yesLeft);
  EXPECT_EQ(l.yes.top(), c.row1Top);
  if (l.noVisible) {
    EXPECT_EQ(l.no.left(), c.noLeft);
  }
  if (l.cancelVisible) {
    EXPECT_EQ(l.cancel.left(), c.cancelLeft);
    // Tells the two places of Cancel apart: 58 is the first row, while in ToAllTall it stands in
    // the second, at 112 + 22 + 6 = 140.
    EXPECT_EQ(l.cancel.top(), c.cancelTop);
  }
}

// Buttons 101 x 22 at 13 / 127 / 241, icon 32 x 32 at 13,13, text at 52,13.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConfirmLayoutTable,
    ::testing::Values(
        // Short text: the button row decides the width; the icon the row's top.
        LayoutCase{"OkShort", TButtons::Ok, {40, 16}, {}, {127, 86}, 13, 0, 0, 0, 58},
        // Text wider than the button: 13 px each side, "OK" centred.
        LayoutCase{"OkWide", TButtons::Ok, {300, 16}, {}, {365, 86}, 132, 0, 0, 0, 58},
        LayoutCase{"YesNoShort", TButtons::YesNo, {100, 16}, {}, {241, 86}, 13, 127, 0, 0, 58},
        // Two buttons are centred under a wide text: (365 - 241) / 2 = 62.
        LayoutCase{"YesNoWide", TButtons::YesNo, {300, 16}, {}, {365, 86}, 75, 189, 0, 0, 58},
        // Three buttons move by a third of the added width only: 10 / 3.
        LayoutCase{"YesNoCancelWide",
                   TButtons::YesNoCancel,
                   {300, 16},
                   {},
                   {365, 86},
                   16,
                   130,
                   244,
                   58,
                   58},
        // Cancel stands in the first row at Skip's place.
        LayoutCase{
            "YesNoCancel", TButtons::YesNoCancel, {100, 16}, {}, {355, 86}, 13, 127, 241, 58, 58},
        // A tall text pushes the rows down: 13 + 80 + 19.
        LayoutCase{"ToAllTall", TButtons::ToAll, {100, 80}, {}, {355, 168}, 13, 127, 241, 140, 112},
        // The check box goes below the buttons and widens the dialog: 2 x 13 + 400.
        LayoutCase{"CheckBoxWide",
                   TButtons::YesNoCancel,
                   {100, 16},
                   {400, 20},
                   {426, 112},
                   13,
                   127,
                   241,
                   58,
                   58},
        // With the "to all" row the check box stays clear of it.
        LayoutCase{"ToAllCheckBox",
                   TButtons::ToAll,
                   {100, 16},
                   {100, 20},
                   {355, 140},
                   13,
                   127,
                   241,
                   86,
                   58}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfirmLayout, VisibilityPerForm) {
  TConfirmMetrics m;
  m.label = {50, 16};
  const TConfirmLayout ok = LayOutConfirm(TButtons::Ok, m);
  EXPECT_FALSE(ok.noVisible || ok.cancelVisible || ok.skipVisible || ok.toAllVisible);
  const TConfirmLayout yesNo = LayOutConfirm(TButtons::YesNo, m);
  EXPECT_TRUE(yesNo.noVisible);
  EXPECT_FALSE(yesNo.cancelVisible || yesNo.skipVisible || yesNo.toAllVisible);
  const TConfirmLayout three = LayOutConfirm(TButtons::YesNoCancel, m);
  EXPECT_TRUE(three.noVisible && three.cancelVisible);
  EXPECT_FALSE(three.skipVisible || three.toAllVisible);
  const TConfirmLayout all = LayOutConfirm(TButtons::ToAll, m);
  EXPECT_TRUE(all.noVisible && all.cancelVisible && all.skipVisible && all.toAllVisible);
  EXPECT_EQ(all.yesAll.left(), all.yes.left());
  EXPECT_EQ(all.noAll.left(), all.no.left());
  // QRect::bottom() is the last row inside the rectangle, so the + 1 steps past it before the 6 px
  // gap: 79 + 1 + 6 = 86.
  EXPECT_EQ(all.yesAll.top(), all.yes.bottom() + 1 + 6);
}

TEST(ConfirmLayout, ShortTextIsCentredOnTheIcon) {
  TConfirmMetrics m;
  m.label = {50, 16};
  // A 16 px text beside the 32 px icon starts at 13 + 8 = 21.
  EXPECT_EQ(LayOutConfirm(TButtons::Ok, m).label.top(), 13 + (32 - 16) / 2);
  m.label = {50, 48};
  // A text taller than the icon stays at the 13 px margin; centring it would move it up to 5.
  EXPECT_EQ(LayOutConfirm(TButtons::Ok, m).label.top(), 13);
}

TEST(ConfirmLayout, TextWiderThanTheScreenWrapsAtItsWidth) {
  for (TButtons buttons : {TButtons::Ok, TButtons::YesNo, TButtons::YesNoCancel, TButtons::ToAll}) {
    TConfirmMetrics m;
    m.label = {3000, 16};
    m.checkBox = {150, 20};
    m.maxClientWidth = 800;
    // 16 px per wrapped line.
    m.labelHeightForWidth = [](int width) { return 16 * ((3000 + width - 1) / width); };
    const TConfirmLayout l = LayOutConfirm(buttons, m);
    EXPECT_EQ(l.client.width(), 800);
    EXPECT_EQ(l.label, QRect(52, 13, 800 - 52 - 13, 16 * 5));
    const QRect client(QPoint(), l.client);
    // Buttons the form hides are in this list too. QRect::contains() is false for a null
    // rectangle, so LayOutConfirm must give each of them a real place in every form.
    for (const QRect& r : {l.yes, l.no, l.skip, l.yesAll, l.noAll, l.cancel, l.checkBox}) {
      EXPECT_TRUE(client.contains(r)) << r.x() << "," << r.y();
      EXPECT_GT(r.top(), l.label.bottom());
    }
  }
  // A text that fits keeps its one line.
  TConfirmMetrics m;
  m.label = {300, 16};
  m.maxClientWidth = 800;
  // The 1000 shows whether the function was used: 52 + 300 + 13 = 365 fits into 800, so the label
  // must keep its measured 16 px.
  m.labelHeightForWidth = [](int) { return 1000; };
  EXPECT_EQ(LayOutConfirm(TButtons::YesNo, m).label.size(), QSize(300, 16));
}

// An owner of nullopt means centring in the work area; `expected` is the dialog's top-left corner.
struct PlaceCase {
  const char* name;
  QSize dialog;
  std::optional<QRect> owner;
  QPoint expected;
};

class DialogPlacementTable : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DialogPlacementTable, CentresAndKeepsInsideWorkArea) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(PlaceDialog(c.dialog, c.owner, QRect(0, 0, 1000, 700)), c.expected);
}

// Centring on the owner comes first, then the limit. OnOwner gives 100 + (400 - 200) / 2 = 200;
// OwnerOffRight would give 1000, 700 and is pulled back to 1000 - 200 = 800 and 700 - 100 = 600.
// LargerThanWorkArea cannot fit, and its top-left corner stays at 0, 0 instead of -100, -100.
INSTANTIATE_TEST_SUITE_P(
    Owners, DialogPlacementTable,
    ::testing::Values(PlaceCase{"NoOwner", {200, 100}, std::nullopt, {400, 300}},
                      PlaceCase{"OnOwner", {200, 100}, QRect(100, 100, 400, 300), {200, 200}},
                      PlaceCase{"OwnerOffRight", {200, 100}, QRect(900, 600, 400, 300), {800, 600}},
                      PlaceCase{"OwnerOffLeft", {200, 100}, QRect(-500, -400, 300, 200), {0, 0}},
                      PlaceCase{"LargerThanWorkArea", {1200, 900}, std::nullopt, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace phonix::ui
