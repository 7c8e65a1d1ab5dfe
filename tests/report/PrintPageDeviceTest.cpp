// A page drawn for a printer with its white fills on blank paper left out,
// its fills joined and its texts put off gives the same sheet as the page
// drawn operation by operation, whatever lies over what.
#include "platform/graphics/PainterDevice.h"
#include "platform/report/DisplayList.h"
#include "platform/report/PrintPageDevice.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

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

} // namespace
