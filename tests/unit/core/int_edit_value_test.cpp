/*
 * Checks an integer edit value whose limits, interval and lowest shown value act together on every
 * number that is set, typed or stepped. A number is first clamped to the limits and then cut to a
 * multiple of the interval; the text is derived from the result and may be empty. Two
 * parameterised suites feed numbers and committed texts to a value built by Make, and the plain
 * tests cover the typing filter, the arrows and the setters.
 */
#include "core/int_edit_value.h"

#include <gtest/gtest.h>

namespace phonix {
namespace {

// The defaults restrict nothing, so a case lists only the leading members it needs: {1, 32} sets
// the limits and leaves interval 1 and nothing hidden.
struct Limits {
  std::int32_t min = TIntEditValue::kMin;
  std::int32_t max = TIntEditValue::kMax;
  std::uint16_t interval = 1;
  std::int32_t minShow = TIntEditValue::kMin;
};

TIntEditValue Make(const Limits& l) {
  TIntEditValue v;
  v.SetMinVal(l.min);
  v.SetMaxVal(l.max);
  v.SetValInterval(l.interval);
  // Comes last because the lowest shown value is itself confined to the limits in force when it is
  // set.
  v.SetMinShowVal(l.minShow);
  return v;
}

struct SetCase {
  const char* name;
  Limits limits;
  std::int64_t set;
  std::int32_t expected;
};

class SettingTheValue : public ::testing::TestWithParam<SetCase> {};

// With interval 5, 17 becomes 15 and -17 becomes -15. If cutting leaves the limits, the next
// multiple inside them is used, and without one the clamped number stays.
TEST_P(SettingTheValue, ClampsThenRasters) {
  TIntEditValue v = Make(GetParam().limits);
  v.SetValue(GetParam().set);
  EXPECT_EQ(v.Value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingTheValue,
    ::testing::Values(
        SetCase{"Inside", {}, 17, 17}, SetCase{"AboveMax", {1, 32}, 99, 32},
        SetCase{"BelowMin", {1, 32}, -5, 1}, SetCase{"RasterTruncates", {0, 100, 5}, 17, 15},
        SetCase{"RasterTruncatesTowardZero", {-100, 100, 5}, -17, -15},
        // Truncating 1 would give 0, outside 1..99.
        SetCase{"RasterStaysAboveMin", {1, 99, 5}, 1, 5},
        SetCase{"RasterStaysBelowMax", {-99, -1, 5}, -1, -5},
        SetCase{"RasterAtTheTop", {0, TIntEditValue::kMax, 5}, TIntEditValue::kMax, 2147483645},
        // No multiple inside 1..4: the clamped value stays.
        SetCase{"NoMultipleInside", {1, 4, 5}, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct CommitCase {
  const char* name;
  Limits limits;
  std::string text;
  std::int32_t expected;
  std::string shown;
};

class CommittingText : public ::testing::TestWithParam<CommitCase> {};

TEST_P(CommittingText, ParsesSaturatesAndClamps) {
  const CommitCase& c = GetParam();
  TIntEditValue v = Make(c.limits);
  // The known start value shows when a text is ignored: the value is then still 5.
  v.SetValue(5);
  v.Commit(c.text);
  EXPECT_EQ(v.Value(), c.expected);
  EXPECT_EQ(v.Text(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommittingText,
    ::testing::Values(
        CommitCase{"TooLarge", {1, 32}, "99", 32, "32"},
        CommitCase{"LeadingZeros", {}, "007", 7, "7"}, CommitCase{"OnlyZeros", {}, "000", 0, "0"},
        CommitCase{"Negative", {}, "-42", -42, "-42"}, CommitCase{"MinusZero", {}, "-0", 0, "0"},
        CommitCase{"AtTheTop", {}, "2147483647", 2147483647, "2147483647"},
        CommitCase{"JustAboveTheTop", {}, "2147483648", 2147483647, "2147483647"},
        CommitCase{"AtTheBottom", {}, "-2147483648", TIntEditValue::kMin, "-2147483648"},
        // A long digit string saturates instead of being cut to 11 characters.
        CommitCase{"LongSaturates", {}, "123456789012345", 2147483647, "2147483647"},
        CommitCase{
            "LongNegativeSaturates", {}, "-99999999999999", TIntEditValue::kMin, "-2147483648"},
        CommitCase{"LongWithZeros", {}, "000000000000042", 42, "42"},
        CommitCase{"NothingParses", {}, "-", 5, "5"},
        CommitCase{"EmptyWithoutHiddenRange", {}, "", 5, "5"},
        // An empty field means MinVal when values below MinShowVal are hidden.
        CommitCase{"EmptyMeansMinVal", {0, 100, 1, 1}, "", 0, ""},
        CommitCase{"Rastered", {0, 100, 5}, "17", 15, "15"}),
    [](const auto& info) { return std::string(info.param.name); });

// A minus survives only ahead of the first digit and only once; other characters are dropped
// without ending the number.
TEST(IntEditValue, TypingKeepsDigitsAndALeadingMinus) {
  EXPECT_EQ(FilterIntTyping("12-3"), "123");
  EXPECT_EQ(FilterIntTyping("-12"), "-12");
  EXPECT_EQ(FilterIntTyping("--1a2,5"), "-125");
  EXPECT_EQ(FilterIntTyping("x-1"), "-1");
  EXPECT_EQ(FilterIntTyping(" 4 2"), "42");
}

TEST(IntEditValue, ArrowsStepByTheIntervalWithinTheLimits) {
  TIntEditValue v = Make({0, 100, 5});
  v.SetValue(15);
  EXPECT_TRUE(v.Step(1));
  EXPECT_EQ(v.Value(), 20);
  v.SetValue(100);
  // The result tells whether the value moved, so a step at a limit returns false.
  EXPECT_FALSE(v.Step(1));
  EXPECT_EQ(v.Value(), 100);
  v.SetValue(0);
  EXPECT_FALSE(v.Step(-1));
  EXPECT_EQ(v.Value(), 0);

  TIntEditValue wide;
  wide.SetValue(TIntEditValue::kMax - 1);
  wide.SetValInterval(10);
  // With the raster on, the start values near the ends would be cut to multiples of 10.
  wide.SetCheckRaster(false);
  wide.SetValue(TIntEditValue::kMax - 3);
  // kMax - 3 + 10 does not fit in 32 bits, so the step has to stop at the limit and not wrap
  // round.
  wide.Step(1);
  EXPECT_EQ(wide.Value(), TIntEditValue::kMax);
  wide.SetValue(TIntEditValue::kMin + 3);
  wide.Step(-1);
  EXPECT_EQ(wide.Value(), TIntEditValue::kMin);
}

TEST(IntEditValue, LimitsStayOrderedAndReapplyTheValue) {
  TIntEditValue v;
  v.SetValue(50);
  // The setters report a changed value, not a changed limit: 50 drops to 20 here, while the next
  // call moves MinVal to 20 and still returns false because the value is already 20.
  EXPECT_TRUE(v.SetMaxVal(20));
  EXPECT_EQ(v.Value(), 20);
  EXPECT_FALSE(v.SetMinVal(30));  // kept at most MaxVal
  EXPECT_EQ(v.MinVal(), 20);
  EXPECT_EQ(v.MinShowVal(), 20);  // raised with MinVal
  EXPECT_TRUE(v.SetMaxVal(10) == false);
  EXPECT_EQ(v.MaxVal(), 20);  // kept at least MinVal

  TIntEditValue shown;
  shown.SetMinVal(0);
  shown.SetMaxVal(10);
  shown.SetMinShowVal(50);
  EXPECT_EQ(shown.MinShowVal(), 10);
  shown.SetMinShowVal(-5);
  EXPECT_EQ(shown.MinShowVal(), 0);
}

TEST(IntEditValue, IntervalAndRasterSwitchReapply) {
  TIntEditValue v;
  v.SetValue(17);
  // An interval of 0 is taken as 1, which changes nothing here.
  EXPECT_FALSE(v.SetValInterval(0));
  EXPECT_EQ(v.ValInterval(), 1);
  EXPECT_TRUE(v.SetValInterval(5));
  EXPECT_EQ(v.Value(), 15);
  v.SetCheckRaster(false);
  v.SetValue(17);
  EXPECT_EQ(v.Value(), 17);
  // Switching the raster on applies it at once to the stored 17, without a new SetValue.
  EXPECT_TRUE(v.SetCheckRaster(true));
  EXPECT_EQ(v.Value(), 15);
}

TEST(IntEditValue, HiddenRangeAndShowValue) {
  TIntEditValue v = Make({0, 100, 1, 1});
  // The value 0 is valid but lies below MinShowVal, so only its text is empty. SetShowValue(false)
  // further down blanks a value that would otherwise be shown.
  v.SetValue(0);
  EXPECT_EQ(v.Text(), "");
  v.SetValue(1);
  EXPECT_EQ(v.Text(), "1");
  v.SetShowValue(false);
  EXPECT_EQ(v.Text(), "");
}

}  // namespace
}  // namespace phonix
