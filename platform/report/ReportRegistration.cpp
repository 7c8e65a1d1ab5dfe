// The report's classes as the form reader knows them. Lengths of the page,
// of the bands and of printable controls are written in tenths of a
// millimetre, so that a report lays out its pages alike on every screen.
#include "Printable.h"
#include "QRPreview.h"
#include "QRBand.h"
#include "QRLabels.h"
#include "QuickRep.h"
#include "platform/ui/Registration.h"

#include <optional>

namespace {

using Optional = std::optional<FormValue>;

// Adds one page length to the form properties. The value goes through SetNative, past the report's
// units: 2970 in the form means 297 mm whether Units is MM or Inches. The getter gives a value
// every time, also for a margin of 0.
void AddPageValue(PropertyBuilder<TQuickRep>& b, const char* name, TQRPage::Value value)
{
    b.Custom(name, [value](TQuickRep& r, const FormValue& v, const ReadContext&) { r.Page().SetNative(value, v.AsReal()); },
             [value](const TQuickRep& r) { return Optional(FormValue::Real(r.Page().Native(value))); });
}

// The pointer to member lets one function serve the four sides of the frame. It is captured by
// value, since the handlers outlive this call. A side that is not drawn gives no value.
void AddBandFrameFlag(PropertyBuilder<TQRBand>& b, const char* name, bool TQRFrame::*flag)
{
    b.Custom(name, [flag](TQRBand& c, const FormValue& v, const ReadContext&) { c.Frame().*flag = v.AsBool(); },
             [flag](const TQRBand& c) { return c.Frame().*flag ? Optional(FormValue::Ident("True")) : Optional(); });
}

// The handlers of Options use these by index, so the order matters: 0 is the first-page header, 1
// the last-page footer.
const std::vector<std::string> kOptionNames{"FirstPageHeader", "LastPageFooter"};

} // namespace

