#pragma once
#include "Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStaticText>
#include <QTextLayout>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The face, pixel size and style of a font description. A positive height
// is turned into the pixel size whose character cell has that height.
QFont ToQFont(const TFont& font);

// Names of faces the forms use that this desktop may lack, mapped to faces it has.
void InstallFontSubstitutions();

// A text in one font: what measuring it, writing it and joining it with
// other texts ask of it, each worked out once.
struct TextShape {
    QString text;
    // The advance of the text, as the toolkit's font metrics give it.
    int advance = 0;
    // One line without control characters.
    bool single = true;
    // Where its glyphs leave ink, from the corner of its cell; made when
    // first asked for.
    std::optional<TRect> ink;
    // Its glyphs, placed from the corner of its cell; empty when the text
    // is not one plain line in a plain font. Made when first asked for.
    std::optional<std::vector<QGlyphRun>> glyphs;
    // What a painter drawing into pixels draws it from, made when the text
    // is first written there.
    std::optional<QStaticText> staticText;
    // The layout the above come from, while any of them is still to make.
    std::unique_ptr<QTextLayout> layout;
};

// A font description as the toolkit has it, with the texts laid out in it.
class TextFont {
public:
    explicit TextFont(const TFont& description);
    // Whether the description lays out as this one: its colour, character
    // set and resolution change no glyph.
    bool Shapes(const TFont& description) const;

    const QFont& QtFont() const { return qfont_; }
    const QFontMetrics& Metrics() const { return metrics_; }
    int Ascent() const { return ascent_; }
    int CellHeight() const { return cellHeight_; }

    // The text laid out, made the first time it is asked for. A reference
    // holds until the next text of any font is asked for.
    TextShape& Shape(std::string_view text);
    const TRect& InkOf(TextShape& shape);
    const std::vector<QGlyphRun>& GlyphsOf(TextShape& shape);

    // The same, for any text: what Shape, InkOf and GlyphsOf give, a text
    // of characters in the font's table put together from the table. A
    // font makes its table once it has shaped many texts, or when asked
    // whether it has one.
    bool HasTable();
    int Advance(std::string_view text);
    TRect Ink(std::string_view text);
    // Whether the text is one the table puts together: its glyphs are then
    // all of TableFont, and AppendGlyphs adds them, placed from corner.
    bool Tabled(std::string_view text) const { return table_ && !text.empty() && table_->Covers(text); }
    const QRawFont& TableFont() const { return table_->font; }
    void AppendGlyphs(std::string_view text, QPointF corner, QList<quint32>& indexes,
                      QList<QPointF>& positions) const;

private:
    // The characters of labels of numbers and codes (digits, blank, full
    // stop), each measured once and each pair of them once by the toolkit's
    // own shaping: a text of them where no character kerns on both sides
    // advances, and places its glyphs, only as its pairs do, so its measure,
    // glyphs and ink follow from the table without shaping it. Made only
    // for a font where texts holding every pair lay out exactly as the
    // table puts them together.
    struct Table {
        static constexpr char kCharacters[] = "0123456789 .";
        static constexpr int kCount = sizeof(kCharacters) - 1;
        // The character's place in the table, or -1, by its code.
        std::array<signed char, 128> slot;
        // In the toolkit's fixed-point units, 64 to a pixel: each
        // character's advance, and what a pair adds to the two advances.
        std::array<int, kCount> advance{};
        std::array<std::array<int, kCount>, kCount> kerning{};
        // Where a laid-out text puts the second glyph of a pair off the sum
        // of the advances before it, in the same units: the glyphs keep
        // the fractions of the kerning that the advances round off.
        std::array<std::array<int, kCount>, kCount> offset{};
        std::array<quint32, kCount> glyph{};
        std::array<QRectF, kCount> box;
        QRawFont font;
        // The glyphs' baseline, from the corner of the cell.
        double baseline = 0;
        // Whether the pair kerns: it measures or lays out otherwise than
        // its two characters apart.
        std::array<std::array<bool, kCount>, kCount> kerns{};
        // Whether every character of the text is in the table and no
        // character kerns with both its neighbours: the toolkit rounds the
        // advance of a glyph with both its kernings added, which no pair
        // alone shows.
        bool Covers(std::string_view text) const
        {
            int before = -1;
            bool kerned = false;
            for (char c : text) {
                const int at = static_cast<unsigned char>(c) < 128 ? slot[static_cast<unsigned char>(c)] : -1;
                if (at < 0)
                    return false;
                if (before >= 0) {
                    const bool k = kerns[std::size_t(before)][std::size_t(at)];
                    if (k && kerned)
                        return false;
                    kerned = k;
                }
                before = at;
            }
            return true;
        }
        // Calls f with the table's place of each character and its glyph's
        // place along the baseline, in pixels.
        template <typename F>
        void Walk(std::string_view text, F f) const
        {
            int x = 0;
            int before = -1;
            for (char c : text) {
                const int at = slot[static_cast<unsigned char>(c)];
                int place = x;
                if (before >= 0) {
                    x += advance[std::size_t(before)] + kerning[std::size_t(before)][std::size_t(at)];
                    place = x + offset[std::size_t(before)][std::size_t(at)];
                }
                f(std::size_t(at), place / 64.0);
                before = at;
            }
        }
    };
    // The table of this font, or none where a text of its characters does
    // not lay out as the table puts it together.
    std::unique_ptr<Table> MakeTable();
    // Texts shaped in this font so far: a font that shapes many makes its
    // table, the others never need one.
    int shaped_ = 0;
    bool tableTried_ = false;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Shapes_ = std::unordered_map<std::string, TextShape, Hash, std::equal_to<>>;
    QTextLayout& LayoutOf(TextShape& shape);

