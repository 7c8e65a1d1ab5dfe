/*
 * Holds a barcode control's text, type and data binding, and draws its symbol on whichever canvas
 * it is given. Paint and Print both end in DrawBarcode, which settles the canvas and resolution,
 * fills a SymbolFrame and the shared DrawingWidth and DrawingHeight, then calls the routine for
 * the current type. Print first takes the text from the bound field and lends the control the
 * page's bounds, because DrawBarcode reads position and size from the control itself. The field
 * lookup needs both the data set and the field name, so it is repeated once a form is loaded and
 * again in Prepare.
 */
#include "barqr3.h"

#include "SymbolDrawing.h"

#include "platform/graphics/Cp1250.h"
#include "platform/graphics/Screen.h"
#include "platform/report/DataSet.h"
#include "platform/report/QRPrinter.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Registration.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Counted in bytes, which are characters here because the text is single-byte; SetText drops what
// lies beyond without an error.
constexpr std::size_t kMaxTextLength = 280;

// No device has more pixels per inch; a larger resolution is taken as this.
constexpr int kMaxResolution = 65536;
// Symbol areas and origins are kept within this many pixels, so that the
// symbol routines' sums of them stay within an int.
constexpr long long kMaxExtent = 1 << 28;
// The largest pixel value an inch writer stores: what a widget takes.
constexpr long double kMaxPixels = 16777215;

int ClampExtent(long long value)
{
    // Takes a 64-bit value so that a product of resolution and pixels arrives whole and is
    // narrowed only after clamping.
    return int(std::clamp(value, -kMaxExtent, kMaxExtent));
}

// Inches at the screen's resolution as pixels, rounded half to even, within
// low and high; a value that is no number gives none.
std::optional<int> InchesToPixels(double inches, int ppi, long double low, long double high)
{
    // std::clamp would pass a NaN through, and converting that to int is undefined, so it is
    // turned away first.
    if (std::isnan(inches))
        return std::nullopt;
    // Clamping comes before rounding so that the result fits an int, infinities included. At 96
    // pixels per inch, 1.5 inches gives 144.
    return RoundHalfEven(std::clamp(static_cast<long double>(inches) * ppi, low, high));
}

// Thousandths of an inch, rounded half to even and kept as a real.
double ToThousandths(int pixels, int ppi)
{
    // 100 pixels at 96 per inch are 1041.67 thousandths, kept as 1.042; written back, 1.042 * 96 =
    // 100.03 gives 100 again. The error of half a thousandth stays under half a pixel below 1000
    // pixels per inch.
    return std::nearbyint(double(pixels) / double(ppi) * 1000.0) * 0.001;
}

bool IsPostNetType(TBarCodeType type)
{
    return type == PostNet || type == PostnetZip || type == PostNetZipPlus4 || type == Postnet11;
}

} // namespace

TQRBarcode::TQRBarcode(TComponent* owner) : TQRPrintable(owner)
{
    AllFalsePattern.fill(false);
    mouseEditing_ = true;
    barCodeType_ = Code39;
    autoPosition_ = false;
    fixedSize_ = false;
    clearZone_ = true;
    magnification_ = 1.0;
    barColor_ = clBlack;
    SetColor(clWhite);
    SetText("12");
    // DrawBarcode copies the canvas font into this object without testing the pointer, so it must
    // exist before the first draw.
    savedFont_ = std::make_unique<TFont>();
    dataField_.clear();
    ownCanvas_ = &Canvas();
}

TQRBarcode::~TQRBarcode()
{
    savedFont_.reset();
}

void TQRBarcode::SetText(const std::string& value)
{
    // Text ends at the first NUL; with none, find returns npos and substr takes the whole string.
    std::string text = value.substr(0, value.find('\0'));
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);
    text_ = std::move(text);
    Invalidate();
}

void TQRBarcode::SetBarCodeType(TBarCodeType value)
{
    barCodeType_ = value;
    // The flag outlives a later change of type, and DrawBarcode heeds it only for Code 39,
    // Interleaved 2 of 5 and ITF-14: a control that was once POSTNET and is now Code 39 has its
    // symbol area scaled to the target's resolution.
    if (IsPostNetType(value))
        fixedSize_ = true;
    Invalidate();
}

void TQRBarcode::SetAutoPosition(bool value)
{
    autoPosition_ = value;
    Invalidate();
}

