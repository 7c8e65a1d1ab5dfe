// The report form as its resource lays it out: the report's settings, the
// five bands and the components with their places, fonts and texts.
#include "ReportFormSupport.h"

#include <gtest/gtest.h>

namespace {

// Reads the properties of the created report form and compares them with fixed values, going from
// the report's own settings to its bands, then to the labels and barcode controls placed in them.
// None of these tests calls Build, so the detail labels still hold the captions they were created
// with, before a run writes numbers and entries into them. Pixel heights and metric lengths agree
// here only at 96 pixels per inch, where one pixel is 2.6458 tenths of a millimetre.
TEST_F(ReportFormTest, TheReportHasItsSettings)
{
    TQuickRep* r = report->RaportQR;
    EXPECT_EQ(r->Units(), MM);
    EXPECT_EQ(r->Page().PaperSize(), A4);
    EXPECT_EQ(r->Page().Orientation(), poPortrait);
    EXPECT_DOUBLE_EQ(r->Page().Length(), 297);
    EXPECT_DOUBLE_EQ(r->Page().Width(), 210);
    // A4 less these margins leaves 190 by 277 mm for the bands; the number of rows on a page
    // follows from the 277.
    for (double margin : {r->Page().TopMargin(), r->Page().BottomMargin(), r->Page().LeftMargin(), r->Page().RightMargin()})
        EXPECT_DOUBLE_EQ(margin, 10);
    EXPECT_EQ(r->Options(), FirstPageHeader | LastPageFooter);
    EXPECT_TRUE(r->PrintIfEmpty());
    EXPECT_EQ(r->ReportTitle(), "");
    EXPECT_EQ(r->Font().Name(), "Arial");
    EXPECT_EQ(r->Font().Height(), -13);
    // Checks only that the two handlers are set; neither is called here.
    EXPECT_TRUE(r->BeforePrint);
    EXPECT_TRUE(r->OnNeedData);
    EXPECT_EQ(r->Parent(), report.get());
    EXPECT_FALSE(report->Widget()->isVisible()) << "the form is never shown";
}

// Each height is checked in pixels, in tenths of a millimetre (NativeHeight) and in the report's
// unit, millimetres (Size), so a slip in either conversion shows. The detail band: 64 pixels * 254
// / 96 = 169.3333 tenths = 16.93333 mm.
TEST_F(ReportFormTest, TheFiveBandsHaveTheirTypesHeightsAndFrames)
{
    struct Case {
        TQRBand* band;
        TQRBandType type;
        int pixels;
        double tenths;
        bool lineAbove;
        bool lineBelow;
    };
    // Changing a height moves the page breaks that ReportFormTest expects. Of 2770 tenths between
    // the margins the other four bands take 328.1, leaving 2441.9, room for 14 detail rows of
    // 169.3; on later pages, without the title, 2547.8 are left, room for 15.
    const Case cases[] = {
        {report->PageHeaderBand1, rbPageHeader, 27, 71.4375, false, false},
        {report->TitleBand1, rbTitle, 40, 105.8333, false, false},
        {report->ColumnHeaderBand1, rbColumnHeader, 32, 84.6667, false, true},
        {report->DB1, rbDetail, 64, 169.3333, false, false},
        {report->PageFooterBand1, rbPageFooter, 25, 66.1458, true, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.band, nullptr);
        EXPECT_EQ(c.band->BandType(), c.type) << c.band->Name();
        EXPECT_EQ(c.band->Height(), c.pixels) << c.band->Name();
        EXPECT_NEAR(c.band->NativeHeight(), c.tenths, 1e-4) << c.band->Name();
        EXPECT_NEAR(c.band->Size().Height(), c.tenths / 10, 1e-5) << c.band->Name();
        // 718 whole pixels at 96 per inch, just under the 190 mm between the margins.
        EXPECT_NEAR(c.band->Size().Width(), 189.97, 0.005) << c.band->Name();
        EXPECT_EQ(c.band->Frame().DrawTop, c.lineAbove) << c.band->Name();
        EXPECT_EQ(c.band->Frame().DrawBottom, c.lineBelow) << c.band->Name();
        EXPECT_TRUE(c.band->Enabled());
        EXPECT_EQ(c.band->Color(), clWhite);
        ASSERT_TRUE(c.band->BeforePrint) << c.band->Name();
        // Starts as false so that the check passes only if the handler itself sets it to true.
        bool printBand = false;
        c.band->BeforePrint(c.band, printBand);
        EXPECT_TRUE(printBand) << c.band->Name();
    }
}

TEST_F(ReportFormTest, TheLabelsStandInTheirBandsWithTheirFontsAndTexts)
{
    struct Case {
        TQRCustomLabel* label;
        TQRBand* band;
        double left, top, width, height; // mm
        const char* face;
        int height_px;
        bool bold;
        TAlignment alignment;
        bool autoSize;
        std::string text;
    };
    // The number labels QRLp1 and QRLp2 are right-aligned with a fixed width, so their right edge
    // stays put however long the number is: for QRLp1 at 0.53 + 12.70 = 13.23 mm, clear of the
    // entry that starts at 16.93 mm.
    const Case cases[] = {
        {report->QRSysData1, report->PageHeaderBand1, 165.10, 1.32, 23.55, 4.50, "Arial", -13, false, taRightJustify, false, ""},
        {report->QRLabel1, report->TitleBand1, 74.08, 2.12, 41.54, 6.09, "Arial", -19, true, taLeftJustify, true, "Lista kodów EAN"},
        {report->QRLabel3, report->ColumnHeaderBand1, 0.00, 1.06, 8.47, 6.35, "Arial Black", -16, true, taLeftJustify, true, "Lp."},
        {report->QRLabel2, report->ColumnHeaderBand1, 16.93, 1.06, 22.75, 6.35, "Arial Black", -16, true, taLeftJustify, true, "Kod EAN"},
        {report->QRLp1, report->DB1, 0.53, 1.06, 12.70, 5.03, "Arial", -15, false, taRightJustify, false, "QRLp1"},
        {report->KodEAN1, report->DB1, 16.93, 1.06, 27.78, 5.03, "Arial", -15, true, taLeftJustify, true, "KodEAN1"},
        {report->QRLp2, report->DB1, 95.78, 1.06, 12.70, 5.03, "Arial", -15, false, taRightJustify, false, "QRLp2"},
        {report->KodEAN2, report->DB1, 112.18, 1.06, 27.78, 5.03, "Arial", -15, true, taLeftJustify, true, "KodEAN2"},
        {report->QRSysData2, report->PageFooterBand1, 82.81, 1.06, 24.34, 4.50, "Arial", -13, false, taLeftJustify, true, "Strona: "},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.label, nullptr);
        const std::string name = c.label->Name();
        EXPECT_EQ(c.label->Parent(), c.band) << name;
        // A label's Size is in tenths of a millimetre, unlike a band's, hence the factor 10. The
        // tolerance of 0.05 tenths is half a unit of the table's last decimal.
        EXPECT_NEAR(c.label->Size().Left, c.left * 10, 0.05) << name;
        EXPECT_NEAR(c.label->Size().Top, c.top * 10, 0.05) << name;
        EXPECT_NEAR(c.label->Size().Width, c.width * 10, 0.05) << name;
        EXPECT_NEAR(c.label->Size().Height, c.height * 10, 0.05) << name;
        EXPECT_EQ(c.label->Font().Name(), c.face) << name;
        EXPECT_EQ(c.label->Font().Height(), c.height_px) << name;
        EXPECT_EQ(c.label->Font().Style().Contains(fsBold), c.bold) << name;
        EXPECT_EQ(c.label->Font().Color(), clWindowText) << name;
        EXPECT_EQ(c.label->Alignment(), c.alignment) << name;
        EXPECT_EQ(c.label->AutoSize(), c.autoSize) << name;
        EXPECT_TRUE(c.label->WordWrap()) << name;
        EXPECT_FALSE(c.label->Transparent()) << name;
        EXPECT_EQ(c.label->Color(), clWhite) << name;
        // A TQRSysData is compared by Text, which for the page number is just the words before it:
        // "Strona: " prints as "Strona: 1" on the first page.
        if (auto* sys = dynamic_cast<TQRSysData*>(c.label))
            EXPECT_EQ(sys->Text(), c.text) << name;
        else
            EXPECT_EQ(c.label->Caption(), c.text) << name;
    }
    EXPECT_EQ(report->QRSysData1->Data(), qrsDate);
    EXPECT_EQ(report->QRSysData2->Data(), qrsPageNumber);
    EXPECT_EQ(report->QRLabel1->Font().Charset(), 238);
}

