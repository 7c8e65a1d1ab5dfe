// Code 39: the module pair and the quiet zones fitted to the drawing width,
// the pixel layout of a symbol, what is drawn when it does not fit, and
// symbols read back by an independent decoder.
#include "BarcodeSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TColor kSpace = clYellow; // spaces apart from the untouched page

// One run of equal pixels along a row, by colour.
struct ColourRun {
    TColor colour;
    int width;
    friend bool operator==(const ColourRun&, const ColourRun&) = default;
};

std::vector<ColourRun> ColourRuns(const QImage& image, int y)
{
    std::vector<ColourRun> runs;
    for (int x = 0; x < image.width(); ++x) {
        const TColor c = FromQColor(QColor(image.pixel(x, y)));
        if (runs.empty() || runs.back().colour != c)
            runs.push_back({c, 0});
        ++runs.back().width;
    }
    return runs;
}

// A control at (0, 0) drawn on a white page of its own width, its spaces in
// kSpace so that the quiet zones show.
struct Code39OnPage {
    Code39OnPage(const std::string& text, int drawingWidth, bool clearZone = true, int height = 30)
        : control(drawingWidth, height), page(drawingWidth + 10, height + 10)
    {
        control.barcode->SetColor(kSpace);
        control.barcode->SetText(text);
        control.barcode->SetClearZone(clearZone);
        control.barcode->DrawBarcode(&page, 0);
        image = page.Image().copy();
        runs = ColourRuns(image, height / 2);
    }
    BarcodeOnForm control;
    TImageCanvas page;
    QImage image;
    std::vector<ColourRun> runs;
};

struct LadderCase {
    int drawingWidth;
    bool clearZone;
    int wide;
    int narrow;
    int leading; // M
};

class Code39LadderTest : public ::testing::TestWithParam<LadderCase> {};

TEST_P(Code39LadderTest, TakesTheWidestPairThatFitsAndCentresTheSymbol)
{
    const LadderCase& c = GetParam();
    const std::string text = "ABCDEFGHIJ";
    Code39OnPage s(text, c.drawingWidth, c.clearZone);

    // Leading quiet zone, symbol, trailing quiet zone (the gap after the stop
    // character and M - 1 narrow spaces), then the untouched page.
    ASSERT_GE(s.runs.size(), 3u);
    EXPECT_EQ(s.runs.front(), (ColourRun{kSpace, c.leading * c.narrow}));
    int narrowBar = 1 << 30, wideBar = 0, symbol = 0;
    for (std::size_t i = 1; i + 2 < s.runs.size(); ++i) {
        symbol += s.runs[i].width;
        if (s.runs[i].colour == clBlack) {
            narrowBar = std::min(narrowBar, s.runs[i].width);
            wideBar = std::max(wideBar, s.runs[i].width);
        }
    }
    EXPECT_EQ(narrowBar, c.narrow);
    EXPECT_EQ(wideBar, c.wide);
    // Every character with its gap, but for the gap after the stop character,
    // which merges with the trailing quiet zone.
    const int charCount = int(text.size()) + 2;
    EXPECT_EQ(symbol, charCount * (3 * c.wide + 7 * c.narrow) - c.narrow);
    const int trailing = c.narrow * std::max(c.leading, 1);
    EXPECT_EQ(s.runs[s.runs.size() - 2].colour, kSpace);
    EXPECT_EQ(s.runs[s.runs.size() - 2].width, trailing);
    EXPECT_LE(c.leading * c.narrow + symbol + trailing, c.drawingWidth);
}

INSTANTIATE_TEST_SUITE_P(
    TenCharacters, Code39LadderTest,
    ::testing::Values(LadderCase{174, true, 2, 1, 9}, LadderCase{207, true, 2, 1, 26},
                      LadderCase{208, true, 3, 1, 8}, LadderCase{599, true, 6, 2, 54},
                      LadderCase{600, true, 8, 3, 10}, LadderCase{1000, false, 13, 5, 11},
                      // Below, at and beyond the widest rung: (8N, 3N) with the
                      // largest N that fits, never narrower than (24, 9).
                      LadderCase{1799, true, 20, 8, 25}, LadderCase{1800, true, 24, 9, 10},
                      LadderCase{2399, true, 24, 9, 43}, LadderCase{2400, true, 32, 12, 10}),
    [](const auto& info) {
        return std::to_string(info.param.drawingWidth) + (info.param.clearZone ? "" : "NoClearZone");
    });

