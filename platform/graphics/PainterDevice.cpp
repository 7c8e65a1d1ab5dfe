#include "PainterDevice.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QMap>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Cell height (ascent + descent) per pixel of em size, per face and style.
double CellRatio(const QFont& probe)
{
    static QMap<QString, double> cache;
    const QString key = probe.family() + QChar(probe.bold() ? 'b' : 'r') + QChar(probe.italic() ? 'i' : 'n');
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QFont reference(probe);
    reference.setPixelSize(200);
    const QFontMetricsF metrics(reference);
    const double ratio = std::max(0.5, (metrics.ascent() + metrics.descent()) / 200.0);
    cache.insert(key, ratio);
    return ratio;
}

// Fonts are made no larger than this many pixels: the font engines take no
// more, and no page shows a glyph of that size whole.
constexpr int kMaxPixelSize = 1 << 15;

// The largest pixel size whose cell (ascent + descent) is no higher than
// height, so that the glyphs fit the cell the height asks for. The cell grows
// with the pixel size; the search starts at the face's proportion and needs a
// few fonts loaded whatever the height.
int PixelSizeForCell(const QFont& probe, int height)
{
    static QMap<QString, int> cache;
    const QString key = probe.family() + QChar(probe.bold() ? 'b' : 'r') + QChar(probe.italic() ? 'i' : 'n') +
                        QString::number(height);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    auto fits = [&probe, height](int pixels) {
        QFont f(probe);
        f.setPixelSize(pixels);
        const QFontMetrics metrics(f);
        return metrics.ascent() + metrics.descent() <= height;
    };
    const int limit = int(std::min<long long>(4LL * height, kMaxPixelSize));
    const int guess = std::clamp(int(std::lround(height / CellRatio(probe))), 1, std::max(1, limit));
    // low fits (or is 1), high does not (or is past the limit).
    int low = guess;
    int high = guess + 1;
    if (fits(guess)) {
        for (int step = 1; high <= limit && fits(high); step *= 2) {
            low = high;
            high = int(std::min<long long>(1LL * high + step, 1LL * limit + 1));
        }
    } else {
        high = guess;
        low = guess - 1;
        for (int step = 1; low > 1 && !fits(low); step *= 2) {
            high = low;
            low = std::max(1, low - step);
        }
    }
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    const int pixels = std::max(1, low);
    cache.insert(key, pixels);
    return pixels;
}

// Whether a laid-out text gives the very pixels the toolkit's own text path
// gives: only at whole pixels without scaling (a zoomed desktop's surface
// scales), and only for glyphs the toolkit draws from its glyph cache.
// Larger ones its text path fills as outlines, while a laid-out text would
// still take them from the cache, with other pixels at their edges.
bool LayoutDrawsAsText(const QFont& font, const QTransform& transform)
{
    static const int maxSize = [] {
        const int size = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return size > 0 ? size : 64;
    }();
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy()) && font.pixelSize() <= maxSize;
}

} // namespace

void InstallFontSubstitutions()
{
    // The forms name Windows faces; on this desktop the metric-compatible
    // Liberation faces stand in for them.
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    for (const char* name : {"MS Sans Serif", "Arial", "Ariel", "Arial Black", "Tahoma", "MS Shell Dlg", "MS Shell Dlg 2"})
        QFont::insertSubstitutions(QString::fromLatin1(name), sans);
}

QFont ToQFont(const TFont& font)
{
    QFont q(QString::fromStdString(font.Name()));
    q.setStyleHint(QFont::SansSerif);
    q.setBold(font.Style().Contains(fsBold));
    q.setItalic(font.Style().Contains(fsItalic));
    q.setUnderline(font.Style().Contains(fsUnderline));
    q.setStrikeOut(font.Style().Contains(fsStrikeOut));
    q.setHintingPreference(QFont::PreferFullHinting);
    int pixels = 0;
    if (font.Height() < 0)
        pixels = int(std::min(-static_cast<long long>(font.Height()), static_cast<long long>(kMaxPixelSize)));
    else if (font.Height() > 0)
        pixels = PixelSizeForCell(q, font.Height());
    q.setPixelSize(std::clamp(pixels, 1, kMaxPixelSize));
    return q;
}

