// POSTNET: five full or half bars per digit between two full frame bars, at
// a size of its own taken from the target's resolution.
#include "SymbolDrawing.h"
#include "barqr3.h"

#include <cstdint>

namespace {

// The POSTNET digit table of the United States Postal Service: bars 1 to 5
// as bits, the first bar in the highest bit; a set bit is a full bar. Two of
// the five bars are full, read with the weights 7, 4, 2, 1, 0 (0 is 7 + 4).
constexpr std::uint8_t kPostNetDigits[10] = {
    0b11000, 0b00011, 0b00101, 0b00110, 0b01001,
    0b01010, 0b01100, 0b10001, 0b10010, 0b10100,
};

// Sizes in target pixels: the bar pitch (about 1/22 inch) split into bar and
// space, the full height (about 1/8 inch) and the half height (1/20 inch).
struct PostNetSizes {
    int pitch;
    int bar;
    int space;
    int full;
    int half;
};

PostNetSizes SizesFor(const SymbolFrame& f)
{
    const int pitch = (f.DpiX + 11) / 22;
    const int bar = pitch / 2;
    return {pitch, bar, pitch - bar, (f.DpiY + 4) / 8, (f.DpiY + 10) / 20};
}

} // namespace

void TQRBarcode::PostNetPattern(char ch)
{
    PatternBuffer = AllFalsePattern;
    if (ch < '0' || ch > '9')
        return;
    PatternBuffer = UnpackPattern(kPostNetDigits[ch - '0'], 5);
}

void TQRBarcode::DrawPostNetBar(SymbolFrame& f, bool isBar, bool full)
{
    TCanvas& canvas = *f.Canvas;
    const PostNetSizes sizes = SizesFor(f);
    const int width = isBar ? sizes.bar : sizes.space;
    const int x1 = f.OriginX + f.CurrentX;
    const int x2 = x1 + width;
    const int y0 = f.OriginY;
    auto part = [&](TColor color, int top, int bottom) {
        canvas.Pen().SetColor(color);
        canvas.Brush().SetColor(color);
        canvas.Rectangle(x1, top, x2, bottom);
    };
    if (!isBar) {
        part(Color(), y0, y0 + sizes.full);
    } else if (full) {
        part(barColor_, y0, y0 + sizes.full);
    } else {
        // A half bar stands on the baseline; above it the space colour.
        part(barColor_, y0 + sizes.full - sizes.half, y0 + sizes.full);
        part(Color(), y0, y0 + sizes.full - sizes.half);
    }
    f.CurrentX += width;
}

void TQRBarcode::DrawPostNetDigit(SymbolFrame& f, char ch)
{
    PostNetPattern(ch);
    for (int k = 0; k < 5; ++k) {
        DrawPostNetBar(f, true, PatternBuffer[std::size_t(k)]);
        DrawPostNetBar(f, false, false);
    }
}

void TQRBarcode::DrawPostNet(std::string text, TCanvas* canvas, SymbolFrame& f, int digitCount)
{
    (void)canvas; // the frame carries the target canvas
    if (text.empty())
        return;
    if (digitCount >= int(text.size())) {
        // The check digit brings the sum of the digits to a multiple of 10.
        // Other characters enter with their code less 48 as well, so the
        // sum may be negative and the remainder with it.
        int sum = 0;
        for (const char ch : text)
            sum += static_cast<unsigned char>(ch) - 48;
        int check = 10 - sum % 10;
        if (check == 10)
            check = 0;
        text += char(48 + check);
    }

    const int pitch = SizesFor(f).pitch;
    f.CurrentX = 0;
    if (OnOwnCanvas(f)) {
        SetWidth((5 * int(text.size()) + 2) * pitch + 4);
        Canvas(); // the surface follows the control's new size
    }

    DrawPostNetBar(f, true, true);
    DrawPostNetBar(f, false, false);
    for (const char ch : text)
        DrawPostNetDigit(f, ch);
    DrawPostNetBar(f, true, true);
}