// The inch properties must come back exactly as set, while Size gives the place in tenths of a
// millimetre after rounding to whole screen pixels, so the two differ slightly.
TEST_F(ReportFormTest, TheBarcodeControlsKeepTheirResourceSettings)
{
    struct Case {
        TQRBarcode* control;
        double leftInches;
        double leftMm;
    };
    for (const Case c : {Case{report->EanBC1, 1.979, 50.27}, Case{report->EanBC2, 5.729, 145.52}}) {
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->Parent(), report->DB1);
        EXPECT_EQ(c.control->BarCodeType(), EAN);
        EXPECT_EQ(c.control->Text(), "5901234567002");
        EXPECT_DOUBLE_EQ(c.control->HeightInInches(), 0.594);
        EXPECT_DOUBLE_EQ(c.control->WidthInInches(), 1.365);
        EXPECT_DOUBLE_EQ(c.control->TopInInches(), 0.042);
        EXPECT_DOUBLE_EQ(c.control->LeftInInches(), c.leftInches);
        EXPECT_DOUBLE_EQ(c.control->Magnification(), 1.0);
        EXPECT_FALSE(c.control->Frame().DrawTop || c.control->Frame().DrawBottom || c.control->Frame().DrawLeft ||
                     c.control->Frame().DrawRight);
        // Worked at 96 pixels per inch: a height of 0.594 inches is 57.02 pixels, taken as 57,
        // which is 150.8 tenths; unrounded it would be 150.9 and miss the tolerance. Top and
        // height make 4 + 57 = 61 pixels, within the band's 64.
        EXPECT_NEAR(c.control->Size().Left, c.leftMm * 10, 0.05);
        EXPECT_NEAR(c.control->Size().Top, 10.6, 0.05);
        EXPECT_NEAR(c.control->Size().Width, 346.6, 0.05);
        EXPECT_NEAR(c.control->Size().Height, 150.8, 0.05);
        EXPECT_TRUE(c.control->Enabled());
    }
}

} // namespace
