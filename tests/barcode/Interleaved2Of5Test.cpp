// Interleaved 2 of 5 and ITF-14: the ladder of element widths, the quiet
// zones, the bearer bars and the digits, read back from the pixels.
#include "BarcodeSupport.h"

#include "platform/graphics/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

// The published patterns (ISO/IEC 16390), 1 = wide, to read the runs back.
const char* const kPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                   "10100", "01100", "00011", "10010", "01010"};

// Takes five flags, 1 for a wide element, and gives '?' for a combination that is no digit, such
// as five narrow elements.
char DigitOf(const std::string& flags)
{
    for (int d = 0; d < 10; ++d)
        if (flags == kPatterns[d])
            return char('0' + d);
    return '?';
}

// An image without bars leaves all fields at their defaults, so narrow 0 and empty digits mean
// that nothing was read.
struct Symbol {
    int quietLeft = 0; // pixels before the first bar
    int narrow = 0;
    int wide = 0;
    std::string digits;
    std::string barFlags;   // wide/narrow of every bar of the digit pairs
    std::string spaceFlags; // and of every space
    bool startAndStop = false;
};

// Reads a symbol from row y of an image drawn from x = 0.
Symbol ReadSymbol(const QImage& image, int y)
{
    Symbol s;
    const auto span = DarkSpan(image, y);
    if (span.first < 0)
        return s;
    s.quietLeft = span.first;
    const auto runs = ScanBars(image, y);
    // Four elements of the start pattern and three of the stop pattern are the least a symbol can
    // have; the indexes from the end below rely on it.
    if (runs.size() < 7)
        return s;
    s.narrow = runs.front().width;
    // The stop pattern is wide bar, narrow space, narrow bar, so the third run from the end is a
    // wide element whatever the digits are.
    s.wide = runs[runs.size() - 3].width;
    const int n = s.narrow;
    // The limit lies between the two widths: with narrow 5 it is 7, and a wide element has 13;
    // with narrow 1 it is 1, and a wide one has at least 2.
    auto isWide = [n](const Run& r) { return r.width > n + n / 2; };
    s.startAndStop = !isWide(runs[0]) && !isWide(runs[1]) && !isWide(runs[2]) && !isWide(runs[3]) &&
                     isWide(runs[runs.size() - 3]) && !isWide(runs[runs.size() - 2]) && !isWide(runs.back());
    // Each pair of digits takes ten runs. The loop starts behind the four of the start pattern and
    // leaves out the three of the stop pattern.
    for (std::size_t p = 4; p + 10 <= runs.size() - 3; p += 10) {
        std::string bars, spaces;
        for (std::size_t k = 0; k < 5; ++k) {
            // The two digits of a pair are interleaved: the bars carry the first and the spaces
            // between them the second.
            bars += isWide(runs[p + 2 * k]) ? '1' : '0';
            spaces += isWide(runs[p + 2 * k + 1]) ? '1' : '0';
        }
        s.digits += DigitOf(bars);
        s.digits += DigitOf(spaces);
        s.barFlags += bars;
        s.spaceFlags += spaces;
    }
    return s;
}

QImage Draw(TBarCodeType type, const std::string& text, int width, int height = 60, bool clearZone = true)
{
    BarcodeOnForm f(width, height);
    f.barcode->SetBarCodeType(type);
    f.barcode->SetText(text);
    f.barcode->SetClearZone(clearZone);
    // The canvas is larger than the control, so a symbol that ran over the right or lower edge
    // would be seen and not cut off.
    TImageCanvas canvas(width + 40, height + 20);
    f.barcode->DrawBarcode(&canvas, 0);
    return canvas.Image().copy();
}

const std::string k14 = "12345678901231";
const std::string k18 = "123456789012345675";

} // namespace