void TQRBarcode::SetMagnification(double value)
{
    // A value that is no number lies nowhere in the range: nothing changes.
    // The infinities go to the bounds like any other value beyond them.
    if (std::isnan(value))
        return;
    // The range is that of the type set at this moment, so the type has to be set first: 3.0
    // becomes 2.0 under EAN13 and 1.25 under Code128, and is ignored under Code39. A later change
    // of type does not clamp the stored value again.
    switch (barCodeType_) {
    case EAN:
    case EAN8:
    case EAN13:
        magnification_ = value < 0.8 ? 0.8 : value > 2.0 ? 2.0 : value;
        break;
    case Code128:
    case EAN128:
        magnification_ = value < 0.2 ? 0.2 : value > 1.25 ? 1.25 : value;
        break;
    default:
        break;
    }
}

void TQRBarcode::SetBarColor(TColor value)
{
    barColor_ = value;
    Invalidate();
}

void TQRBarcode::SetDataField(const std::string& value)
{
    dataField_ = value;
    LookUpField();
}

// The screen's resolution is what the control's own canvas reports.
int TQRBarcode::ScreenPpiX() const
{
    return Screen->PixelsPerInch();
}

int TQRBarcode::ScreenPpiY() const
{
    return Screen->PixelsPerInch();
}

double TQRBarcode::HeightInInches() const { return ToThousandths(Height(), ScreenPpiY()); }
double TQRBarcode::WidthInInches() const { return ToThousandths(Width(), ScreenPpiX()); }
double TQRBarcode::TopInInches() const { return ToThousandths(Top(), ScreenPpiY()); }
double TQRBarcode::LeftInInches() const { return ToThousandths(Left(), ScreenPpiX()); }

void TQRBarcode::SetHeightInInches(double value)
{
    // A size has 0 as its lower bound, while the positions below may be negative. A NaN leaves the
    // size as it was.
    if (const auto pixels = InchesToPixels(value, ScreenPpiY(), 0, kMaxPixels))
        SetHeight(*pixels);
    Invalidate();
}

void TQRBarcode::SetWidthInInches(double value)
{
    if (const auto pixels = InchesToPixels(value, ScreenPpiX(), 0, kMaxPixels))
        SetWidth(*pixels);
    Invalidate();
}

void TQRBarcode::SetTopInInches(double value)
{
    if (const auto pixels = InchesToPixels(value, ScreenPpiY(), -kMaxPixels, kMaxPixels))
        SetTop(*pixels);
}

void TQRBarcode::SetLeftInInches(double value)
{
    if (const auto pixels = InchesToPixels(value, ScreenPpiX(), -kMaxPixels, kMaxPixels))
        SetLeft(*pixels);
    Invalidate();
}

void TQRBarcode::SetDataSet(TDataSet* value)
{
    // The lifetime token lets DataSet() notice a destroyed data set without touching the pointer;
    // for null the token is empty and counts as expired. The field is not looked up here.
    dataSet_ = value;
    dataSetLifetime_ = value ? value->Lifetime() : std::weak_ptr<const void>();
}

void TQRBarcode::LookUpField()
{
    // Goes through DataSet() rather than the raw pointer, so a destroyed data set ends up as no
    // field.
    TDataSet* data = DataSet();
    boundField_ = data ? data->FindField(dataField_) : nullptr;
    hasField_ = boundField_ != nullptr;
}

void TQRBarcode::Loaded()
{
    TQRPrintable::Loaded();
    if (!pendingDataSet_.empty()) {
        // The name is searched among the owner's components; without an owner, or without a match,
        // the control has no data set.
        const TComponent* root = Owner();
        SetDataSet(root ? root->Find<TDataSet>(pendingDataSet_) : nullptr);
        pendingDataSet_.clear();
    }
    // Needed even when no name was pending, and only after the data set is resolved: a field name
    // read earlier could not be found before that.
    LookUpField();
}

void TQRBarcode::Prepare()
{
    TQRPrintable::Prepare();
    LookUpField();
}

void TQRBarcode::Paint()
{
    // The target is the control's own canvas, so the symbol starts at (0, 0); the 0 selects the
    // screen's resolution.
    DrawBarcode(&Canvas(), 0);
}