    TFont font_;
    QFont qfont_;
    QFontMetrics metrics_;
    int ascent_;
    int cellHeight_;
    // Texts asked for lately, and those asked for before: when the recent
    // ones fill up they become the older ones, and those are let go.
    Shapes_ recent_;
    Shapes_ older_;
    std::unique_ptr<Table> table_;
};

// The fonts texts are laid out in while the program runs: each distinct
// text in one font is shaped once while it is in use, whichever device
// measures or writes it. A reference holds until the next font is asked for.
TextFont& TextFontFor(const TFont& font);

// A device drawing through a QPainter: on an image, a widget's paint event,
// a printer's page. Text leaves the painter's font and pen set to its own.
class PainterDevice : public CanvasDevice {
public:
    PainterDevice(QPainter* painter, int dpiX, int dpiY, TRect extent)
        : painter_(painter), dpiX_(dpiX), dpiY_(dpiY), extent_(extent) {}

    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }
    TRect Extent() const override { return extent_; }
    void SetExtent(TRect extent) { extent_ = extent; }
    void SetResolution(int dpiX, int dpiY) { dpiX_ = dpiX; dpiY_ = dpiY; }

    void FillRect(const TRect& r, TColor color) override;
    void FrameRect(const TRect& r, const TPen& pen) override;
    void Line(TPoint a, TPoint b, const TPen& pen) override;
    void Text(TPoint cell, std::string_view text, const TFont& font,
              std::optional<TColor> background, std::optional<TRect> clip) override;
    TSize TextExtent(std::string_view text, const TFont& font) override;
    void InvertFocusRect(const TRect& r) override;

protected:
    PainterDevice(int dpiX, int dpiY, TRect extent) : dpiX_(dpiX), dpiY_(dpiY), extent_(extent) {}
    virtual QPainter& Painter() { return *painter_; }
    void SetPainter(QPainter* painter) { painter_ = painter; }

private:
    QPainter* painter_ = nullptr;
    int dpiX_;
    int dpiY_;
    TRect extent_;
};

// A device on an image: it begins its painter when something is drawn and
// ends it when the image is to be read or replaced (Finish).
class ImageDevice : public PainterDevice {
public:
    ImageDevice(QImage* image, int dpi, TRect extent) : PainterDevice(dpi, dpi, extent), image_(image) {}
    ~ImageDevice() override { Finish(); }
    void Finish()
    {
        if (painter_.isActive())
            painter_.end();
    }

protected:
    QPainter& Painter() override
    {
        if (!painter_.isActive())
            painter_.begin(image_);
        return painter_;
    }

private:
    QImage* image_;
    QPainter painter_;
};

// A canvas on an image of its own: what tests read back, and a bitmap to draw on.
class TImageCanvas : public TCanvas {
public:
    TImageCanvas(int width, int height, int dpi = 96, TColor fill = clWhite);
    ~TImageCanvas() override;

    // The image with everything drawn so far.
    const QImage& Image();
    TColor Pixel(int x, int y);
    int ImageWidth() const { return image_.width(); }
    int ImageHeight() const { return image_.height(); }
    bool Save(const std::string& path);

private:
    QImage image_;
    std::unique_ptr<ImageDevice> device_;
};
