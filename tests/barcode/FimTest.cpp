// Facing identification marks: bar positions, sizes from the resolution,
// the control's size on its own canvas, and the placement at the top right.
#include "BarcodeSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The left edges of the bars along row y.
std::vector<int> BarLefts(const QImage& image, int y, int expectedWidth)
{
    std::vector<int> lefts;
    int x = 0;
    // Light runs are part of the list, so adding up all widths gives the column at which each run
    // starts.
    for (const Run& run : ScanRow(image, y)) {
        if (run.dark) {
            lefts.push_back(x);
            // An expectation in a helper marks the test as failed but lets the scan go on, so
            // every bar of the wrong width is reported.
            EXPECT_EQ(run.width, expectedWidth) << "bar at " << x;
        }
        x += run.width;
    }
    return lefts;
}

struct MarkCase {
    TBarCodeType type;
    // A bar at position p, counted from 1, starts at (2p - 2) x 3 pixels. FIMA has bars at
    // positions 1, 2, 5, 8 and 9, which gives 0, 6, 24, 42 and 48.
    std::vector<int> bars; // left edges at 96 dpi, 3 pixels each
};

class FimMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(FimMarkTest, DrawsItsBarsAt96DpiWhateverTheText)
{
    const MarkCase& c = GetParam();
    // The own canvas draws at the screen's resolution, so the pixel values hold only while that is
    // 96.
    ScopedScreenPpi ppi(96);
    for (const std::string text : {"", "12", "anything at all"}) {
        BarcodeOnForm control(131, 57);
        control.barcode->SetBarCodeType(c.type);
        control.barcode->SetText(text);
        const QImage own = control.PaintOwnCanvas();
        // The size is read after the painting, because the painting is what changes it from 131 x
        // 57 to 53 x 60.
        EXPECT_EQ(control.barcode->Width(), 53);
        EXPECT_EQ(control.barcode->Height(), 60);
        EXPECT_EQ(BarLefts(own, 30, 3), c.bars) << text;
        // Column 0 belongs to the first bar, which fills the full height without any margin.
        EXPECT_EQ(DarkSpanDown(own, 0), std::make_pair(0, 60));
        // The last bar ends at 51; the two columns to the right stay white.
        EXPECT_TRUE(AllPixels(own, {51, 0, 53, 60}, clWhite));
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, FimMarkTest,
                         ::testing::Values(MarkCase{FIMA, {0, 6, 24, 42, 48}},
                                           MarkCase{FIMB, {0, 12, 18, 30, 36, 48}},
                                           MarkCase{FIMC, {0, 6, 18, 30, 42, 48}}),
                         [](const auto& info) { return "Mark" + std::to_string(info.index); });

struct SizeCase {
    int dpi;
    // One bar or gap is 1/32 inch, rounded: 300 dpi gives (300 + 16) / 32 = 9 pixels. The height
    // is 5/8 inch, so (1500 + 4) / 8 = 188.
    int element;
    int height;
    // The widths agree with 17/32 inch, rounded as a whole, plus 2 pixels: 159 + 2 = 161 at 300
    // dpi. Because the elements are rounded one by one, 17 of them can differ from that.
    int controlWidth;
};

class FimSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FimSizeTest, OwnCanvasControlSizeFromTheResolution)
{
    const SizeCase& c = GetParam();
    ScopedScreenPpi ppi(c.dpi);
    BarcodeOnForm control(20, 20);
    control.barcode->SetBarCodeType(FIMA);
    const QImage own = control.PaintOwnCanvas();
    EXPECT_EQ(control.barcode->Width(), c.controlWidth);
    EXPECT_EQ(control.barcode->Height(), c.height);
    EXPECT_EQ(DarkSpanDown(own, 0), std::make_pair(0, c.height));
    // The second bar (position 2) begins two elements in.
    EXPECT_EQ(ScanRow(own, c.height / 2).at(1), (::Run{false, c.element}));
}

