// The barcode control as a component: its properties, the bound field, the
// print hook and its form resource.
#include "BarcodeSupport.h"

#include "platform/graphics/Cp1250.h"
#include "platform/report/DataSet.h"
#include "platform/ui/FormResource.h"

#include <gtest/gtest.h>

#include <limits>

// Reads each property before anything is written. ClearZone, AutoPosition, BarColor, Color and
// Enabled are left out of a form resource while they hold these values, so changing a default here
// changes how such a resource reads.
TEST(BarcodeControl, NewControlHasItsStartValues)
{
    BarcodeOnForm f;
    const TQRBarcode& b = *f.barcode;
    EXPECT_EQ(b.Text(), "12");
    EXPECT_EQ(b.BarCodeType(), Code39);
    EXPECT_TRUE(b.ClearZone());
    EXPECT_FALSE(b.AutoPosition());
    EXPECT_EQ(b.Magnification(), 1.0);
    EXPECT_EQ(b.BarColor(), clBlack);
    EXPECT_EQ(b.Color(), clWhite);
    EXPECT_EQ(b.DataField(), "");
    EXPECT_EQ(b.DataSet(), nullptr);
    EXPECT_FALSE(b.FixedSize());
    EXPECT_FALSE(b.HasField());
    EXPECT_TRUE(b.MouseEditing());
    EXPECT_TRUE(b.Enabled());
}

TEST(BarcodeControl, TextStopsAtNulAndKeepsAtMost280Characters)
{
    BarcodeOnForm f;
    const struct {
        // The explicit lengths keep the zero byte and what follows it; a string built from the
        // pointer alone would end there and prove nothing. The literals are split so that the
        // digits after \0 and the d after \xF3 are not taken into the escape.
        std::string written;
        // The limit counts bytes, one per character in Windows-1250: 300 are cut to 280, exactly
        // 280 pass whole. A leading zero byte leaves an empty text.
        std::string kept;
    } cases[] = {
        {std::string(300, 'A'), std::string(280, 'A')},
        {std::string(280, 'B'), std::string(280, 'B')},
        {std::string("12\0" "34", 5), "12"},
        {std::string("\0" "9", 2), ""},
        {"", ""},
        {"\xA3\xF3" "d\x9F", "\xA3\xF3" "d\x9F"}, // Łódź in Windows-1250, byte for byte
    };
    for (const auto& c : cases) {
        f.barcode->SetText(c.written);
        // Reports the length and not the text, which may contain zero bytes.
        EXPECT_EQ(f.barcode->Text(), c.kept) << c.written.size();
    }
}

TEST(BarcodeControl, MagnificationIsClampedByType)
{
    const struct {
        TBarCodeType type;
        double written;
        double stored;
    } cases[] = {
        {EAN, 5.0, 2.0},      {EAN, 0.1, 0.8},      {EAN, 1.5, 1.5},     {EAN, 0.8, 0.8},
        {EAN, 2.0, 2.0},      {EAN8, 3.0, 2.0},     {EAN13, 0.5, 0.8},   {Code128, 5.0, 1.25},
        {Code128, 0.1, 0.2},  {Code128, 0.2, 0.2},  {Code128, 1.25, 1.25}, {EAN128, 0.7, 0.7},
        {EAN128, 9.0, 1.25},  {Code39, 1.7, 1.0},   {ITF14, 0.1, 1.0},   {PostNet, 2.0, 1.0},
        {FIMA, 0.9, 1.0},
    };
    for (const auto& c : cases) {
        BarcodeOnForm f;
        // The type has to come first, because the magnification is clamped by the type in force
        // when it is written. A new control is Code39, which would turn all values into 1.0.
        f.barcode->SetBarCodeType(c.type);
        f.barcode->SetMagnification(c.written);
        EXPECT_EQ(f.barcode->Magnification(), c.stored) << int(c.type) << " " << c.written;
    }
}

TEST(BarcodeControl, FixedSizeIsLatchedByThePostNetTypes)
{
    // A fresh control for each type, since a latch left on by one would hide another that fails to
    // set it.
    for (TBarCodeType postnet : {PostNet, PostnetZip, PostNetZipPlus4, Postnet11}) {
        BarcodeOnForm f;
        f.barcode->SetBarCodeType(postnet);
        EXPECT_TRUE(f.barcode->FixedSize());
        f.barcode->SetBarCodeType(EAN);
        EXPECT_TRUE(f.barcode->FixedSize()) << "never switched off";
    }
    // All the other types run through one control: a single one that set the latch would be caught
    // by the check at the end.
    BarcodeOnForm f;
    for (TBarCodeType other : {EAN, Code39, Code128, ITF14, FIMC, EAN128})
        f.barcode->SetBarCodeType(other);
    EXPECT_FALSE(f.barcode->FixedSize());
}

