#include "SymbolDrawing.h"

#include "platform/ui/Control.h"

#include <cmath>

int DrawingWidth = 0;
int DrawingHeight = 0;

bool OnOwnCanvas(const SymbolFrame& f)
{
    return f.Canvas == f.OwnCanvas;
}

void DrawOutline(SymbolFrame& f)
{
    if (!OnOwnCanvas(f))
        return;
    f.Canvas->Pen().SetColor(f.BarColor);
    f.Canvas->Rectangle(0, 0, f.Control->Width(), f.Control->Height());
}

namespace {

// The pairs (wide, narrow) below the widest rung, widest first; Code 39 and
// Interleaved 2 of 5 share them.
constexpr int kLadder[][2] = {{20, 8}, {16, 6}, {13, 5}, {10, 4}, {8, 3}, {6, 2}, {5, 2}, {3, 1}};

// The largest N >= 3 for which fit(8N, 3N) holds, given that fit(24, 9)
// does. The test grows with N, so N is found by doubling past it and halving
// back; a wider area never gives a smaller N.
int WidestRungMultiplier(const std::function<bool(int wide, int narrow)>& fit)
{
    int low = 3;
    int high = 4;
    while (high < (1 << 20) && fit(8 * high, 3 * high)) {
        low = high;
        high *= 2;
    }
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        if (fit(8 * mid, 3 * mid))
            low = mid;
        else
            high = mid;
    }
    return low;
}

} // namespace

void ChooseWideNarrowPair(SymbolFrame& f, const std::function<bool(int wide, int narrow)>& fit)
{
    if (fit(24, 9)) {
        // The search may have tried wider pairs last: fit the one it found.
        const int n = WidestRungMultiplier(fit);
        fit(8 * n, 3 * n);
        return;
    }
    for (const auto& pair : kLadder)
        if (fit(pair[0], pair[1]))
            return;
    f.ModuleWidth = 2;
    f.NarrowWidth = 1;
}

int RoundHalfEven(long double value)
{
    const long double down = std::floor(value);
    const long double fraction = value - down;
    long double result = down;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(down, 2.0L) != 0))
        result = down + 1;
    return int(result);
}

char Modulo10CheckCharacter(const std::string& text)
{
    const std::size_t length = text.size();
    int sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int weight = (length - i) % 2 == 1 ? 3 : 1;
        sum += (int(static_cast<unsigned char>(text[i])) - 48) * weight;
    }
    int c = 10 - sum % 10;
    if (c == 10)
        c = 0;
    return char(48 + c);
}

SymbolPattern UnpackPattern(std::uint16_t bits, int count)
{
    SymbolPattern pattern{};
    for (int k = 0; k < count; ++k)
        pattern[std::size_t(k)] = (bits >> (count - 1 - k)) & 1;
    return pattern;
}
