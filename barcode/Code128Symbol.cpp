// Code 128 and EAN-128 symbols: the encoder of the symbol values, the
// published element widths and the drawing of a symbol at a size of its own.
#include "Code128Encoder.h"
#include "SymbolDrawing.h"
#include "barqr3.h"

#include <string>

namespace {

// Symbol character widths of ISO/IEC 15417, in modules: bar, space, bar,
// space, bar, space for the values 0 to 105.
constexpr std::array<std::array<std::uint8_t, 6>, 106> kCode128Widths{{
    {2, 1, 2, 2, 2, 2}, {2, 2, 2, 1, 2, 2}, {2, 2, 2, 2, 2, 1}, {1, 2, 1, 2, 2, 3}, // 0
    {1, 2, 1, 3, 2, 2}, {1, 3, 1, 2, 2, 2}, {1, 2, 2, 2, 1, 3}, {1, 2, 2, 3, 1, 2}, // 4
    {1, 3, 2, 2, 1, 2}, {2, 2, 1, 2, 1, 3}, {2, 2, 1, 3, 1, 2}, {2, 3, 1, 2, 1, 2}, // 8
    {1, 1, 2, 2, 3, 2}, {1, 2, 2, 1, 3, 2}, {1, 2, 2, 2, 3, 1}, {1, 1, 3, 2, 2, 2}, // 12
    {1, 2, 3, 1, 2, 2}, {1, 2, 3, 2, 2, 1}, {2, 2, 3, 2, 1, 1}, {2, 2, 1, 1, 3, 2}, // 16
    {2, 2, 1, 2, 3, 1}, {2, 1, 3, 2, 1, 2}, {2, 2, 3, 1, 1, 2}, {3, 1, 2, 1, 3, 1}, // 20
    {3, 1, 1, 2, 2, 2}, {3, 2, 1, 1, 2, 2}, {3, 2, 1, 2, 2, 1}, {3, 1, 2, 2, 1, 2}, // 24
    {3, 2, 2, 1, 1, 2}, {3, 2, 2, 2, 1, 1}, {2, 1, 2, 1, 2, 3}, {2, 1, 2, 3, 2, 1}, // 28
    {2, 3, 2, 1, 2, 1}, {1, 1, 1, 3, 2, 3}, {1, 3, 1, 1, 2, 3}, {1, 3, 1, 3, 2, 1}, // 32
    {1, 1, 2, 3, 1, 3}, {1, 3, 2, 1, 1, 3}, {1, 3, 2, 3, 1, 1}, {2, 1, 1, 3, 1, 3}, // 36
    {2, 3, 1, 1, 1, 3}, {2, 3, 1, 3, 1, 1}, {1, 1, 2, 1, 3, 3}, {1, 1, 2, 3, 3, 1}, // 40
    {1, 3, 2, 1, 3, 1}, {1, 1, 3, 1, 2, 3}, {1, 1, 3, 3, 2, 1}, {1, 3, 3, 1, 2, 1}, // 44
    {3, 1, 3, 1, 2, 1}, {2, 1, 1, 3, 3, 1}, {2, 3, 1, 1, 3, 1}, {2, 1, 3, 1, 1, 3}, // 48
    {2, 1, 3, 3, 1, 1}, {2, 1, 3, 1, 3, 1}, {3, 1, 1, 1, 2, 3}, {3, 1, 1, 3, 2, 1}, // 52
    {3, 3, 1, 1, 2, 1}, {3, 1, 2, 1, 1, 3}, {3, 1, 2, 3, 1, 1}, {3, 3, 2, 1, 1, 1}, // 56
    {3, 1, 4, 1, 1, 1}, {2, 2, 1, 4, 1, 1}, {4, 3, 1, 1, 1, 1}, {1, 1, 1, 2, 2, 4}, // 60
    {1, 1, 1, 4, 2, 2}, {1, 2, 1, 1, 2, 4}, {1, 2, 1, 4, 2, 1}, {1, 4, 1, 1, 2, 2}, // 64
    {1, 4, 1, 2, 2, 1}, {1, 1, 2, 2, 1, 4}, {1, 1, 2, 4, 1, 2}, {1, 2, 2, 1, 1, 4}, // 68
    {1, 2, 2, 4, 1, 1}, {1, 4, 2, 1, 1, 2}, {1, 4, 2, 2, 1, 1}, {2, 4, 1, 2, 1, 1}, // 72
    {2, 2, 1, 1, 1, 4}, {4, 1, 3, 1, 1, 1}, {2, 4, 1, 1, 1, 2}, {1, 3, 4, 1, 1, 1}, // 76
    {1, 1, 1, 2, 4, 2}, {1, 2, 1, 1, 4, 2}, {1, 2, 1, 2, 4, 1}, {1, 1, 4, 2, 1, 2}, // 80
    {1, 2, 4, 1, 1, 2}, {1, 2, 4, 2, 1, 1}, {4, 1, 1, 2, 1, 2}, {4, 2, 1, 1, 1, 2}, // 84
    {4, 2, 1, 2, 1, 1}, {2, 1, 2, 1, 4, 1}, {2, 1, 4, 1, 2, 1}, {4, 1, 2, 1, 2, 1}, // 88
    {1, 1, 1, 1, 4, 3}, {1, 1, 1, 3, 4, 1}, {1, 3, 1, 1, 4, 1}, {1, 1, 4, 1, 1, 3}, // 92
    {1, 1, 4, 3, 1, 1}, {4, 1, 1, 1, 1, 3}, {4, 1, 1, 3, 1, 1}, {1, 1, 3, 1, 4, 1}, // 96
    {1, 1, 4, 1, 3, 1}, {3, 1, 1, 1, 4, 1}, {4, 1, 1, 1, 3, 1}, {2, 1, 1, 4, 1, 2}, // 100
    {2, 1, 1, 2, 1, 4}, {2, 1, 1, 2, 3, 2},                                         // 104
}};

constexpr std::array<std::uint8_t, 7> kCode128Stop{2, 3, 3, 1, 1, 1, 2};

} // namespace