void TQRBarcode::Print(int OfsX, int OfsY)
{
    // The field's value replaces the control's text and stays there after printing; only the
    // bounds are put back.
    if (HasField()) {
        // The field's value is UTF-8 like all text outside the control.
        SetText(Utf8ToCp1250(boundField_->AsString()));
        // Short field values get leading zeros up to the length without a check digit: "12345"
        // becomes "000000012345" for EAN13 and ITF14. DrawITF14 then appends the check character
        // to those 12 and puts a 0 in front, making 14. A fill of 0 leaves other types alone.
        std::size_t fill = 0;
        if (barCodeType_ == EAN13 || barCodeType_ == ITF14)
            fill = 12;
        else if (barCodeType_ == EAN8)
            fill = 7;
        if (text_.size() < fill)
            SetText(std::string(fill - text_.size(), '0') + text_);
    }
    // The page is the report's printer object's, the same one whose canvas
    // DrawBarcode recognises as the page (and takes the resolution of).
    TQRPrinter* printer = ReportPrinter();
    if (!printer)
        return;

    // The page rectangle is only lent to the control for the draw, so all four bounds are kept for
    // restoring.
    const int savedLeft = Left();
    const int savedTop = Top();
    const int savedHeight = Height();
    const int savedWidth = Width();

    const TRect page = PageRect(*printer, OfsX, OfsY);
    SetLeft(page.Left);
    SetTop(page.Top);
    SetWidth(page.Right - page.Left);
    SetHeight(page.Bottom - page.Top);

    DrawBarcode(printer->Canvas(), 0);

    SetLeft(savedLeft);
    SetTop(savedTop);
    SetHeight(savedHeight);
    SetWidth(savedWidth);
}

void TQRBarcode::DrawBarcode(TObject* target, int resolution)
{
    SymbolFrame f;
    f.Control = this;
    f.OwnCanvas = ownCanvas_;
    f.BarColor = barColor_;
    // Also the divisor of the scalings below, since the control's bounds are in screen pixels.
    const int screenPpi = Screen->PixelsPerInch();
    f.DpiX = resolution >= 5 ? resolution : screenPpi;
    f.DpiY = f.DpiX;

    TCanvas* own = ownCanvas_;
    TCanvas* canvas = nullptr;
    // A null target fails all three casts and so falls to the control's own canvas.
    if (auto* form = dynamic_cast<TForm*>(target)) {
        canvas = &form->Canvas();
    } else if (auto* c = dynamic_cast<TCanvas*>(target)) {
        canvas = c;
        TQRPrinter* printer = ReportPrinter();
        // On the report's page the device's own resolutions replace the one passed in, and the two
        // axes may differ.
        if (printer && printer->Canvas() == canvas) {
            f.DpiX = GetDeviceCaps(*canvas, LOGPIXELSX);
            f.DpiY = GetDeviceCaps(*canvas, LOGPIXELSY);
        }
    } else if (auto* box = dynamic_cast<TPaintBox*>(target)) {
        canvas = &box->Canvas();
    } else {
        canvas = own;
    }
    if (canvas == own)
        Canvas(); // the surface follows the control's size
    f.Canvas = canvas;
    // A resolution of 0 or less becomes 1 before the scalings below use it.
    f.DpiX = std::clamp(f.DpiX, 1, kMaxResolution);
    f.DpiY = std::clamp(f.DpiY, 1, kMaxResolution);

    if (canvas == own) {
        f.OriginX = 0;
        f.OriginY = 0;
    } else {
        // A foreign canvas is shared with other content, so the symbol is placed at the control's
        // position, unscaled unless autoPosition_ is set.
        f.OriginX = Left();
        f.OriginY = Top();
        if (autoPosition_) {
            // Converts screen pixels to target pixels: Top 48 on a 96 ppi screen becomes 600 * 48
            // / 96 = 300 at 600 dpi. The product is formed in 64 bits.
            f.OriginY = ClampExtent(static_cast<long long>(f.DpiY) * Top() / screenPpi);
            f.OriginX = ClampExtent(static_cast<long long>(f.DpiX) * Left() / screenPpi);
        }
    }

    // These globals are shared by all controls and must be set before the switch, as the symbol
    // routines fit themselves to them.
    DrawingHeight = Height();
    DrawingWidth = Width();
    // Only these three types have their area scaled: a width of 200 at 96 ppi becomes 1250 at 600
    // dpi.
    if (fixedSize_ && (barCodeType_ == Code39 || barCodeType_ == Interleaved2Of5 || barCodeType_ == ITF14)) {
        DrawingHeight = ClampExtent(static_cast<long long>(f.DpiY) * Height() / screenPpi);
        DrawingWidth = ClampExtent(static_cast<long long>(f.DpiX) * Width() / screenPpi);
    }

    // The symbol routines change pen and brush freely, so the canvas's state is recorded here and
    // restored after the switch.
    savedPenColor_ = canvas->Pen().Color();
    savedBrushColor_ = canvas->Brush().Color();
    savedFont_->Assign(canvas->Font());
    // Setting a brush colour makes the brush solid; a clear brush stays clear.
    const TBrushStyle savedBrushStyle = canvas->Brush().Style();

    switch (barCodeType_) {
    case Code39: DrawCode39(text_, canvas, f); break;
    case Interleaved2Of5: DrawInterleaved2Of5(text_, canvas, f); break;
    case Code128: DrawCode128(text_, canvas, f, false); break;
    // Plain PostNet picks its digit count from the text: up to 5 characters use 5 digits, anything
    // longer 11. The types after it fix the count.
    case PostNet: DrawPostNet(text_, canvas, f, text_.size() <= 5 ? 5 : 11); break;
    case PostnetZip: DrawPostNet(text_, canvas, f, 5); break;
    case PostNetZipPlus4: DrawPostNet(text_, canvas, f, 9); break;
    case Postnet11: DrawPostNet(text_, canvas, f, 11); break;
    case EAN:
    case EAN8:
    case EAN13: DrawEAN(text_, canvas, f); break;
    case ITF14: DrawITF14(text_, canvas, f); break;
    case FIMA: DrawFIM('A', canvas, f); break;
    case FIMB: DrawFIM('B', canvas, f); break;
    case FIMC: DrawFIM('C', canvas, f); break;
    case EAN128: DrawCode128(text_, canvas, f, true); break;
    }

    canvas->Font().Assign(*savedFont_);
    canvas->Pen().SetColor(savedPenColor_);
    canvas->Brush().SetColor(savedBrushColor_);
    // Must come after SetColor, which would turn a clear brush solid again.
    canvas->Brush().SetStyle(savedBrushStyle);
}