void RegisterReportClasses()
{
    // The printable base comes first because TQRCustomLabel below names it as its parent; the two
    // label classes in turn follow TQRCustomLabel.
    RegisterPrintableClass();
    RegisterPreviewClass();

    RegisterFormClass<TQuickRep>("TQuickRep", "TCustomControl", [](PropertyBuilder<TQuickRep>& b) {
        AddFontProperties(b);
        // The names stand in the order of TQRUnit, and the default is the one a new report starts
        // with.
        b.Enum("Units", &TQuickRep::Units, &TQuickRep::SetUnits, {"MM", "Inches", "Pixels", "Native"}, MM);
        b.Custom("Page.PaperSize",
                 [](TQuickRep& r, const FormValue& v, const ReadContext&) {
                     // The index of a name is cast to TQRPaperSize, so this list must keep the
                     // order of that enum: "A3" is found at 2, which is A3. A size added to one
                     // must be added at the same place in the other.
                     static const std::vector<std::string> names{"Letter", "Legal", "A3", "A4", "A5", "Custom"};
                     for (std::size_t i = 0; i < names.size(); ++i)
                         if (names[i] == v.AsIdent()) {
                             // A named size overwrites the page's width and length, so a
                             // Page.Length applied earlier is lost and one applied later wins.
                             // Custom leaves both alone.
                             r.Page().SetPaperSize(TQRPaperSize(i));
                             return;
                         }
                     // An unknown name stops the reading instead of leaving the paper at its
                     // former size.
                     throw EReadError("Invalid property value " + v.AsIdent());
                 },
                 [](const TQuickRep&) { return Optional(); });
        b.Custom("Page.Orientation",
                 [](TQuickRep& r, const FormValue& v, const ReadContext&) {
                     // A change of orientation swaps the width and length the page has at that
                     // moment. Explicit lengths applied afterwards stay as written.
                     if (v.AsIdent() == "poPortrait")
                         r.Page().SetOrientation(poPortrait);
                     else if (v.AsIdent() == "poLandscape")
                         r.Page().SetOrientation(poLandscape);
                     else
                         throw EReadError("Invalid property value " + v.AsIdent());
                 },
                 [](const TQuickRep&) { return Optional(); });
        AddPageValue(b, "Page.Length", TQRPage::kLength);
        AddPageValue(b, "Page.Width", TQRPage::kWidth);
        AddPageValue(b, "Page.TopMargin", TQRPage::kTop);
        AddPageValue(b, "Page.BottomMargin", TQRPage::kBottom);
        AddPageValue(b, "Page.LeftMargin", TQRPage::kLeft);
        AddPageValue(b, "Page.RightMargin", TQRPage::kRight);
        b.Custom("Options",
                 [](TQuickRep& r, const FormValue& v, const ReadContext&) {
                     // Starts from the empty set, so the options read replace the former ones
                     // rather than adding to them. They are assigned after the loop, and an
                     // unknown name leaves the report's options as they were.
                     TQROptions options;
                     for (const std::string& item : v.items) {
                         if (item == kOptionNames[0])
                             options = options | FirstPageHeader;
                         else if (item == kOptionNames[1])
                             options = options | LastPageFooter;
                         else
                             throw EReadError("Invalid property value " + item);
                     }
                     r.SetOptions(options);
                 },
                 [](const TQuickRep& r) {
                     // The set is given as a value even when empty, so a report without options is
                     // told apart from one that says nothing.
                     std::vector<std::string> items;
                     if (r.Options().Contains(FirstPageHeader))
                         items.push_back(kOptionNames[0]);
                     if (r.Options().Contains(LastPageFooter))
                         items.push_back(kOptionNames[1]);
                     return Optional(FormValue::SetOf(items));
                 });
        // True is also the value a new report starts with, as the empty string is for the title.
        b.Boolean("PrintIfEmpty", &TQuickRep::PrintIfEmpty, &TQuickRep::SetPrintIfEmpty, true);
        b.String("ReportTitle", &TQuickRep::ReportTitle, &TQuickRep::SetReportTitle, std::string());
        b.Event("BeforePrint", &TQuickRep::BeforePrint);
        b.Event("OnNeedData", &TQuickRep::OnNeedData);
    });

    // The band type decides where a run prints the band, and only the first band of each type in a
    // report is used.
    RegisterFormClass<TQRBand>("TQRBand", "TCustomControl", [](PropertyBuilder<TQRBand>& b) {
        b.Enum("BandType", &TQRBand::BandType, &TQRBand::SetBandType,
               {"rbTitle", "rbPageHeader", "rbDetail", "rbPageFooter", "rbColumnHeader"}, rbTitle);
        // Black is taken as the default and gives no value.
        b.Custom("Frame.Color", [](TQRBand& c, const FormValue& v, const ReadContext&) { c.Frame().Color = ColorFromValue(v); },
                 [](const TQRBand& c) { return c.Frame().Color == clBlack ? Optional() : Optional(ColorToValue(c.Frame().Color)); });
        // With none of the four sides set, a run draws no frame, and the colour and width have no
        // effect.
        AddBandFrameFlag(b, "Frame.DrawBottom", &TQRFrame::DrawBottom);
        AddBandFrameFlag(b, "Frame.DrawLeft", &TQRFrame::DrawLeft);
        AddBandFrameFlag(b, "Frame.DrawRight", &TQRFrame::DrawRight);
        AddBandFrameFlag(b, "Frame.DrawTop", &TQRFrame::DrawTop);
        // In screen pixels, unlike the lengths of the band; a run scales it to the printer's
        // resolution and draws at least one pixel, so 0 still shows a line.
        b.Custom("Frame.Width", [](TQRBand& c, const FormValue& v, const ReadContext&) { c.Frame().Width = int(v.AsInt()); },
                 [](const TQRBand& c) { return c.Frame().Width == 1 ? Optional() : Optional(FormValue::Int(c.Frame().Width)); });
        // Read after the control's Height and Width in pixels, so these win.
        b.Custom("Size.Height", [](TQRBand& c, const FormValue& v, const ReadContext&) { c.SetNativeHeight(v.AsReal()); },
                 [](const TQRBand& c) { return Optional(FormValue::Real(c.NativeHeight())); });
        // Tenths of a millimetre, as for the height: 1900 is a band 190 mm wide. A run lays out
        // and frames the band from these two sizes, not from the control's pixels.
        b.Custom("Size.Width", [](TQRBand& c, const FormValue& v, const ReadContext&) { c.SetNativeWidth(v.AsReal()); },
                 [](const TQRBand& c) { return Optional(FormValue::Real(c.NativeWidth())); });
        b.Event("BeforePrint", &TQRBand::BeforePrint);
    });

    // Holds the properties common to the two label classes below, which name it as their parent.
    RegisterFormClass<TQRCustomLabel>("TQRCustomLabel", "TQRPrintable", [](PropertyBuilder<TQRCustomLabel>& b) {
        AddFontProperties(b);
        b.Enum("Alignment", &TQRCustomLabel::Alignment, &TQRCustomLabel::SetAlignment,
               {"taLeftJustify", "taRightJustify", "taCenter"}, taLeftJustify);
        b.Boolean("AutoSize", &TQRCustomLabel::AutoSize, &TQRCustomLabel::SetAutoSize, true);
        b.Boolean("Transparent", &TQRCustomLabel::Transparent, &TQRCustomLabel::SetTransparent, false);
        b.Boolean("WordWrap", &TQRCustomLabel::WordWrap, &TQRCustomLabel::SetWordWrap, false);
    });
    // No function is passed because this class adds no property of its own.
    RegisterFormClass<TQRLabel>("TQRLabel", "TQRCustomLabel", nullptr);
    RegisterFormClass<TQRSysData>("TQRSysData", "TQRCustomLabel", [](PropertyBuilder<TQRSysData>& b) {
        b.Enum("Data", &TQRSysData::Data, &TQRSysData::SetData, {"qrsDate", "qrsPageNumber"}, qrsDate);
        b.String("Text", &TQRSysData::Text, &TQRSysData::SetText, std::string());
    });
}
