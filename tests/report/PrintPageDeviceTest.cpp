// A page drawn for a printer with its white fills on blank paper left out,
// its fills joined and its texts put off gives the same sheet as the page
// drawn operation by operation, whatever lies over what.
#include "platform/graphics/PainterDevice.h"
#include "platform/report/DisplayList.h"
#include "platform/report/PrintPageDevice.h"
#include "tests/support/PdfFiles.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int kDpi = 300;
const TRect kPaper{0, 0, 600, 400};

using Drawing = std::function<void(CanvasDevice&)>;

// The page recorded as the report records it, then drawn on an image.
QImage Drawn(const Drawing& draw, bool forPrinter)
{
    DisplayListDevice list(kDpi, kDpi, kPaper);
    draw(list);
    const std::string page = list.TakePage();
    QImage image(kPaper.Right, kPaper.Bottom, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (forPrinter) {
        PrintPageDevice device(&painter, kDpi, kDpi, kPaper);
        ReplayDisplayList(page, device);
    } else {
        PainterDevice device(&painter, kDpi, kDpi, kPaper);
        ReplayDisplayList(page, device);
    }
    painter.end();
    return image;
}

TFont Digits()
{
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-40);
    font.SetColor(clBlack);
    return font;
}

TEST(PrintPageDevice, GivesTheSameSheetWhateverLiesOverWhat)
{
    struct Case {
        const char* what;
        Drawing draw;
    } const cases[] = {
        {"bars and spaces of a symbol",
         [](CanvasDevice& d) {
             for (int i = 0; i < 30; ++i)
                 d.FillRect({100 + 6 * i, 50, 106 + 6 * i, 250}, i % 2 ? clWhite : clBlack);
         }},
        {"bars of modules side by side, long and short, a space over one",
         [](CanvasDevice& d) {
             for (int i = 0; i < 12; ++i)
                 d.FillRect({100 + 4 * i, 50, 104 + 4 * i, i % 4 == 3 ? 270 : 250}, clBlack);
             d.FillRect({120, 60, 124, 240}, clWhite);
             d.FillRect({200, 50, 204, 250}, clBlack);
             d.FillRect({204, 50, 208, 250}, clRed);
         }},
        {"white over black cuts it",
         [](CanvasDevice& d) {
             d.FillRect({50, 50, 300, 200}, clBlack);
             d.FillRect({100, 80, 200, 150}, clWhite);
             d.FillRect({120, 90, 140, 120}, clRed);
         }},
        {"a text's white cell over a bar, a bar over a text",
         [](CanvasDevice& d) {
             d.FillRect({100, 40, 120, 200}, clBlack);
             d.Text({90, 150}, "5901", Digits(), clWhite, std::nullopt);
             d.FillRect({150, 140, 160, 260}, clBlack);
             d.FillRect({300, 40, 320, 200}, clBlack);
         }},
        {"texts, fills between them and a clipped one",
         [](CanvasDevice& d) {
             for (int i = 0; i < 6; ++i) {
                 d.Text({40 + 60 * i, 300}, std::to_string(i), Digits(), clWhite, std::nullopt);
                 d.FillRect({40 + 60 * i, 100, 50 + 60 * i, 320}, i % 2 ? clBlack : clWhite);
             }
             d.Text({20, 20}, "Lista kodów", Digits(), clWhite, TRect{20, 20, 120, 45});
             d.FillRect({60, 30, 70, 60}, clBlack);
         }},
        {"lines and outlines among fills",
         [](CanvasDevice& d) {
             d.FillRect({10, 10, 590, 390}, clSilver);
             d.Line({0, 200}, {600, 200}, TPen());
             d.FillRect({200, 150, 400, 250}, clWhite);
             TPen pen;
             pen.SetWidth(3);
             d.FrameRect({250, 100, 350, 300}, pen);
             d.FillRect({260, 110, 340, 290}, clWhite);
         }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Drawn(c.draw, true) == Drawn(c.draw, false)) << c.what;
}

// The page recorded, then written to a PDF file at a printer's resolution.
void WrittenToPdf(const Drawing& draw, bool forPrinter, const QString& path)
{
    constexpr int dpi = 1200;
    const TRect paper{0, 0, 4 * dpi, 2 * dpi};
    DisplayListDevice list(dpi, dpi, paper);
    draw(list);
    const std::string page = list.TakePage();
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(4, 2), QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    if (forPrinter) {
        PrintPageDevice device(&painter, dpi, dpi, paper);
        ReplayDisplayList(page, device);
    } else {
        PainterDevice device(&painter, dpi, dpi, paper);
        ReplayDisplayList(page, device);
    }
}

// Whether every pixel of a has a shade found within a pixel of it in b: the
// reader smooths the edges of a fill drawn as one path a little otherwise
// than those of the fills drawn one by one.
bool WithinAPixel(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int shade = qGray(a.pixel(x, y));
            int low = 255;
            int high = 0;
            for (int dy = std::max(0, y - 1); dy <= std::min(b.height() - 1, y + 1); ++dy)
                for (int dx = std::max(0, x - 1); dx <= std::min(b.width() - 1, x + 1); ++dx) {
                    low = std::min(low, qGray(b.pixel(dx, dy)));
                    high = std::max(high, qGray(b.pixel(dx, dy)));
                }
            if (shade < low - 8 || shade > high + 8)
                return false;
        }
    return true;
}