namespace {

// The character cell of a font description: a positive height is the cell
// itself, whatever the face's metrics round to.
int CellHeight(const TFont& font, const QFontMetrics& metrics)
{
    return font.Height() > 0 ? font.Height() : metrics.ascent() + metrics.descent();
}

// Fills r, given in the painter's coordinates. On a page drawn smaller than
// its pixels (a zoomed-out preview) a fill thinner than a device pixel would
// cover no pixel centre and drop out: a band's line or a narrow bar then
// takes the one device pixel nearest to it.
void Fill(QPainter& p, const QRect& r, const QColor& color)
{
    const QTransform& t = p.worldTransform();
    if (t.type() > QTransform::TxScale || (t.m11() >= 1 && t.m22() >= 1)) {
        p.fillRect(r, color);
        return;
    }
    const QRectF d = t.mapRect(QRectF(r));
    if (d.width() >= 1 && d.height() >= 1) {
        p.fillRect(r, color);
        return;
    }
    auto span = [](double from, double to) {
        const double a = std::round(from);
        return std::pair{a, std::max(a + 1, std::round(to))};
    };
    const auto [left, right] = span(d.left(), d.right());
    const auto [top, bottom] = span(d.top(), d.bottom());
    p.fillRect(t.inverted().mapRect(QRectF(QPointF(left, top), QPointF(right, bottom))), color);
}

} // namespace

void PainterDevice::FillRect(const TRect& r, TColor color)
{
    if (r.IsEmpty())
        return;
    Fill(Painter(), QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(color));
}

void PainterDevice::FrameRect(const TRect& r, const TPen& pen)
{
    if (r.IsEmpty())
        return;
    QPainter& p = Painter();
    const QColor color = ToQColor(pen.Color());
    if (pen.Style() == psDot || pen.Style() == psDash) {
        p.save();
        QPen qpen(color, 1, pen.Style() == psDot ? Qt::DotLine : Qt::DashLine);
        qpen.setCosmetic(true);
        p.setPen(qpen);
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
        p.restore();
        return;
    }
    for (int i = 0; i < pen.Width(); ++i) {
        const TRect f{r.Left + i, r.Top + i, r.Right - i, r.Bottom - i};
        if (f.IsEmpty())
            break;
        Fill(p, QRect(f.Left, f.Top, f.Width(), 1), color);
        Fill(p, QRect(f.Left, f.Bottom - 1, f.Width(), 1), color);
        Fill(p, QRect(f.Left, f.Top, 1, f.Height()), color);
        Fill(p, QRect(f.Right - 1, f.Top, 1, f.Height()), color);
    }
}

void PainterDevice::Line(TPoint a, TPoint b, const TPen& pen)
{
    QPainter& p = Painter();
    const QColor color = ToQColor(pen.Color());
    const int w = pen.Width();
    // Horizontal and vertical lines exactly, the end point left out.
    if (a.Y == b.Y) {
        Fill(p, QRect(a.X < b.X ? a.X : b.X + 1, a.Y - (w - 1) / 2, std::abs(b.X - a.X), w), color);
        return;
    }
    if (a.X == b.X) {
        Fill(p, QRect(a.X - (w - 1) / 2, a.Y < b.Y ? a.Y : b.Y + 1, w, std::abs(b.Y - a.Y)), color);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(color, w));
    p.drawLine(a.X, a.Y, b.X, b.Y);
    p.restore();
}

TextFont::TextFont(const TFont& description)
    : font_(description), qfont_(ToQFont(description)), metrics_(qfont_), ascent_(metrics_.ascent()),
      cellHeight_(::CellHeight(description, metrics_))
{
}

