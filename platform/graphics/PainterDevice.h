#pragma once
#include "Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// The face, pixel size and style of a font description. A positive height
// is turned into the pixel size whose character cell has that height.
QFont ToQFont(const TFont& font);

// Names of faces the forms use that this desktop may lack, mapped to faces it has.
void InstallFontSubstitutions();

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
    // The Qt font of the description last written or measured with, and the
    // metrics text needs of it: built again only when the description changes.
    struct FontState {
        explicit FontState(const TFont& description);
        TFont font;
        QFont qfont;
        QFontMetrics metrics;
        int ascent;
        int cellHeight;
    };
    // A text laid out in the current font, kept while the font stays.
    struct TextRun {
        QString text;
        int width = 0;
        // One line without control characters: drawn from its layout.
        bool single = true;
        // Made when the text is first written, not when it is only measured.
        std::optional<QStaticText> layout;
    };
    const FontState& FontFor(const TFont& font);
    TextRun& RunFor(std::string_view text);

    QPainter* painter_ = nullptr;
    int dpiX_;
    int dpiY_;
    TRect extent_;
    std::optional<FontState> font_;
    std::unordered_map<std::string, TextRun> runs_;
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
