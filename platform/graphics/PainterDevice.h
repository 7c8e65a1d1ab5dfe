#pragma once
#include "Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>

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

private:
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