namespace {

// A text that holds every pair of count characters, each once, the first
// character again at its end: the places the characters take, 0 to count - 1.
std::vector<int> EveryPair(int count)
{
    // The sequence of the Lyndon words of length 1 and 2, in order.
    std::vector<int> order;
    for (int a = 0; a < count; ++a) {
        order.push_back(a);
        for (int b = a + 1; b < count; ++b) {
            order.push_back(a);
            order.push_back(b);
        }
    }
    order.push_back(0);
    return order;
}

// The box around the glyphs' own boxes, spaces counting with their places,
// and never above or left of the baseline's start, as the toolkit's font
// metrics make the tight box of a text; then as a cell's ink, a margin
// around it for antialiased edges and hinting, which may reach a pixel or
// two further.
class InkBox {
public:
    void Add(const QRectF& box)
    {
        left_ = std::min(left_, box.left());
        top_ = std::min(top_, box.top());
        right_ = std::max(right_, box.right());
        bottom_ = std::max(bottom_, box.bottom());
        any_ = true;
    }
    QRect Box() const
    {
        const auto round = [](double v) { return int(std::floor(v + 0.5)); };
        return any_ ? QRect(round(left_), round(top_), round(right_ - left_), round(std::max(0.0, bottom_ - top_)))
                    : QRect();
    }
    static TRect OfCell(const QRect& ink, int ascent)
    {
        const int margin = 2;
        return TRect{ink.left() - margin, ascent + ink.top() - margin, ink.right() + 1 + margin,
                     ascent + ink.bottom() + 1 + margin};
    }

private:
    double left_ = 1e9, top_ = 1e9, right_ = 0, bottom_ = 0;
    bool any_ = false;
};

} // namespace

std::unique_ptr<TextFont::Table> TextFont::MakeTable()
{
    if (qfont_.underline() || qfont_.strikeOut())
        return nullptr;
    auto table = std::make_unique<Table>();
    table->slot.fill(-1);
    for (int i = 0; i < Table::kCount; ++i)
        table->slot[std::size_t(Table::kCharacters[i])] = static_cast<signed char>(i);
    const QFontMetricsF metrics(qfont_);
    // The toolkit's fixed-point measures, which its metrics give as reals.
    const auto fixed = [&metrics](const char* text, int length) {
        return int(std::lround(metrics.horizontalAdvance(QString::fromLatin1(text, length)) * 64));
    };
    const char* const characters = Table::kCharacters;
    for (std::size_t a = 0; a < Table::kCount; ++a)
        table->advance[a] = fixed(characters + a, 1);
    for (std::size_t a = 0; a < Table::kCount; ++a)
        for (std::size_t b = 0; b < Table::kCount; ++b) {
            const char pair[] = {characters[a], characters[b]};
            table->kerning[a][b] = fixed(pair, 2) - table->advance[a] - table->advance[b];
        }
    // Two texts that hold every pair, each once: the glyphs of the one give
    // every character's glyph and every pair's offset, the other shows that
    // they lay out so in any order.
    std::string texts[2];
    for (int i : EveryPair(Table::kCount)) {
        texts[0] += characters[i];
        texts[1] += characters[Table::kCount - 1 - i];
    }
    TextShape shapes[2];
    for (int i = 0; i < 2; ++i) {
        shapes[i].text = ToQString(texts[i]);
        shapes[i].advance = metrics_.horizontalAdvance(shapes[i].text);
    }
    const std::vector<QGlyphRun>& runs = GlyphsOf(shapes[0]);
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != qsizetype(texts[0].size()))
        return nullptr;
    table->font = runs[0].rawFont();
    const QList<quint32> indexes = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    table->baseline = positions[0].y();
    int x = 0;
    for (std::size_t k = 0; k < texts[0].size(); ++k) {
        const std::size_t at = std::size_t(table->slot[std::size_t(texts[0][k])]);
        table->glyph[at] = indexes[qsizetype(k)];
        table->box[at] = table->font.boundingRect(table->glyph[at]);
        if (k > 0) {
            const std::size_t before = std::size_t(table->slot[std::size_t(texts[0][k - 1])]);
            x += table->advance[before] + table->kerning[before][at];
            table->offset[before][at] = int(std::lround(positions[qsizetype(k)].x() * 64)) - x;
        }
    }
    for (std::size_t a = 0; a < Table::kCount; ++a)
        for (std::size_t b = 0; b < Table::kCount; ++b)
            table->kerns[a][b] = table->kerning[a][b] != 0 || table->offset[a][b] != 0;
    std::swap(table, table_);
    bool same = true;
    for (TextShape& shape : shapes) {
        const std::string text = shape.text.toStdString();
        QList<quint32> composed;
        QList<QPointF> places;
        AppendGlyphs(text, QPointF(0, 0), composed, places);
        const std::vector<QGlyphRun>& laidOut = GlyphsOf(shape);
        same = same && Advance(text) == shape.advance && laidOut.size() == 1 &&
               laidOut[0].rawFont() == table_->font && laidOut[0].glyphIndexes() == composed &&
               laidOut[0].positions() == places;
    }
    std::swap(table, table_);
    return same ? std::move(table) : nullptr;
}

