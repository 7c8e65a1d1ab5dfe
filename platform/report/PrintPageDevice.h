#pragma once
// Draws a stored page on a printer's painter, with as few operations as give
// the same sheet. A page of symbols is mostly filled rectangles, a white one
// for every space between two bars and behind every label: white on paper
// where nothing has been drawn yet changes nothing and is left out, and the
// rectangles filled one after another in one colour go to the painter as one
// filled path, which a printer's engine (a PDF file above all) writes as one
// fill instead of one each. Texts wait until something would draw over them,
// so that the fills between them join up too; then the texts in a row on
// one baseline in one font go to the painter of a printer as one run of
// glyphs, each glyph where its own text would have put it, as an engine
// writes a text item for every text it is given.
#include "platform/graphics/PainterDevice.h"

#include <QGlyphRun>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

class PrintPageDevice : public PainterDevice {
public:
    // extent: the paper, in pixels of the page.
    PrintPageDevice(QPainter* painter, int dpiX, int dpiY, TRect extent);
    ~PrintPageDevice() override;

    void FillRect(const TRect& r, TColor color) override;
    void FrameRect(const TRect& r, const TPen& pen) override;
    void Line(TPoint a, TPoint b, const TPen& pen) override;
    void Text(TPoint cell, std::string_view text, const TFont& font,
              std::optional<TColor> background, std::optional<TRect> clip) override;
    void InvertFocusRect(const TRect& r) override;

    // Draws the rectangles and texts gathered so far.
    void Flush();
    // Draws what is gathered, then starts a blank sheet on painter, the
    // storage of the page before kept for this one.
    void StartPage(QPainter* painter);

private:
    // A text not drawn yet, and the part of the page it paints.
    struct PendingText {
        TPoint cell;
        std::string text;
        TFont font;
        std::optional<TColor> background;
        std::optional<TRect> clip;
    };
    // What the squares of the grid hold: rectangles, by square.
    using Grid = std::vector<std::vector<TRect>>;
    static bool Meets(const Grid& grid, int columns, int rows, const TRect& r);
    void Put(Grid& grid, const TRect& r);

    // Notes that a text waiting paints r; whether a text waiting paints
    // anything of r.
    void Wait(const TRect& r);
    bool MeetsWaiting(const TRect& r) const;
    // Whether nothing but the paper lies under r.
    bool Blank(const TRect& r) const;
    // Notes that r may hold something else than the paper.
    void Mark(const TRect& r);
    void FlushFills();
    void FlushTexts();
    // The squares of the grid that r touches: [first column, last column,
    // first row, last row].
    static bool Squares(int columns, int rows, const TRect& r, int (&range)[4]);

    // Where the glyphs of a text in a font leave ink, from the corner of
    // its cell; kept, as a page writes few distinct texts.
    TRect InkOf(std::string_view text, const TFont& font);
    // The glyphs of a text in a font, placed from the corner of its cell;
    // empty when the text is not one plain line in a plain font.
    const std::vector<QGlyphRun>& GlyphsOf(std::string_view text, const TFont& font);
    // Draws the texts waiting at these places, of one font on one baseline,
    // as one run of glyphs for each face they take.
    void DrawInOneRun(const std::vector<std::size_t>& texts);

    QPainter* painter_;
    // Whether the painter writes each text it is given as a text of its own
    // (a printer's engine) rather than into pixels.
    bool joinTexts_;
    std::vector<QRect> rects_;
    TColor color_ = 0;
    // What has been drawn, by the squares of a grid over the paper.
    int columns_;
    int rows_;
    Grid marked_;
    // The texts waiting, and where they paint.
    std::vector<PendingText> texts_;
    Grid waiting_;
    bool anyWaiting_ = false;
    // Around all that the texts waiting paint.
    TRect waitingBox_;
    // Whether a text waiting lies over another.
    bool textsTouch_ = false;
};
