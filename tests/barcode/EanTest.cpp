// EAN-13 and EAN-8 symbols, read back from the pixels they leave.
#include "BarcodeSupport.h"

#include "platform/graphics/RecordingDevice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr TColor kPage = clSilver; // what the symbol does not cover

// Draws an EAN symbol of a control of the given size at the top-left corner
// of a silver image, the digits' glyphs in white so that only the cells show.
QImage DrawEan(const std::string& text, int width, int height, TBarCodeType type = EAN, int extra = 40)
{
    BarcodeOnForm f(width, height);
    f.barcode->SetBarCodeType(type);
    f.barcode->SetText(text);
    TImageCanvas canvas(width + extra, height + extra, 96, kPage);
    canvas.Font().SetColor(clWhite);
    f.barcode->DrawBarcode(&canvas, 0);
    // The canvas ends with this function, so the caller gets a deep copy of the pixels.
    return canvas.Image().copy();
}

// The number sets of ISO/IEC 15420, to read the modules back.
const char* const kSets[3][10] = {
    {"0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011"},
    {"0100111", "0110011", "0011011", "0100001", "0011101", "0111001", "0000101", "0010001", "0001001", "0010111"},
    {"1110010", "1100110", "1101100", "1000010", "1011100", "1001110", "1010000", "1000100", "1001000", "1110100"},
};
// Row d names the sets of the six left digits when the leading digit is d. The leading digit has
// no bars of its own; ABBAAB, for example, stands for a 5.
const char* const kParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                 "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// For EAN-13 digits holds 13 characters but sets only 12, because the leading digit is derived
// from the others and not drawn in bars.
struct Reading {
    std::string digits; // '?' for seven modules that are no digit of the expected sets
    // A '-' stands here for a digit that could not be read.
    std::string sets;   // A, B or C for each digit drawn
};

// Reads the symbol from row y: modules of m pixels from the left guard at x0.
Reading ReadEan(const QImage& image, int y, int x0, int m, bool ean13)
{
    const int half = ean13 ? 6 : 4;
    // Samples the middle of a module, so that an edge is not read by accident: with m = 3, module
    // k is read at pixel x0 + 3k + 1.
    auto module = [&](int k) { return IsDark(image.pixel(x0 + k * m + m / 2, y)) ? '1' : '0'; };
    // Reads seven modules and looks them up in the sets allowed on that side: A and B on the left,
    // C on the right. A left digit drawn with a right pattern therefore reads as '?'.
    auto digitAt = [&](int firstModule, bool left, char& set) {
        std::string bits;
        for (int k = 0; k < 7; ++k)
            bits += module(firstModule + k);
        for (int s = left ? 0 : 2; s < (left ? 2 : 3); ++s)
            for (int d = 0; d < 10; ++d)
                if (bits == kSets[s][d]) {
                    set = char('A' + s);
                    return char('0' + d);
                }
        set = '-';
        return '?';
    };
    Reading r;
    std::string leftSets;
    for (int i = 0; i < half; ++i) {
        char set = 0;
        // The left guard takes 3 modules and each digit 7, so digit i starts at module 3 + 7i.
        r.digits += digitAt(3 + 7 * i, true, set);
        leftSets += set;
    }
    std::string right;
    std::string rightSets;
    for (int i = 0; i < half; ++i) {
        char set = 0;
        // Left guard, left half and the 5 modules of the centre guard come first: the right half
        // starts at module 3 + 42 + 5 = 50 for EAN-13 and at 3 + 28 + 5 = 36 for EAN-8.
        right += digitAt(3 + 7 * half + 5 + 7 * i, false, set);
        rightSets += set;
    }
    if (ean13) {
        // Stays '?' when the sets match no row of kParity, which is sure to happen when a left
        // digit was unreadable and left a '-' among them.
        char lead = '?';
        for (int d = 0; d < 10; ++d)
            if (leftSets == kParity[d])
                lead = char('0' + d);
        r.digits = lead + r.digits;
    }
    r.digits += right;
    r.sets = leftSets + rightSets;
    return r;
}

} // namespace

