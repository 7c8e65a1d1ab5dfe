// Lengths during a run are tenths of a millimetre whatever the report's
// units; the report switches back afterwards.
#include "ReportSupport.h"

#include <gtest/gtest.h>

namespace {

struct Lengths {
    double pageLength;
    double topMargin;
    double detailHeight;
};

TEST(ReportUnits, LengthsAreTenthsOfAMillimetreDuringARunAndInTheReportsUnitsOutside)
{
    struct Case {
        TQRUnit units;
        // An inch is 254 tenths of a millimetre and a pixel here is 1/96 inch, so a page of 2970
        // tenths reads 297 in MM and 2970 / 254, about 11.69, in Inches.
        double perTenth; // report units per tenth of a millimetre
    };
    for (const Case c : {Case{MM, 0.1}, Case{Inches, 1 / 254.0}, Case{Pixels, 96 / 254.0}, Case{Native, 1.0}}) {
        SmallReport r;
        r.report->SetUnits(c.units);
        std::vector<Lengths> during;
        std::vector<TQRUnit> unitsDuring;
        auto read = [&] {
            during.push_back({r.report->Page().Length(), r.report->Page().TopMargin(), r.detail->Size().Height()});
            unitsDuring.push_back(r.report->Units());
        };
        r.report->BeforePrint = [&](TObject*, bool&) { read(); };
        r.detail->BeforePrint = [&](TObject*, bool&) { read(); };
        int calls = 0;
        // more stays true on calls 1 and 2 and turns false on call 3. The six readings expected
        // below add up as one report BeforePrint, three data requests and two detail bands.
        r.report->OnNeedData = [&](TObject*, bool& more) {
            read();
            more = ++calls < 3;
        };
        TQRPrinter printer;
        r.report->Prepare(printer);
        ASSERT_EQ(during.size(), 6u);
        for (const Lengths& l : during) {
            EXPECT_DOUBLE_EQ(l.pageLength, 2970);
            EXPECT_DOUBLE_EQ(l.topMargin, 100);
            // The tolerance of 1e-9 tells 169.3333 from the unrounded 169.33333333333334 that 64
            // pixels give in the next test; the two differ by about 3.3e-5.
            EXPECT_NEAR(l.detailHeight, 169.3333, 1e-9);
        }
        for (TQRUnit u : unitsDuring)
            EXPECT_EQ(u, Native);
        EXPECT_EQ(r.report->Units(), c.units);
        EXPECT_NEAR(r.report->Page().Length(), 2970 * c.perTenth, 1e-9);
        EXPECT_NEAR(r.report->Page().TopMargin(), 100 * c.perTenth, 1e-9);
        EXPECT_NEAR(r.detail->Size().Height(), 169.3333 * c.perTenth, 1e-9);
        // Writing in the report's units lands in the same place.
        r.report->Page().SetBottomMargin(150 * c.perTenth);
        // 150 tenths are written as 15 in MM, and Native must read them back as 150 whichever unit
        // was used.
        EXPECT_NEAR(r.report->Page().Native(TQRPage::kBottom), 150, 1e-9);
    }
}

TEST(ReportUnits, ABandHeightWrittenInScreenPixelsIsConvertedAtTheScreensResolution)
{
    struct Case {
        int pixels;
        double tenths;
    };
    // The expected values are pixels * 254 / 96: 24 pixels give 63.5 tenths, 27 give 71.4375.
    for (const Case c : {Case{24, 63.5}, Case{64, 169.33333333333334}, Case{27, 71.4375}, Case{25, 66.14583333333333}}) {
        SmallReport r;
        r.detail->SetHeight(c.pixels);
        // Zero matches none of the expected heights, so a handler that is not called fails the
        // test.
        double seen = 0;
        r.report->OnNeedData = [&](TObject*, bool& more) {
            seen = r.detail->Size().Height();
            more = false;
        };
        TQRPrinter printer;
        r.report->Prepare(printer);
        EXPECT_DOUBLE_EQ(seen, c.tenths) << c.pixels;
        EXPECT_EQ(r.detail->Height(), c.pixels);
    }
}

TEST(ReportUnits, PaperSizeAndOrientationSetTheLengthAndWidth)
{
    SmallReport r;
    r.report->SetUnits(MM);
    EXPECT_DOUBLE_EQ(r.report->Page().Length(), 297);
    EXPECT_DOUBLE_EQ(r.report->Page().Width(), 210);
    r.report->Page().SetOrientation(poLandscape);
    EXPECT_DOUBLE_EQ(r.report->Page().Length(), 210);
    EXPECT_DOUBLE_EQ(r.report->Page().Width(), 297);
    // The landscape orientation outlasts the change of paper, so A5, 148 by 210 upright, has its
    // short side as length.
    r.report->Page().SetPaperSize(A5);
    EXPECT_DOUBLE_EQ(r.report->Page().Length(), 148);
    EXPECT_DOUBLE_EQ(r.report->Page().Width(), 210);
}

} // namespace
