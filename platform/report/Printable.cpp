/*
 * Gives a report control its link to the printer, its conversion from report position to device
 * rectangle, and its stored frame and size properties. Prepare looks the printer up through the
 * owning report and keeps it until UnPrepare drops it, so the kept pointer is meant for use
 * between those two calls. Registration pairs a reader with a writer for each property, and a
 * writer that returns an empty optional leaves its property out.
 */
#include "Printable.h"

#include "QRPrinter.h"
#include "QuickRep.h"
#include "platform/ui/Registration.h"

TQRPrintable::TQRPrintable(TComponent* owner) : TCustomControl(owner) {}

TQRPrintable::~TQRPrintable() = default;

TQuickRep* TQRPrintable::ParentReport() const
{
    return ReportOf(this);
}

// Null when the control belongs to no report, so Prepare can leave printer_ null too.
TQRPrinter* TQRPrintable::ReportPrinter() const
{
    const TQuickRep* report = ParentReport();
    return report ? report->QRPrinter() : nullptr;
}

void TQRPrintable::Prepare()
{
    printing_ = true;
    printer_ = ReportPrinter();
}

// The far edges are converted from the summed position, not by adding a converted width. A control
// at left 10 with width 5 and its neighbour at left 15 both convert 15, so rounding opens no gap
// between them.
TRect TQRPrintable::PageRect(TQRPrinter& printer, int OfsX, int OfsY) const
{
    const double l = size_.Left + OfsX;
    const double t = size_.Top + OfsY;
    return {printer.XPos(l), printer.YPos(t), printer.XPos(l + size_.Width), printer.YPos(t + size_.Height)};
}

void TQRPrintable::Print(int, int) {}

void TQRPrintable::UnPrepare()
{
    printing_ = false;
    printer_ = nullptr;
}

namespace {

using Optional = std::optional<FormValue>;

void AddFrameFlag(PropertyBuilder<TQRPrintable>& b, const char* name, bool TQRFrame::*flag)
{
    b.Custom(name, [flag](TQRPrintable& c, const FormValue& v, const ReadContext&) { c.Frame().*flag = v.AsBool(); },
             [flag](const TQRPrintable& c) {
                 return c.Frame().*flag ? Optional(FormValue::Bool(true)) : Optional();
             });
}

void AddSizeValue(PropertyBuilder<TQRPrintable>& b, const char* name, double TQRPrintableSize::*value)
{
    b.Custom(name, [value](TQRPrintable& c, const FormValue& v, const ReadContext&) { c.Size().*value = v.AsReal(); },
             [value](const TQRPrintable& c) { return Optional(FormValue::Real(c.Size().*value)); });
}

// The order must match TPenStyle, as the index is cast to the style and back: psDot is entry 2
// both ways.
const std::vector<std::string> kPenStyles{"psSolid", "psDash", "psDot", "psClear"};

} // namespace

void RegisterPrintableClass()
{
    RegisterFormClass<TQRPrintable>("TQRPrintable", "TCustomControl", [](PropertyBuilder<TQRPrintable>& b) {
        // The frame's parts are written only where they differ from a new
        // control's; the size is always written.
        b.Custom("Frame.Color", [](TQRPrintable& c, const FormValue& v, const ReadContext&) { c.Frame().Color = ColorFromValue(v); },
                 [](const TQRPrintable& c) {
                     // The value left out here must stay equal to a new control's colour, or a
                     // black frame would load back in another colour.
                     return c.Frame().Color == clBlack ? Optional() : Optional(ColorToValue(c.Frame().Color));
                 });
        AddFrameFlag(b, "Frame.DrawBottom", &TQRFrame::DrawBottom);
        AddFrameFlag(b, "Frame.DrawLeft", &TQRFrame::DrawLeft);
        AddFrameFlag(b, "Frame.DrawRight", &TQRFrame::DrawRight);
        AddFrameFlag(b, "Frame.DrawTop", &TQRFrame::DrawTop);
        b.Custom("Frame.Style",
                 [](TQRPrintable& c, const FormValue& v, const ReadContext&) {
                     c.Frame().Style = TPenStyle(IdentifierIndex(v, kPenStyles));
                 },
                 [](const TQRPrintable& c) {
                     return c.Frame().Style == psSolid ? Optional()
                                                       : Optional(FormValue::Ident(kPenStyles.at(std::size_t(c.Frame().Style))));
                 });
        b.Custom("Frame.Width", [](TQRPrintable& c, const FormValue& v, const ReadContext&) { c.Frame().Width = int(v.AsInt()); },
                 [](const TQRPrintable& c) { return c.Frame().Width == 1 ? Optional() : Optional(FormValue::Int(c.Frame().Width)); });
        AddSizeValue(b, "Size.Height", &TQRPrintableSize::Height);
        AddSizeValue(b, "Size.Left", &TQRPrintableSize::Left);
        AddSizeValue(b, "Size.Top", &TQRPrintableSize::Top);
        AddSizeValue(b, "Size.Width", &TQRPrintableSize::Width);
    });
}