// Writing inches stores whole pixels, inches x ppi. Halves go to the even neighbour: 0.109375 in
// at 96 ppi is 10.5 and gives 10, 0.140625 in is 13.5 and gives 14.
TEST(BarcodeControl, InchValuesAreRoundedHalfToEvenAtTheScreenResolution)
{
    using Setter = void (TQRBarcode::*)(double);
    using Getter = double (TQRBarcode::*)() const;
    using Pixels = int (TControl::*)() const;
    const struct {
        int ppi;
        // Member pointers let one loop cover the four measures; each row must pair the setter,
        // getter and pixel reader of the same one.
        Setter set;
        Getter get;
        Pixels pixels;
        double inches;
        int expected;
        // Reading starts from the stored pixels and rounds to thousandths, so the written value
        // may not come back. At 120 ppi 0.594 in is 71.28, stored as 71, and 71 / 120 reads as
        // 0.592.
        double readBack;
    } cases[] = {
        {96, &TQRBarcode::SetHeightInInches, &TQRBarcode::HeightInInches, &TControl::Height, 0.594, 57, 0.594},
        {96, &TQRBarcode::SetWidthInInches, &TQRBarcode::WidthInInches, &TControl::Width, 1.365, 131, 1.365},
        {96, &TQRBarcode::SetTopInInches, &TQRBarcode::TopInInches, &TControl::Top, 0.042, 4, 0.042},
        {96, &TQRBarcode::SetLeftInInches, &TQRBarcode::LeftInInches, &TControl::Left, 1.979, 190, 1.979},
        {96, &TQRBarcode::SetLeftInInches, &TQRBarcode::LeftInInches, &TControl::Left, 5.729, 550, 5.729},
        // 4.5 and 5.5 pixels go to the even neighbour.
        {96, &TQRBarcode::SetHeightInInches, &TQRBarcode::HeightInInches, &TControl::Height, 0.046875, 4, 0.042},
        {96, &TQRBarcode::SetWidthInInches, &TQRBarcode::WidthInInches, &TControl::Width, 0.109375, 10, 0.104},
        {96, &TQRBarcode::SetWidthInInches, &TQRBarcode::WidthInInches, &TControl::Width, 0.140625, 14, 0.146},
        {120, &TQRBarcode::SetHeightInInches, &TQRBarcode::HeightInInches, &TControl::Height, 0.594, 71, 0.592},
        {120, &TQRBarcode::SetWidthInInches, &TQRBarcode::WidthInInches, &TControl::Width, 1.365, 164, 1.367},
        {120, &TQRBarcode::SetTopInInches, &TQRBarcode::TopInInches, &TControl::Top, 0.5, 60, 0.5},
    };
    for (const auto& c : cases) {
        // Declared before the form, so the resolution is in force when the control is made and
        // until after it is destroyed.
        ScopedScreenPpi ppi(c.ppi);
        BarcodeOnForm f;
        (f.barcode->*c.set)(c.inches);
        EXPECT_EQ((f.barcode->*c.pixels)(), c.expected) << c.ppi << " ppi, " << c.inches << " in";
        EXPECT_DOUBLE_EQ((f.barcode->*c.get)(), c.readBack) << c.ppi << " ppi, " << c.inches << " in";
    }
}

