#pragma once
#include "GraphicsObjects.h"
#include "Object.h"
#include "Types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What a canvas draws on. A device works in its own pixels, knows its
// resolution and its drawable area, and performs the few primitives that the
// canvas builds its operations from. All text is UTF-8.
class CanvasDevice {
public:
    virtual ~CanvasDevice() = default;

    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    // The drawable area, in device pixels.
    virtual TRect Extent() const = 0;

    // Paints exactly the pixels left <= x < right, top <= y < bottom.
    virtual void FillRect(const TRect& r, TColor color) = 0;
    // The outline of r drawn with the pen, inside r: a pen of width w covers
    // the w outermost rows and columns of r.
    virtual void FrameRect(const TRect& r, const TPen& pen) = 0;
    // A line from a towards b, b itself not painted.
    virtual void Line(TPoint a, TPoint b, const TPen& pen) = 0;
    // Writes text with the top-left corner of its character cell at cell;
    // background, when given, fills the cell behind the glyphs; clip, when
    // given, limits both.
    virtual void Text(TPoint cell, std::string_view text, const TFont& font,
                      std::optional<TColor> background, std::optional<TRect> clip) = 0;
    virtual TSize TextExtent(std::string_view text, const TFont& font) = 0;
    // Inverts a dotted outline of r; doing it twice restores the pixels.
    virtual void InvertFocusRect(const TRect& r) = 0;
};

// GDI-style drawing state and operations over a device: pen, brush and font
// as objects of the canvas, rectangles filled with the brush and outlined with
// the pen, text with its cell filled by the brush.
class TCanvas : public TObject {
public:
    TCanvas() = default;
    explicit TCanvas(CanvasDevice* device) : device_(device) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas() override = default;

    TFont& Font() { return font_; }
    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    const TFont& Font() const { return font_; }
    const TPen& Pen() const { return pen_; }
    const TBrush& Brush() const { return brush_; }

    // Rectangle covering left <= x < right, top <= y < bottom: interior in the
    // brush colour (nothing with a clear brush), outline in the pen colour.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // The rectangle in the brush colour, no outline.
    void FillRect(const TRect& r);
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    // Text at (x, y), the cell behind it filled with the brush unless the brush is clear.
    void TextOut(int x, int y, std::string_view text);
    // Fills r with the brush, then writes text at (x, y) clipped to r.
    void TextRect(const TRect& r, int x, int y, std::string_view text);
    TSize TextExtent(std::string_view text);
    int TextWidth(std::string_view text) { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) { return TextExtent(text).cy; }
    void DrawFocusRect(const TRect& r);

    // The area drawing can reach, in the device's pixels.
    TRect ClipRect() const;
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;

    CanvasDevice* Device() const { return device_; }
    // Points the canvas at another device (or none: drawing is then dropped).
    // The canvas keeps its pen, brush and font.
    void SetDevice(CanvasDevice* device) { device_ = device; }

private:
    CanvasDevice* device_ = nullptr;
    TFont font_;
    TPen pen_;
    TBrush brush_;
    TPoint penPos_;
};

enum DeviceCap { LOGPIXELSX = 88, LOGPIXELSY = 90 };
// The resolution a canvas's device reports, in pixels per inch.
int GetDeviceCaps(const TCanvas& canvas, DeviceCap cap);
