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

// The width of a line without the blanks at its end.
int LineWidth(TCanvas& canvas, std::string_view line)
{
    const std::size_t last = line.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : canvas.TextWidth(line.substr(0, last + 1));
}

// Breaks text into lines no wider than width at blanks, each break taking
// the place of one blank, so that the lines joined by blanks give the text
// again. Blanks at a line's end take no room; a word wider than the line
// stands alone on its line.
std::vector<std::string> WrapLines(TCanvas& canvas, const std::string& text, int width)
{
    const auto inkWidth = [&](std::size_t from, std::size_t to) {
        return LineWidth(canvas, std::string_view(text).substr(from, to - from));
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t fits = std::string::npos; // end of the longest part of the line that fits
    for (std::size_t end = 0;; ++end) {
        end = std::min(text.find(' ', end), text.size());
        if (fits != std::string::npos && inkWidth(start, end) > width) {
            lines.push_back(text.substr(start, fits - start));
            start = fits + 1;
        }
        fits = end;
        if (end == text.size())
            break;
    }
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

TQRCustomLabel::TQRCustomLabel(TComponent* owner) : TQRPrintable(owner)
{
    SetColor(clWhite);
}

void TQRCustomLabel::Print(int OfsX, int OfsY)
{
    TQRPrinter* printer = ReportPrinter();
    if (!printer)
        return;
    TCanvas& canvas = *printer->Canvas();
    const TRect page = PageRect(*printer, OfsX, OfsY);
    int x = page.Left;
    const int y = page.Top;
    int w = page.Right - page.Left;
    int h = page.Bottom - page.Top;

    canvas.Font() = FontForCanvas(Font(), canvas.PixelsPerInchY());
    const std::string text = PrintText();
    const bool wrapped = wordWrap_ && !autoSize_;
    const std::vector<std::string> lines = wrapped ? WrapLines(canvas, text, w) : std::vector<std::string>{text};
    std::vector<int> widths;
    int textWidth = 0;
    int lineHeight = 0;
    for (const std::string& line : lines) {
        TSize extent = canvas.TextExtent(line);
        // Only a line that ends in blanks measures less than its extent.
        if (wrapped && !line.empty() && line.back() == ' ')
            extent.cx = LineWidth(canvas, line);
        widths.push_back(extent.cx);
        textWidth = std::max(textWidth, extent.cx);
        lineHeight = std::max(lineHeight, extent.cy);
    }
    if (autoSize_ || textWidth > w) {
        // The label takes the width of its text, keeping the edge its
        // alignment holds; a label of fixed size only grows, so that a line
        // wider than the label (a word wider than a wrapped line) shows whole.
        if (alignment_ == taRightJustify)
            x += w - textWidth;
        else if (alignment_ == taCenter)
            x += (w - textWidth) / 2;
        w = textWidth;
    }
    if (autoSize_)
        h = std::max(h, lineHeight * int(lines.size()));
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
