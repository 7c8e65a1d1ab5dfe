/*
 * Builds a small five-band report under a form and reads built pages back for checks. The
 * constructor fixes the screen at 96 pixels per inch and lays the bands out in native units,
 * tenths of a millimetre; FeedRows then installs the need-data handler that supplies the rows of a
 * run. Afterwards OperationsOf replays a page into a recording device, TextsOf keeps its text
 * operations, and TextStrings keeps just their strings.
 */
#include "ReportSupport.h"

SmallReport::SmallReport() : form(std::make_unique<TForm>(nullptr))
{
    Screen->SetPixelsPerInch(96);
    report = NewComponent<TQuickRep>(form.get());
    report->SetParent(form.get());
    report->SetUnits(Native);
    report->Page().SetPaperSize(A4);
    for (auto v : {TQRPage::kTop, TQRPage::kBottom, TQRPage::kLeft, TQRPage::kRight})
        report->Page().SetNative(v, 100);
    report->SetOptions(FirstPageHeader | LastPageFooter);
    pageHeader = AddBand(rbPageHeader, 71.4375, "header");
    title = AddBand(rbTitle, 105.8333, "title");
    columnHeader = AddBand(rbColumnHeader, 84.6667, "column");
    detail = AddBand(rbDetail, 169.3333, "", &detailLabel);
    pageFooter = AddBand(rbPageFooter, 66.1458, "footer");
    report->SetUnits(MM);
}

SmallReport::~SmallReport()
{
    Screen->SetPixelsPerInch(0);
}

TQRBand* SmallReport::AddBand(TQRBandType type, double height, const std::string& text, TQRLabel** label)
{
    auto* band = NewComponent<TQRBand>(form.get());
    band->SetParent(report);
    band->SetBandType(type);
    band->SetNativeWidth(1899.7);
    band->SetNativeHeight(height);
    auto* l = NewComponent<TQRLabel>(form.get());
    l->SetParent(band);
    l->SetSize({10, 10, 500, 40});
    l->SetCaption(text);
    if (label)
        *label = l;
    return band;
}

void SmallReport::FeedRows(int rows)
{
    // A run asks rows + 1 times: with rows = 2, the third call sets "row 3" and then declines. fed
    // goes on counting across runs, so it has to be put back to 0 before the same report feeds
    // again.
    report->OnNeedData = [this, rows](TObject*, bool& moreData) {
        ++fed;
        detailLabel->SetCaption("row " + std::to_string(fed));
        moreData = fed <= rows;
    };
}

std::vector<RecordingDevice::Operation> OperationsOf(const TQRPrinter& printer, int page)
{
    RecordingDevice device(printer.DpiX(), printer.DpiY());
    printer.ReplayPage(page, device);
    return device.Operations();
}

std::vector<PageText> TextsOf(const TQRPrinter& printer, int page)
{
    std::vector<PageText> texts;
    for (const RecordingDevice::Operation& op : OperationsOf(printer, page))
        if (op.kind == RecordingDevice::Operation::Kind::Text)
            texts.push_back({op.cell.X, op.cell.Y, op.text});
    return texts;
}

std::vector<std::string> TextStrings(const TQRPrinter& printer, int page)
{
    std::vector<std::string> strings;
    for (const PageText& t : TextsOf(printer, page))
        strings.push_back(t.text);
    return strings;
}
