#include "DisplayList.h"

#include "platform/graphics/PainterDevice.h"

#include <QString>

#include <stdexcept>

namespace {

// One byte per operation, then its operands as variable-length integers
// (seven bits a byte, signed values zigzagged). Rectangles and text cells
// are placed relative to the operation before them, so the bars of a symbol,
// side by side and of one height, take a few bytes each.
// Colours are numbered in the order a page first uses them: a number below
// the count so far names one of them, the count itself is followed by the
// new colour's value.
enum Op : std::uint8_t {
    kFill = 1,     // rect, colour
    kFillSame,     // rect, in the colour of the fill before
    kFrame,        // rect, pen
    kLine,         // from, to (from relative), pen
    kText,         // font number, flags, cell, [background], [clip], text
    kFocusRect,    // rect
    kFont,         // defines the next font number: height, style, colour, charset, ppi, name
};

enum TextFlags : std::uint8_t { kBackground = 1, kClip = 2 };

class Reader {
public:
    explicit Reader(const std::string& bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool AtEnd() const { return p_ >= end_; }
    std::uint8_t Byte()
    {
        Need(1);
        return std::uint8_t(*p_++);
    }
    std::uint64_t Unsigned()
    {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        throw std::runtime_error("damaged page");
    }
    std::int64_t Signed()
    {
        const std::uint64_t u = Unsigned();
        return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
    }
    int Int() { return int(Signed()); }
    TColor Value() { return TColor(std::uint32_t(Unsigned())); }
    TColor Color(std::vector<TColor>& colors)
    {
        const std::uint64_t index = Unsigned();
        if (index < colors.size())
            return colors[std::size_t(index)];
        if (index > colors.size())
            throw std::runtime_error("damaged page");
        colors.push_back(Value());
        return colors.back();
    }
    std::string_view String()
    {
        const std::uint64_t n = Unsigned();
        Need(n);
        std::string_view s(p_, std::size_t(n));
        p_ += n;
        return s;
    }

private:
    void Need(std::uint64_t n)
    {
        if (std::uint64_t(end_ - p_) < n)
            throw std::runtime_error("damaged page");
    }
    const char* p_;
    const char* end_;
};

} // namespace

// Writes one operation into a buffer of room for the longest operation,
// which goes onto the page's bytes in one piece when the writer is done.
class DisplayListWriter {
public:
    static constexpr std::size_t kRoom = 64;
    explicit DisplayListWriter(std::string& out) : out_(out), p_(buffer_) {}
    ~DisplayListWriter() { out_.append(buffer_, std::size_t(p_ - buffer_)); }
    DisplayListWriter(const DisplayListWriter&) = delete;
    DisplayListWriter& operator=(const DisplayListWriter&) = delete;

