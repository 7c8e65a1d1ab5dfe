// The page rule: a page begins at its top margin with the page header, the
// title on the first page only and the column header; the page footer's
// height stays free at the bottom; a detail row goes to a new page when its
// rounded height is greater than the rounded space left.
#include "ReportSupport.h"
#include "platform/report/Tenths.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Detail rows are told from the other bands' labels by their prefix, matched at position 0 only.
int RowsOn(const TQRPrinter& printer, int page)
{
    const std::vector<std::string> texts = TextStrings(printer, page);
    return int(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("row ", 0) == 0; }));
}

int Pixel(double tenths)
{
    return TenthsToPixels(tenths, 96);
}

TEST(ReportPageRule, RowsPerPageFollowTheRoundedHeights)
{
    // Rows share the space from 362 on the first page, or 256 on later ones, down to the footer at
    // 2804. At height 65.5, rounded to 66, 37 rows fill the 2442 of the first page exactly: a row
    // as high as the space left still fits. On later pages 2548 / 66 gives 38.
    struct Case {
        double detailHeight;
        int firstPage;
        int laterPages;
    };
    // Half-way heights round to the even neighbour: 63.5 and 64.5 both take 64.
    const Case cases[] = {{169.3333, 14, 15}, {63.5, 38, 39}, {64.5, 38, 39}, {65.5, 37, 38}, {100, 24, 25}};
    for (const Case& c : cases) {
        SmallReport r;
        r.detail->SetNativeHeight(c.detailHeight);
        // Three full pages and one row: for 169.3333 that is 14 + 15 + 15 + 1 = 45 rows. The
        // single row on page 4 shows that page 3 took no more than it should.
        const int rows = c.firstPage + 2 * c.laterPages + 1;
        r.FeedRows(rows);
        TQRPrinter printer;
        r.report->Prepare(printer);
        ASSERT_EQ(printer.PageCount(), 4) << c.detailHeight;
        EXPECT_EQ(RowsOn(printer, 1), c.firstPage) << c.detailHeight;
        EXPECT_EQ(RowsOn(printer, 2), c.laterPages) << c.detailHeight;
        EXPECT_EQ(RowsOn(printer, 3), c.laterPages) << c.detailHeight;
        EXPECT_EQ(RowsOn(printer, 4), 1) << c.detailHeight;
    }
}

TEST(ReportPageRule, BandsStandWhereTheRulePutsThem)
{
    SmallReport r;
    r.FeedRows(20);
    TQRPrinter printer;
    r.report->Prepare(printer);
    ASSERT_EQ(printer.PageCount(), 2);
    // Each band's label is 1 mm below the band's top.
    const int footer = Pixel(2804 + 10); // 2970 - 100 - 66.1458, rounded
    const std::vector<PageText> first = TextsOf(printer, 1);
    ASSERT_EQ(first.size(), 3u + 14u + 1u);
    EXPECT_EQ(first[0].text, "header");
    EXPECT_EQ(first[0].y, Pixel(100 + 10));
    EXPECT_EQ(first[1].text, "title");
    EXPECT_EQ(first[1].y, Pixel(171 + 10));
    EXPECT_EQ(first[2].text, "column");
    EXPECT_EQ(first[2].y, Pixel(277 + 10));
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(first[3 + i].text, "row " + std::to_string(i + 1));
        // Rows step by the rounded 169, not by 169.3333. Row 14 starts at 362 + 13 * 169 = 2559
        // and ends at 2728; the 76 left above the footer cannot take row 15.
        EXPECT_EQ(first[3 + i].y, Pixel(362 + 169 * i + 10));
    }
    EXPECT_EQ(first.back().text, "footer");
    EXPECT_EQ(first.back().y, footer);
    EXPECT_EQ(first[0].x, Pixel(100 + 10));

    const std::vector<PageText> second = TextsOf(printer, 2);
    ASSERT_EQ(second.size(), 2u + 6u + 1u);
    EXPECT_EQ(second[0].text, "header");
    EXPECT_EQ(second[1].text, "column");
    // Without the title the column header moves up from 277 to 171, where the title stood, and the
    // rows from 362 to 256.
    EXPECT_EQ(second[1].y, Pixel(171 + 10));
    EXPECT_EQ(second[2].text, "row 15");
    EXPECT_EQ(second[2].y, Pixel(256 + 10));
    EXPECT_EQ(second.back().text, "footer");
    EXPECT_EQ(second.back().y, footer);
}

