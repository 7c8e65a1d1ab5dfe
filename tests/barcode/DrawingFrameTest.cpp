// DrawBarcode: which canvas, at which resolution, where the symbol area lies
// and how large it is, and the canvas state it leaves behind.
#include "BarcodeSupport.h"

#include "platform/report/DataSet.h"
#include "platform/ui/ExtCtrls.h"

#include <gtest/gtest.h>

namespace {

// A fit-mode EAN-13 symbol of a 131 x 57 control has a module of 1 pixel:
// its first bar stands 11 modules right of the origin, one module below it.
constexpr const char* kEan = "590123412345";

// The twelve digits leave the check digit to the drawing. The whole symbol takes 113 modules, so
// the 131 pixels of the control give 131 / 113 = 1 pixel each. The bars fill modules 11 to 105,
// which DarkSpan reports as the half-open pair (11, 106).
void MakeEan(TQRBarcode& b)
{
    b.SetBarCodeType(EAN);
    b.SetText(kEan);
}

} // namespace

TEST(DrawingFrame, ResolutionBelowFiveIsTheScreensAndThePageCanvasGivesItsOwn)
{
    // With AutoPosition a control at Left 96 starts at DpiX on a foreign canvas.
    const struct {
        // What the caller passes to DrawBarcode. Values below 5, negative ones too, fall back to
        // the 96 of the screen; 5 is the first that is taken as given.
        int resolution;
        int expectedDpi;
    } cases[] = {{0, 96}, {4, 96}, {-7, 96}, {5, 5}, {600, 600}, {300, 300}};
    for (const auto& c : cases) {
        BarcodeOnForm f(131, 57, 96, 0);
        MakeEan(*f.barcode);
        f.barcode->SetAutoPosition(true);
        // The canvas is made for 300 dpi, yet 0, 4 and -7 must give 96: the resolution of a
        // foreign canvas is not consulted.
        TImageCanvas canvas(1000, 100, 300);
        f.barcode->DrawBarcode(&canvas, c.resolution);
        // The origin is 96 x dpi / 96 = dpi, so at 600 the first bar stands at 600 + 11 = 611. The
        // module stays 1 pixel, because fit mode takes it from the control's width.
        EXPECT_EQ(DarkSpan(canvas.Image(), 10).first, c.expectedDpi + 11) << c.resolution;
    }

    for (int resolution : {0, 600}) {
        BarcodeOnReport r(1000, 100, 300);
        // The fixture's arguments describe the page, so the control gets its bounds here. Left 96
        // again turns the resolution into the origin.
        r.barcode->SetBounds(96, 0, 131, 57);
        MakeEan(*r.barcode);
        r.barcode->SetAutoPosition(true);
        r.barcode->DrawBarcode(r.printer.Canvas(), resolution);
        EXPECT_EQ(DarkSpan(r.printer.Page().Image(), 10).first, 300 + 11)
            << "the report's page canvas reports its own resolution, " << resolution;
    }
}

TEST(DrawingFrame, TargetKindDecidesTheCanvasAndTheOrigin)
{
    // Left and Top differ, so that a swap of the axes would show.
    BarcodeOnForm f(131, 57, 20, 30);
    MakeEan(*f.barcode);
    TQRBarcode& b = *f.barcode;

    // No target, or an object that is no form, canvas or paint box: the own
    // canvas at (0, 0).
    auto* data = NewComponent<TDataSet>(f.form.get());
    for (TObject* target : {static_cast<TObject*>(nullptr), static_cast<TObject*>(data), static_cast<TObject*>(&b)}) {
        // The canvas is wiped before every pass, or the symbol of the previous target would still
        // satisfy the checks.
        b.Canvas().Brush().SetColor(clWhite);
        b.Canvas().FillRect({0, 0, 131, 57});
        b.DrawBarcode(target, 0);
        EXPECT_EQ(DarkSpan(b.SurfaceImage(), 10), std::make_pair(11, 106));
        EXPECT_FALSE(IsDark(b.SurfaceImage().pixel(11, 0)));
        EXPECT_TRUE(IsDark(b.SurfaceImage().pixel(11, 1)));
    }

    // A form: its canvas, at the control's Left and Top.
    b.DrawBarcode(f.form.get(), 0);
    const QImage& formImage = f.form->SurfaceImage();
    // Row 40 is row 10 of the symbol moved down by Top 30, and the bars move right by Left 20 to
    // columns 31 to 125.
    EXPECT_EQ(DarkSpan(formImage, 30 + 10), std::make_pair(20 + 11, 20 + 106));
    EXPECT_TRUE(IsDark(formImage.pixel(31, 31)));
    EXPECT_FALSE(IsDark(formImage.pixel(31, 30)));

    // A paint box: its canvas, which draws on the form in the form's pixels.
    auto* box = NewComponent<TPaintBox>(f.form.get());
    box->SetParent(f.form.get());
    box->SetBounds(0, 0, 400, 300);
    // Silver erases the symbol the form received above and sets the form apart from the white
    // background that the symbol brings along.
    f.form->Canvas().Brush().SetColor(clSilver);
    f.form->Canvas().FillRect({0, 0, 400, 300});
    b.DrawBarcode(box, 0);
    const QImage& boxImage = f.form->SurfaceImage();
    EXPECT_EQ(DarkSpan(boxImage, 30 + 10), std::make_pair(20 + 11, 20 + 106));
    EXPECT_TRUE(AllPixels(boxImage, {20, 30, 20 + 11, 31}, clWhite)) << "the symbol's background";
    EXPECT_TRUE(AllPixels(boxImage, {0, 0, 20, 30}, clSilver));

    // Any other canvas: likewise.
    TImageCanvas canvas(300, 200);
    b.DrawBarcode(&canvas, 0);
    EXPECT_EQ(DarkSpan(canvas.Image(), 30 + 10), std::make_pair(20 + 11, 20 + 106));
}