TEST_P(FimSizeTest, PageKeepsTheControlsOriginAndSize)
{
    const SizeCase& c = GetParam();
    // The screen stays at 96 while the page has its own resolution, so sizes taken from the screen
    // would fail at 120, 300 and 600.
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(20, 20, 11, 4);
    control.barcode->SetBarCodeType(FIMB);
    TImageCanvas page(18 * c.element + 40, c.height + 20, c.dpi);
    control.barcode->DrawBarcode(&page, c.dpi);
    const QImage image = page.Image();
    const std::vector<int> lefts = BarLefts(image, 4 + c.height / 2, c.element);
    std::vector<int> expected;
    // The positions of the FIMB bars. At 300 dpi the one at position 3 starts at 11 + 4 x 9 = 47.
    for (int position : {1, 3, 4, 6, 7, 9})
        expected.push_back(11 + (2 * position - 2) * c.element);
    EXPECT_EQ(lefts, expected);
    EXPECT_EQ(DarkSpanDown(image, 11), std::make_pair(4, 4 + c.height));
    EXPECT_EQ(control.barcode->Width(), 20);
    EXPECT_EQ(control.barcode->Height(), 20);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, FimSizeTest,
                         ::testing::Values(SizeCase{96, 3, 60, 53},
                                           // The last bar ends at 68, past the control's 66.
                                           SizeCase{120, 4, 75, 66}, SizeCase{300, 9, 188, 161},
                                           SizeCase{600, 19, 375, 321}),
                         [](const auto& info) { return std::to_string(info.param.dpi) + "Dpi"; });

TEST(Fim, AutoPositionPlacesTheMarkTwoInchesFromTheTargetsRightEdge)
{
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(20, 20, 100, 50);
    control.barcode->SetBarCodeType(FIMC);
    control.barcode->SetAutoPosition(true);
    for (const int dpi : {96, 300}) {
        // The same roundings as in the table of sizes: 3 and 60 at 96 dpi, 9 and 188 at 300 dpi.
        const int w = (dpi + 16) / 32;
        const int h = (5 * dpi + 4) / 8;
        TImageCanvas page(5 * dpi, h + 10, dpi);
        control.barcode->DrawBarcode(&page, dpi);
        const QImage image = page.Image();
        // At 96 dpi the page is 480 wide and the mark starts at 480 - 192 - 54 - 2 = 232. Its 17
        // elements take 51 pixels, so it ends at 283. Left 100 plays no part.
        const int originX = 5 * dpi - 2 * dpi - 18 * w - 2;
        const std::pair<int, int> span = DarkSpan(image, h / 2);
        EXPECT_EQ(span.first, originX) << dpi;
        // The last bar ends two inches and w + 2 pixels left of the edge.
        EXPECT_EQ(span.second, 5 * dpi - 2 * dpi - w - 2) << dpi;
        // The mark starts in row 1, whatever the control's Top of 50 says.
        EXPECT_EQ(DarkSpanDown(image, originX), std::make_pair(1, 1 + h)) << dpi;
    }
    EXPECT_EQ(control.barcode->Width(), 20);
}

TEST(Fim, AutoPositionDoesNotMoveTheMarkOnItsOwnCanvas)
{
    ScopedScreenPpi ppi(96);
    BarcodeOnForm control(20, 20, 100, 50);
    control.barcode->SetBarCodeType(FIMA);
    // The same setting moves the mark on a page; here the bars must stay at column 0 and row 0, or
    // they would leave the small control.
    control.barcode->SetAutoPosition(true);
    const QImage own = control.PaintOwnCanvas();
    EXPECT_EQ(BarLefts(own, 30, 3), (std::vector<int>{0, 6, 24, 42, 48}));
    EXPECT_EQ(DarkSpanDown(own, 0), std::make_pair(0, 60));
}

} // namespace