TEST(ReportPageRule, OptionsPutTheHeaderOnTheFirstPageAndTheFooterOnTheLast)
{
    // Each option governs one end of the report only: the header from page 2 on and the footer
    // before the last page are printed whatever is set, hence the fixed checks below.
    struct Case {
        TQROptions options;
        bool headerOnFirst;
        bool footerOnLast;
    };
    const Case cases[] = {{FirstPageHeader | LastPageFooter, true, true},
                          {FirstPageHeader, true, false},
                          {LastPageFooter, false, true},
                          {TQROptions(), false, false}};
    for (const Case& c : cases) {
        SmallReport r;
        r.report->SetOptions(c.options);
        r.FeedRows(20);
        TQRPrinter printer;
        r.report->Prepare(printer);
        ASSERT_EQ(printer.PageCount(), 2);
        auto has = [&printer](int page, const char* text) {
            const std::vector<std::string> t = TextStrings(printer, page);
            return std::find(t.begin(), t.end(), text) != t.end();
        };
        EXPECT_EQ(has(1, "header"), c.headerOnFirst);
        EXPECT_TRUE(has(2, "header"));
        EXPECT_TRUE(has(1, "footer"));
        EXPECT_EQ(has(2, "footer"), c.footerOnLast);
    }
}

TEST(ReportPageRule, BandFrameLinesRunAlongTheBandsEdgesAtEveryResolution)
{
    for (int dpi : {96, 300}) {
        SmallReport r;
        r.columnHeader->Frame().DrawBottom = true;
        r.pageFooter->Frame().DrawTop = true;
        r.FeedRows(1);
        TQRPrinter printer(dpi, dpi);
        r.report->Prepare(printer);
        auto at = [dpi](double tenths) { return TenthsToPixels(tenths, dpi); };
        // A line is 1 pixel thick at 96 dpi and 3 at 300, and lies inside its band: at 96 dpi the
        // bottom line's rectangle runs from y 136 to 137, the top line's from 1060 to 1061.
        const int width = dpi == 96 ? 1 : 3;
        std::vector<TRect> black;
        for (const RecordingDevice::Operation& op : OperationsOf(printer, 1))
            if (op.kind == RecordingDevice::Operation::Kind::Fill && op.color == clBlack)
                black.push_back(op.rect);
        const int left = at(100);
        const int right = at(100 + 1899.7);
        const int columnBottom = at(277 + 84.6667);
        const int footerTop = at(2804);
        EXPECT_EQ(black, (std::vector<TRect>{{left, columnBottom - width, right, columnBottom},
                                             {left, footerTop, right, footerTop + width}}))
            << dpi;
    }
}

TEST(ReportPageRule, PositionsConvertToPixelsOfThePageCanvas)
{
    // 254 tenths of a millimetre are an inch, so at 300 dpi they give 300 pixels; 100 at 96 dpi is
    // 37.8, rounded to 38. Both axes share the resolution, so one expected value serves XPos and
    // YPos.
    struct Case {
        int dpi;
        double tenths;
        int pixels;
    };
    for (const Case c : {Case{96, 100, 38}, Case{96, 2970, 1123}, Case{300, 254, 300}, Case{300, 100, 118},
                         Case{600, 2100, 4961}}) {
        TQRPrinter printer(c.dpi, c.dpi);
        EXPECT_EQ(printer.XPos(c.tenths), c.pixels);
        EXPECT_EQ(printer.YPos(c.tenths), c.pixels);
        EXPECT_EQ(GetDeviceCaps(*printer.Canvas(), LOGPIXELSX), c.dpi);
    }
}

} // namespace
