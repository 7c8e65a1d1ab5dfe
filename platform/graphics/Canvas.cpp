/*
 * Turns the canvas's pen, brush and font into calls on the attached device, reading them at the
 * moment of each call, so they must be set before drawing. Without a device, the queries still
 * answer with default extents and 96 pixels per inch.
 */
#include "Canvas.h"

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (!device_)
        return;
    const TRect r{left, top, right, bottom};
    const bool filled = brush_.Style() != bsClear;
    if (filled)
        device_->FillRect(r, brush_.Color());
    // The outline lies inside the rectangle: in the brush's colour it is
    // already drawn by the fill.
    if (pen_.Style() != psClear && !(filled && pen_.Color() == brush_.Color()))
        device_->FrameRect(r, pen_);
}

void TCanvas::FillRect(const TRect& r)
{
    if (device_ && brush_.Style() != bsClear)
        device_->FillRect(r, brush_.Color());
}

void TCanvas::LineTo(int x, int y)
{
    if (device_ && pen_.Style() != psClear)
        device_->Line(penPos_, {x, y}, pen_);
    // Moves even when nothing was painted, so the next segment starts at the right point; that
    // segment also paints this end pixel, which the device leaves out.
    penPos_ = {x, y};
}

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    if (!device_)
        return;
    // Stays empty for a clear brush, leaving the pixels between the glyphs untouched.
    std::optional<TColor> background;
    if (brush_.Style() != bsClear)
        background = brush_.Color();
    device_->Text({x, y}, text, font_, background, std::nullopt);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text)
{
    if (!device_)
        return;
    if (brush_.Style() != bsClear)
        device_->FillRect(r, brush_.Color());
    // No cell background is passed, because the fill above already covers all of r.
    device_->Text({x, y}, text, font_, std::nullopt, r);
}

TSize TCanvas::TextExtent(std::string_view text)
{
    return device_ ? device_->TextExtent(text, font_) : TSize{};
}

void TCanvas::DrawFocusRect(const TRect& r)
{
    if (device_)
        device_->InvertFocusRect(r);
}

TRect TCanvas::ClipRect() const
{
    return device_ ? device_->Extent() : TRect{};
}

int TCanvas::PixelsPerInchX() const
{
    return device_ ? device_->DpiX() : 96;
}

int TCanvas::PixelsPerInchY() const
{
    return device_ ? device_->DpiY() : 96;
}

int GetDeviceCaps(const TCanvas& canvas, DeviceCap cap)
{
    // Any cap other than LOGPIXELSX gets the vertical resolution.
    return cap == LOGPIXELSX ? canvas.PixelsPerInchX() : canvas.PixelsPerInchY();
}
