#pragma once
// The choices of the print dialog that a report keeps for its prints: where
// the pages go, how many copies, on which paper, from which bin, which pages.
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <string>

struct PrinterSettings {
    // A printer queue by name; empty for the system's default printer.
    std::string printerName;
    // When not empty the pages go to this PDF file instead of a printer.
    std::string outputFile;
    int copies = 1;
    // The pages to print, counted from 1; 0 at an end leaves that end open,
    // so 0 and 0 print every page.
    int firstPage = 0;
    int lastPage = 0;
    QPageSize paperSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
    // One side of the sheet, or both, turned on the long or the short edge.
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;

    bool ToFile() const { return !outputFile.empty(); }
    bool AllPages() const { return firstPage <= 0 && lastPage <= 0; }
    // Whether page (counted from 1) is inside the page range.
    bool Includes(int page) const
    {
        return (firstPage <= 0 || page >= firstPage) && (lastPage <= 0 || page <= lastPage);
    }
    // Whether no page after this one is inside the range.
    bool EndsBy(int page) const { return lastPage > 0 && page >= lastPage; }

    bool operator==(const PrinterSettings& other) const = default;
};

// Makes the printer print by the settings. The painter's origin is the
// paper's corner (full page): the report places its own margins.
void ConfigurePrinter(QPrinter& printer, const PrinterSettings& settings);
// The settings a printer holds, for instance after the print dialog set it up.
PrinterSettings ReadPrinterSettings(const QPrinter& printer);

// How many times each page is drawn for the copies asked: the number of
// copies into a PDF file, which makes none of its own; once for a printer
// queue, where CUPS makes the copies.
int PagePasses(const PrinterSettings& settings);