void RegisterBarcodeClasses()
{
    RegisterFormClass<TQRBarcode>("TQRBarcode", "TQRPrintable", [](PropertyBuilder<TQRBarcode>& b) {
        using Optional = std::optional<FormValue>;
        // The resource is UTF-8; the control keeps Windows-1250.
        b.Custom("Text", [](TQRBarcode& c, const FormValue& v, const ReadContext&) { c.SetText(Utf8ToCp1250(v.AsString())); },
                 [](const TQRBarcode& c) { return Optional(FormValue::Str(Cp1250ToUtf8(c.Text()))); });
        b.Enum("BarCodeType", &TQRBarcode::BarCodeType, &TQRBarcode::SetBarCodeType,
               {"Code39", "Interleaved2Of5", "Code128", "PostNet", "PostnetZip", "PostNetZipPlus4", "Postnet11", "EAN",
                "EAN8", "EAN13", "ITF14", "FIMA", "FIMB", "FIMC", "EAN128"},
               Code39);
        b.Boolean("ClearZone", &TQRBarcode::ClearZone, &TQRBarcode::SetClearZone, true);
        b.Real("HeightInInches", &TQRBarcode::HeightInInches, &TQRBarcode::SetHeightInInches);
        b.Real("WidthInInches", &TQRBarcode::WidthInInches, &TQRBarcode::SetWidthInInches);
        b.Real("TopInInches", &TQRBarcode::TopInInches, &TQRBarcode::SetTopInInches);
        b.Real("LeftInInches", &TQRBarcode::LeftInInches, &TQRBarcode::SetLeftInInches);
        b.Boolean("AutoPosition", &TQRBarcode::AutoPosition, &TQRBarcode::SetAutoPosition, false);
        b.Real("Magnification", &TQRBarcode::Magnification, &TQRBarcode::SetMagnification);
        b.Custom("BarColor", [](TQRBarcode& c, const FormValue& v, const ReadContext&) { c.SetBarColor(ColorFromValue(v)); },
                 [](const TQRBarcode& c) {
                     // Black is the constructor's colour, so it is left out when writing.
                     return c.BarColor() == clBlack ? Optional() : Optional(ColorToValue(c.BarColor()));
                 });
        b.String("DataField", &TQRBarcode::DataField, &TQRBarcode::SetDataField);
        // A reference by name to a data set of the same form; it may come
        // later in the resource, so it is resolved once the form is read.
        b.Custom("DataSet",
                 [](TQRBarcode& c, const FormValue& v, const ReadContext&) {
                     // Drops the earlier data set at once; Loaded skips an empty pending name,
                     // which would otherwise leave the old one in place.
                     c.SetDataSet(nullptr);
                     c.pendingDataSet_ = v.AsIdent();
                 },
                 [](const TQRBarcode& c) {
                     // The reference is written by name, so a data set without one yields no
                     // value.
                     return c.DataSet() && !c.DataSet()->Name().empty() ? Optional(FormValue::Ident(c.DataSet()->Name()))
                                                                        : Optional();
                 });
    });
}