bool TextFont::HasTable()
{
    if (!tableTried_) {
        tableTried_ = true;
        table_ = MakeTable();
    }
    return table_ != nullptr;
}

int TextFont::Advance(std::string_view text)
{
    if (text.empty())
        return 0;
    if (!Tabled(text))
        return Shape(text).advance;
    const Table& table = *table_;
    int total = 0;
    int before = -1;
    for (char c : text) {
        const int at = table.slot[static_cast<unsigned char>(c)];
        total += table.advance[std::size_t(at)];
        if (before >= 0)
            total += table.kerning[std::size_t(before)][std::size_t(at)];
        before = at;
    }
    // Rounded as the toolkit rounds its fixed-point measure to pixels.
    return ((total + 32) & -64) >> 6;
}

void TextFont::AppendGlyphs(std::string_view text, QPointF corner, QList<quint32>& indexes,
                            QList<QPointF>& positions) const
{
    const Table& table = *table_;
    table.Walk(text, [&](std::size_t at, double x) {
        indexes.append(table.glyph[at]);
        positions.append(QPointF(x, table.baseline) + corner);
    });
}

TRect TextFont::Ink(std::string_view text)
{
    if (!Tabled(text))
        return InkOf(Shape(text));
    const Table& table = *table_;
    InkBox ink;
    table.Walk(text, [&](std::size_t at, double x) { ink.Add(table.box[at].translated(x, table.baseline - ascent_)); });
    return InkBox::OfCell(ink.Box(), ascent_);
}

bool TextFont::Shapes(const TFont& description) const
{
    return description.Height() == font_.Height() && description.Style() == font_.Style() &&
           description.Name() == font_.Name();
}

TextShape& TextFont::Shape(std::string_view text)
{
    // A page writes few distinct texts in one font (digits, the rows of a
    // list) and measures a text shortly before it writes it.
    constexpr std::size_t kRecent = 512;
    if (auto it = recent_.find(text); it != recent_.end())
        return it->second;
    if (auto it = older_.find(text); it != older_.end()) {
        auto node = older_.extract(it);
        if (recent_.size() >= kRecent)
            older_ = std::exchange(recent_, {});
        return recent_.insert(std::move(node)).position->second;
    }
    if (recent_.size() >= kRecent)
        older_ = std::exchange(recent_, {});
    // A font busy with many texts makes its table; it is made from shapes
    // of its own, which the texts asked for do not hold on to.
    constexpr int kBusy = 512;
    if (++shaped_ >= kBusy)
        HasTable();
    TextShape shape;
    shape.text = ToQString(text);
    shape.single = std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    // Measured without the line breaking a layout does, which costs more
    // than the shaping; the layout is made when the glyphs are asked for.
    shape.advance = metrics_.horizontalAdvance(shape.text);
    return recent_.emplace(std::string(text), std::move(shape)).first->second;
}

QTextLayout& TextFont::LayoutOf(TextShape& shape)
{
    if (!shape.layout) {
        // Laid out as a painter lays out a text it draws from a point on its
        // baseline; a device's resolution changes nothing in a line of a
        // font given in pixels.
        shape.layout = std::make_unique<QTextLayout>(shape.text, qfont_);
        shape.layout->beginLayout();
        QTextLine line = shape.layout->createLine();
        line.setLineWidth(1e9);
        line.setPosition(QPointF(0, 0));
        shape.layout->endLayout();
    }
    return *shape.layout;
}

const std::vector<QGlyphRun>& TextFont::GlyphsOf(TextShape& shape)
{
    if (shape.glyphs)
        return *shape.glyphs;
    std::vector<QGlyphRun>& runs = shape.glyphs.emplace();
    if (shape.single && !shape.text.isEmpty() && !qfont_.underline() && !qfont_.strikeOut()) {
        QTextLayout& layout = LayoutOf(shape);
        // The baseline a whole cell's ascent below the corner.
        const qreal drop = ascent_ - layout.lineAt(0).ascent();
        for (QGlyphRun run : layout.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& at : positions)
                at.ry() += drop;
            run.setPositions(positions);
            runs.push_back(std::move(run));
        }
    }
    if (shape.ink)
        shape.layout.reset();
    return runs;
}

