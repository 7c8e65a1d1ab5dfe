#pragma once
// A page as a compact list of the drawing operations made on it: filled and
// outlined rectangles, lines and text runs with their fonts, coordinates in
// the pixels of the canvas it was drawn on. A page is a byte string that
// can be kept in memory or in a file and drawn again on any device.
#include "platform/graphics/Canvas.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DisplayListWriter;

// Records the operations of a canvas into the page being built.
class DisplayListDevice : public CanvasDevice {
public:
    DisplayListDevice(int dpiX, int dpiY, TRect extent) : dpiX_(dpiX), dpiY_(dpiY), extent_(extent) {}

    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }
    TRect Extent() const override { return extent_; }
    void SetExtent(TRect extent) { extent_ = extent; }

    void FillRect(const TRect& r, TColor color) override;
    void FrameRect(const TRect& r, const TPen& pen) override;
    void Line(TPoint a, TPoint b, const TPen& pen) override;
    void Text(TPoint cell, std::string_view text, const TFont& font,
              std::optional<TColor> background, std::optional<TRect> clip) override;
    TSize TextExtent(std::string_view text, const TFont& font) override;
    void InvertFocusRect(const TRect& r) override;

    // Starts a new, empty page.
    void Clear();
    // The page recorded since the last Clear, handed over.
    std::string TakePage();
    std::size_t Size() const { return bytes_.size(); }

private:
    void PutRect(DisplayListWriter& w, const TRect& r);
    void PutPen(DisplayListWriter& w, const TPen& pen);
    void PutColor(DisplayListWriter& w, TColor color);
    int FontIndex(const TFont& font);

    int dpiX_;
    int dpiY_;
    TRect extent_;
    std::string bytes_;
    // The fonts defined on this page so far, the index of each its number.
    std::vector<TFont> fonts_;
    int lastFont_ = -1;
    // The colours used on this page so far, each written once.
    std::vector<TColor> colors_;
    std::size_t lastColor_ = 0;
    TColor lastFill_ = 0;
    bool haveFill_ = false;
    // The rectangle last filled, while no other operation followed.
    std::optional<TRect> filled_;
    TPoint last_;
};

// Performs the operations of a recorded page on a device, in the order drawn.
void ReplayDisplayList(const std::string& page, CanvasDevice& device);