// Texts joined into runs of glyphs keep their places and stay text a PDF
// reader can read: two symbols' digits on one baseline, bars between and
// over them, a label in a small font, a clipped one and one with a cell.
TEST(PrintPageDevice, JoinsTextsOfALineForAPrinterWhereTheyWere)
{
    const auto draw = [](CanvasDevice& d) {
        TFont digits = Digits();
        digits.SetHeight(-130);
        TFont small = Digits();
        small.SetHeight(-50);
        small.SetColor(clNavy);
        const std::string code = "5901234123457";
        for (int symbol = 0; symbol < 2; ++symbol) {
            const int left = 200 + 2400 * symbol;
            d.Text({left, 1400}, code.substr(0, 1), digits, clWhite, std::nullopt);
            for (int bar = 0; bar < 40; ++bar)
                d.FillRect({left + 100 + 45 * bar, 400, left + 120 + 45 * bar, bar % 10 ? 1380 : 1500},
                           bar % 3 ? clBlack : clWhite);
            for (int i = 1; i < 13; ++i)
                d.Text({left + 60 + 140 * i, 1400}, code.substr(std::size_t(i), 1), digits, clWhite, std::nullopt);
            d.Text({left, 200}, "Lista kodów " + std::to_string(symbol + 1), small, clWhite, std::nullopt);
        }
        d.FillRect({1000, 1420, 1010, 1600}, clRed);
        d.Text({200, 1800}, "przycięty", small, std::nullopt, TRect{200, 1800, 330, 1850});
        d.FillRect({2600, 1780, 3000, 1900}, clBlack);
        d.Text({2650, 1800}, "w komórce", small, clYellow, std::nullopt);
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString joined = dir.filePath(QStringLiteral("joined.pdf"));
    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    WrittenToPdf(draw, true, joined);
    WrittenToPdf(draw, false, direct);

    const std::vector<std::string> texts = PdfPageTexts(joined.toStdString());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts, PdfPageTexts(direct.toStdString()));
    for (const char* expected : {"Lista kodów 1", "Lista kodów 2", "w komórce"})
        EXPECT_NE(texts[0].find(expected), std::string::npos) << expected << " in " << texts[0];

    const QImage page = PdfPageImage(joined.toStdString(), 1, 300);
    ASSERT_FALSE(page.isNull());
    const QImage expected = PdfPageImage(direct.toStdString(), 1, 300);
    EXPECT_TRUE(WithinAPixel(page, expected));
    EXPECT_TRUE(WithinAPixel(expected, page));
}

} // namespace
