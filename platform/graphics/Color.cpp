/*
 * Turns colour values into plain RGB and to or from QColor, reading the application's palette anew
 * for each system colour.
 */
#include "Color.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole RoleOf(TColor system)
{
    // The low byte picks the role: clWindow (0x80000005) gives 5, so Base, while clBtnFace's 15
    // falls to the default, Button.
    switch (system & 0xFF) {
    case 5: return QPalette::Base;
    case 8: return QPalette::Text;
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 16: return QPalette::Dark;
    case 17: return QPalette::PlaceholderText;
    case 20: return QPalette::Light;
    default: return QPalette::Button;
    }
}

} // namespace

TColor FromQColor(const QColor& color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}

TColor ColorToRGB(TColor color)
{
    if (color >= 0)
        return color & 0xFFFFFF;
    const QPalette palette = QGuiApplication::palette();
    return FromQColor(palette.color(QPalette::Active, RoleOf(color)));
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // Red sits in the lowest byte, so clNavy, 0x800000, unpacks to (0, 0, 128).
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
