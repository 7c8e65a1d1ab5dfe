#include "PrintPageDevice.h"

#include "platform/graphics/Color.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace {

// The side of a square of the grid, in pixels of the page.
constexpr int kBucket = 256;

bool Overlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Inside(const TRect& inner, const TRect& outer)
{
    return outer.Left <= inner.Left && inner.Right <= outer.Right && outer.Top <= inner.Top &&
           inner.Bottom <= outer.Bottom;
}

} // namespace

PrintPageDevice::PrintPageDevice(QPainter* painter, int dpiX, int dpiY, TRect extent)
    : PainterDevice(painter, dpiX, dpiY, extent), painter_(painter),
      columns_(std::max(1, (extent.Right + kBucket - 1) / kBucket)),
      rows_(std::max(1, (extent.Bottom + kBucket - 1) / kBucket)),
      marked_(std::size_t(columns_) * std::size_t(rows_))
{
    StartPage(painter);
}

PrintPageDevice::~PrintPageDevice()
{
    Flush();
}

void PrintPageDevice::StartPage(QPainter* painter)
{
    Flush();
    for (std::vector<TRect>& square : marked_)
        square.clear();
    painter_ = painter;
    SetPainter(painter);
    joinTexts_ = painter->paintEngine() && painter->paintEngine()->type() != QPaintEngine::Raster;
}

bool PrintPageDevice::Squares(int columns, int rows, const TRect& r, int (&range)[4])
{
    if (r.IsEmpty())
        return false;
    // Anything beyond the paper counts to the squares along its edge.
    range[0] = std::clamp(r.Left / kBucket, 0, columns - 1);
    range[1] = std::clamp((r.Right - 1) / kBucket, 0, columns - 1);
    range[2] = std::clamp(r.Top / kBucket, 0, rows - 1);
    range[3] = std::clamp((r.Bottom - 1) / kBucket, 0, rows - 1);
    return true;
}

bool PrintPageDevice::Meets(const Grid& grid, int columns, int rows, const TRect& r)
{
    int range[4];
    if (!Squares(columns, rows, r, range))
        return false;
    for (int row = range[2]; row <= range[3]; ++row)
        for (int column = range[0]; column <= range[1]; ++column)
            for (const TRect& m : grid[std::size_t(row) * std::size_t(columns) + std::size_t(column)])
                if (Overlap(m, r))
                    return true;
    return false;
}

void PrintPageDevice::Put(Grid& grid, const TRect& r)
{
    int range[4];
    if (!Squares(columns_, rows_, r, range))
        return;
    for (int row = range[2]; row <= range[3]; ++row)
        for (int column = range[0]; column <= range[1]; ++column) {
            std::vector<TRect>& square = grid[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
            // The bars of a symbol come side by side: one that goes on from
            // the rectangle before it makes it longer, covering just the two.
            if (!square.empty()) {
                TRect& last = square.back();
                if (last.Top == r.Top && last.Bottom == r.Bottom && last.Right == r.Left) {
                    last.Right = r.Right;
                    continue;
                }
            }
            square.push_back(r);
        }
}

void PrintPageDevice::Wait(const TRect& r)
{
    if (r.IsEmpty())
        return;
    Put(waiting_, r);
    waitingBox_ = anyWaiting_ ? TRect{std::min(waitingBox_.Left, r.Left), std::min(waitingBox_.Top, r.Top),
                                      std::max(waitingBox_.Right, r.Right), std::max(waitingBox_.Bottom, r.Bottom)}
                              : r;
    anyWaiting_ = true;
}

bool PrintPageDevice::MeetsWaiting(const TRect& r) const
{
    return anyWaiting_ && Overlap(waitingBox_, r) && Meets(waiting_, columns_, rows_, r);
}

bool PrintPageDevice::Blank(const TRect& r) const
{
    return !Meets(marked_, columns_, rows_, r);
}

void PrintPageDevice::Mark(const TRect& r)
{
    Put(marked_, r);
}

void PrintPageDevice::FillRect(const TRect& r, TColor color)
{
    if (r.IsEmpty())
        return;
    if (color == clWhite) {
        if (Blank(r))
            return;
    } else {
        Mark(r);
    }
    // A fill over a waiting text comes after it; one beside the texts may
    // go before them.
    if (MeetsWaiting(r))
        Flush();
    if (!rects_.empty() && color != color_)
        FlushFills();
    color_ = color;
    // A bar of a symbol comes as its modules side by side: one rectangle
    // covers the same pixels.
    if (!rects_.empty()) {
        QRect& last = rects_.back();
        if (last.top() == r.Top && last.height() == r.Height() && last.x() + last.width() == r.Left) {
            last.setWidth(last.width() + r.Width());
            return;
        }
    }
    rects_.emplace_back(r.Left, r.Top, r.Width(), r.Height());
}

void PrintPageDevice::Flush()
{
    FlushFills();
    FlushTexts();
}

void PrintPageDevice::FlushTexts()
{
    // A text with a clip of its own is drawn as it came; the others on one
    // baseline in one font together: all of them when no two of the texts
    // touch, as then the order they are drawn in changes nothing, else
    // those that came one after another.
    const auto joinable = [this](const PendingText& t) {
        return joinTexts_ && !t.background && !t.clip &&
               (TextFontFor(t.font).Tabled(t.text) || !GlyphsOf(t.text, t.font).empty());
    };
    // The lines open, each the texts waiting on it; a page holds few at a time.
    std::vector<std::vector<std::size_t>> lines;
    const auto drawLines = [&] {
        for (const std::vector<std::size_t>& line : lines)
            DrawInOneRun(line);
        lines.clear();
    };
    const auto lineOf = [&](const PendingText& t) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::vector<std::size_t>& line) {
            const PendingText& first = texts_[line.front()];
            return first.cell.Y == t.cell.Y && first.font.Height() == t.font.Height() &&
                   first.font.Style() == t.font.Style() && first.font.Color() == t.font.Color() &&
                   first.font.Name() == t.font.Name();
        });
    };
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const PendingText& t = texts_[i];
        if (!joinable(t)) {
            if (textsTouch_)
                drawLines();
            PainterDevice::Text(t.cell, t.text, t.font, t.background, t.clip);
            continue;
        }
        auto line = lineOf(t);
        if (line == lines.end()) {
            if (textsTouch_)
                drawLines();
            lines.emplace_back();
            line = lines.end() - 1;
        }
        line->push_back(i);
    }
    drawLines();
    texts_.clear();
    if (anyWaiting_)
        for (std::vector<TRect>& square : waiting_)
            square.clear();
    anyWaiting_ = false;
    textsTouch_ = false;
}