TEST(DrawingFrame, PaintDrawsOnTheOwnCanvasAtTheScreenResolution)
{
    // Left and Top are 40, but the bars must still begin at column 11: the position on the form
    // does not shift the own canvas.
    BarcodeOnForm f(131, 57, 40, 40);
    MakeEan(*f.barcode);
    const QImage image = f.PaintOwnCanvas();
    EXPECT_EQ(image.size(), QSize(131, 57));
    EXPECT_EQ(DarkSpan(image, 20), std::make_pair(11, 106));
}

TEST(DrawingFrame, AutoPositionScalesTheOriginAndTruncates)
{
    // The screen's resolution is the divisor of the scaling, so it is pinned for the expected
    // numbers to hold on every machine.
    ScopedScreenPpi ppi(96);
    BarcodeOnForm f(131, 57, 190, 4);
    MakeEan(*f.barcode);
    f.barcode->SetAutoPosition(true);
    TImageCanvas canvas(1400, 120);
    f.barcode->DrawBarcode(&canvas, 600);
    // Origin (1187, 25): 190 x 600 / 96 = 1187.5 and 4 x 600 / 96 = 25.
    EXPECT_EQ(DarkSpan(canvas.Image(), 40), std::make_pair(1187 + 11, 1187 + 106));
    EXPECT_TRUE(IsDark(canvas.Image().pixel(1198, 26)));
    EXPECT_FALSE(IsDark(canvas.Image().pixel(1198, 25)));

    // Without AutoPosition the origin is Left and Top unscaled.
    f.barcode->SetAutoPosition(false);
    // A fresh canvas, since DarkSpan would otherwise also take in the bars of the scaled symbol
    // further right.
    TImageCanvas plain(1400, 120);
    f.barcode->DrawBarcode(&plain, 600);
    EXPECT_EQ(DarkSpan(plain.Image(), 40).first, 190 + 11);
}

TEST(DrawingFrame, FixedSizeScalesTheAreaOfTheWideNarrowTypesOnly)
{
    ScopedScreenPpi ppi(96);
    const struct {
        TBarCodeType type;
        // At 300 dpi, 131 x 300 / 96 = 409.375 and 57 x 300 / 96 = 178.125, both cut to whole
        // pixels. The other types keep 131 x 57 even in fixed-size mode.
        int width;
        int height;
    } cases[] = {
        {Code39, 409, 178}, {Interleaved2Of5, 409, 178}, {ITF14, 409, 178}, {Code128, 131, 57},
        {EAN, 131, 57},     {EAN13, 131, 57},            {FIMA, 131, 57},   {PostNet, 131, 57},
        {EAN128, 131, 57},
    };
    for (const auto& c : cases) {
        BarcodeOnForm f(131, 57);
        // Selecting PostNet switches the fixed-size mode on, and the type chosen next keeps it.
        // Without this step the control would be in fit mode.
        f.barcode->SetBarCodeType(PostNet);
        f.barcode->SetBarCodeType(c.type);
        TImageCanvas canvas(600, 300, 300);
        f.barcode->DrawBarcode(&canvas, 300);
        // DrawingWidth and DrawingHeight are shared by all controls and hold the area of the
        // latest drawing, so they are read before anything else is drawn.
        EXPECT_EQ(DrawingWidth, c.width) << int(c.type);
        EXPECT_EQ(DrawingHeight, c.height) << int(c.type);
    }
    // Without the fixed-size mode the area is the control's.
    BarcodeOnForm f(131, 57);
    f.barcode->SetBarCodeType(Interleaved2Of5);
    TImageCanvas canvas(600, 300, 300);
    f.barcode->DrawBarcode(&canvas, 300);
    EXPECT_EQ(DrawingWidth, 131);
    EXPECT_EQ(DrawingHeight, 57);
}