TEST(Interleaved2Of5, LadderTakesTheWidestFittingPairAndCentres)
{
    // Neighbouring widths mark the steps of the ladder: 153 pixels still give (2, 1) and 154 give
    // (3, 1) for 14 digits. Without quiet zones the same 819 pixels hold (16, 6) instead of (13,
    // 5).
    const struct {
        std::string text;
        int width;
        bool clearZone;
        int wide, narrow, quiet; // wide 0: too small, nothing drawn
    } cases[] = {
        {k14, 113, true, 0, 0, 0},   {k14, 114, true, 2, 1, 4},    {k14, 153, true, 2, 1, 24},
        {k14, 154, true, 3, 1, 10},  {k14, 409, true, 6, 2, 35},   {k14, 819, true, 13, 5, 21},
        {k14, 819, false, 16, 6, 6}, {k18, 131, true, 0, 0, 0},    {k18, 409, true, 6, 2, 17},
        {k18, 819, true, 10, 4, 26},
        // The widest rung: (8N, 3N) with the largest N that fits, never below (24, 9).
        {k14, 1310, true, 20, 8, 0}, {k14, 1311, true, 24, 9, 11}, {k14, 1747, true, 24, 9, 35},
        {k14, 1748, true, 32, 12, 11}, {k14, 2000, true, 32, 12, 21}, {k18, 1611, true, 24, 9, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " digits at " + std::to_string(c.width) +
                     (c.clearZone ? "" : " without quiet zones"));
        const QImage image = Draw(ITF14, c.text, c.width, 60, c.clearZone);
        const Symbol s = ReadSymbol(image, 30);
        if (c.wide == 0) {
            EXPECT_EQ(DarkSpan(image, 30).first, -1);
            continue;
        }
        EXPECT_EQ(s.narrow, c.narrow);
        EXPECT_EQ(s.wide, c.wide);
        // The quiet zone is counted in narrow elements: 21 x 5 = 105 pixels at 819. A 0 in the
        // table leaves it unchecked, as at 1310.
        if (c.quiet > 0) {
            EXPECT_EQ(s.quietLeft, c.quiet * c.narrow);
        }
        EXPECT_TRUE(s.startAndStop);
        EXPECT_EQ(s.digits, c.text);
    }
}

TEST(Interleaved2Of5, QuietZoneOnTheRightIsOneNarrowLessThanOnTheLeft)
{
    // (6, 2) at 409 with 14 digits: 35 narrow spaces before, 34 after.
    BarcodeOnForm f(409, 60);
    f.barcode->SetBarCodeType(ITF14);
    f.barcode->SetText(k14);
    // On silver the white quiet zone has a visible end.
    TImageCanvas canvas(500, 80, 96, clSilver);
    f.barcode->DrawBarcode(&canvas, 0);
    const QImage& image = canvas.Image();
    // In pixels: 35 x 2 = 70, four narrow elements = 8, 18 for each digit with two wide and three
    // narrow elements, and 6 + 2 + 2 = 10 for the stop. The sum is 340, and the right zone ends at
    // 340 + 68 = 408.
    const int symbolEnd = 70 + 8 + 14 * 18 + 10; // quiet zone, start, pairs, stop
    EXPECT_EQ(DarkSpan(image, 30).second, symbolEnd);
    EXPECT_TRUE(AllPixels(image, {symbolEnd, 30, symbolEnd + 34 * 2, 31}, clWhite));
    EXPECT_TRUE(AllPixels(image, {symbolEnd + 34 * 2, 30, symbolEnd + 34 * 2 + 1, 31}, clSilver));
    EXPECT_TRUE(AllPixels(image, {0, 30, 70, 31}, clWhite));
}

