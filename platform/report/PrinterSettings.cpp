/*
 * Carries the print choices between PrinterSettings and a QPrinter in both directions, and tells
 * how often a page must be drawn. ConfigurePrinter sets the destination before paper, copies and
 * range, because those belong to the engine that the destination selects. ReadPrinterSettings
 * starts from the defaults and fills only one of the two destination names.
 */
#include "PrinterSettings.h"

#include <QString>

#include <algorithm>

void ConfigurePrinter(QPrinter& printer, const PrinterSettings& settings)
{
    // The destination first: changing it gives the printer another engine,
    // which starts from its own paper and copies.
    if (settings.ToFile()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(settings.outputFile));
    } else {
        // Clears a file name left by an earlier PDF run, so that a reused printer goes back to its
        // queue.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!settings.printerName.empty())
            printer.setPrinterName(QString::fromStdString(settings.printerName));
    }
    printer.setFullPage(true);
    printer.setPageSize(settings.paperSize);
    printer.setPageOrientation(settings.orientation);
    printer.setPaperSource(settings.paperSource);
    printer.setDuplex(settings.duplex);
    printer.setCopyCount(std::max(1, settings.copies));
    if (settings.AllPages()) {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    } else {
        // A start of 0 becomes page 1, so 0 and 5 give 1 to 5. An end before the start is raised
        // to it: 7 and 4 give 7 to 7.
        const int first = std::max(1, settings.firstPage);
        const int last = settings.lastPage > 0 ? settings.lastPage : first;
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(first, std::max(first, last));
    }
}

PrinterSettings ReadPrinterSettings(const QPrinter& printer)
{
    PrinterSettings s;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        s.outputFile = printer.outputFileName().toStdString();
    else
        s.printerName = printer.printerName().toStdString();
    s.copies = std::max(1, printer.copyCount());
    if (printer.printRange() == QPrinter::PageRange) {
        // Several ranges typed in the dialog come back as their first to last page.
        s.firstPage = printer.fromPage();
        s.lastPage = printer.toPage();
    }
    const QPageLayout layout = printer.pageLayout();
    s.paperSize = layout.pageSize();
    s.orientation = layout.orientation();
    s.paperSource = printer.paperSource();
    s.duplex = printer.duplex();
    return s;
}

int PagePasses(const PrinterSettings& settings)
{
    return settings.ToFile() ? std::max(1, settings.copies) : 1;
}