const std::array<std::uint8_t, 6>* Code128Widths(int value)
{
    if (value < 0 || value >= int(kCode128Widths.size()))
        return nullptr;
    return &kCode128Widths[std::size_t(value)];
}

const std::array<std::uint8_t, 7>& Code128StopWidths()
{
    return kCode128Stop;
}

// ---------------------------------------------------------------------------
// Encoder

Code128Encoder::Code128Encoder(std::string_view text, bool ean128)
    : text_(text), ean128_(ean128), length_(int(text.size()))
{
}

void Code128Encoder::Encode()
{
    EncodeCode128();
    AddCode128Checksum();
}

void Code128Encoder::AddSymbol(int value)
{
    // Past the last entry the symbol is only counted, so that the caller can
    // tell that the text does not fit.
    if (counter_ <= Capacity)
        buffer_[std::size_t(counter_)] = static_cast<std::uint8_t>(value);
    ++counter_;
}

void Code128Encoder::AddCharSymbol(unsigned char ch)
{
    // One mapping serves both sets: control characters take their set A
    // values, everything from the blank on its set B value.
    AddSymbol(ch < 32 ? ch + 64 : ch - 32);
}

bool Code128Encoder::IsDigitRun(int position) const
{
    if (position < 1 || position > length_ - 3)
        return false;
    for (int p = position; p < position + 4; ++p)
        if (!IsDigitAt(p))
            return false;
    return true;
}

void Code128Encoder::FindDigitRun()
{
    nextRun_ = position_;
    while (nextRun_ <= length_ && !IsDigitRun(nextRun_))
        ++nextRun_;
}

bool Code128Encoder::PreferSetB(int position) const
{
    for (int p = position; p <= length_; ++p) {
        if (At(p) < 32)
            return false;
        if (At(p) >= 96)
            return true;
    }
    return true;
}

int Code128Encoder::FindSetAEnd(int position) const
{
    int p = position;
    while (p <= length_ && At(p) < 96)
        ++p;
    return p;
}

int Code128Encoder::FindSetBEnd(int position) const
{
    int p = position;
    while (p <= length_ && At(p) >= 32)
        ++p;
    return p;
}

void Code128Encoder::EncodeCode128()
{
    position_ = 1;
    counter_ = 1;
    FindDigitRun();
    if (nextRun_ == 1) {
        AddSymbol(StartC);
        set_ = CodeSet::C;
    } else if (PreferSetB(1)) {
        AddSymbol(StartB);
        set_ = CodeSet::B;
    } else {
        AddSymbol(StartA);
        set_ = CodeSet::A;
    }
    if (ean128_)
        AddSymbol(Fnc1);

    // Every pass encodes at least one character, so the loop ends.
    do {
        if (IsDigitRun(position_))
            EncodeSetC();
        FindDigitRun();
        if (nextRun_ > position_) {
            if (PreferSetB(position_))
                EncodeSetB();
            else
                EncodeSetA();
        }
    } while (position_ <= length_);
}

void Code128Encoder::EncodeSetC()
{
    if (set_ != CodeSet::C) {
        AddSymbol(CodeC);
        set_ = CodeSet::C;
    }
    while (position_ <= length_ - 1 && IsDigitAt(position_) && IsDigitAt(position_ + 1)) {
        AddSymbol(10 * (At(position_) - '0') + (At(position_ + 1) - '0'));
        position_ += 2;
    }
}