TEST(Interleaved2Of5, BearerBarsSpanTheComputedWidth)
{
    // (13, 5) with 14 digits: bearer bars of 10 rows from x = 105, 614 long,
    // while the stop's last bar ends 617 pixels after the first bar.
    const int height = 100;
    for (TBarCodeType type : {ITF14, Interleaved2Of5}) {
        BarcodeOnForm f(819, height);
        f.barcode->SetBarCodeType(type);
        f.barcode->SetText(k14);
        TRecordingCanvas recording;
        f.barcode->DrawBarcode(&recording, 0);
        const auto fills = recording.Recording().Fills();
        // Without this stop, size() - 2 would wrap around for a shorter list and index far outside
        // it.
        ASSERT_GE(fills.size(), 2u);
        // The bearer bars are the last two fills, the top one first. They end at 105 + 614 = 719,
        // 3 pixels before the last bar does at 722.
        EXPECT_EQ(fills[fills.size() - 2], std::make_pair(Rect(105, 0, 719, 10), clBlack));
        EXPECT_EQ(fills.back(), std::make_pair(Rect(105, height - 10, 719, height), clBlack));
    }

    const QImage image = Draw(ITF14, k14, 819, height);
    EXPECT_TRUE(AllPixels(image, {105, 0, 105 + 614, 10}, clBlack));
    EXPECT_TRUE(AllPixels(image, {105, height - 10, 105 + 614, height}, clBlack));
    EXPECT_EQ(DarkSpan(image, height / 2), std::make_pair(105, 722));
    // The bearers cover the top and bottom of the stop's narrow space...
    EXPECT_TRUE(IsDark(image.pixel(714, 9)));
    EXPECT_FALSE(IsDark(image.pixel(714, 10)));
    // ... and of the start pattern's first space.
    EXPECT_TRUE(IsDark(image.pixel(112, 9)));
    EXPECT_FALSE(IsDark(image.pixel(112, 10)));
    EXPECT_FALSE(IsDark(image.pixel(112, height - 11)));
    EXPECT_TRUE(IsDark(image.pixel(112, height - 10)));
    // Row 100 is the first below the control, and the lower bearer must not reach it.
    EXPECT_FALSE(IsDark(image.pixel(105, height)));
}

TEST(Interleaved2Of5, TextsAreCompletedAndDrawnInPairs)
{
    const struct {
        TBarCodeType type;
        std::string text;
        // An odd number of digits gets a leading 0, since digits are drawn in pairs. ITF14 first
        // adds a check digit to a text of twelve: 123456789012 becomes 1234567890128 and then
        // 01234567890128.
        std::string drawn;
    } cases[] = {
        {Interleaved2Of5, "123", "0123"},
        {Interleaved2Of5, "1234", "1234"},
        {ITF14, "123456789012", "01234567890128"},
        {ITF14, "1234567890123", "01234567890123"}, // the 13th is not checked
        {ITF14, "12345678901231", "12345678901231"},
        {ITF14, k18, k18},
        {ITF14, "123456789012345", "0123456789012345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BarcodeOnForm f(600, 60);
        f.barcode->SetBarCodeType(c.type);
        f.barcode->SetText(c.text);
        TImageCanvas canvas(640, 80);
        f.barcode->DrawBarcode(&canvas, 0);
        EXPECT_EQ(ReadSymbol(canvas.Image(), 30).digits, c.drawn);
        EXPECT_EQ(f.barcode->Text(), c.text) << "the control's text is not changed";
    }
}

TEST(Interleaved2Of5, ANonDigitDrawsFiveNarrowElements)
{
    // The 1 goes into the bars and the A into the spaces. The flags are compared because digits
    // would only show '?' for the A.
    const QImage image = Draw(Interleaved2Of5, "1A", 200);
    const Symbol s = ReadSymbol(image, 30);
    EXPECT_EQ(s.barFlags, "10001");
    EXPECT_EQ(s.spaceFlags, "00000");
}

TEST(Interleaved2Of5, EmptyAndShortTextsOnTheOwnCanvas)
{
    // An empty text is no error for Interleaved2Of5 and leaves the canvas blank, while ITF14 needs
    // at least twelve digits and shows the outline. The 17 digits become 18 with the leading 0.
    const struct {
        TBarCodeType type;
        const char* text;
        bool outline;
    } cases[] = {
        {Interleaved2Of5, "", false},
        {ITF14, "", true},
        {ITF14, "12345678901", true},
        {Interleaved2Of5, "12345678901234567", true}, // 18 digits do not fit 131 pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.type == ITF14 ? " ITF-14" : " 2 of 5"));
        BarcodeOnForm f(131, 57);
        f.barcode->SetBarCodeType(c.type);
        f.barcode->SetText(c.text);
        const QImage own = f.PaintOwnCanvas();
        if (c.outline) {
            EXPECT_TRUE(ShowsOutline(own, 131, 57, clBlack, clWhite));
        } else {
            // The whole area is checked, so even a border line would be noticed.
            EXPECT_TRUE(AllPixels(own, {0, 0, 131, 57}, clWhite));
        }
        // On another canvas nothing at all.
        TImageCanvas canvas(200, 100);
        f.barcode->DrawBarcode(&canvas, 0);
        EXPECT_TRUE(AllPixels(canvas.Image(), {0, 0, 200, 100}, clWhite));
    }
}
