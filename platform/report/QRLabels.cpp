#include "QRLabels.h"

#include "QRPrinter.h"
#include "QuickRep.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The font as it prints on a canvas of another resolution than the one its
// height was given for.
TFont FontForCanvas(const TFont& font, int dpi)
{
    TFont f = font;
    if (f.PixelsPerInch() > 0 && f.PixelsPerInch() != dpi) {
        f.SetHeight(int(std::lround(double(f.Height()) * dpi / f.PixelsPerInch())));
        f.SetPixelsPerInch(dpi);
    }
    return f;
}

// Breaks text into lines no wider than width at the blanks between words; a
// word wider than the line stands alone on its line.
std::vector<std::string> WrapLines(TCanvas& canvas, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const std::string word = text.substr(i, end - i);
        const std::string candidate = line.empty() ? word : line + ' ' + word;
        if (!line.empty() && canvas.TextWidth(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = end + 1;
    }
    lines.push_back(line);
    return lines;
}

} // namespace

TQRCustomLabel::TQRCustomLabel(TComponent* owner) : TQRPrintable(owner)
{
    SetColor(clWhite);
}

void TQRCustomLabel::Print(int OfsX, int OfsY)
{
    const TQuickRep* report = ParentReport();
    TQRPrinter* printer = report ? report->QRPrinter() : nullptr;
    if (!printer)
        return;
    TCanvas& canvas = *printer->Canvas();
    const double l = Size().Left + OfsX;
    const double t = Size().Top + OfsY;
    int x = printer->XPos(l);
    const int y = printer->YPos(t);
    int w = printer->XPos(l + Size().Width) - x;
    int h = printer->YPos(t + Size().Height) - y;

    canvas.Font() = FontForCanvas(Font(), canvas.PixelsPerInchY());
    const std::string text = PrintText();
    const std::vector<std::string> lines =
        wordWrap_ && !autoSize_ ? WrapLines(canvas, text, w) : std::vector<std::string>{text};
    std::vector<int> widths;
    int textWidth = 0;
    int lineHeight = 0;
    for (const std::string& line : lines) {
        const TSize extent = canvas.TextExtent(line);
        widths.push_back(extent.cx);
        textWidth = std::max(textWidth, extent.cx);
        lineHeight = std::max(lineHeight, extent.cy);
    }
    if (autoSize_) {
        // The label takes the width of its text, keeping the edge its
        // alignment holds.
        if (alignment_ == taRightJustify)
            x += w - textWidth;
        else if (alignment_ == taCenter)
            x += (w - textWidth) / 2;
        w = textWidth;
        h = std::max(h, lineHeight * int(lines.size()));
    }
    const TRect r{x, y, x + w, y + h};
    if (transparent_) {
        canvas.Brush().SetStyle(bsClear);
    } else {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(r);
        canvas.Brush().SetStyle(bsClear);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        int lx = x;
        if (alignment_ == taRightJustify)
            lx = x + w - widths[i];
        else if (alignment_ == taCenter)
            lx = x + (w - widths[i]) / 2;
        canvas.TextRect(r, lx, y + int(i) * lineHeight, lines[i]);
    }
    canvas.Brush().SetStyle(bsSolid);
}

std::string TQRSysData::PrintText() const
{
    if (data_ == qrsPageNumber) {
        const TQuickRep* report = ParentReport();
        return text_ + std::to_string(report ? report->PageNumber() : 0);
    }
    return text_ + ShortDateText();
}

std::string ShortDateText()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}
