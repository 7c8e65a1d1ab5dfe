// EAN-13 and EAN-8 symbols (ISO/IEC 15420): modules of one whole pixel width,
// number sets A, B and C, the leading EAN-13 digit carried by the choice of A
// or B in the left half, guards reaching 5 modules below the data bars, and
// the human-readable digits under the symbol.
#include "SymbolDrawing.h"
#include "barqr3.h"

#include "platform/graphics/Cp1250.h"

#include <algorithm>

namespace {

// The seven modules of each digit, module 1 leftmost, 1 = bar: number sets
// A, B and C of ISO/IEC 15420.
constexpr const char* kNumberSets[3][10] = {
    {"0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011"},
    {"0100111", "0110011", "0011011", "0100001", "0011101", "0111001", "0000101", "0010001", "0001001", "0010111"},
    {"1110010", "1100110", "1101100", "1000010", "1011100", "1001110", "1010000", "1000100", "1001000", "1110100"},
};

// The sets of character positions 2 to 7 of an EAN-13 symbol by its leading
// digit (ISO/IEC 15420, first-digit table).
constexpr const char* kLeadingDigitSets[10] = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

constexpr std::uint8_t kSetA = 0;
constexpr std::uint8_t kSetC = 2;

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Trunc: the fraction dropped toward zero.
int Trunc(double v) { return int(v); }

} // namespace

void TQRBarcode::EANDigitPattern(char ch, std::uint8_t numberSet)
{
    PatternBuffer = AllFalsePattern;
    if (!IsDigit(ch) || numberSet > kSetC)
        return;
    const char* modules = kNumberSets[numberSet][ch - '0'];
    for (int k = 0; k < 7; ++k)
        PatternBuffer[std::size_t(k)] = modules[k] == '1';
}

void TQRBarcode::EANParity(char first)
{
    for (int position = 8; position <= 13; ++position)
        EANNumberSets[std::size_t(position)] = kSetC;
    // A leading character that is no digit has no row in the table; it takes
    // the row of 0, so that its left half is still drawn (all in set A).
    const char* sets = kLeadingDigitSets[IsDigit(first) ? first - '0' : 0];
    for (int position = 2; position <= 7; ++position)
        EANNumberSets[std::size_t(position)] = sets[position - 2] == 'A' ? 0 : 1;
}

void TQRBarcode::DrawEANModule(SymbolFrame& f, bool bar, bool isLong)
{
    const int m = f.ModuleWidth;
    const TColor colour = bar ? barColor_ : Color();
    f.Canvas->Pen().SetColor(colour);
    f.Canvas->Brush().SetColor(colour);
    const int left = f.OriginX + f.CurrentX;
    const int bottom = f.OriginY + EANBarHeight + (isLong ? 5 * m : 0);
    f.Canvas->Rectangle(left, f.OriginY, left + m, bottom);
    f.CurrentX += m;
}

void TQRBarcode::DrawEANDigit(SymbolFrame& f, char ch, int position)
{
    f.Canvas->Brush().SetColor(Color());
    f.Canvas->TextOut(f.OriginX + f.CurrentX, f.OriginY + EANBarHeight - f.ModuleWidth, Cp1250ToUtf8(std::string(1, ch)));
    EANDigitPattern(ch, EANNumberSets[std::size_t(position)]);
    for (int k = 0; k < 7; ++k)
        DrawEANModule(f, PatternBuffer[std::size_t(k)], false);
}

void TQRBarcode::DrawEAN(std::string text, TCanvas* canvas, SymbolFrame& f)
{
    const std::size_t length = text.size();
    const bool ean13 = length == 12 || length == 13;
    const bool ean8 = length == 7 || length == 8;
    if (!ean13 && !ean8) {
        DrawOutline(f);
        return;
    }
    const int modules = ean13 ? 113 : 81;

    int m = 0;
    int h = 0;
    if (!fixedSize_) {
        m = DrawingWidth / modules;
        if (m == 0) {
            DrawOutline(f);
            return;
        }
        h = DrawingHeight - 12 * m;
    } else {
        const double r = f.DpiX;
        const double mag = magnification_;
        if (ean13) {
            m = RoundHalfEven(r * 1.23 * mag / 95);
            m = std::max(m, Trunc(r * 1.22 * 0.7 / 95) + 1);
        } else {
            m = RoundHalfEven(r * 0.87 * mag / 67);
            m = std::max(m, Trunc(r * 0.86 * 0.7 / 67) + 1);
        }
        if (m == 0)
            m = 1;
        h = 55 * m;
        if (OnOwnCanvas(f)) {
            SetWidth(modules * m);
            SetHeight(h + 11 * m);
            Canvas(); // the surface follows the new size at once
        }
    }
    f.ModuleWidth = m;
    EANBarHeight = h;

    TFont& font = canvas->Font();
    font.SetName("Ariel");
    font.SetHeight(14 * m);
    font.SetStyle(fsBold);

    const int x0 = f.OriginX;
    const int y0 = f.OriginY;
    canvas->Pen().SetColor(Color());
    canvas->Brush().SetColor(Color());
    canvas->Rectangle(x0, y0, x0 + modules * m, y0 + h + 11 * m);
    if (!fixedSize_ && OnOwnCanvas(f))
        canvas->Rectangle(0, 0, Width(), Height());
    if (ean13) {
        canvas->TextOut(x0 + 5 * m, y0 + h, Cp1250ToUtf8(text.substr(0, 1)));
        f.OriginX += 11 * m;
    } else {
        f.OriginX += 7 * m;
    }
    f.OriginY += m;

    if (length == 12 || length == 7)
        text += Modulo10CheckCharacter(text);

    f.CurrentX = 0;
    if (ean13) {
        EANParity(text[0]);
    } else {
        for (int position = 1; position <= 4; ++position)
            EANNumberSets[std::size_t(position)] = kSetA;
        for (int position = 5; position <= 8; ++position)
            EANNumberSets[std::size_t(position)] = kSetC;
    }

    const int firstLeft = ean13 ? 2 : 1;
    const int half = ean13 ? 6 : 4;
    DrawEANModule(f, true, true);
    DrawEANModule(f, false, true);
    DrawEANModule(f, true, true);
    for (int position = firstLeft; position < firstLeft + half; ++position)
        DrawEANDigit(f, text[std::size_t(position - 1)], position);
    DrawEANModule(f, false, true);
    DrawEANModule(f, true, true);
    DrawEANModule(f, false, true);
    DrawEANModule(f, true, true);
    DrawEANModule(f, false, true);
    for (int position = firstLeft + half; position < firstLeft + 2 * half; ++position)
        DrawEANDigit(f, text[std::size_t(position - 1)], position);
    DrawEANModule(f, true, true);
    DrawEANModule(f, false, true);
    DrawEANModule(f, true, true);
}