TEST(CanvasContract, RectangleCoversItsHalfOpenAreaAndTextCellsHaveTheFontHeight)
{
    // These are the canvas rules on which the pixel positions in the other tests rest; if this
    // test fails, their failures may come from the canvas and not from the symbol.
    TImageCanvas canvas(60, 200, 96, kPage);
    canvas.Pen().SetColor(clRed);
    canvas.Brush().SetColor(clYellow);
    // Covers columns 10 to 19 and rows 10 to 14. The one-pixel border lies inside that area, which
    // leaves columns 11 to 18 and rows 11 to 13 to the brush.
    canvas.Rectangle(10, 10, 20, 15);
    const QImage& image = canvas.Image();
    EXPECT_TRUE(AllPixels(image, {10, 10, 20, 11}, clRed));
    EXPECT_TRUE(AllPixels(image, {10, 14, 20, 15}, clRed));
    EXPECT_TRUE(AllPixels(image, {10, 10, 11, 15}, clRed));
    EXPECT_TRUE(AllPixels(image, {19, 10, 20, 15}, clRed));
    EXPECT_TRUE(AllPixels(image, {11, 11, 19, 14}, clYellow));
    // The first column and row past the right and lower edges must keep the page colour.
    EXPECT_TRUE(AllPixels(image, {20, 9, 21, 16}, kPage));
    EXPECT_TRUE(AllPixels(image, {9, 15, 21, 16}, kPage));

    // A positive font height is the character cell's; TextOut fills the cell.
    for (int height : {14, 28, 98, 140}) {
        // The heights are those of digits 14 modules high, for modules of 1, 2, 7 and 10 pixels.
        TImageCanvas text(200, 200, 96, kPage);
        text.Font().SetName("Ariel");
        text.Font().SetStyle(fsBold);
        text.Font().SetHeight(height);
        text.Font().SetColor(clYellow);
        // Glyph and cell share one colour, so the strokes of the digit cannot interrupt the column
        // that is scanned below.
        text.Brush().SetColor(clYellow);
        EXPECT_EQ(text.TextExtent("5").cy, height);
        text.TextOut(0, 10, "5");
        const QImage& cell = text.Image();
        // The top is the first yellow row, with -1 for none so far, and the bottom is one past the
        // last, so that bottom - top is the cell's height.
        int top = -1, bottom = -1;
        for (int y = 0; y < cell.height(); ++y)
            if ((cell.pixel(1, y) & 0xffffff) == (ToQColor(clYellow).rgb() & 0xffffff)) {
                if (top < 0)
                    top = y;
                bottom = y + 1;
            }
        EXPECT_EQ(top, 10) << height;
        EXPECT_EQ(bottom, 10 + height) << height;
    }
}

TEST(Ean, WorkedExampleGeometry)
{
    const struct {
        int width, height;
        std::string text;
        // The module m is the width divided by 113 or 81 and rounded down: 819 / 113 gives 7, 819
        // / 81 gives 10. The data bars get h = height - 12m, so 356 - 84 = 272 and 356 - 120 =
        // 236.
        int m, h;
        int backgroundWidth, backgroundHeight;
        int barsFrom, barsTo;
        // The first drawn digit starts after the quiet zone and the left guard, at module 14 or
        // 10. In set A a 9 is 0001011, with its first bar at module 14 + 3 = 17; a 5 is 0110001,
        // with its first bar at 10 + 1 = 11.
        int dataBarX; // a bar of the first data digit
        int spaceX;   // a space of the first data digit
    } cases[] = {
        {131, 57, "590123412345", 1, 45, 113, 56, 11, 106, 17, 14},
        {131, 57, "5901234", 1, 45, 81, 56, 7, 74, 11, 10},
        {819, 356, "590123412345", 7, 272, 791, 349, 77, 742, 17 * 7, 14 * 7},
        {819, 356, "5901234", 10, 236, 810, 346, 70, 740, 110, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.text);
        // The margin grows with the module because the digit cells end at h + 14m, which is 2m
        // below the control's height, and page colour must still follow there.
        const QImage image = DrawEan(c.text, c.width, c.height, EAN, 40 + 3 * c.m);
        const int m = c.m;
        // Background: white up to its right and lower edge, the page beyond.
        EXPECT_TRUE(AllPixels(image, {c.backgroundWidth - 1, 0, c.backgroundWidth, 1}, clWhite));
        EXPECT_TRUE(AllPixels(image, {c.backgroundWidth, 0, c.backgroundWidth + 1, 1}, kPage));
        EXPECT_TRUE(AllPixels(image, {0, c.backgroundHeight - 1, 1, c.backgroundHeight}, clWhite));
        EXPECT_TRUE(AllPixels(image, {0, c.backgroundHeight, 1, c.backgroundHeight + 1}, kPage));
        // Checks the table against itself: 272 + 11 x 7 = 349, for instance.
        EXPECT_EQ(c.backgroundHeight, c.h + 11 * m);
        // Bars across, in the middle of the data bars.
        EXPECT_EQ(DarkSpan(image, m + c.h / 2), std::make_pair(c.barsFrom, c.barsTo));
        // Guard bars from m to h + 6m, data bars from m to m + h.
        EXPECT_EQ(DarkSpanDown(image, c.barsFrom), std::make_pair(m, c.h + 6 * m));
        EXPECT_EQ(DarkSpanDown(image, c.barsTo - 1), std::make_pair(m, c.h + 6 * m));
        EXPECT_EQ(DarkSpanDown(image, c.dataBarX), std::make_pair(m, m + c.h));
        // A digit's cell ends 14 modules below its top at h, past the background.
        int y = m;
        // Follows a column without a bar downwards. Background and cell are white and the glyphs
        // are drawn in white too, so the first page-coloured pixel marks the end of the cell: 45 +
        // 14 = 59 for a module of 1.
        while (y < image.height() && !AllPixels(image, {c.spaceX, y, c.spaceX + 1, y + 1}, kPage))
            ++y;
        EXPECT_EQ(y, c.h + 14 * m);
    }
}

