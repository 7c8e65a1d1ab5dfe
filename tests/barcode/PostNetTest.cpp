// POSTNET: the check digit by type and length, the sizes from the
// resolution, the control's width on its own canvas, and the bars read back.
#include "BarcodeSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One bar of a drawn symbol: where it starts, how wide and whether it is full.
struct Bar {
    int left;
    int width;
    bool full;
};

// The bars of a symbol whose top is at y0 and whose full height is full.
std::vector<Bar> ReadBars(const QImage& image, int y0, int full)
{
    std::vector<Bar> bars;
    const int baseline = y0 + full - 1;
    int x = 0;
    for (const Run& run : ScanRow(image, baseline)) {
        if (run.dark)
            bars.push_back({x, run.width, IsDark(image.pixel(x, y0))});
        x += run.width;
    }
    return bars;
}

// The characters of a symbol, read independently of the drawing code: the
// frame bars dropped, each group of five bars a digit by the weights
// 7, 4, 2, 1, 0 (11 standing for 0); anything else (five half bars) '?'.
std::string Characters(const std::vector<Bar>& bars)
{
    if (bars.size() < 2 || !bars.front().full || !bars.back().full || (bars.size() - 2) % 5 != 0)
        return "<not a POSTNET symbol>";
    const int weights[5] = {7, 4, 2, 1, 0};
    std::string text;
    for (std::size_t i = 1; i + 1 < bars.size(); i += 5) {
        int fulls = 0, value = 0;
        for (int k = 0; k < 5; ++k)
            if (bars[i + std::size_t(k)].full) {
                ++fulls;
                value += weights[k];
            }
        if (fulls != 2)
            text += '?';
        else
            text += char('0' + (value == 11 ? 0 : value));
    }
    return text;
}

struct CheckCase {
    const char* name;
    TBarCodeType type;
    std::string text;
    std::string drawn; // '?' for a character drawn as five half bars
};

class PostNetCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PostNetCheckTest, DrawsTheTextWithTheCheckCharacterItsTypeAllows)
{
    const CheckCase& c = GetParam();
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(300, 20);
    control.barcode->SetBarCodeType(c.type);
    control.barcode->SetText(c.text);
    const QImage own = control.PaintOwnCanvas();
    EXPECT_EQ(Characters(ReadBars(own, 0, 12)), c.drawn);
    // The check character lives only in the drawing.
    EXPECT_EQ(control.barcode->Text(), c.text);
    const int length = int(c.drawn.size());
    EXPECT_EQ(control.barcode->Width(), (5 * length + 2) * 4 + 4);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PostNetCheckTest,
    ::testing::Values(CheckCase{"Zip", PostnetZip, "12345", "123455"},
                      CheckCase{"ZeroesGetZero", PostnetZip, "00000", "000000"},
                      CheckCase{"ZipSixDigitsUnchanged", PostnetZip, "123456", "123456"},
                      CheckCase{"PostNetTenCharacters", PostNet, "12345-6789", "12345?67898"},
                      CheckCase{"ZipPlus4TenCharacters", PostNetZipPlus4, "12345-6789", "12345?6789"},
                      CheckCase{"PostNetTwelveUnchanged", PostNet, "123456789012", "123456789012"},
                      CheckCase{"PostNetFive", PostNet, "98765", "987655"},
                      CheckCase{"Postnet11", Postnet11, "12345678901", "123456789014"},
                      // The sum 1 + 2 + 3 + 4 - 16 is -6: the check character has
                      // code 64 and draws, like the blank, as five half bars.
                      CheckCase{"BlankGivesCode64", PostNet, "1234 ", "1234??"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PostNet, ZipOnItsOwnCanvasAt96Dpi)
{
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(50, 20);
    control.barcode->SetBarCodeType(PostnetZip);
    control.barcode->SetText("12345");
    const QImage own = control.PaintOwnCanvas();
    EXPECT_EQ(control.barcode->Width(), 132);
    EXPECT_EQ(control.barcode->Height(), 20); // the height is left alone
    const std::vector<Bar> bars = ReadBars(own, 0, 12);
    ASSERT_EQ(bars.size(), 32u); // 31 spaces between them
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].left, int(4 * i));
        EXPECT_EQ(bars[i].width, 2);
    }
    EXPECT_EQ(DarkSpan(own, 11), std::make_pair(0, 126));
    EXPECT_EQ(DarkSpanDown(own, 0), std::make_pair(0, 12));
    // A half bar: 5 rows standing on the baseline, white above.
    ASSERT_FALSE(bars[1].full);
    EXPECT_EQ(DarkSpanDown(own, bars[1].left), std::make_pair(7, 12));
    EXPECT_TRUE(AllPixels(own, {126, 0, 132, 20}, clWhite));

    // Drawn again: the same symbol and width.
    const QImage again = control.PaintOwnCanvas();
    EXPECT_EQ(again, own);
    EXPECT_EQ(control.barcode->Width(), 132);
}

struct SizeCase {
    int dpi;
    int pitch;
    int bar;
    int full;
    int half;
};

class PostNetSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PostNetSizeTest, SizesComeFromTheTargetsResolution)
{
    const SizeCase& c = GetParam();
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(40, 10, 3, 2);
    control.barcode->SetBarCodeType(PostnetZip);
    control.barcode->SetText("1");
    TImageCanvas page(40 * c.pitch, c.full + 10, c.dpi);
    control.barcode->DrawBarcode(&page, c.dpi);
    const QImage image = page.Image();
    // The text 1 gets the check digit 9: frame, 0 0 0 1 1, 1 0 1 0 0, frame.
    const std::vector<Bar> bars = ReadBars(image, 2, c.full);
    EXPECT_EQ(Characters(bars), "19");
    ASSERT_EQ(bars.size(), 12u);
    EXPECT_EQ(bars[0].left, 3);
    EXPECT_EQ(bars[1].left - bars[0].left, c.pitch);
    EXPECT_EQ(bars[11].left, 3 + 11 * c.pitch);
    EXPECT_EQ(bars[0].width, c.bar);
    EXPECT_EQ(DarkSpanDown(image, bars[0].left), std::make_pair(2, 2 + c.full));
    EXPECT_EQ(DarkSpanDown(image, bars[1].left), std::make_pair(2 + c.full - c.half, 2 + c.full));
    // On a page the control keeps its size.
    EXPECT_EQ(control.barcode->Width(), 40);
    EXPECT_EQ(control.barcode->Height(), 10);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PostNetSizeTest,
                         ::testing::Values(SizeCase{96, 4, 2, 12, 5}, SizeCase{300, 14, 7, 38, 15},
                                           SizeCase{600, 27, 13, 75, 30}),
                         [](const auto& info) { return std::to_string(info.param.dpi) + "Dpi"; });

TEST(PostNet, EmptyTextDrawsNothingAndKeepsTheWidth)
{
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(50, 20);
    control.barcode->SetBarCodeType(PostNet);
    control.barcode->SetText("");
    EXPECT_TRUE(AllPixels(control.PaintOwnCanvas(), {0, 0, 50, 20}, clWhite));
    EXPECT_EQ(control.barcode->Width(), 50);
}

} // namespace
