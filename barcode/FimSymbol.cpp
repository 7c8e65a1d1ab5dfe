// Facing identification marks A, B and C: nine bar positions of 1/32 inch,
// 5/8 inch high, optionally placed near the top right of the target.
#include "SymbolDrawing.h"
#include "barqr3.h"

#include <cstdint>

namespace {

// The marks of the United States Postal Service: positions 1 to 9 as bits,
// position 1 in the highest bit; a set bit is a bar.
constexpr std::uint16_t kFimA = 0b110010011;
constexpr std::uint16_t kFimB = 0b101101101;
constexpr std::uint16_t kFimC = 0b110101011;

std::uint16_t FimBars(char letter)
{
    switch (letter) {
    case 'A': return kFimA;
    case 'B': return kFimB;
    case 'C': return kFimC;
    default: return 0;
    }
}

int ElementWidth(const SymbolFrame& f) { return (f.DpiX + 16) / 32; }
int MarkHeight(const SymbolFrame& f) { return (5 * f.DpiY + 4) / 8; }

} // namespace

void TQRBarcode::FIMPattern(char letter)
{
    PatternBuffer = UnpackPattern(FimBars(letter));
}

void TQRBarcode::DrawFIMBar(SymbolFrame& f, bool isBar)
{
    const int w = ElementWidth(f);
    const TColor color = isBar ? barColor_ : Color();
    TCanvas& canvas = *f.Canvas;
    canvas.Pen().SetColor(color);
    canvas.Brush().SetColor(color);
    const int x = f.OriginX + f.CurrentX;
    canvas.Rectangle(x, f.OriginY, x + w, f.OriginY + MarkHeight(f));
    f.CurrentX += w;
}

void TQRBarcode::DrawFIMPattern(SymbolFrame& f, char letter)
{
    FIMPattern(letter);
    for (int k = 0; k < 9; ++k) {
        DrawFIMBar(f, PatternBuffer[std::size_t(k)]);
        DrawFIMBar(f, false);
    }
}

void TQRBarcode::DrawFIM(char letter, TCanvas* canvas, SymbolFrame& f)
{
    (void)canvas; // the frame carries the target canvas
    const int w = ElementWidth(f);
    f.CurrentX = 0;
    const bool own = OnOwnCanvas(f);
    if (autoPosition_ && !own) {
        // Two inches and the mark's width from the right edge of the area
        // the mark is drawn in: the target's, not the control's.
        const int right = f.Canvas->ClipRect().Right;
        f.OriginX = right - 2 * f.DpiX - 18 * w - 2;
        f.OriginY = 1;
    }
    if (own) {
        SetWidth(f.DpiX / 2 + w + 2);
        SetHeight(MarkHeight(f));
        Canvas(); // the surface follows the control's new size
    }
    DrawFIMPattern(f, letter);
}