void PrintPageDevice::FlushFills()
{
    if (rects_.empty())
        return;
    painter_->save();
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(ToQColor(color_));
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->drawRects(rects_.data(), int(rects_.size()));
    painter_->restore();
    rects_.clear();
}

// Every other operation draws over the rectangles before it, and may leave
// more than the paper where it draws.

void PrintPageDevice::FrameRect(const TRect& r, const TPen& pen)
{
    Flush();
    Mark(r);
    PainterDevice::FrameRect(r, pen);
}

void PrintPageDevice::Line(TPoint a, TPoint b, const TPen& pen)
{
    Flush();
    const int w = std::max(1, pen.Width());
    Mark({std::min(a.X, b.X) - w, std::min(a.Y, b.Y) - w, std::max(a.X, b.X) + w + 1, std::max(a.Y, b.Y) + w + 1});
    PainterDevice::Line(a, b, pen);
}

TRect PrintPageDevice::InkOf(std::string_view text, const TFont& font)
{
    return TextFontFor(font).Ink(text);
}

const std::vector<QGlyphRun>& PrintPageDevice::GlyphsOf(std::string_view text, const TFont& font)
{
    TextFont& shapes = TextFontFor(font);
    return shapes.GlyphsOf(shapes.Shape(text));
}

void PrintPageDevice::DrawInOneRun(const std::vector<std::size_t>& texts)
{
    // One run for each face, the glyphs of every text at that text's cell.
    struct Face {
        QRawFont font;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    std::vector<Face> faces;
    const auto faceOf = [&faces](const QRawFont& font) {
        auto face = std::find_if(faces.begin(), faces.end(), [&](const Face& f) { return f.font == font; });
        return face != faces.end() ? face : faces.insert(faces.end(), Face{font, {}, {}});
    };
    for (std::size_t i : texts) {
        const PendingText& t = texts_[i];
        const QPointF corner(t.cell.X, t.cell.Y);
        TextFont& shapes = TextFontFor(t.font);
        if (shapes.Tabled(t.text)) {
            auto face = faceOf(shapes.TableFont());
            shapes.AppendGlyphs(t.text, corner, face->indexes, face->positions);
            continue;
        }
        for (const QGlyphRun& run : GlyphsOf(t.text, t.font)) {
            auto face = faceOf(run.rawFont());
            face->indexes.append(run.glyphIndexes());
            for (const QPointF& at : run.positions())
                face->positions.append(at + corner);
        }
    }
    const TFont& font = texts_[texts.front()].font;
    painter_->setFont(TextFontFor(font).QtFont());
    painter_->setPen(ToQColor(font.Color()));
    for (const Face& face : faces) {
        QGlyphRun run;
        run.setRawFont(face.font);
        run.setGlyphIndexes(face.indexes);
        run.setPositions(face.positions);
        painter_->drawGlyphRun(QPointF(0, 0), run);
    }
}

void PrintPageDevice::Text(TPoint cell, std::string_view text, const TFont& font, std::optional<TColor> background,
                           std::optional<TRect> clip)
{
    // The fills gathered go before the texts waiting, so the fills before
    // it stay before it.
    const TSize size = TextExtent(text, font);
    const TRect behind{cell.X, cell.Y, cell.X + size.cx, cell.Y + size.cy};
    if (background && *background == clWhite && Blank(behind))
        background.reset();
    const TRect ink = InkOf(text, font);
    const TRect inked{cell.X + ink.Left, cell.Y + ink.Top, cell.X + ink.Right, cell.Y + ink.Bottom};
    // A clip around all the ink and the cell cuts nothing off.
    if (clip && Inside(inked, *clip) && (!background || Inside(behind, *clip)))
        clip.reset();
    // An unclipped cell over no text waiting is a fill like any other, and
    // the text then one that may join the others.
    if (background && !clip && !MeetsWaiting(behind)) {
        FillRect(behind, *background);
        background.reset();
    }
    if (background && *background != clWhite)
        Mark(behind);
    Mark(inked);
    if (waiting_.empty())
        waiting_.resize(marked_.size());
    if (MeetsWaiting(inked) || (background && MeetsWaiting(behind)))
        textsTouch_ = true;
    Wait(inked);
    if (background)
        Wait(behind);
    texts_.push_back({cell, std::string(text), font, background, clip});
}

void PrintPageDevice::InvertFocusRect(const TRect& r)
{
    Flush();
    Mark(r);
    PainterDevice::InvertFocusRect(r);
}
