// Code 128 and EAN-128: the symbol values the encoder writes, the published
// widths, and (below) the drawn symbols.
#include "BarcodeSupport.h"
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

// ---------------------------------------------------------------------------
// Drawing

struct SizeCase {
    int dpi;
    double magnification;
    bool ean128;
    int module;
    int height;
};

void SetUpCode128(TQRBarcode& b, bool ean128, double magnification, const std::string& text)
{
    b.SetBarCodeType(ean128 ? EAN128 : Code128);
    b.SetMagnification(magnification);
    b.SetText(text);
}

class Code128SizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(Code128SizeTest, OwnCanvasTakesTheSymbolsSize)
{
    const SizeCase& c = GetParam();
    ScopedScreenPpi ppi(c.dpi);
    BarcodeOnForm control(50, 20);
    SetUpCode128(*control.barcode, c.ean128, c.magnification, "1234");
    const int symbols = c.ean128 ? 5 : 4;
    const int m = c.module;
    const int width = m * (11 * symbols + 13) + 2 * 10 * m;
    const QImage own = control.PaintOwnCanvas();
    EXPECT_EQ(control.barcode->Width(), width);
    EXPECT_EQ(control.barcode->Height(), c.height);
    ASSERT_EQ(own.width(), width);
    // The quiet zones are 10 modules; the symbol ends with the stop's bar.
    EXPECT_EQ(DarkSpan(own, c.height / 2), std::make_pair(10 * m, width - 10 * m));
    EXPECT_EQ(DarkSpanDown(own, 10 * m), std::make_pair(0, c.height));
    // The first bar of the start character is 2 modules wide.
    EXPECT_EQ(ScanBars(own, c.height / 2).front(), (::Run{true, 2 * m}));

    // Drawing again gives the same size.
    control.PaintOwnCanvas();
    EXPECT_EQ(control.barcode->Width(), width);
    EXPECT_EQ(control.barcode->Height(), c.height);
}

TEST_P(Code128SizeTest, PageGetsTheSymbolsSizeAtTheOriginAndTheControlKeepsItsOwn)
{
    const SizeCase& c = GetParam();
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(50, 20, 7, 5);
    SetUpCode128(*control.barcode, c.ean128, c.magnification, "1234");
    control.barcode->SetClearZone(false);
    const int symbols = c.ean128 ? 5 : 4;
    const int width = c.module * (11 * symbols + 13);
    TImageCanvas page(width + 40, c.height + 40, c.dpi);
    control.barcode->DrawBarcode(&page, c.dpi);
    EXPECT_EQ(control.barcode->Width(), 50);
    EXPECT_EQ(control.barcode->Height(), 20);
    const QImage image = page.Image();
    // Without quiet zones the first bar stands at the origin.
    EXPECT_EQ(DarkSpan(image, 5 + c.height / 2), std::make_pair(7, 7 + width));
    EXPECT_EQ(DarkSpanDown(image, 7), std::make_pair(5, 5 + c.height));
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, Code128SizeTest,
    ::testing::Values(SizeCase{96, 1.0, false, 4, 128}, SizeCase{96, 0.2, false, 1, 32},
                      SizeCase{96, 0.2, true, 1, 76}, SizeCase{600, 1.0, false, 24, 768},
                      SizeCase{300, 0.25, false, 3, 96}, SizeCase{300, 0.25, true, 3, 236},
                      // 20 mm is more than 32 modules here: EAN-128 keeps 32 modules.
                      SizeCase{96, 1.0, true, 4, 128}),
    [](const auto& info) {
        const SizeCase& c = info.param;
        return (c.ean128 ? "Ean128At" : "Code128At") + std::to_string(c.dpi) + "Dpi" +
               std::to_string(int(c.magnification * 100));
    });

TEST(Code128Drawing, QuietZonesAndBackgroundInTheControlsColour)
{
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(50, 20);
    SetUpCode128(*control.barcode, false, 1.0, "1234");
    control.barcode->SetColor(clYellow);
    TImageCanvas page(400, 200);
    control.barcode->DrawBarcode(&page, 0);
    const QImage image = page.Image();
    // W = 4 x 57 + 80 = 308, h = 128.
    EXPECT_TRUE(AllPixels(image, {0, 0, 40, 128}, clYellow));
    EXPECT_TRUE(AllPixels(image, {268, 0, 308, 128}, clYellow));
    EXPECT_TRUE(AllPixels(image, {308, 0, 400, 200}, clWhite));
    EXPECT_TRUE(AllPixels(image, {0, 128, 400, 200}, clWhite));
}

