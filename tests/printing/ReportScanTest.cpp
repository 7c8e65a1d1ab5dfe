// Pages drawn at 300 pixels per inch as a printer would, read by an
// independent decoder: every code of the page comes back.
#include "ReportFormSupport.h"

#include "tests/support/Zbar.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a one-page report of mixed codes, paints it into an image and compares what the decoder
// reads with the digits of the list.
TEST_F(ReportFormTest, EverySymbolOfAPrintedPageScansAsItsCode)
{
    if (!ZbarAvailable())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    std::vector<std::string> list;
    // Four rounds of five kinds make 20 entries, under the 28 that fit on a first page with
    // symbols.
    for (int i = 1; i <= 4; ++i)
        for (const std::string& e : {Ean13Entry(1000 + i), Ean8Entry(100 + i), Itf14Entry(5000 + i), Code18Entry(70000 + i),
                                     VariableQuantityEntry(i)})
            list.push_back(e);
    SetList(list);
    SetSymbols(true);
    const auto printer = Build(300);
    ASSERT_EQ(printer->PageCount(), 1);
    QImage page(printer->PaperWidth(), printer->PaperHeight(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so the paper must be painted first.
    page.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&page);
        printer->DrawPage(1, painter);
    }
    std::vector<std::string> read =
        ZbarDecodeAll(page, {"-Sdisable", "-Sean13.enable", "-Sean8.enable", "-Si25.enable"});
    std::vector<std::string> expected;
    for (const std::string& e : list)
        expected.push_back(Digits(e));
    // Sorted because the decoder's reading order need not be the list's; duplicates stay, so an
    // extra reading fails too.
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
}

} // namespace