TEST(Ean, DigitsAreWrittenInBoldArielFourteenModulesHigh)
{
    // At this size the module is 7 pixels for twelve digits, so the cells are 14 x 7 = 98 pixels
    // high.
    BarcodeOnForm f(819, 356);
    f.barcode->SetBarCodeType(EAN);
    f.barcode->SetText("590123412345");
    TRecordingCanvas canvas;
    f.barcode->DrawBarcode(&canvas, 0);
    const auto texts = canvas.Recording().Texts();
    // The twelve characters and the check digit, each written by a call of its own. The assertion
    // stops the test here, because fixed indexes are used below.
    ASSERT_EQ(texts.size(), 13u);
    std::string written;
    for (const auto& t : texts) {
        written += t.text;
        EXPECT_EQ(t.font.Name(), "Ariel");
        EXPECT_EQ(t.font.Height(), 98);
        EXPECT_EQ(t.font.Style(), TFontStyles(fsBold));
        EXPECT_EQ(t.background, std::optional<TColor>(clWhite));
    }
    // The order of the calls is the order of reading: leading digit, left half, right half.
    EXPECT_EQ(written, "5901234123457");
    // The leading digit at (5m, h); each other one at its own seven modules.
    EXPECT_EQ(texts[0].cell, (TPoint{35, 272}));
    EXPECT_EQ(texts[1].cell, (TPoint{14 * 7, 272}));
    EXPECT_EQ(texts[6].cell, (TPoint{(14 + 5 * 7) * 7, 272}));
    // The right half starts after quiet zone, left guard, six digits and centre guard: 11 + 3 + 42
    // + 5 = 61 modules.
    EXPECT_EQ(texts[7].cell, (TPoint{61 * 7, 272}));
    EXPECT_EQ(texts[12].cell, (TPoint{(61 + 5 * 7) * 7, 272}));

    // EAN-8 has no leading digit outside the bars.
    f.barcode->SetText("5901234");
    TRecordingCanvas eight;
    f.barcode->DrawBarcode(&eight, 0);
    const auto texts8 = eight.Recording().Texts();
    ASSERT_EQ(texts8.size(), 8u);
    // With a module of 10 the first digit stands at 7 + 3 = 10 modules, which is 100 pixels, and h
    // = 356 - 120 = 236.
    EXPECT_EQ(texts8[0].cell, (TPoint{100, 236}));
    EXPECT_EQ(texts8[0].font.Height(), 140);
}

