// Code 128 and EAN-128: the symbol values the encoder writes, the published
// widths, and (below) the drawn symbols.
#include "barcode/Code128Encoder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<int> Buffer(const std::string& text, bool ean128)
{
    Code128Encoder encoder(text, ean128);
    encoder.Encode();
    std::vector<int> values;
    for (int i = 1; i <= encoder.SymbolCount(); ++i)
        values.push_back(encoder.Symbol(i));
    EXPECT_EQ(encoder.Counter(), encoder.SymbolCount() + 1);
    return values;
}

struct BufferCase {
    const char* name;
    std::string text;
    std::vector<int> code128;
    std::vector<int> ean128;
};

const std::string kControlLowerControl{char(1), char(97), char(2)};
const std::string kLowerControlLower{char(97), char(1), char(98)};

class Code128BufferTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(Code128BufferTest, HoldsStartDataAndCheckCharacter)
{
    const BufferCase& c = GetParam();
    EXPECT_EQ(Buffer(c.text, false), c.code128) << "Code128";
    EXPECT_EQ(Buffer(c.text, true), c.ean128) << "EAN128";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Code128BufferTest,
    ::testing::Values(
        // An empty text starts in set C.
        BufferCase{"Empty", "", {105, 2}, {105, 102, 1}},
        BufferCase{"FourDigits", "1234", {105, 12, 34, 82}, {105, 102, 12, 34, 24}},
        // The fifth digit goes to set B.
        BufferCase{"FiveDigits", "12345", {105, 12, 34, 100, 21, 54}, {105, 102, 12, 34, 100, 21, 14}},
        // Three digits never enter set C.
        BufferCase{"ThreeDigits", "123", {104, 17, 18, 19, 8}, {104, 102, 17, 18, 19, 61}},
        BufferCase{"LettersThenDigitRun", "AB1234", {104, 33, 34, 99, 12, 34, 102},
                   {104, 102, 33, 34, 99, 12, 34, 4}},
        BufferCase{"LowerCase", "abc", {104, 65, 66, 67, 90}, {104, 102, 65, 66, 67, 81}},
        // START A, the lower-case letter after SHIFT, the run goes on in set A.
        BufferCase{"ControlLowerControl", kControlLowerControl, {103, 65, 98, 65, 66, 102},
                   {103, 102, 65, 98, 65, 66, 86}},
        // START B, the control character after SHIFT, the run goes on in set B.
        BufferCase{"LowerControlLower", kLowerControlLower, {104, 65, 98, 65, 66, 0},
                   {104, 102, 65, 98, 65, 66, 87}},
        // Odd and even runs beyond four digits stay in set C pair by pair.
        BufferCase{"NineDigits", "123456789", {105, 12, 34, 56, 78, 100, 25, 79},
                   {105, 102, 12, 34, 56, 78, 100, 25, 74}},
        BufferCase{"DigitsLettersDigits", "X123456Y", {104, 56, 99, 12, 34, 56, 100, 57, 58},
                   {104, 102, 56, 99, 12, 34, 56, 100, 57, 59}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Code128Encoder, ChangesToSetAForAControlCharacterFollowedByControlCharacters)
{
    // 'a' then two control characters: SHIFT would cost more than a change to
    // set A, since the text after the first control character prefers set A.
    const std::string text{'a', char(1), char(2)};
    Code128Encoder encoder(text, false);
    encoder.EncodeCode128();
    std::vector<int> values;
    for (int i = 1; i < encoder.Counter(); ++i)
        values.push_back(encoder.Symbol(i));
    EXPECT_EQ(values, (std::vector<int>{104, 65, 101, 65, 66}));
}

TEST(Code128Encoder, CountsButDoesNotStoreSymbolsBeyondTheBuffer)
{
    // Lower-case letters and control characters alternating: every second
    // character costs a SHIFT.
    std::string text;
    for (int i = 0; i < 140; ++i) {
        text += char('a' + i % 26);
        text += char(1 + i % 31);
    }
    ASSERT_EQ(text.size(), 280u);
    for (const bool ean128 : {false, true}) {
        Code128Encoder encoder(text, ean128);
        encoder.Encode();
        EXPECT_TRUE(encoder.Overflowed());
        EXPECT_EQ(encoder.SymbolCount(), ean128 ? 423 : 422);
        // What was stored is the start of the encoding as far as it fits.
        EXPECT_EQ(encoder.Symbol(1), Code128Encoder::StartB);
        // Entry 400 is the SHIFT of pair 133 (EAN-128) or that pair's control character 9.
        EXPECT_EQ(encoder.Symbol(Code128Encoder::Capacity), ean128 ? int(Code128Encoder::Shift) : 9 + 64);
    }
}

TEST(Code128Encoder, FullBufferWithoutRoomForTheCheckCharacterOverflows)
{
    // START C and 399 pairs fill the buffer; the check character would be the 401st.
    const std::string text(2 * 399, '7');
    const std::string shorter = text.substr(2);
    Code128Encoder fits(shorter, false);
    fits.Encode();
    EXPECT_FALSE(fits.Overflowed());
    EXPECT_EQ(fits.SymbolCount(), 400);

    Code128Encoder full(text, false);
    full.Encode();
    EXPECT_TRUE(full.Overflowed());
    EXPECT_EQ(full.SymbolCount(), 401);
}

TEST(Code128Widths, AllRowsOfThePublishedTable)
{
    std::set<std::array<std::uint8_t, 6>> distinct;
    for (int value = 0; value <= 105; ++value) {
        const auto* widths = Code128Widths(value);
        ASSERT_NE(widths, nullptr) << value;
        EXPECT_EQ(std::accumulate(widths->begin(), widths->end(), 0), 11) << value;
        // Every symbol character has an even number of bar modules.
        EXPECT_EQ(((*widths)[0] + (*widths)[2] + (*widths)[4]) % 2, 0) << value;
        for (auto w : *widths)
            EXPECT_TRUE(w >= 1 && w <= 4) << value;
        distinct.insert(*widths);
    }
    EXPECT_EQ(distinct.size(), 106u);
    EXPECT_EQ(Code128Widths(-1), nullptr);
    EXPECT_EQ(Code128Widths(106), nullptr);
    const auto& stop = Code128StopWidths();
    EXPECT_EQ(std::vector<int>(stop.begin(), stop.end()), (std::vector<int>{2, 3, 3, 1, 1, 1, 2}));
}

} // namespace