TEST(Code39, LetterAAtTheReportControlsWidth)
{
    // (5, 2): (6, 2) would need 136 pixels. M = 11.
    Code39OnPage s("A", 131);
    const TColor K = clBlack, Y = kSpace, W = clWhite;
    const std::vector<ColourRun> expected{
        {Y, 22},
        // '*': n w n n w n w n n, then the gap
        {K, 2}, {Y, 5}, {K, 2}, {Y, 2}, {K, 5}, {Y, 2}, {K, 5}, {Y, 2}, {K, 2}, {Y, 2},
        // 'A': w n n n n w n n w, then the gap
        {K, 5}, {Y, 2}, {K, 2}, {Y, 2}, {K, 2}, {Y, 5}, {K, 2}, {Y, 2}, {K, 5}, {Y, 2},
        // '*', its gap merging with the 10 narrow spaces of the right quiet zone
        {K, 2}, {Y, 5}, {K, 2}, {Y, 2}, {K, 5}, {Y, 2}, {K, 5}, {Y, 2}, {K, 2}, {Y, 22},
        // 129 of 131 pixels drawn; the rest of the page untouched
        {W, 2 + 10},
    };
    EXPECT_EQ(s.runs, expected);
    // Every element spans the drawing height, from the origin down.
    EXPECT_EQ(DarkSpanDown(s.image, 22), std::make_pair(0, 30));
}

TEST(Code39, CharactersOutsideTheTableDrawAsNineNarrowElements)
{
    Code39OnPage s("abc", 1000, false);
    // Quiet zone, start character and its gap: runs 0 to 10; then ten
    // narrow runs for each of the three letters.
    ASSERT_GE(s.runs.size(), 43u);
    const int narrow = s.runs[1].width;
    for (std::size_t i = 11; i < 11 + 30; ++i)
        EXPECT_EQ(s.runs[i].width, narrow) << i;
    // Then the stop character: narrow bar, wide space, ...
    EXPECT_EQ(s.runs[41].colour, clBlack);
    EXPECT_EQ(s.runs[42].width, s.runs[2].width);
    EXPECT_GT(s.runs[42].width, narrow);
}

TEST(Code39, TooNarrowShowsTheOutlineOnItsOwnCanvasAndNothingOnAPage)
{
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(173, 40);
    control.barcode->SetText("ABCDEFGHIJ");
    control.barcode->SetBarColor(clRed);
    const QImage own = control.PaintOwnCanvas();
    EXPECT_TRUE(ShowsOutline(own, 173, 40, clRed, clWhite));

    TImageCanvas page(300, 100);
    control.barcode->DrawBarcode(&page, 0);
    EXPECT_TRUE(AllPixels(page.Image(), {0, 0, 300, 100}, clWhite));
}

TEST(Code39, EmptyTextDrawsNothingNotEvenTheOutline)
{
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(131, 57);
    control.barcode->SetText("");
    EXPECT_TRUE(AllPixels(control.PaintOwnCanvas(), {0, 0, 131, 57}, clWhite));
    TImageCanvas page(200, 100);
    control.barcode->DrawBarcode(&page, 0);
    EXPECT_TRUE(AllPixels(page.Image(), {0, 0, 200, 100}, clWhite));
}

struct ScanCase {
    std::string text;
    int narrow; // pixels per narrow module: (6, 2) or (8, 3)
};

class Code39ScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Code39ScanTest, ReadsBackAsTheText)
{
    if (!ZbarAvailable())
        GTEST_SKIP() << "zbarimg is not installed";
    const ScanCase& c = GetParam();
    const int chars = int(c.text.size()) + 2;
    // The narrowest width at which the ladder takes the pair.
    const int width = c.narrow == 2 ? 40 + chars * 32 : 60 + chars * 45;
    BarcodeOnForm control(width, 80);
    control.barcode->SetText(c.text);
    TImageCanvas page(width, 80);
    control.barcode->DrawBarcode(&page, 0);
    EXPECT_EQ(ZbarDecode(page.Image(), {"-Scode39.enable"}), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Code39ScanTest,
    ::testing::Values(ScanCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2}, ScanCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3},
                      ScanCase{"0123456789", 2}, ScanCase{"0123456789", 3}, ScanCase{"CODE-39 $/+%.", 2},
                      ScanCase{"A.B-C D$E/F+G%H", 3}, ScanCase{"7", 2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
