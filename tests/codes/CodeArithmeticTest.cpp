/*
 * Checks the arithmetic on article codes kept as text: appending a check digit, counting up by
 * one, counting the codes between two ends, comparing them, and the weighted check digit of a
 * five-digit price field. Most inputs have a three-digit prefix, a separator and a number, and the
 * functions work on that text directly, so the cases centre on how the separator, carries and
 * differing lengths are treated. The price tests rest on the weight tables, which are first
 * checked against their own rules.
 */
#include "codes/CodeArithmetic.h"
#include "platform/ui/SysUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct CheckDigitCase {
    const char* range;
    const char* entry;
};

class AppendCheckDigitTest : public ::testing::TestWithParam<CheckDigitCase> {};

TEST_P(AppendCheckDigitTest, WritesTheEntryWithItsCheckDigit)
{
    // For 590 123412345 the digits, weighted 3, 1, 3 and so on from the right, sum to 83, and 7
    // completes the next ten.
    EXPECT_EQ(AppendCheckDigit(GetParam().range), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Lengths, AppendCheckDigitTest,
                         ::testing::Values(CheckDigitCase{"590 123412345", "590 123412345 7"},
                                           CheckDigitCase{"590 1234", "590 1234 4"},
                                           // a sum that is a multiple of ten gives 0, never 10
                                           CheckDigitCase{"590 123456780", "590 123456780 0"},
                                           CheckDigitCase{"590 1234567890", "590 1234567890 1"},
                                           CheckDigitCase{"590 12345678901234", "590 12345678901234 9"},
                                           // the variable-quantity code 2712346146851
                                           CheckDigitCase{"271 234614685", "271 234614685 1"}));

TEST(AppendCheckDigit, IgnoresTheSeparatorCharacter)
{
    // Whatever stands in the fourth place, even a digit, leaves the check digit at 7: the place is
    // skipped by position, not by content.
    for (char c : std::string(" 0123456789X"))
        EXPECT_EQ(AppendCheckDigit(std::string("590") + c + "123412345").back(), '7') << c;
}

struct IncrementCase {
    const char* before;
    const char* after;
};

class IncrementCodeTest : public ::testing::TestWithParam<IncrementCase> {};

TEST_P(IncrementCodeTest, AddsOne)
{
    std::string text = GetParam().before;
    // Changes the string in place, and may make it longer.
    IncrementCode(text);
    EXPECT_EQ(text, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Carries, IncrementCodeTest,
                         ::testing::Values(IncrementCase{"590 123456789", "590 123456790"},
                                           // the carry passes over the separator, which stays a space
                                           IncrementCase{"590 999999999", "591 000000000"},
                                           IncrementCase{"590 9998", "590 9999"},
                                           IncrementCase{"590 9999", "591 0000"},
                                           // every digit 9: one character longer
                                           IncrementCase{"999 9999", "1000 0000"}));

struct CountCase {
    const char* end;
    const char* start;
    std::int32_t count;
};

class CountCodesTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountCodesTest, GivesEndMinusStart)
{
    // The end comes first and isn't counted itself: equal texts give 0, and 590 9998 to 591 0001
    // gives 3.
    EXPECT_EQ(CountCodesInRange(GetParam().end, GetParam().start), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Ranges, CountCodesTest,
                         ::testing::Values(CountCase{"591 0000", "590 0000", 10000},
                                           CountCase{"590 123456789", "590 123456789", 0},
                                           CountCase{"591 0001", "590 9998", 3},
                                           CountCase{"590 100000000", "590 000000000", 100000000},
                                           // the 32-bit limit itself
                                           CountCase{"000 00002147483647", "000 00000000000000", 2147483647}));

TEST(CountCodesInRange, FailsAboveThe32BitLimit)
{
    // One more than 2147483647, the largest count that fits.
    EXPECT_THROW(CountCodesInRange("000 00002147483648", "000 00000000000000"), EConvertError);
    EXPECT_THROW(CountCodesInRange("999 99999999999999", "000 00000000000000"), EConvertError);
}

TEST(CountCodesInRange, FailsOnABlankInOneTextOnly)
{
    EXPECT_THROW(CountCodesInRange("590 12 456789", "590 123456789"), EConvertError);
    // a blank at the same place in both counts as an equal digit
    EXPECT_EQ(CountCodesInRange("590 12 456789", "590 12 456788"), 1);
}

TEST(RangeTextGreater, ComparesByTextAndLength)
{
    EXPECT_TRUE(RangeTextGreater("590 123456790", "590 123456789"));
    EXPECT_FALSE(RangeTextGreater("590 123456789", "590 123456789"));
    // Compared character by character, 1 would sort before 9; the longer text has to win for the
    // order to survive a carry into a new digit.
    EXPECT_TRUE(RangeTextGreater("1000 0000", "999 9999"));
}

TEST(WeightTables, ArePermutationsMatchingTheirRules)
{
    // Ten different weights mean that no two digits can stand in for each other, and that exactly
    // one check digit fits any sum.
    for (const auto* table : {&Weight5Plus, &Weight2Minus, &Weight5Minus})
        EXPECT_EQ(std::set<int>(table->begin(), table->end()).size(), 10u);
    for (int d = 0; d < 10; ++d) {
        const int p5 = 5 * d, p2 = 2 * d;
        EXPECT_EQ(Weight5Plus[d], p5 / 10 + p5 % 10) << d;
        // Adding 10 before the last remainder keeps the weight from going negative: for 5, 2 * 5 =
        // 10 gives 0 - 1 = -1, which becomes 9.
        EXPECT_EQ(Weight2Minus[d], (p2 % 10 - p2 / 10 + 10) % 10) << d;
        EXPECT_EQ(Weight5Minus[d], (p5 % 10 - p5 / 10 + 10) % 10) << d;
    }
}

TEST(PriceCheckDigit, WorkedExamples)
{
    // The weights of 1, 4, 6, 8, 5 are 5, 8, 7, 4, 9, together 33. The check digit must weigh 7 to
    // reach 40, and in Weight5Minus that is 6.
    EXPECT_EQ(PriceCheckDigit("14685"), "6");
    EXPECT_EQ(PriceCheckDigit("00000"), "0");
}

TEST(PriceCheckDigit, SatisfiesTheWeightedSumForEveryField)
{
    char field[6] = {};
    for (int n = 0; n < 100000; ++n) {
        std::snprintf(field, sizeof field, "%05d", n);
        const int c = PriceCheckDigit(field)[0] - '0';
        auto d = [&](int i) { return field[i] - '0'; };
        const int sum = Weight5Plus[d(0)] + Weight2Minus[d(1)] + Weight5Minus[d(2)] + Weight5Plus[d(3)] +
                        Weight2Minus[d(4)] + Weight5Minus[c];
        // Stops at the first field that fails instead of reporting up to 100000 of them.
        ASSERT_EQ(sum % 10, 0) << field;
    }
}

TEST(CodeDigits, DropsTheSpaces)
{
    EXPECT_EQ(CodeDigits("590 123412345 7"), "5901234123457");
    // Runs of several spaces are dropped as well as single ones.
    EXPECT_EQ(CodeDigits("27 1234  614685  1"), "2712346146851");
    EXPECT_TRUE(IsVariableQuantityEntry("27 1234  614685  1"));
    EXPECT_FALSE(IsVariableQuantityEntry("590 123412345 7"));
    EXPECT_FALSE(IsVariableQuantityEntry(""));
}

} // namespace
