#include "QRPrinter.h"

#include "QRPreview.h"

#include "platform/graphics/PainterDevice.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/SysUtils.h"

#include <QPainter>

#include <cmath>

TQRPrinter::TQRPrinter() : TQRPrinter(Screen->PixelsPerInch(), Screen->PixelsPerInch()) {}

TQRPrinter::TQRPrinter(int dpiX, int dpiY)
    : dpiX_(dpiX), dpiY_(dpiY), device_(dpiX, dpiY, TRect{}), canvas_(&device_)
{
}

TQRPrinter::~TQRPrinter()
{
    // A control still showing the pages forgets them.
    OnDetach = nullptr;
    if (preview_)
        preview_->SetQRPrinter(nullptr);
}

int TQRPrinter::XPos(double value)
{
    return int(std::lround(value * dpiX_ / 254.0));
}

int TQRPrinter::YPos(double value)
{
    return int(std::lround(value * dpiY_ / 254.0));
}

void TQRPrinter::BeginDoc(double paperWidth, double paperHeight)
{
    pages_.Clear();
    cancelled_ = false;
    pageOpen_ = false;
    paperWidth_ = XPos(paperWidth);
    paperHeight_ = YPos(paperHeight);
    device_.SetExtent(TRect{0, 0, paperWidth_, paperHeight_});
    status_ = mpBusy;
}

void TQRPrinter::NewPage()
{
    if (pageOpen_)
        EndPage();
    device_.Clear();
    // Every page starts from the same drawing state.
    canvas_.Pen() = TPen();
    canvas_.Brush() = TBrush();
    canvas_.Font() = TFont();
    pageOpen_ = true;
}

void TQRPrinter::EndPage()
{
    if (!pageOpen_)
        return;
    pageOpen_ = false;
    // A page that cannot be kept ends the run: a report with a page missing
    // is never shown or printed.
    if (!pages_.Add(device_.TakePage()))
        throw Exception("Cannot store page " + std::to_string(pages_.Count() + 1) + ": " + pages_.Error());
    if (OnPageFinished)
        OnPageFinished(pages_.Count());
}

void TQRPrinter::EndDoc()
{
    struct Finished {
        int& status;
        ~Finished() { status = mpFinished; }
    } finished{status_};
    if (pageOpen_)
        EndPage();
}

void TQRPrinter::ReplayPage(int pageNumber, CanvasDevice& device) const
{
    ReplayDisplayList(pages_.Page(pageNumber - 1), device);
}

void TQRPrinter::DrawPage(int pageNumber, QPainter& painter, double scale) const
{
    painter.save();
    painter.scale(scale, scale);
    PainterDevice device(&painter, dpiX_, dpiY_, TRect{0, 0, paperWidth_, paperHeight_});
    ReplayPage(pageNumber, device);
    painter.restore();
}