TEST(BarcodeControl, WritersKeepValuesBeyondAnyUseToTheNearestSensibleOne)
{
    // NaN compares false with everything, so a clamp made of plain comparisons could let it
    // through; the writers have to treat it on its own. The infinities, in contrast, simply go to
    // the nearer limit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A value that is no number leaves the magnification as it was (1.5).
    const struct {
        TBarCodeType type;
        double written;
        double stored;
    } magnifications[] = {
        {EAN13, nan, 1.5},   {EAN13, inf, 2.0},   {EAN13, -inf, 0.8},   {EAN, 1e300, 2.0},
        {Code128, nan, 1.2}, {Code128, inf, 1.25}, {Code128, -inf, 0.2}, {EAN128, -1e300, 0.2},
    };
    for (const auto& c : magnifications) {
        BarcodeOnForm f;
        f.barcode->SetBarCodeType(c.type);
        // The start value must lie within the type's range, or a kept value could not be told from
        // a clamped one. 1.5 exceeds the 1.25 allowed for Code128, hence 1.2 there.
        f.barcode->SetMagnification(c.type == Code128 ? 1.2 : 1.5);
        f.barcode->SetMagnification(c.written);
        EXPECT_EQ(f.barcode->Magnification(), c.stored) << int(c.type) << " " << c.written;
    }

    // Pixels as large as a control can be, and none below 0 for a size; a
    // value that is no number leaves the pixels as they were.
    using Setter = void (TQRBarcode::*)(double);
    using Pixels = int (TControl::*)() const;
    const struct {
        Setter set;
        Pixels pixels;
        // 1e12 inches are far more pixels than an int can hold, and converting such a double is
        // undefined, so the limit has to be applied before the conversion.
        double inches;
        // 16777215 is 2^24 - 1, the largest size Qt gives a widget. Sizes stop at 0 below, while
        // positions may go down to the same number negated. After NaN the start values remain:
        // height 57, top 0.
        int expected;
    } inches[] = {
        {&TQRBarcode::SetWidthInInches, &TControl::Width, 1e12, 16777215},
        {&TQRBarcode::SetWidthInInches, &TControl::Width, -1e12, 0},
        {&TQRBarcode::SetHeightInInches, &TControl::Height, inf, 16777215},
        {&TQRBarcode::SetHeightInInches, &TControl::Height, nan, 57},
        {&TQRBarcode::SetLeftInInches, &TControl::Left, 1e12, 16777215},
        {&TQRBarcode::SetLeftInInches, &TControl::Left, -inf, -16777215},
        {&TQRBarcode::SetTopInInches, &TControl::Top, -1e12, -16777215},
        {&TQRBarcode::SetTopInInches, &TControl::Top, nan, 0},
    };
    for (const auto& c : inches) {
        BarcodeOnForm f;
        (f.barcode->*c.set)(c.inches);
        EXPECT_EQ((f.barcode->*c.pixels)(), c.expected) << c.inches;
    }
}

TEST(BarcodeControl, AnyResolutionAndSizeDrawsWithinTheBoundsOfItsArithmetic)
{
    // Symbols drawn at their own size from the resolution, or fitted to
    // controls far wider than a page, with digits in cells of tens of
    // thousands of pixels: each is drawn, and ends.
    const struct {
        TBarCodeType type;
        // There is no direct way to set this: the loop switches it on through the PostNet latch
        // before choosing the real type.
        bool fixedSize;
        int width;
        int resolution;
        const char* text;
    } cases[] = {
        {Code128, false, 131, std::numeric_limits<int>::max(), "0012345678"},
        {EAN128, false, 131, 1 << 30, "0012345678"},
        {EAN13, true, 131, std::numeric_limits<int>::max(), "590123412345"},
        {EAN8, true, 131, 1 << 28, "5901234"},
        {ITF14, true, 16777215, std::numeric_limits<int>::max(), "1234567890123"},
        {Code39, true, 16777215, 1 << 20, "ABC"},
        {EAN13, false, 150000, 600, "590123412345"},
        {EAN13, false, 16777215, 600, "590123412345"},
        {PostNet, true, 131, std::numeric_limits<int>::max(), "12345"},
        {FIMA, false, 131, std::numeric_limits<int>::max(), ""},
    };
    for (const auto& c : cases) {
        BarcodeOnForm f(c.width, 57);
        // The order matters: PostNet sets the latch, and the type chosen afterwards leaves it on.
        if (c.fixedSize)
            f.barcode->SetBarCodeType(PostNet);
        f.barcode->SetBarCodeType(c.type);
        // Clamped by type, so the cases run at the largest magnification each type accepts: 2.0
        // for EAN13 and EAN8, 1.25 for Code128 and EAN128, 1.0 for Code39.
        f.barcode->SetMagnification(2.0);
        f.barcode->SetText(c.text);
        TImageCanvas page(200, 100, 300);
        // A colour that drawing a black and white symbol has no need of, so a brush that was not
        // put back would show.
        page.Brush().SetColor(clYellow);
        f.barcode->DrawBarcode(&page, c.resolution);
        EXPECT_EQ(page.Font(), TFont()) << "the canvas as it was, " << int(c.type);
        EXPECT_EQ(page.Brush().Color(), clYellow) << int(c.type);
    }
}

