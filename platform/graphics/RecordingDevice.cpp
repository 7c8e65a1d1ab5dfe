/*
 * Turns each drawing call into one Operation appended to a shared list, so the list's order is the
 * order of drawing. The kind decides which fields carry meaning; the others keep their defaults.
 * Fills and Texts filter that list into copies, so their results stay usable after the list is
 * cleared or drawn to again.
 */
#include "RecordingDevice.h"

#include <algorithm>

void RecordingDevice::FillRect(const TRect& r, TColor color)
{
    Operation op;
    op.kind = Operation::Kind::Fill;
    op.rect = r;
    op.color = color;
    operations_.push_back(op);
}

void RecordingDevice::FrameRect(const TRect& r, const TPen& pen)
{
    Operation op;
    op.kind = Operation::Kind::Frame;
    op.rect = r;
    op.color = pen.Color();
    op.pen = pen;
    operations_.push_back(op);
}

void RecordingDevice::Line(TPoint a, TPoint b, const TPen& pen)
{
    Operation op;
    op.kind = Operation::Kind::Line;
    // The end points go in as given, unsorted, so Left exceeds Right for a line drawn leftwards.
    op.rect = {a.X, a.Y, b.X, b.Y};
    op.color = pen.Color();
    op.pen = pen;
    operations_.push_back(op);
}

void RecordingDevice::Text(TPoint cell, std::string_view text, const TFont& font,
                           std::optional<TColor> background, std::optional<TRect> clip)
{
    Operation op;
    op.kind = Operation::Kind::Text;
    op.cell = cell;
    op.text = std::string(text);
    op.font = font;
    op.background = background;
    if (clip)
        op.rect = *clip;
    operations_.push_back(op);
}

TSize RecordingDevice::TextExtent(std::string_view text, const TFont& font)
{
    // A fixed cell per character: as high as the font's positive height or
    // its em, half as wide.
    const int h = font.Height() > 0 ? font.Height() : -font.Height();
    // The halving is in integers: three bytes of text at height -13 measure 3 * 6 = 18 wide and 13
    // high. The minimum of 1 keeps text from losing its width at heights 0 and 1.
    return {int(text.size()) * std::max(1, h / 2), h};
}

void RecordingDevice::InvertFocusRect(const TRect& r)
{
    Operation op;
    op.kind = Operation::Kind::FocusRect;
    op.rect = r;
    operations_.push_back(op);
}

std::vector<std::pair<TRect, TColor>> RecordingDevice::Fills() const
{
    std::vector<std::pair<TRect, TColor>> fills;
    for (const Operation& op : operations_)
        if (op.kind == Operation::Kind::Fill)
            fills.emplace_back(op.rect, op.color);
    return fills;
}

std::vector<RecordingDevice::Operation> RecordingDevice::Texts() const
{
    std::vector<Operation> texts;
    std::copy_if(operations_.begin(), operations_.end(), std::back_inserter(texts),
                 [](const Operation& op) { return op.kind == Operation::Kind::Text; });
    return texts;
}
