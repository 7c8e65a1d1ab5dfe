// Symbols of wide and narrow elements: the element drawer, shared with
// Code 39, and Interleaved 2 of 5 with its ITF-14 form (ISO/IEC 16390).
#include "SymbolDrawing.h"
#include "barqr3.h"

namespace {

// The five elements of each digit, in drawing order, 1 = wide (ISO/IEC 16390).
constexpr const char* kInterleaved2Of5[10] = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};

} // namespace

void TQRBarcode::DrawWideNarrowElement(SymbolFrame& f, bool isBar, bool isWide)
{
    const TColor colour = isBar ? barColor_ : Color();
    f.Canvas->Pen().SetColor(colour);
    f.Canvas->Brush().SetColor(colour);
    const int width = isWide ? f.ModuleWidth : f.NarrowWidth;
    const int left = f.OriginX + f.CurrentX;
    f.Canvas->Rectangle(left, f.OriginY, left + width, f.OriginY + DrawingHeight);
    f.CurrentX += width;
}

void TQRBarcode::Interleaved2Of5Pattern(char ch)
{
    PatternBuffer = AllFalsePattern;
    if (ch < '0' || ch > '9')
        return;
    const char* elements = kInterleaved2Of5[ch - '0'];
    for (int k = 0; k < 5; ++k)
        PatternBuffer[std::size_t(k)] = elements[k] == '1';
}

void TQRBarcode::DrawDigitPair(SymbolFrame& f, char first, char second)
{
    Interleaved2Of5Pattern(second);
    const Pattern spaces = PatternBuffer;
    Interleaved2Of5Pattern(first);
    for (std::size_t k = 0; k < 5; ++k) {
        DrawWideNarrowElement(f, true, PatternBuffer[k]);
        DrawWideNarrowElement(f, false, spaces[k]);
    }
}

bool TQRBarcode::FitInterleaved2Of5(SymbolFrame& f, int charCount, int wide, int narrow)
{
    // Quiet zones of 20 or 21 narrow widths, the digits, and 8 narrow widths
    // for the start and the stop.
    const long long q = !clearZone_ ? 0 : wide > 3 ? 21 : 20;
    if (q * narrow + 1LL * charCount * (2 * wide + 3 * narrow) + 8LL * narrow > DrawingWidth)
        return false;
    f.ModuleWidth = wide;
    f.NarrowWidth = narrow;
    return true;
}

void TQRBarcode::DrawInterleaved2Of5(std::string text, TCanvas*, SymbolFrame& f)
{
    if (text.empty())
        return;
    if (text.size() % 2 == 1)
        text.insert(text.begin(), '0');
    const int count = int(text.size());
    if (7LL * count + 16 > DrawingWidth) {
        DrawOutline(f);
        return;
    }

    ChooseWideNarrowPair(f, [&](int wide, int narrow) { return FitInterleaved2Of5(f, count, wide, narrow); });
    const int w = f.ModuleWidth;
    const int n = f.NarrowWidth;
    const int symbolWidth = count * (2 * w + 3 * n) + 8 * n;
    const int quiet = (DrawingWidth - count * (2 * w + 3 * n) - 8 * n + n) / (2 * n);

    const int barHeight = DrawingHeight;
    f.CurrentX = 0;
    for (int i = 0; i < quiet; ++i)
        DrawWideNarrowElement(f, false, false);
    DrawWideNarrowElement(f, true, false);
    DrawWideNarrowElement(f, false, false);
    DrawWideNarrowElement(f, true, false);
    DrawWideNarrowElement(f, false, false);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        DrawDigitPair(f, text[i], text[i + 1]);
    DrawWideNarrowElement(f, true, true);
    DrawWideNarrowElement(f, false, false);
    DrawWideNarrowElement(f, true, false);
    for (int i = 1; i < quiet; ++i)
        DrawWideNarrowElement(f, false, false);

    // Bearer bars over the top and bottom of the symbol, from the start
    // pattern over the computed width (which counts the stop as 4 narrow).
    TCanvas& canvas = *f.Canvas;
    canvas.Pen().SetColor(barColor_);
    canvas.Brush().SetColor(barColor_);
    const int left = f.OriginX + quiet * n;
    canvas.Rectangle(left, f.OriginY, left + symbolWidth, f.OriginY + 2 * n);
    canvas.Rectangle(left, f.OriginY + barHeight - 2 * n, left + symbolWidth, f.OriginY + barHeight);
}

void TQRBarcode::DrawITF14(std::string text, TCanvas* canvas, SymbolFrame& f)
{
    if (text.size() < 12) {
        DrawOutline(f);
        return;
    }
    if (text.size() == 12)
        text += Modulo10CheckCharacter(text);
    if (text.size() == 13)
        text.insert(text.begin(), '0');
    DrawInterleaved2Of5(std::move(text), canvas, f);
}
