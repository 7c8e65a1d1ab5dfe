// The canvas on an image: what each drawing operation paints, pixel by pixel.
#include "platform/graphics/PainterDevice.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <string>

namespace {

// The bounding box of the pixels that are not the background.
TRect Painted(TImageCanvas& canvas, TColor background = clWhite)
{
    // The box starts inverted, with Left and Top at the image size and Right and Bottom at -1, so
    // the first differing pixel sets all four sides. If nothing was painted it comes back like
    // that, {40, 30, -1, -1} for a 40 x 30 canvas, and matches no rectangle a test expects.
    TRect box{canvas.ImageWidth(), canvas.ImageHeight(), -1, -1};
    for (int y = 0; y < canvas.ImageHeight(); ++y)
        for (int x = 0; x < canvas.ImageWidth(); ++x)
            if (canvas.Pixel(x, y) != background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and Bottom are exclusive, one past the last painted pixel, so that the
                // result compares directly with the rectangle given to the canvas: a last painted
                // column of 14 gives Right = 15.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

// Counts the pixels of exactly this colour, with Right and Bottom of the area excluded; blended
// edge pixels do not count. The area is not clipped to the image here, so a caller has to keep it
// inside.
int Count(TImageCanvas& canvas, TColor color, const TRect& area)
{
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            n += canvas.Pixel(x, y) == color;
    return n;
}

TEST(Canvas, RectangleCoversItsPixelsOutlinedInThePenAndFilledWithTheBrush)
{
    TImageCanvas canvas(40, 30);
    canvas.Pen().SetColor(clRed);
    canvas.Brush().SetColor(clBlue);
    canvas.Rectangle(5, 4, 15, 10);
    // Right and Bottom are not painted: the rectangle covers columns 5 to 14 and rows 4 to 9,
    // which is why the outline is looked for at x = 14 and y = 9 below.
    EXPECT_EQ(Painted(canvas), (TRect{5, 4, 15, 10}));
    for (int x = 5; x < 15; ++x) {
        EXPECT_EQ(canvas.Pixel(x, 4), clRed);
        EXPECT_EQ(canvas.Pixel(x, 9), clRed);
    }
    for (int y = 4; y < 10; ++y) {
        EXPECT_EQ(canvas.Pixel(5, y), clRed);
        EXPECT_EQ(canvas.Pixel(14, y), clRed);
    }
    // The outline takes one pixel on each side, leaving columns 6 to 13 and rows 5 to 8, so 32
    // pixels of brush.
    EXPECT_EQ(Count(canvas, clBlue, {6, 5, 14, 9}), 8 * 4);

    // A clear brush leaves the inside as it was.
    TImageCanvas clear(40, 30, 96, clYellow);
    clear.Pen().SetColor(clBlack);
    clear.Brush().SetStyle(bsClear);
    clear.Rectangle(2, 2, 12, 8);
    // Yellow is this canvas's background and must be passed on; measured against the default
    // white, the whole image would count as painted.
    EXPECT_EQ(Painted(clear, clYellow), (TRect{2, 2, 12, 8}));
    EXPECT_EQ(Count(clear, clYellow, {3, 3, 11, 7}), 8 * 4);
    // The outline alone is black: 60 pixels of rectangle less the 32 inside make 28.
    EXPECT_EQ(Count(clear, clBlack, {2, 2, 12, 8}), 10 * 6 - 8 * 4);
}

TEST(Canvas, TextOutPutsTheBrushBehindTheGlyphsAndTextRectClipsToItsRectangle)
{
    TImageCanvas canvas(200, 60);
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(13);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetColor(clYellow);
    const TSize extent = canvas.TextExtent("Lista");
    canvas.TextOut(10, 5, "Lista");
    // A positive height is that of the whole cell, so the extent repeats it whatever the font's
    // own metrics are.
    EXPECT_EQ(extent.cy, 13);
    const TRect cell{10, 5, 10 + extent.cx, 5 + 13};
    // The cell is filled (glyphs may reach a pixel past its advance)...
    const TRect painted = Painted(canvas);
    EXPECT_EQ(painted.Left, cell.Left);
    EXPECT_EQ(painted.Top, cell.Top);
    EXPECT_EQ(painted.Bottom, cell.Bottom);
    EXPECT_LE(painted.Right, cell.Right + 1);
    EXPECT_EQ(Count(canvas, clWhite, cell), 0);
    // ...with the glyphs on the brush.
    const int cellPixels = cell.Width() * cell.Height();
    // The number of glyph pixels depends on the font found on the machine, so only bounds are
    // checked: more than half the cell stays yellow, and at least one pixel does not.
    EXPECT_GT(Count(canvas, clYellow, cell), cellPixels / 2);
    EXPECT_LT(Count(canvas, clYellow, cell), cellPixels);

    // TextRect fills the whole rectangle and paints nothing outside it.
    TImageCanvas rect(200, 60);
    rect.Font().SetHeight(13);
    rect.Font().SetColor(clBlack);
    rect.Brush().SetColor(clYellow);
    rect.TextRect({20, 10, 40, 20}, 22, 12, "WWWWWWWW");
    // The text starts at (22, 12) with a cell 13 high, so it would reach down to 25, past Bottom =
    // 20, and eight wide letters overrun Right = 40. Without clipping the painted box would grow
    // beyond the rectangle.
    EXPECT_EQ(Painted(rect), (TRect{20, 10, 40, 20}));
    EXPECT_LT(Count(rect, clYellow, {20, 10, 40, 20}), 20 * 10) << "the text is drawn";
}

TEST(Canvas, APositiveFontHeightIsTheCellAndANegativeOneTheEm)
{
    TImageCanvas canvas(10, 10);
    for (int h : {8, 11, 13, 16, 20, 27}) {
        canvas.Font().SetHeight(h);
        EXPECT_EQ(canvas.TextExtent("Ag").cy, h);
        const QFontMetrics cell(ToQFont(canvas.Font()));
        // The font may fall short of the height asked for, since pixel sizes are whole numbers,
        // but it must not exceed it; the extent above still reports h itself.
        EXPECT_LE(cell.ascent() + cell.descent(), h) << h;
        canvas.Font().SetHeight(-h);
        // A negative height skips the fitting to a cell: -13 gives a pixel size of 13 directly.
        EXPECT_EQ(ToQFont(canvas.Font()).pixelSize(), h);
    }
}

TEST(Canvas, ACellBeyondAnyFontGetsTheLargestThatFitsAndTheSearchEnds)
{
    TImageCanvas canvas(10, 10);
    // The upper bound, 32768, that the pixel size must keep to for every height tried below.
    const int largest = 1 << 15;
    // Heights on both sides of the bound and of both signs. The smallest int is among them because
    // its positive counterpart does not fit in an int, so simply negating it would overflow.
    for (int h : {20000, 40000, 1 << 20, std::numeric_limits<int>::max(), -(1 << 20), std::numeric_limits<int>::min()}) {
        canvas.Font().SetHeight(h);
        const QFont font = ToQFont(canvas.Font());
        EXPECT_GE(font.pixelSize(), 1) << h;
        EXPECT_LE(font.pixelSize(), largest) << h;
        if (h > 0) {
            EXPECT_EQ(canvas.TextExtent("8").cy, h) << "the cell is the height asked for";
            QFont next(font);
            // The same font one pixel larger is measured as well: the chosen size must fit into h
            // and the next one must not, which together make it the largest.
            next.setPixelSize(font.pixelSize() + 1);
            const QFontMetrics fits(font), over(next);
            EXPECT_LE(fits.ascent() + fits.descent(), h) << h;
            // At the bound itself the next size may still fit, as it does for the largest int, so
            // there is nothing to compare.
            if (font.pixelSize() < largest) {
                EXPECT_GT(over.ascent() + over.descent(), h) << h << ": the largest that fits";
            }
        }
    }
}

TEST(Canvas, TextFollowsEveryChangeOfFont)
{
    TImageCanvas canvas(300, 60);
    canvas.Font().SetHeight(-12);
    // The width in the first font is kept as the reference; coming back to that font at the end
    // must give it again, which it would not if measurements from the larger or bold font
    // lingered.
    const int narrow = canvas.TextWidth("5901234");
    canvas.Font().SetHeight(-24);
    EXPECT_GT(canvas.TextWidth("5901234"), narrow);
    canvas.Font().SetStyle(fsBold);
    const int bold = canvas.TextWidth("5901234");
    canvas.Font().SetHeight(-12);
    canvas.Font().SetStyle({});
    EXPECT_EQ(canvas.TextWidth("5901234"), narrow) << "the first font again";

    // The same text written in two fonts leaves two different pictures.
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(0, 0, "88");
    canvas.Font().SetHeight(-24);
    canvas.Font().SetStyle(fsBold);
    canvas.TextOut(100, 0, "88");
    const QImage image = canvas.Image();
    // Each text starts at the left edge of its own 100-pixel half, so the two copies would be
    // equal if the second text were still drawn in the first font.
    EXPECT_NE(image.copy(0, 0, 100, 60), image.copy(100, 0, 100, 60));
    EXPECT_GT(bold, narrow);
}

TEST(Canvas, TextWrittenAgainHasThePixelsOfTheToolkitsOwnTextPath)
{
    // Small and large glyphs, on a plain image and on one of twice the
    // pixels drawn in half-size coordinates (a zoomed desktop's surface);
    // each text written twice, the second time from what the first kept.
    for (double ratio : {1.0, 2.0}) {
        for (int h : {-11, 14, 28, -40, 70, 120}) {
            TFont font;
            font.SetName("Arial");
            font.SetHeight(h);
            font.SetStyle(fsBold);
            auto blank = [ratio] {
                // The image is sized in device pixels, 1200 x 600 at ratio 2, while the ratio set
                // on it keeps the drawing coordinates at 600 x 300 in both cases.
                QImage image(int(600 * ratio), int(300 * ratio), QImage::Format_RGB32);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::white);
                return image;
            };
            QImage drawn = blank();
            {
                // Device and canvas live in a block of their own, so they are gone, and their
                // painting finished, before the image is compared.
                ImageDevice device(&drawn, 96, TRect{0, 0, 600, 300});
                TCanvas canvas(&device);
                canvas.Font().Assign(font);
                canvas.Brush().SetStyle(bsClear);
                canvas.TextOut(3, 2, "590 1234");
                canvas.TextOut(7, 150, "590 1234");
            }
            QImage expected = blank();
            {
                QPainter p(&expected);
                const QFont q = ToQFont(font);
                p.setFont(q);
                p.setPen(Qt::black);
                // drawText takes the baseline and TextOut the top of the cell, so the ascent is
                // added: with an ascent of 20, a top of 2 becomes a baseline of 22.
                const int ascent = QFontMetrics(q).ascent();
                p.drawText(3, 2 + ascent, QStringLiteral("590 1234"));
                p.drawText(7, 150 + ascent, QStringLiteral("590 1234"));
            }
            EXPECT_EQ(drawn, expected) << "height " << h << ", pixel ratio " << ratio;
        }
    }
}

TEST(Canvas, ASecondFocusRectangleRemovesTheFirst)
{
    TImageCanvas canvas(40, 30);
    canvas.Brush().SetColor(clNavy);
    canvas.FillRect({0, 0, 40, 30});
    // A deep copy, which the drawing that follows cannot change.
    const QImage before = canvas.Image().copy();
    canvas.DrawFocusRect({3, 3, 20, 12});
    EXPECT_NE(canvas.Image(), before);
    // The focus rectangle inverts what lies under it: navy (0, 0, 128) becomes (255, 255, 127).
    // Inverting the same pixels once more restores them, which is what the second call relies on.
    EXPECT_EQ(canvas.Pixel(3, 3), ColorToRGB(RGBColor(255, 255, 127)));
    EXPECT_EQ(Painted(canvas, clNavy), (TRect{3, 3, 20, 12}));
    canvas.DrawFocusRect({3, 3, 20, 12});
    EXPECT_EQ(canvas.Image(), before);
}

// A page drawn smaller than its pixels, as a zoomed-out preview draws it: a
// one-pixel line or bar still shows, as one device pixel, wherever it lies.
TEST(Canvas, HairlinesStayVisibleOnAPageDrawnSmaller)
{
    const TPen pen;
    for (const double scale : {0.8, 0.5, 0.37}) {
        // Moving the line one unit at a time shifts it against the device pixels: at scale 0.37 it
        // starts at 0, 0.37, 0.74 and so on, so every kind of rounding gets its turn.
        for (int at = 0; at < 20; ++at) {
            struct Case {
                const char* what;
                std::function<void(PainterDevice&)> draw;
                bool horizontal;
            } const cases[] = {
                {"fill", [at](PainterDevice& d) { d.FillRect({0, at, 60, at + 1}, clBlack); }, true},
                {"bar", [at](PainterDevice& d) { d.FillRect({at, 0, at + 1, 60}, clBlack); }, false},
                {"line", [at, &pen](PainterDevice& d) { d.Line({0, at}, {60, at}, pen); }, true},
                {"outline", [at, &pen](PainterDevice& d) { d.FrameRect({0, at, 60, at + 200}, pen); }, true},
            };
            for (const Case& c : cases) {
                // The outline's lower edge lies some 200 units down, beyond 70 device pixels even
                // at scale 0.37, so only its upper edge falls into this image.
                QImage image(40, 40, QImage::Format_RGB32);
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    painter.scale(scale, scale);
                    PainterDevice device(&painter, 96, 96, TRect{0, 0, 100, 100});
                    c.draw(device);
                }
                // The pixels along the line's own direction, across its width.
                int dark = 0;
                // The farthest line, 19 units at scale 0.8, lies near pixel 15, within the 20
                // scanned. Scanning at position 5 keeps clear of the outline's left edge at 0.
                // Only full black counts, so a line blended to grey is not found.
                for (int i = 0; i < 20; ++i)
                    dark += QColor(c.horizontal ? image.pixel(5, i) : image.pixel(i, 5)) == QColor(Qt::black);
                // The two checks together ask for exactly one pixel: none means the line vanished,
                // two that it was rounded to double width.
                EXPECT_GE(dark, 1) << c.what << " at " << at << ", scale " << scale;
                EXPECT_LE(dark, 1) << c.what << " at " << at << ", scale " << scale;
            }
        }
    }
}

} // namespace