    void Byte(std::uint8_t b) { *p_++ = char(b); }
    void Unsigned(std::uint64_t v)
    {
        while (v >= 0x80) {
            *p_++ = char(std::uint8_t(v) | 0x80);
            v >>= 7;
        }
        *p_++ = char(v);
    }
    void Signed(std::int64_t v) { Unsigned((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    // A text of any length: its length, then the text, after which the
    // writer is done.
    void String(std::string_view s)
    {
        Unsigned(s.size());
        out_.append(buffer_, std::size_t(p_ - buffer_));
        out_.append(s);
        p_ = buffer_;
    }

private:
    std::string& out_;
    char buffer_[kRoom];
    char* p_;
};

void DisplayListDevice::Clear()
{
    bytes_.clear();
    fonts_.clear();
    colors_.clear();
    lastColor_ = 0;
    lastFont_ = -1;
    haveFill_ = false;
    filled_.reset();
    last_ = {};
}

std::string DisplayListDevice::TakePage()
{
    // A copy of its own size; the buffer keeps its room for the next page.
    std::string page(bytes_);
    Clear();
    return page;
}

void DisplayListDevice::PutRect(DisplayListWriter& w, const TRect& r)
{
    w.Signed(std::int64_t(r.Left) - last_.X);
    w.Signed(std::int64_t(r.Top) - last_.Y);
    w.Signed(std::int64_t(r.Right) - r.Left);
    w.Signed(std::int64_t(r.Bottom) - r.Top);
    last_ = {r.Left, r.Top};
}

void DisplayListDevice::PutColor(DisplayListWriter& w, TColor color)
{
    // Most often the colour just used again.
    if (lastColor_ < colors_.size() && colors_[lastColor_] == color) {
        w.Unsigned(lastColor_);
        return;
    }
    for (std::size_t i = colors_.size(); i-- > 0;)
        if (colors_[i] == color) {
            w.Unsigned(lastColor_ = i);
            return;
        }
    w.Unsigned(lastColor_ = colors_.size());
    w.Unsigned(std::uint32_t(color));
    colors_.push_back(color);
}

void DisplayListDevice::PutPen(DisplayListWriter& w, const TPen& pen)
{
    PutColor(w, pen.Color());
    w.Unsigned(std::uint32_t(pen.Width()));
    w.Byte(std::uint8_t(pen.Style()));
}

void DisplayListDevice::FillRect(const TRect& r, TColor color)
{
    if (r.IsEmpty())
        return;
    filled_ = r;
    DisplayListWriter w(bytes_);
    if (haveFill_ && color == lastFill_) {
        w.Byte(kFillSame);
        PutRect(w, r);
        return;
    }
    w.Byte(kFill);
    PutRect(w, r);
    PutColor(w, color);
    lastFill_ = color;
    haveFill_ = true;
}

void DisplayListDevice::FrameRect(const TRect& r, const TPen& pen)
{
    if (r.IsEmpty())
        return;
    // A one-pixel solid outline in the colour of the fill it surrounds
    // changes no pixel: a bar drawn as a rectangle is kept as its fill.
    if (filled_ && *filled_ == r && pen.Style() == psSolid && pen.Width() == 1 && pen.Color() == lastFill_) {
        filled_.reset();
        return;
    }
    filled_.reset();
    DisplayListWriter w(bytes_);
    w.Byte(kFrame);
    PutRect(w, r);
    PutPen(w, pen);
}

void DisplayListDevice::Line(TPoint a, TPoint b, const TPen& pen)
{
    filled_.reset();
    DisplayListWriter w(bytes_);
    w.Byte(kLine);
    w.Signed(std::int64_t(a.X) - last_.X);
    w.Signed(std::int64_t(a.Y) - last_.Y);
    w.Signed(std::int64_t(b.X) - a.X);
    w.Signed(std::int64_t(b.Y) - a.Y);
    PutPen(w, pen);
    last_ = a;
}

int DisplayListDevice::FontIndex(const TFont& font)
{
    if (lastFont_ >= 0 && fonts_[std::size_t(lastFont_)] == font)
        return lastFont_;
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font)
            return lastFont_ = int(i);
    {
        DisplayListWriter w(bytes_);
        w.Byte(kFont);
        w.Signed(font.Height());
        w.Byte(font.Style().Bits());
        PutColor(w, font.Color());
        w.Signed(font.Charset());
        w.Signed(font.PixelsPerInch());
        w.String(font.Name());
    }
    fonts_.push_back(font);
    return lastFont_ = int(fonts_.size() - 1);
}

void DisplayListDevice::Text(TPoint cell, std::string_view text, const TFont& font,
                             std::optional<TColor> background, std::optional<TRect> clip)
{
    filled_.reset();
    const int index = FontIndex(font);
    DisplayListWriter w(bytes_);
    w.Byte(kText);
    w.Unsigned(std::uint32_t(index));
    w.Byte(std::uint8_t((background ? kBackground : 0) | (clip ? kClip : 0)));
    w.Signed(std::int64_t(cell.X) - last_.X);
    w.Signed(std::int64_t(cell.Y) - last_.Y);
    last_ = cell;
    if (background)
        PutColor(w, *background);
    if (clip) {
        w.Signed(std::int64_t(clip->Left) - cell.X);
        w.Signed(std::int64_t(clip->Top) - cell.Y);
        w.Signed(std::int64_t(clip->Right) - clip->Left);
        w.Signed(std::int64_t(clip->Bottom) - clip->Top);
    }
    w.String(text);
}

TSize DisplayListDevice::TextExtent(std::string_view text, const TFont& font)
{
    // Measured as the page will be drawn, from the same layout of the text.
    TextFont& shapes = TextFontFor(font);
    return {shapes.Advance(text), shapes.CellHeight()};
}

void DisplayListDevice::InvertFocusRect(const TRect& r)
{
    filled_.reset();
    DisplayListWriter w(bytes_);
    w.Byte(kFocusRect);
    PutRect(w, r);
}

void ReplayDisplayList(const std::string& page, CanvasDevice& device)
{
    Reader in(page);
    std::vector<TFont> fonts;
    std::vector<TColor> colors;
    TPoint last;
    TColor fill = 0;
    auto rect = [&in, &last]() {
        TRect r;
        r.Left = last.X + in.Int();
        r.Top = last.Y + in.Int();
        r.Right = r.Left + in.Int();
        r.Bottom = r.Top + in.Int();
        last = {r.Left, r.Top};
        return r;
    };
    auto pen = [&in, &colors]() {
        TPen p;
        p.SetColor(in.Color(colors));
        p.SetWidth(int(in.Unsigned()));
        p.SetStyle(TPenStyle(in.Byte() & 3));
        return p;
    };
    while (!in.AtEnd()) {
        switch (in.Byte()) {
        case kFill: {
            const TRect r = rect();
            fill = in.Color(colors);
            device.FillRect(r, fill);
            break;
        }
        case kFillSame: device.FillRect(rect(), fill); break;
        case kFrame: {
            const TRect r = rect();
            device.FrameRect(r, pen());
            break;
        }
        case kLine: {
            TPoint a{last.X + in.Int(), last.Y + in.Int()};
            TPoint b{a.X + in.Int(), a.Y + in.Int()};
            last = a;
            device.Line(a, b, pen());
            break;
        }
        case kFont: {
            TFont f;
            f.SetHeight(in.Int());
            f.SetStyle(TFontStyles::FromBits(in.Byte()));
            f.SetColor(in.Color(colors));
            f.SetCharset(in.Int());
            f.SetPixelsPerInch(in.Int());
            f.SetName(std::string(in.String()));
            fonts.push_back(std::move(f));
            break;
        }
        case kText: {
            const std::uint64_t index = in.Unsigned();
            if (index >= fonts.size())
                throw std::runtime_error("damaged page");
            const std::uint8_t flags = in.Byte();
            TPoint cell{last.X + in.Int(), last.Y + in.Int()};
            last = cell;
            std::optional<TColor> background;
            if (flags & kBackground)
                background = in.Color(colors);
            std::optional<TRect> clip;
            if (flags & kClip) {
                TRect c;
                c.Left = cell.X + in.Int();
                c.Top = cell.Y + in.Int();
                c.Right = c.Left + in.Int();
                c.Bottom = c.Top + in.Int();
                clip = c;
            }
            device.Text(cell, in.String(), fonts[std::size_t(index)], background, clip);
            break;
        }
        case kFocusRect: device.InvertFocusRect(rect()); break;
        default: throw std::runtime_error("damaged page");
        }
    }
}