const TRect& TextFont::InkOf(TextShape& shape)
{
    if (shape.ink)
        return *shape.ink;
    QRect ink;
    if (shape.single && !shape.text.isEmpty() && !qfont_.underline() && !qfont_.strikeOut()) {
        InkBox box;
        for (const QGlyphRun& run : GlyphsOf(shape)) {
            const QRawFont font = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i)
                box.Add(font.boundingRect(indexes[i]).translated(positions[i].x(), positions[i].y() - ascent_));
        }
        ink = box.Box();
    } else {
        ink = metrics_.tightBoundingRect(shape.text);
    }
    shape.ink = InkBox::OfCell(ink, ascent_);
    if (shape.glyphs)
        shape.layout.reset();
    return *shape.ink;
}

TextFont& TextFontFor(const TFont& font)
{
    static std::vector<std::unique_ptr<TextFont>> fonts;
    static TextFont* last = nullptr;
    if (last && last->Shapes(font))
        return *last;
    for (const std::unique_ptr<TextFont>& f : fonts)
        if (f->Shapes(font))
            return *(last = f.get());
    // Callers use a handful of fonts; a flood of them only starts again.
    constexpr std::size_t kMaxFonts = 64;
    if (fonts.size() >= kMaxFonts)
        fonts.clear();
    fonts.push_back(std::make_unique<TextFont>(font));
    return *(last = fonts.back().get());
}

void PainterDevice::Text(TPoint cell, std::string_view text, const TFont& font,
                         std::optional<TColor> background, std::optional<TRect> clip)
{
    QPainter& p = Painter();
    TextFont& state = TextFontFor(font);
    TextShape& run = state.Shape(text);
    const bool laidOut = run.single && LayoutDrawsAsText(state.QtFont(), p.deviceTransform());
    if (laidOut && !run.staticText) {
        QStaticText& layout = run.staticText.emplace(run.text);
        layout.setTextFormat(Qt::PlainText);
        layout.setPerformanceHint(QStaticText::AggressiveCaching);
    }
    if (clip) {
        p.save();
        p.setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()), Qt::IntersectClip);
    }
    if (background)
        p.fillRect(QRect(cell.X, cell.Y, run.advance, state.CellHeight()), ToQColor(*background));
    p.setFont(state.QtFont());
    p.setPen(ToQColor(font.Color()));
    if (laidOut)
        p.drawStaticText(QPoint(cell.X, cell.Y), *run.staticText);
    else
        p.drawText(cell.X, cell.Y + state.Ascent(), run.text);
    if (clip)
        p.restore();
}

TSize PainterDevice::TextExtent(std::string_view text, const TFont& font)
{
    TextFont& state = TextFontFor(font);
    return {state.Advance(text), state.CellHeight()};
}

void PainterDevice::InvertFocusRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    QPainter& p = Painter();
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor white(255, 255, 255);
    // Every other pixel of the outline, the pattern running on around the corners.
    for (int x = r.Left; x < r.Right; x += 2) {
        p.fillRect(QRect(x, r.Top, 1, 1), white);
        if (r.Height() > 1)
            p.fillRect(QRect(x, r.Bottom - 1, 1, 1), white);
    }
    for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
        p.fillRect(QRect(r.Left, y, 1, 1), white);
        if (r.Width() > 1)
            p.fillRect(QRect(r.Right - 1, y, 1, 1), white);
    }
    p.restore();
}

TImageCanvas::TImageCanvas(int width, int height, int dpi, TColor fill)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32)
{
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    image_.fill(ToQColor(fill));
    device_ = std::make_unique<ImageDevice>(&image_, dpi, TRect{0, 0, image_.width(), image_.height()});
    SetDevice(device_.get());
}

TImageCanvas::~TImageCanvas()
{
    device_->Finish();
}

const QImage& TImageCanvas::Image()
{
    device_->Finish();
    return image_;
}

TColor TImageCanvas::Pixel(int x, int y)
{
    return FromQColor(QColor(Image().pixel(x, y)));
}

bool TImageCanvas::Save(const std::string& path)
{
    return Image().save(QString::fromStdString(path));
}
