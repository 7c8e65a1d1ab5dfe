#pragma once
#include "FormResource.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsObjects.h"

// Registers the platform's own component classes with the form reader. The
// program registers its classes once at start, layer by layer from the
// bottom: these, the report layer's, the barcode control.
void RegisterPlatformClasses();

// Colour values of form resources: an identifier (clNavy) or a number.
TColor ColorFromValue(const FormValue& value);
FormValue ColorToValue(TColor color);
TFontStyles FontStylesFromValue(const FormValue& value);
FormValue FontStylesToValue(TFontStyles styles);

// The Font.* properties of a class with a Font() and FontChanged().
template <class T>
void AddFontProperties(PropertyBuilder<T>& b)
{
    b.Custom("Font.Charset", [](T& c, const FormValue& v, const ReadContext&) { c.Font().SetCharset(int(v.AsInt())); c.SetParentFont(false); },
             [](const T&) { return std::optional<FormValue>(); });
    b.Custom("Font.Color", [](T& c, const FormValue& v, const ReadContext&) { c.Font().SetColor(ColorFromValue(v)); c.SetParentFont(false); c.FontChanged(); },
             [](const T& c) { return c.ParentFont() ? std::optional<FormValue>() : std::optional<FormValue>(ColorToValue(c.Font().Color())); });
    b.Custom("Font.Height", [](T& c, const FormValue& v, const ReadContext&) { c.Font().SetHeight(int(v.AsInt())); c.SetParentFont(false); c.FontChanged(); },
             [](const T& c) { return c.ParentFont() ? std::optional<FormValue>() : std::optional<FormValue>(FormValue::Int(c.Font().Height())); });
    b.Custom("Font.Name", [](T& c, const FormValue& v, const ReadContext&) { c.Font().SetName(v.AsString()); c.SetParentFont(false); c.FontChanged(); },
             [](const T& c) { return c.ParentFont() ? std::optional<FormValue>() : std::optional<FormValue>(FormValue::Str(c.Font().Name())); });
    b.Custom("Font.Style", [](T& c, const FormValue& v, const ReadContext&) { c.Font().SetStyle(FontStylesFromValue(v)); c.SetParentFont(false); c.FontChanged(); },
             [](const T& c) { return c.ParentFont() ? std::optional<FormValue>() : std::optional<FormValue>(FontStylesToValue(c.Font().Style())); });
}