TEST(Ean, TextsAreReadBackWithTheirCheckDigitAndNumberSets)
{
    // The length of the text, not the type, chooses between EAN-13 and EAN-8: twelve digits under
    // EAN8 give an EAN-13 symbol, seven under EAN13 an EAN-8 one. A character that is no digit
    // still counts in the check sum by its code minus 48: the A adds 17 x 3, the sum becomes 125,
    // and the check digit is 5.
    const struct {
        std::string text;
        TBarCodeType type;
        bool ean13;
        std::string digits;
        std::string sets;
    } cases[] = {
        {"590123412345", EAN, true, "5901234123457", "ABBAABCCCCCC"},
        {"5901234", EAN, false, "59012344", "AAAACCCC"},
        {"5901234567002", EAN, true, "5901234567002", "ABBAABCCCCCC"}, // not verified
        {"012345678901", EAN, true, "0123456789012", "AAAAAACCCCCC"},
        {"900000000000", EAN13, true, "9000000000001", "ABBABACCCCCC"},
        {"590123412345", EAN8, true, "5901234123457", "ABBAABCCCCCC"},
        {"5901234", EAN13, false, "59012344", "AAAACCCC"},
        {"59012A412345", EAN, true, "?9012?4123455", "ABBA-BCCCCCC"},
        // No digit in front: the left half takes the sets of a leading 0.
        {"X90123412345", EAN, true, "0901234123452", "AAAAAACCCCCC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int m = 3;
        // The width is an exact multiple of the module count, so the module is 3 pixels, and the
        // height leaves data bars of 180 - 36 = 144 rows, which row 20 crosses.
        const QImage image = DrawEan(c.text, (c.ean13 ? 113 : 81) * m, 60 * m, c.type);
        // The left guard follows a quiet zone of 11 modules for EAN-13 and 7 for EAN-8.
        const Reading r = ReadEan(image, 20, (c.ean13 ? 11 : 7) * m, m, c.ean13);
        EXPECT_EQ(r.digits, c.digits);
        EXPECT_EQ(r.sets, c.sets);
    }
}

TEST(Ean, CheckCharacterOfTextsThatAreNoDigits)
{
    // A sum below zero gives a check character above '9'.
    BarcodeOnForm f(339, 180);
    f.barcode->SetBarCodeType(EAN);
    // Seven characters, so this is an EAN-8 text, whose weights start with 3. The leading space
    // has code 32, below that of '0', and pulls the sum under zero.
    f.barcode->SetText(" 901234");
    TRecordingCanvas canvas;
    f.barcode->DrawBarcode(&canvas, 0);
    // Taken from the recorded texts, since ReadEan can only report digits or '?'.
    const auto texts = canvas.Recording().Texts();
    ASSERT_EQ(texts.size(), 8u);
    // (32-48) x 3 + 9 + 0 x 3 + 1 + 2 x 3 + 3 + 4 x 3 = -17: r = -7, c = 17.
    EXPECT_EQ(texts[7].text, std::string(1, char(48 + 17)));
}

TEST(Ean, TheControlsTextKeepsItsTwelveCharacters)
{
    BarcodeOnForm f(131, 57);
    f.barcode->SetBarCodeType(EAN);
    f.barcode->SetText("590123412345");
    // The check digit is added for the drawing alone. Were it stored in the control, the text
    // would grow to 13 characters, and a later paint would take the last one as given.
    f.PaintOwnCanvas();
    EXPECT_EQ(f.barcode->Text(), "590123412345");
}

TEST(Ean, FitModeModuleFollowsTheDrawingWidth)
{
    // Each pair of widths lies on both sides of a step: 225 / 113 is still 1 and 226 / 113 is 2;
    // for EAN-8 the steps are at 81 and 162.
    const struct {
        const char* text;
        int width;
        int m; // 0: the outline
    } cases[] = {
        {"590123412345", 112, 0}, {"590123412345", 113, 1}, {"590123412345", 225, 1}, {"590123412345", 226, 2},
        {"5901234", 80, 0},       {"5901234", 81, 1},       {"5901234", 161, 1},      {"5901234", 162, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        BarcodeOnForm f(c.width, 57);
        f.barcode->SetBarCodeType(EAN);
        f.barcode->SetText(c.text);
        const QImage image = f.PaintOwnCanvas();
        // Less than one pixel per module cannot be drawn, so the own canvas shows the outline.
        if (c.m == 0) {
            EXPECT_TRUE(ShowsOutline(image, c.width, 57, clBlack, clWhite));
            continue;
        }
        const bool ean13 = std::string(c.text).size() == 12;
        const auto bars = ScanBars(image, 20);
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(DarkSpan(image, 20).first, (ean13 ? 11 : 7) * c.m);
        // The first bar belongs to the left guard and is one module wide, so its width is the
        // module itself.
        EXPECT_EQ(bars.front().width, c.m);
        EXPECT_EQ(f.barcode->Width(), c.width) << "fit mode leaves the size alone";
    }
}

TEST(Ean, UnacceptedLengthsGiveTheOutlineOnTheOwnCanvasAndNothingElsewhere)
{
    // Lengths 0, 6, 9, 10, 11 and 14 surround the accepted ones, which are 7, 12 and 13.
    for (const char* text : {"", "590123", "590123412", "5901234123", "59012341234", "59012341234578"}) {
        SCOPED_TRACE(text);
        BarcodeOnForm f(131, 57);
        f.barcode->SetBarCodeType(EAN);
        f.barcode->SetText(text);
        const QImage own = f.PaintOwnCanvas();
        EXPECT_TRUE(ShowsOutline(own, 131, 57, clBlack, clWhite));

        BarcodeOnReport r(300, 200, 96);
        r.barcode->SetBarCodeType(EAN);
        r.barcode->SetText(text);
        r.barcode->Size() = {0, 0, 346.8, 150.8};
        // Prepare comes before Print, and the page must then stay white: the outline is kept to
        // the own canvas and does not reach a printed report.
        r.barcode->Prepare();
        r.barcode->Print(0, 0);
        EXPECT_TRUE(AllPixels(r.printer.Page().Image(), {0, 0, 300, 200}, clWhite));
    }
}

TEST(Ean, FixedSizeModuleComesFromResolutionAndMagnification)
{
    // The modules agree with the nominal 0.33 mm of EAN, scaled and rounded to whole pixels: at
    // 600 dpi that is 7.8, giving 8, while 0.8 gives 6.2 and so 6, and 2.0 gives 15.6 and so 16.
    const struct {
        bool ean13;
        int dpi;
        double magnification;
        int m;
    } cases[] = {
        {true, 96, 1.0, 1},   {true, 96, 0.8, 1},   {true, 96, 2.0, 2},  {true, 600, 0.8, 6},
        {true, 600, 1.0, 8},  {true, 600, 2.0, 16}, {false, 96, 1.0, 1}, {false, 96, 2.0, 2},
        {false, 600, 0.8, 6}, {false, 600, 1.0, 8}, {false, 600, 2.0, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi x " + std::to_string(c.magnification));
        BarcodeOnForm f(50, 20); // far too small for fit mode
        // PostNet switches the fixed-size mode on, which the change to EAN keeps.
        f.barcode->SetBarCodeType(PostNet);
        f.barcode->SetBarCodeType(EAN);
        f.barcode->SetMagnification(c.magnification);
        f.barcode->SetText(c.ean13 ? "590123412345" : "5901234");
        const int modules = c.ean13 ? 113 : 81;
        // 80 modules of height leave room for the background of 66 and for the digit cells, which
        // end at 55 + 14 = 69.
        TImageCanvas canvas(modules * c.m + 20, 80 * c.m, 96, kPage);
        canvas.Font().SetColor(clWhite);
        f.barcode->DrawBarcode(&canvas, c.dpi);
        const QImage& image = canvas.Image();
        EXPECT_EQ(ScanBars(image, 10 * c.m).front().width, c.m);
        // The bars are 55 modules high, the background 66.
        EXPECT_EQ(DarkSpanDown(image, (c.ean13 ? 11 : 7) * c.m), std::make_pair(c.m, 61 * c.m));
        EXPECT_TRUE(AllPixels(image, {0, 66 * c.m - 1, 1, 66 * c.m}, clWhite));
        EXPECT_TRUE(AllPixels(image, {0, 66 * c.m, 1, 66 * c.m + 1}, kPage));
        EXPECT_EQ(f.barcode->Width(), 50) << "a foreign canvas leaves the control's size alone";
    }
}

TEST(Ean, FixedSizeOnTheOwnCanvasSizesTheControl)
{
    const struct {
        const char* text;
        double magnification;
        int width, height;
        int lastBar; // x of the right guard's last bar
    } cases[] = {{"590123412345", 1.0, 113, 66, 105}, {"5901234", 1.0, 81, 66, 73}, {"590123412345", 2.0, 226, 132, 210}};
    for (const auto& c : cases) {
        BarcodeOnForm f(300, 20);
        // Postnet11 switches the fixed-size mode on just as PostNet does.
        f.barcode->SetBarCodeType(Postnet11);
        f.barcode->SetBarCodeType(EAN13);
        f.barcode->SetMagnification(c.magnification);
        f.barcode->SetText(c.text);
        const QImage first = f.PaintOwnCanvas();
        // The control takes the size of the symbol, 113 or 81 modules by 66, whatever it was
        // before: the 300 x 20 it started with shrinks in width and grows in height.
        EXPECT_EQ(f.barcode->Width(), c.width);
        EXPECT_EQ(f.barcode->Height(), c.height);
        // The size settles: a second paint draws the same at the same size.
        const QImage second = f.PaintOwnCanvas();
        EXPECT_EQ(f.barcode->Width(), c.width);
        EXPECT_EQ(first, second);
        EXPECT_EQ(second.size(), QSize(c.width, c.height));
        EXPECT_TRUE(IsDark(second.pixel(c.lastBar, c.height / 2)));
        // The sample lies just past the right guard. With magnification 2 the last bar covers 210
        // and 211, and 210 + 226 / 113 + 1 = 213 is white.
        EXPECT_FALSE(IsDark(second.pixel(c.lastBar + c.width / 113 + 1, c.height / 2)));
    }
}
