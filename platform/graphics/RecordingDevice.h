#pragma once
#include "Canvas.h"

#include <optional>
#include <string>
#include <vector>

// A device that keeps what is drawn on it as data: the rectangles filled and
// outlined, the lines and the texts, in the order drawn. Tests read it; it
// draws no pixels.
class RecordingDevice : public CanvasDevice {
public:
    struct Operation {
        enum class Kind { Fill, Frame, Line, Text, FocusRect };
        Kind kind = Kind::Fill;
        TRect rect;             // Fill, Frame, FocusRect; Line: from (Left, Top) to (Right, Bottom)
        TColor color = clBlack; // Fill: the fill; Frame, Line: the pen's colour
        TPen pen;               // Frame, Line
        TPoint cell;            // Text: top-left corner of the character cell
        std::string text;       // Text
        TFont font;             // Text
        std::optional<TColor> background; // Text
    };

    RecordingDevice(int dpiX = 96, int dpiY = 96, TRect extent = {0, 0, 4096, 4096})
        : dpiX_(dpiX), dpiY_(dpiY), extent_(extent) {}

    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }
    TRect Extent() const override { return extent_; }

    void FillRect(const TRect& r, TColor color) override;
    void FrameRect(const TRect& r, const TPen& pen) override;
    void Line(TPoint a, TPoint b, const TPen& pen) override;
    void Text(TPoint cell, std::string_view text, const TFont& font,
              std::optional<TColor> background, std::optional<TRect> clip) override;
    TSize TextExtent(std::string_view text, const TFont& font) override;
    void InvertFocusRect(const TRect& r) override;

    const std::vector<Operation>& Operations() const { return operations_; }
    // The rectangles filled, in order, with the colour of each.
    std::vector<std::pair<TRect, TColor>> Fills() const;
    std::vector<Operation> Texts() const;
    void Clear() { operations_.clear(); }

private:
    int dpiX_;
    int dpiY_;
    TRect extent_;
    std::vector<Operation> operations_;
};

// A canvas on a recording device of its own.
class TRecordingCanvas : public TCanvas {
public:
    explicit TRecordingCanvas(int dpi = 96) : device_(dpi, dpi) { SetDevice(&device_); }
    RecordingDevice& Recording() { return device_; }

private:
    RecordingDevice device_;
};
