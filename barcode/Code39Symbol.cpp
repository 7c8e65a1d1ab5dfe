// Code 39: nine wide/narrow elements per character between the start and stop
// character '*', the module pair fitted to the drawing width.
#include "SymbolDrawing.h"
#include "barqr3.h"

#include <cstdint>

namespace {

// The character table of ISO/IEC 16388. The nine elements of a character
// (bar, space, bar, ... bar) are the bits of its value, the first element in
// the highest bit; a set bit marks a wide element.
struct Code39Character {
    char ch;
    std::uint16_t wide;
};

constexpr Code39Character kCode39Table[] = {
    {'0', 0x034}, {'1', 0x121}, {'2', 0x061}, {'3', 0x160}, {'4', 0x031},
    {'5', 0x130}, {'6', 0x070}, {'7', 0x025}, {'8', 0x124}, {'9', 0x064},
    {'A', 0x109}, {'B', 0x049}, {'C', 0x148}, {'D', 0x019}, {'E', 0x118},
    {'F', 0x058}, {'G', 0x00D}, {'H', 0x10C}, {'I', 0x04C}, {'J', 0x01C},
    {'K', 0x103}, {'L', 0x043}, {'M', 0x142}, {'N', 0x013}, {'O', 0x112},
    {'P', 0x052}, {'Q', 0x007}, {'R', 0x106}, {'S', 0x046}, {'T', 0x016},
    {'U', 0x181}, {'V', 0x0C1}, {'W', 0x1C0}, {'X', 0x091}, {'Y', 0x190},
    {'Z', 0x0D0}, {'-', 0x085}, {'.', 0x184}, {' ', 0x0C4}, {'$', 0x0A8},
    {'/', 0x0A2}, {'+', 0x08A}, {'%', 0x02A}, {'*', 0x094},
};
static_assert(std::size(kCode39Table) == 44);

// The pattern of a character, or 0 (all narrow) for one outside the table.
std::uint16_t Code39WideElements(char ch)
{
    for (const Code39Character& c : kCode39Table)
        if (c.ch == ch)
            return c.wide;
    return 0;
}

} // namespace

void TQRBarcode::Code39Pattern(char ch)
{
    PatternBuffer = UnpackPattern(Code39WideElements(ch));
}

void TQRBarcode::DrawCode39Char(SymbolFrame& f, char ch)
{
    Code39Pattern(ch);
    for (int k = 0; k < 9; ++k)
        DrawWideNarrowElement(f, k % 2 == 0, PatternBuffer[std::size_t(k)]);
    // The gap between characters, also after the stop character.
    DrawWideNarrowElement(f, false, false);
}

bool TQRBarcode::FitCode39(SymbolFrame& f, int charCount, int wide, int narrow)
{
    // Quiet zones of 16 or 20 narrow widths, and the characters with start
    // and stop. Wide arithmetic: the widest rung tries large pairs.
    const long long q = !clearZone_ ? 0 : (wide > 3 ? 20 : 16);
    if (q * narrow + (charCount + 2LL) * (3LL * wide + 7LL * narrow) > DrawingWidth)
        return false;
    f.ModuleWidth = wide;
    f.NarrowWidth = narrow;
    return true;
}

void TQRBarcode::DrawCode39(std::string text, TCanvas* canvas, SymbolFrame& f)
{
    (void)canvas; // the frame carries the target canvas
    if (text.empty())
        return;
    const int charCount = int(text.size());
    if ((charCount + 2) * 13 + 18 > DrawingWidth) {
        DrawOutline(f);
        return;
    }

    ChooseWideNarrowPair(f, [&](int wide, int narrow) { return FitCode39(f, charCount, wide, narrow); });
    const int w = f.ModuleWidth;
    const int n = f.NarrowWidth;
    const int leading = (DrawingWidth - (charCount + 2) * (3 * w + 7 * n) + n) / (2 * n);

    f.CurrentX = 0;
    for (int i = 0; i < leading; ++i)
        DrawWideNarrowElement(f, false, false);
    DrawCode39Char(f, '*');
    for (const char ch : text)
        DrawCode39Char(f, ch);
    DrawCode39Char(f, '*');
    for (int i = 1; i < leading; ++i)
        DrawWideNarrowElement(f, false, false);
}