// Walks one control through its lookups. Writing the field name, Prepare and Loaded each look the
// field up; writing the data set does not. HasField and BoundField report the result of the latest
// lookup.
TEST(BarcodeControl, FieldLookupIgnoresCaseAndFollowsTheLastLookup)
{
    BarcodeOnForm f;
    auto* data = NewComponent<TDataSet>(f.form.get());
    data->AddField("Kod", "5901234123457");
    TQRBarcode& b = *f.barcode;

    b.SetDataField("KOD");
    EXPECT_FALSE(b.HasField()) << "no data set yet";
    b.SetDataSet(data);
    EXPECT_FALSE(b.HasField()) << "writing the data set alone looks nothing up";
    // Prepare repeats the lookup, now with a data set, and finds "Kod" for the name "KOD".
    b.Prepare();
    ASSERT_TRUE(b.HasField());
    EXPECT_EQ(b.BoundField()->FieldName(), "Kod");

    // With a data set present, writing the name is enough. A name that is not found, like "Nazwa"
    // below, drops the field bound before.
    b.SetDataField("kod");
    EXPECT_TRUE(b.HasField());
    b.SetDataField("Nazwa");
    EXPECT_FALSE(b.HasField());
    EXPECT_EQ(b.BoundField(), nullptr);
    b.SetDataField("kOD");
    b.SetDataSet(nullptr);
    // The name was found a moment ago, but this lookup runs without a data set and must clear the
    // field.
    b.Loaded();
    EXPECT_FALSE(b.HasField());
    b.UnPrepare();
}

// Zeros are put in front up to the length without the check digit: 12 for EAN13 and ITF14, 7 for
// EAN8. Longer texts are kept whole, an empty ITF14 field prints as twelve zeros, and EAN and
// Code39 are not filled.
TEST(BarcodeControl, PrintTakesTheFieldsTextWithZeroFillingByType)
{
    const struct {
        TBarCodeType type;
        std::string field;
        std::string printed;
    } cases[] = {
        {EAN13, "123", "000000000123"},
        {ITF14, "123", "000000000123"},
        {EAN8, "123", "0000123"},
        {EAN, "123", "123"},
        {Code39, "123", "123"},
        {EAN13, "5901234123457", "5901234123457"},
        {EAN8, "59012344", "59012344"},
        {ITF14, "", "000000000000"},
    };
    for (const auto& c : cases) {
        // Print leaves the field's text in the control, so each case gets a report of its own.
        BarcodeOnReport r(1000, 600, 96);
        auto* data = NewComponent<TDataSet>(r.form.get());
        data->AddField("KOD", c.field);
        r.barcode->SetBarCodeType(c.type);
        r.barcode->SetDataSet(data);
        r.barcode->SetDataField("kod");
        // In tenths of a millimetre: 34.68 x 15.08 mm.
        r.barcode->Size() = {0, 0, 346.8, 150.8};
        r.barcode->Prepare();
        r.barcode->Print(0, 0);
        EXPECT_EQ(r.barcode->Text(), c.printed) << int(c.type) << " " << c.field;
        r.barcode->UnPrepare();
    }
}

TEST(BarcodeControl, ADestroyedDataSetCountsAsNone)
{
    BarcodeOnReport r(400, 200, 96);
    auto* data = NewComponent<TDataSet>(r.form.get());
    data->AddField("KOD", "5901234");
    r.barcode->SetBarCodeType(EAN8);
    // Differs from the field's value, so the last check can tell which of the two was printed.
    r.barcode->SetText("1234567");
    r.barcode->SetDataSet(data);
    r.barcode->SetDataField("KOD");
    ASSERT_TRUE(r.barcode->HasField());
    // The control still refers to the data set when it is destroyed, and must drop both the data
    // set and the field found in it; the Prepare below looks up again and would otherwise reach
    // freed memory.
    r.form->FreeComponent(data);
    EXPECT_EQ(r.barcode->DataSet(), nullptr);
    EXPECT_FALSE(r.barcode->HasField());
    EXPECT_EQ(r.barcode->BoundField(), nullptr);
    r.barcode->Size() = {0, 0, 346.8, 150.8};
    r.barcode->Prepare();
    r.barcode->Print(0, 0);
    EXPECT_EQ(r.barcode->Text(), "1234567");
}

TEST(BarcodeControl, PrintWithoutABoundFieldKeepsTheText)
{
    BarcodeOnReport r(1000, 600, 96);
    r.barcode->SetBarCodeType(EAN13);
    // For a bound field EAN13 would fill this to 000000000123. Text set directly must come through
    // Print without the zeros.
    r.barcode->SetText("123");
    r.barcode->Prepare();
    r.barcode->Print(0, 0);
    EXPECT_EQ(r.barcode->Text(), "123");
}