TEST(DrawingFrame, FixedSizeInterleavedSymbolIsTheOneOfTheScaledArea)
{
    // A fixed-size 131 x 57 control at 300 dpi draws what a 409 x 178 one
    // draws in fit mode.
    BarcodeOnForm fixed(131, 57);
    fixed.barcode->SetBarCodeType(PostNet);
    fixed.barcode->SetBarCodeType(ITF14);
    fixed.barcode->SetText("12345678901231");
    BarcodeOnForm fit(409, 178);
    fit.barcode->SetBarCodeType(ITF14);
    fit.barcode->SetText("12345678901231");
    // Both canvases have the same size, because images of different sizes never compare equal.
    TImageCanvas a(450, 200, 300);
    TImageCanvas b(450, 200, 300);
    fixed.barcode->DrawBarcode(&a, 300);
    fit.barcode->DrawBarcode(&b, 300);
    EXPECT_EQ(a.Image(), b.Image());
    // Two blank images would be equal as well, so this makes sure that bars were drawn.
    EXPECT_NE(DarkSpan(a.Image(), 100).first, -1);
}

namespace {

// The canvas properties that a drawing has to put back. The defaulted comparison covers every
// member, so a property added here is checked without further code.
struct CanvasState {
    TColor pen;
    TColor brush;
    TBrushStyle brushStyle;
    TFont font;
    friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

CanvasState StateOf(const TCanvas& c)
{
    return {c.Pen().Color(), c.Brush().Color(), c.Brush().Style(), c.Font()};
}

// Values unlike those a drawing sets for itself, such as black bars or bold Ariel digits, so that
// a property left behind shows up as a difference.
void SetOddState(TCanvas& c, TBrushStyle style)
{
    c.Pen().SetColor(clRed);
    c.Brush().SetColor(clYellow);
    c.Brush().SetStyle(style);
    c.Font().SetName("Courier New");
    c.Font().SetHeight(17);
    c.Font().SetStyle(fsItalic);
    c.Font().SetColor(clBlue);
}

} // namespace

TEST(DrawingFrame, PenBrushAndFontAreRestoredWhateverTheRoutineDid)
{
    // The cases take the different ways through a drawing: whole symbols, the outline for unusable
    // text, and the exits where nothing is drawn. An early exit has to restore the state too.
    const struct {
        TBarCodeType type;
        const char* text;
        bool ownCanvas;
        const char* what;
    } cases[] = {
        {EAN, "1", true, "outline"},
        {EAN, "1", false, "nothing on a foreign canvas"},
        {EAN, kEan, true, "a whole EAN symbol"},
        {EAN, kEan, false, "a whole EAN symbol on a foreign canvas"},
        {ITF14, "12345678901231", false, "a whole ITF-14 symbol"},
        {Interleaved2Of5, "", true, "nothing at all"},
        {ITF14, "", true, "outline"},
    };
    for (const auto& c : cases)
        for (TBrushStyle style : {bsSolid, bsClear}) {
            BarcodeOnForm f(131, 57);
            f.barcode->SetBarCodeType(c.type);
            f.barcode->SetText(c.text);
            TImageCanvas foreign(200, 100);
            // This has to be a reference to the canvas itself, since the state is read back from
            // it after the drawing.
            TCanvas& canvas = c.ownCanvas ? f.barcode->Canvas() : static_cast<TCanvas&>(foreign);
            SetOddState(canvas, style);
            const CanvasState before = StateOf(canvas);
            f.barcode->DrawBarcode(&canvas, 0);
            EXPECT_TRUE(StateOf(canvas) == before) << c.what;
        }
}

TEST(DrawingFrame, OutlineUsesBarColorAndTheBrushTheCanvasHad)
{
    BarcodeOnForm f(131, 57);
    f.barcode->SetBarCodeType(EAN);
    // Three digits are no EAN length, so the own canvas shows the outline instead of a symbol.
    f.barcode->SetText("123");
    f.barcode->SetBarColor(clRed);
    TCanvas& own = f.barcode->Canvas();
    own.Brush().SetColor(clYellow);
    // Blue must not appear in the result: the outline takes BarColor, red here, while the interior
    // takes the yellow of the canvas's brush.
    own.Pen().SetColor(clBlue);
    f.barcode->DrawBarcode(&own, 0);
    const QImage& image = f.barcode->SurfaceImage();
    EXPECT_TRUE(ShowsOutline(image, 131, 57, clRed, clYellow));
}
