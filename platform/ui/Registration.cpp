/*
 * Tells the form reader which base component classes there are, which class each derives from and
 * which named properties and events a form may set on it, and converts colours and font styles
 * between form values and the types the controls use. RegisterPlatformClasses is the way in: it
 * runs RegisterControls here, then the registration functions of the other control groups. The
 * converters also serve the Font.* properties that AddFontProperties adds, so a name accepted for
 * Color is accepted for Font.Color too.
 */
#include "Registration.h"

#include "Control.h"
#include "ExtCtrls.h"
#include "ExtDialogs.h"
#include "Form.h"
#include "StdCtrls.h"
#include "Grids.h"

#include <array>
#include <utility>

namespace {

// Searched from the front in both directions: by name when reading, by value when writing. Were
// two names to share a value, the earlier one would be written.
const std::array<std::pair<const char*, TColor>, 19> kColorNames{{
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clNavy", clNavy},
    {"clGray", clGray}, {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime},
    {"clBlue", clBlue}, {"clYellow", clYellow}, {"clWhite", clWhite}, {"clBtnFace", clBtnFace},
    {"clWindow", clWindow}, {"clWindowText", clWindowText}, {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText}, {"clBtnShadow", clBtnShadow}, {"clBtnHighlight", clBtnHighlight},
    {"clGrayText", clGrayText},
}};

// The style identifiers, by bit (fsBold is 1).
const std::array<const char*, 4> kFontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// Each class names its parent by string, and the parent is registered above it; keep that order
// when adding a class.
void RegisterControls()
{
    RegisterFormClass<TComponent>("TComponent", "", [](PropertyBuilder<TComponent>& b) {
        b.Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
    });
    RegisterFormClass<TControl>("TControl", "TComponent", [](PropertyBuilder<TControl>& b) {
        b.Integer("Left", &TControl::Left, &TControl::SetLeft);
        b.Integer("Top", &TControl::Top, &TControl::SetTop);
        b.Integer("Width", &TControl::Width, &TControl::SetWidth);
        b.Integer("Height", &TControl::Height, &TControl::SetHeight);
        b.Enum("Align", &TControl::Align, &TControl::SetAlign, {"alNone", "alTop", "alClient"}, alNone);
        b.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault);
        b.String("Hint", &TControl::Hint, &TControl::SetHint, std::string());
        b.Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0);
        b.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
        b.String("Caption", &TControl::Caption, &TControl::SetCaption, std::string());
        // The getter yields no value, so a colour is taken from a form but not handed back for
        // writing.
        b.Custom("Color", [](TControl& c, const FormValue& v, const ReadContext&) { c.SetColor(ColorFromValue(v)); },
                 [](const TControl&) { return std::optional<FormValue>(); });
        b.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
        AddFontProperties(b);
        b.Integer("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder, -1);
        b.Boolean("TabStop", &TControl::TabStop, &TControl::SetTabStop, false);
        b.Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true);
        b.Event("OnClick", &TControl::OnClick);
        b.Event("OnEnter", &TControl::OnEnter);
        b.Event("OnExit", &TControl::OnExit);
        b.Event("OnKeyDown", &TControl::OnKeyDown);
        b.Event("OnMouseDown", &TControl::OnMouseDown);
        b.Event("OnMouseMove", &TControl::OnMouseMove);
        b.Event("OnMouseUp", &TControl::OnMouseUp);
    });
    // No property table: these two add nothing to what TControl offers.
    RegisterFormClass<TWinControl>("TWinControl", "TControl", nullptr);
    RegisterFormClass<TCustomControl>("TCustomControl", "TWinControl", nullptr);
    RegisterFormClass<TForm>("TForm", "TCustomControl", [](PropertyBuilder<TForm>& b) {
        b.Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle,
               {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
        b.Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth);
        b.Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight);
        b.Enum("Position", &TForm::Position, &TForm::SetPosition,
               {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
        b.Enum("WindowState", &TForm::WindowState, &TForm::SetWindowState, {"wsNormal", "wsMinimized", "wsMaximized"});
        b.Event("OnCreate", &TForm::OnCreate);
        b.Event("OnShow", &TForm::OnShow);
        b.Event("OnDestroy", &TForm::OnDestroy);
        b.Event("OnClose", &TForm::OnClose);
        b.Event("OnCloseQuery", &TForm::OnCloseQuery);
    });
}

} // namespace

TColor ColorFromValue(const FormValue& value)
{
    // A number is taken as the colour itself, without a check against the table.
    if (value.kind == FormValue::Kind::Integer)
        return TColor(value.integer);
    for (const auto& [name, color] : kColorNames)
        if (value.AsIdent() == name)
            return color;
    // Names are compared exactly, case included; an unknown one fails the read rather than falling
    // back to some colour.
    throw EReadError("Invalid colour " + value.AsIdent());
}

// The reverse of ColorFromValue: a colour without a name is given as a number, which that function
// reads back unchanged.
FormValue ColorToValue(TColor color)
{
    for (const auto& [name, c] : kColorNames)
        if (c == color)
            return FormValue::Ident(name);
    return FormValue::Int(color);
}

TFontStyles FontStylesFromValue(const FormValue& value)
{
    // A name's place in the table is its bit, so fsBold with fsUnderline is 1 + 4 = 5.
    return TFontStyles::FromBits(SetBitsFromValue(value, kFontStyleNames, "font style"));
}

FormValue FontStylesToValue(TFontStyles styles)
{
    return SetBitsToValue(styles.Bits(), kFontStyleNames);
}

void RegisterPlatformClasses()
{
    // The base classes come first because the groups below name TControl, TWinControl and
    // TCustomControl as parents.
    RegisterControls();
    RegisterStdControls();
    RegisterGridControls();
    RegisterDialogClasses();
    RegisterExtControls();
}