TEST(BarcodeControl, PrintDrawsInThePagePixelsOfItsSizeAndRestoresItsBounds)
{
    // 34.68 x 15.08 mm at 600 dpi is 819 x 356 pixels; the band lies at
    // (10 mm, 5 mm).
    BarcodeOnReport r(1400, 800, 600);
    // Screen bounds that have nothing to do with the size on paper, so bounds left over from
    // printing could not pass the four checks below.
    r.barcode->SetBounds(7, 9, 131, 57);
    r.barcode->SetBarCodeType(EAN);
    r.barcode->SetText("590123412345");
    r.barcode->Size() = {0, 0, 346.8, 150.8};
    r.barcode->Prepare();
    // The offsets are tenths of a millimetre as well: 100 is 10 mm, and 10 / 25.4 x 600 = 236.2
    // pixels.
    r.barcode->Print(100, 50);
    EXPECT_EQ(r.barcode->Left(), 7);
    EXPECT_EQ(r.barcode->Top(), 9);
    EXPECT_EQ(r.barcode->Width(), 131);
    EXPECT_EQ(r.barcode->Height(), 57);

    const QImage& page = r.printer.Page().Image();
    const int left = 236; // XPos(100) = 236.2
    const int top = 118;  // YPos(50) = 118.1
    // Module 7 pixels: the bars span modules 11 to 106, from one module below the top.
    EXPECT_EQ(DarkSpan(page, top + 100), std::make_pair(left + 77, left + 742));
    EXPECT_EQ(DarkSpanDown(page, left + 77).first, top + 7);
    // The pixel just above the bar has to be light, which fixes the upper margin at exactly one
    // module.
    EXPECT_FALSE(IsDark(page.pixel(left + 77, top + 6)));
}

TEST(BarcodeControl, PrintWithoutAPrinterObjectDrawsNothing)
{
    // The report has no printer object at the print, whether it had one when
    // the control was prepared or not: there is no page to draw on (and the
    // page of an earlier run has another resolution than the one the symbol
    // would be sized for).
    for (const bool detachBeforePrepare : {true, false}) {
        SCOPED_TRACE(detachBeforePrepare ? "detached before Prepare" : "detached after Prepare");
        BarcodeOnReport r(1000, 800, 600);
        r.barcode->SetBounds(0, 0, 131, 57);
        r.barcode->SetBarCodeType(Code128);
        r.barcode->SetText("1234");
        r.barcode->Size() = {0, 0, 346.8, 150.8};
        if (detachBeforePrepare)
            r.report->SetQRPrinter(nullptr);
        r.barcode->Prepare();
        // When the printer was detached before Prepare this changes nothing; in the other case the
        // control was prepared for a page that is now gone.
        r.report->SetQRPrinter(nullptr);
        r.barcode->Print(0, 0);
        EXPECT_EQ(r.barcode->Width(), 131);
        // Only the link from the report was cut. The printer and its page still exist, so the page
        // can be examined for stray marks.
        EXPECT_TRUE(AllPixels(r.printer.Page().Image(), {0, 0, 1000, 800}, clWhite));
        r.barcode->UnPrepare();
    }
}

namespace {

// Null tells that the property was not written, which is how the test below recognises a default
// left out.
const FormValue* Written(const FormObject& object, const std::string& name)
{
    return object.Find(name);
}

} // namespace