void Code128Encoder::EncodeSetA()
{
    EncodeRun(CodeSet::A);
}

void Code128Encoder::EncodeSetB()
{
    EncodeRun(CodeSet::B);
}

void Code128Encoder::EncodeRun(CodeSet set)
{
    const bool setA = set == CodeSet::A;
    if (set_ != set) {
        AddSymbol(setA ? CodeA : CodeB);
        set_ = set;
    }
    auto findEnd = [&](int from) { return setA ? FindSetAEnd(from) : FindSetBEnd(from); };
    int end = findEnd(position_);
    for (;;) {
        while (position_ < end && position_ < nextRun_ && position_ <= length_) {
            AddCharSymbol(At(position_));
            ++position_;
        }
        if (position_ >= nextRun_ || position_ > length_)
            return;
        // The character here does not belong to the current set. When the
        // text after it suits the other set better, the main loop changes
        // sets; otherwise this one character goes over by SHIFT.
        if (PreferSetB(position_ + 1) == setA)
            return;
        end = findEnd(position_ + 1);
        AddSymbol(Shift);
    }
}

void Code128Encoder::AddCode128Checksum()
{
    if (counter_ - 1 >= Capacity) {
        // The check character would not fit (or the data already did not):
        // count it and store nothing.
        ++counter_;
        return;
    }
    int sum = buffer_[1];
    for (int k = 1; k + 1 < counter_; ++k)
        sum += k * buffer_[std::size_t(k + 1)];
    AddSymbol(sum % 103);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// The elements of one symbol, left to right from the origin, each over the
// full bar height.
struct Code128Painter {
    SymbolFrame& frame;
    TColor barColor;
    TColor spaceColor;
    int module;
    int height;

    void DrawCode128Element(bool bar, int modules)
    {
        TCanvas& canvas = *frame.Canvas;
        const TColor color = bar ? barColor : spaceColor;
        canvas.Pen().SetColor(color);
        canvas.Brush().SetColor(color);
        const int x = frame.OriginX + frame.CurrentX;
        const int width = modules * module;
        canvas.Rectangle(x, frame.OriginY, x + width, frame.OriginY + height);
        frame.CurrentX += width;
    }

    void DrawCode128Symbol(const std::array<std::uint8_t, 6>& widths)
    {
        for (std::size_t k = 0; k < widths.size(); ++k)
            DrawCode128Element(k % 2 == 0, widths[k]);
    }
};

bool HasCharacterAbove127(const std::string& text)
{
    for (const char ch : text)
        if (static_cast<unsigned char>(ch) >= 128)
            return true;
    return false;
}

} // namespace

void TQRBarcode::DrawCode128(std::string text, TCanvas* canvas, SymbolFrame& f, bool ean128)
{
    (void)canvas; // the frame carries the target canvas
    int m = RoundHalfEven(f.DpiX * 0.03937L * static_cast<long double>(magnification_));
    if (m <= 0)
        m = 1;
    int h = 32 * m;
    if (ean128 && f.DpiX * 0.7874L > h)
        h = RoundHalfEven(f.DpiX * 0.7874L);
    const int q = clearZone_ ? 10 : 0;
    f.ModuleWidth = m;

    // Characters 128 to 255 have no value in any code set, and a text whose
    // symbols overflow the buffer cannot be drawn whole: such a symbol is
    // shown as the outline of the control (nothing on a page).
    if (HasCharacterAbove127(text)) {
        DrawOutline(f);
        return;
    }
    Code128Encoder encoder(text, ean128);
    encoder.Encode();
    if (encoder.Overflowed()) {
        DrawOutline(f);
        return;
    }
    const int count = encoder.SymbolCount();
    for (int i = 1; i <= count; ++i) {
        if (!Code128Widths(encoder.Symbol(i))) {
            DrawOutline(f);
            return;
        }
    }

    const int width = m * (11 * count + 13) + 2 * q * m;
    if (OnOwnCanvas(f)) {
        SetWidth(width);
        SetHeight(h);
        Canvas(); // the surface follows the control's new size
    }

    Code128Painter painter{f, barColor_, Color(), m, h};
    TCanvas& target = *f.Canvas;
    target.Pen().SetColor(Color());
    target.Brush().SetColor(Color());
    target.Rectangle(f.OriginX, f.OriginY, f.OriginX + width, f.OriginY + h);

    f.CurrentX = 0;
    painter.DrawCode128Element(false, q);
    for (int i = 1; i <= count; ++i)
        painter.DrawCode128Symbol(*Code128Widths(encoder.Symbol(i)));
    const auto& stop = Code128StopWidths();
    for (std::size_t k = 0; k < stop.size(); ++k)
        painter.DrawCode128Element(k % 2 == 0, stop[k]);
    painter.DrawCode128Element(false, q);
}
