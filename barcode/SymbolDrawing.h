#pragma once
// What the symbol routines of every family share: the frame of one drawing
// and its symbol area, the outline of a symbol that cannot be drawn, the fit
// of a wide/narrow pair, rounding, the modulo-10 check character and the
// unpacking of a pattern kept as bits.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TControl;

// The context of one DrawBarcode call, handed to the symbol routine and the
// element drawers it calls. All values are pixels of the target canvas.
struct SymbolFrame {
    // The control drawing, and its own canvas (the target or not).
    const TControl* Control = nullptr;
    TCanvas* OwnCanvas = nullptr;
    TCanvas* Canvas = nullptr;
    // The control's bar colour.
    TColor BarColor = clBlack;
    int DpiX = 0;
    int DpiY = 0;
    // Top-left corner of the symbol area; the EAN and FIM routines move it.
    int OriginX = 0;
    int OriginY = 0;
    // Offset of the next element's left edge from OriginX.
    int CurrentX = 0;
    // Wide element width (Code 39, Interleaved 2 of 5) or module width (EAN, Code 128).
    int ModuleWidth = 0;
    // Narrow element width (Code 39, Interleaved 2 of 5).
    int NarrowWidth = 0;
};

// The symbol area of the draw in progress, one pair for all controls: set by
// DrawBarcode before the symbol routine runs, read (never written) by the
// routines that fit their symbol to it.
extern int DrawingWidth;
extern int DrawingHeight;

// Whether the frame draws on the control's own canvas.
bool OnOwnCanvas(const SymbolFrame& f);
// The outline of a symbol that cannot be drawn: on the control's own canvas
// a rectangle (0, 0)-(Width, Height) with the pen in BarColor and the brush
// as the canvas had it; on any other canvas nothing.
void DrawOutline(SymbolFrame& f);

// The wide/narrow pair of a Code 39 or Interleaved 2 of 5 symbol, widest
// first: when fit(24, 9) holds, (8N, 3N) with the largest N >= 3 that fits;
// otherwise the first fitting pair of the fixed ladder (20, 8) ... (3, 1);
// when none fits, (2, 1) untested. fit is the symbology's fit test, which
// records a pair that fits in the frame's ModuleWidth and NarrowWidth.
void ChooseWideNarrowPair(SymbolFrame& f, const std::function<bool(int wide, int narrow)>& fit);

// Round: the nearest integer, a half going to the even neighbour (4.5 gives
// 4, 5.5 gives 6).
int RoundHalfEven(long double value);

// The GS1 modulo-10 check character of a text, weights 1 and 3 alternating so
// that the last character weighs 3; characters enter as their code less 48.
char Modulo10CheckCharacter(const std::string& text);

// The flags of the character being drawn (bar/space, full/half or
// wide/narrow, as each symbology reads them).
using SymbolPattern = std::array<bool, 9>;

// The first count flags of a pattern from bits, the first flag in the
// highest of the count bits; the other flags clear.
SymbolPattern UnpackPattern(std::uint16_t bits, int count = 9);