// Stores a control, writes it as form text, reads it into a second form and stores it again. What
// differs from the default must survive, and what does not must be missing from the resource.
TEST(BarcodeControl, FormResourceKeepsTheValuesAndLeavesDefaultsOut)
{
    ScopedScreenPpi ppi(96);
    BarcodeOnForm source(131, 57, 190, 4);
    auto* data = NewComponent<TDataSet>(source.form.get());
    data->SetName("Dane");
    data->AddField("Kod", "5901234");
    TQRBarcode& b = *source.barcode;
    b.SetName("EanBC1");
    // The control holds Windows-1250 bytes while the resource holds UTF-8, so the stored text is
    // compared with the plain literal further down.
    b.SetText(Utf8ToCp1250("Łódź 12"));
    b.SetBarCodeType(EAN);
    b.SetMagnification(1.5);
    b.SetDataField("kod");
    b.SetDataSet(data);
    b.Size() = {502.6, 10.6, 346.7, 150.8};
    // One part of the frame changes, so just that part may be written: the parts of Frame are
    // stored one by one, not as a whole.
    b.Frame().DrawTop = true;

    const FormObject stored = StoreComponent(b, "TQRBarcode");
    for (const char* absent : {"ClearZone", "AutoPosition", "BarColor", "Tag", "Cursor", "Hint", "HelpContext",
                               "Enabled", "Caption", "Color", "Visible", "Frame.Color", "Frame.DrawBottom"})
        EXPECT_EQ(Written(stored, absent), nullptr) << absent;
    for (const char* present : {"Left", "Top", "Width", "Height", "Text", "BarCodeType", "HeightInInches",
                                "WidthInInches", "TopInInches", "LeftInInches", "Magnification", "DataField",
                                "DataSet", "Size.Left", "Size.Width", "Frame.DrawTop"})
        EXPECT_NE(Written(stored, present), nullptr) << present;
    EXPECT_EQ(Written(stored, "Text")->AsString(), "Łódź 12");

    // The stored control read into another form, the data set already there.
    FormObject form;
    form.name = "QRWin";
    form.className = "TForm";
    form.children.push_back(stored);
    const std::string text = WriteFormText(form);
    TForm target(nullptr);
    auto* targetData = NewComponent<TDataSet>(&target);
    // The reference is stored as a name. An equally named data set in the new form has to be
    // found, and the check below expects this object, not the one of the source form.
    targetData->SetName("Dane");
    targetData->AddField("KOD", "5901234");
    ReadFormText(target, text);
    auto* read = target.Find<TQRBarcode>("EanBC1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text(), b.Text());
    EXPECT_EQ(read->BarCodeType(), EAN);
    EXPECT_EQ(read->Magnification(), 1.5);
    // Pixels and inches are both stored and agree at 96 ppi: 190 / 96 is written as 1.979, which
    // gives 189.98 and so 190 again.
    EXPECT_EQ(read->Left(), 190);
    EXPECT_EQ(read->Top(), 4);
    EXPECT_EQ(read->Width(), 131);
    EXPECT_EQ(read->Height(), 57);
    EXPECT_TRUE(read->ClearZone());
    EXPECT_FALSE(read->AutoPosition());
    EXPECT_EQ(read->BarColor(), clBlack);
    EXPECT_EQ(read->DataField(), "kod");
    EXPECT_EQ(read->DataSet(), targetData);
    EXPECT_TRUE(read->HasField()) << "the lookup runs when the form is loaded";
    EXPECT_EQ(read->Size(), b.Size());
    EXPECT_EQ(read->Frame(), b.Frame());
    // Storing the copy again must give the same properties, so no value drifts through rounding or
    // conversion on the way.
    EXPECT_EQ(StoreComponent(*read, "TQRBarcode").properties, stored.properties);
}

// The text lists Magnification before BarCodeType and mixes pixels with inches, so applying the
// lines in the order they are written would give other results.
TEST(BarcodeControl, FormResourceAppliesInchesAfterPixelsAndTypeBeforeMagnification)
{
    // Written in the "wrong" order on purpose: the table's order decides.
    const char* text =
        "object QRWin: TForm\n"
        "  object EanBC1: TQRBarcode\n"
        "    Magnification = 1.7\n"
        "    LeftInInches = 1.979\n"
        "    Left = 10\n"
        "    Width = 20\n"
        "    WidthInInches = 1.365\n"
        "    HeightInInches = 0.594\n"
        "    Height = 30\n"
        "    BarCodeType = EAN\n"
        "    Text = '5901234'\n"
        "  end\n"
        "end\n";
    {
        // At 120 ppi the two kinds of measure disagree, which shows the one applied last: Left =
        // 10 would give 10, but the inches give 237.
        ScopedScreenPpi ppi(120);
        TForm form(nullptr);
        ReadFormText(form, text);
        auto* b = form.Find<TQRBarcode>("EanBC1");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Left(), 237); // 1.979 x 120 = 237.48
        // 1.365 x 120 = 163.8, which replaces the 20 pixels; the height is 0.594 x 120 = 71.28,
        // which replaces the 30.
        EXPECT_EQ(b->Width(), 164);
        EXPECT_EQ(b->Height(), 71);
        // Applied while the control was still Code39, 1.7 would have been clamped to 1.0. It
        // survives because EAN, which allows up to 2.0, is set before it.
        EXPECT_EQ(b->Magnification(), 1.7);
        EXPECT_EQ(b->Text(), "5901234");
    }
}
