/*
 * Checks how printer settings travel and what they mean for a run. ConfigurePrinter and
 * ReadPrinterSettings are tested as a pair, so a field lost by either one shows up as a
 * difference. The page range is tested on the settings alone, through Includes, EndsBy and
 * AllPages. The last test ties the copies asked for to the number of passes PagePasses gives for a
 * PDF file.
 */
#include "platform/report/PrinterSettings.h"
#include "tests/support/PrintResponders.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace {

PrinterSettings ToFile(int copies, int first, int last, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                       QPrinter::PaperSource source)
{
    PrinterSettings s;
    s.outputFile = "/tmp/wydruk.pdf";
    s.copies = copies;
    s.firstPage = first;
    s.lastPage = last;
    s.paperSize = QPageSize(paper);
    s.orientation = orientation;
    s.paperSource = source;
    return s;
}

// What the print dialog hands over is what the next print gets: the settings
// go into a printer and come back out unchanged.
TEST(PrinterSettings, GoIntoAPrinterAndBackUnchanged)
{
    // The first case keeps the default range, copies and paper; the others change each of them,
    // down to a range of one page, 7 to 7.
    const PrinterSettings cases[] = {
        PdfFileSettings("/tmp/wydruk.pdf"),
        ToFile(3, 2, 4, QPageSize::A5, QPageLayout::Landscape, QPrinter::Manual),
        ToFile(1, 7, 7, QPageSize::Letter, QPageLayout::Portrait, QPrinter::Lower),
        ToFile(99, 1, 100, QPageSize::A3, QPageLayout::Landscape, QPrinter::Upper),
    };
    for (const PrinterSettings& settings : cases) {
        // A new printer for each case, so nothing set by the one before can make a comparison
        // pass.
        QPrinter printer(QPrinter::HighResolution);
        ConfigurePrinter(printer, settings);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_TRUE(printer.fullPage());
        const PrinterSettings back = ReadPrinterSettings(printer);
        EXPECT_EQ(back.outputFile, settings.outputFile);
        EXPECT_EQ(back.copies, settings.copies);
        EXPECT_EQ(back.firstPage, settings.firstPage);
        EXPECT_EQ(back.lastPage, settings.lastPage);
        // Equivalence goes by the size in points, so a paper that comes back under another name
        // still matches.
        EXPECT_TRUE(back.paperSize.isEquivalentTo(settings.paperSize)) << back.paperSize.name().toStdString();
        EXPECT_EQ(back.orientation, settings.orientation);
        EXPECT_EQ(back.paperSource, settings.paperSource);
    }
}

TEST(PrinterSettings, ThePageRangeCountsFromOneAndZeroLeavesAnEndOpen)
{
    struct Case {
        int first, last;
        std::vector<int> included; // of pages 1 to 6
        // An open last page gives 0 here, as no page can then be known to be the final one.
        int endsBy;                // the page after which nothing is printed, 0 for none
    } const cases[] = {
        {0, 0, {1, 2, 3, 4, 5, 6}, 0},
        {2, 3, {2, 3}, 3},
        {4, 4, {4}, 4},
        {5, 0, {5, 6}, 0},
        {0, 2, {1, 2}, 2},
    };
    for (const Case& c : cases) {
        PrinterSettings s;
        s.firstPage = c.first;
        s.lastPage = c.last;
        std::vector<int> included;
        int endsBy = 0;
        for (int page = 1; page <= 6; ++page) {
            if (s.Includes(page))
                included.push_back(page);
            // Only the first page that ends the range is kept: for 2 to 3 that is page 3, though
            // later pages may end it too. For 5 to 0 EndsBy has to stay false through page 6,
            // leaving 0.
            if (!endsBy && s.EndsBy(page))
                endsBy = page;
        }
        EXPECT_EQ(included, c.included) << c.first << "-" << c.last;
        EXPECT_EQ(endsBy, c.endsBy) << c.first << "-" << c.last;
        EXPECT_EQ(s.AllPages(), c.first == 0 && c.last == 0);
    }
}

// A PDF file makes no copies of its own: the pages are drawn once per copy.
TEST(PrinterSettings, APdfFileTakesEveryCopyAsPagesDrawnAgain)
{
    for (int copies : {1, 2, 5}) {
        QPrinter printer(QPrinter::HighResolution);
        ConfigurePrinter(printer, PdfFileSettings("/tmp/kopie.pdf", 0, 0, copies));
        EXPECT_FALSE(printer.supportsMultipleCopies());
        // With 5 copies the pages have to be drawn in 5 passes, because the printer itself reports
        // no support for copies.
        EXPECT_EQ(PagePasses(PdfFileSettings("/tmp/kopie.pdf", 0, 0, copies)), copies);
    }
}

} // namespace