struct RefusedCase {
    const char* name;
    std::string text;
    bool ean128;
};

std::string AlternatingLowerAndControl()
{
    std::string text;
    for (int i = 0; i < 140; ++i) {
        text += char('a' + i % 26);
        text += char(1 + i % 31);
    }
    return text;
}

class Code128RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Code128RefusedTest, ShowsTheOutlineOnItsOwnCanvasAndNothingOnAPage)
{
    const RefusedCase& c = GetParam();
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(131, 57);
    SetUpCode128(*control.barcode, c.ean128, 1.0, c.text);
    ASSERT_EQ(control.barcode->Text(), c.text);
    control.barcode->SetBarColor(clRed);
    const QImage own = control.PaintOwnCanvas();
    EXPECT_EQ(control.barcode->Width(), 131);
    EXPECT_EQ(control.barcode->Height(), 57);
    EXPECT_TRUE(ShowsOutline(own, 131, 57, clRed, clWhite));

    TImageCanvas page(600, 200);
    control.barcode->DrawBarcode(&page, 0);
    EXPECT_TRUE(AllPixels(page.Image(), {0, 0, 600, 200}, clWhite));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Code128RefusedTest,
    ::testing::Values(
        // 'ą' of Windows-1250 has no value in any code set.
        RefusedCase{"CharacterAbove127", "Za\xB9" "b", false}, RefusedCase{"CharacterAbove127Ean", "\xFF", true},
        // 422 and 423 symbols for a buffer of 400.
        RefusedCase{"TooManySymbols", AlternatingLowerAndControl(), false},
        RefusedCase{"TooManySymbolsEan", AlternatingLowerAndControl(), true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScanCase {
    std::string text;
    int module;
};

class Code128ScanTest : public ::testing::TestWithParam<ScanCase> {};

// Draws the text at 96 dpi with the module width asked for: 0.5 mm gives 2
// pixels, 0.8 mm 3 pixels.
QImage DrawForScan(const std::string& text, bool ean128, int module)
{
    BarcodeOnForm control(50, 20);
    SetUpCode128(*control.barcode, ean128, module == 2 ? 0.5 : 0.8, text);
    TImageCanvas page(module * (11 * (int(text.size()) + 8) + 13) + 20 * module, 40 * module, 96);
    control.barcode->DrawBarcode(&page, 96);
    return page.Image().copy();
}

TEST_P(Code128ScanTest, ReadsBackAsTheText)
{
    if (!ZbarAvailable())
        GTEST_SKIP() << "zbarimg is not installed";
    const ScanCase& c = GetParam();
    EXPECT_EQ(ZbarDecode(DrawForScan(c.text, false, c.module)), c.text);
}

std::string PrintableAscii()
{
    std::string text;
    for (int ch = 33; ch < 127; ++ch) {
        text += char(ch);
        if (ch == 80)
            text += ' ';
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Code128ScanTest,
    ::testing::Values(ScanCase{PrintableAscii(), 2}, ScanCase{PrintableAscii(), 3},
                      ScanCase{"1234567890", 2},      // even run, all set C
                      ScanCase{"123456789", 3},       // odd run: last digit in set B
                      ScanCase{"123", 2},             // too short for set C
                      ScanCase{"AB12345678cd9", 3},   // set B, set C, set B
                      ScanCase{"x12345", 2},          // set C after one letter, odd
                      ScanCase{"Hello World 2024!", 3},
                      ScanCase{"A\x01" "B\x02" "C", 2}, // set A with control characters
                      ScanCase{"\x01" "a\x02", 3},      // set A, lower case over SHIFT
                      ScanCase{"ab\x07" "cd\x1b", 2}, // set B, control characters over SHIFT
                      ScanCase{"\x01\x02" "1234" "xy", 3}), // set A, set C, set B
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Code128Scan, Ean128ReadsBackWithItsDataAfterTheFnc1)
{
    if (!ZbarAvailable())
        GTEST_SKIP() << "zbarimg is not installed";
    for (const std::string data : {"0112345678901231", "10ABC123"}) {
        const std::optional<std::string> read = ZbarDecode(DrawForScan(data, true, 2));
        ASSERT_TRUE(read.has_value()) << data;
        // The decoder may report the GS1 symbology identifier before the data.
        const std::string& r = *read;
        EXPECT_TRUE(r == data || r == "]C1" + data) << data << " read as " << r;
    }
}

} // namespace
