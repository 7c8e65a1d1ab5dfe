#pragma once
// Report lengths during a run are tenths of a millimetre, 254 to the inch.
// Every conversion between them and pixels goes through here, so that a
// position on a page, on the screen and in the tests is rounded alike.
#include <cmath>

inline constexpr double kTenthsPerInch = 254.0;

// Tenths of a millimetre as pixels at dpi, not rounded.
inline double TenthsInPixels(double tenths, double dpi)
{
    return tenths * dpi / kTenthsPerInch;
}

// Tenths of a millimetre as whole pixels at dpi: the nearest, a half away
// from zero (0.5 gives 1, -0.5 gives -1).
inline int TenthsToPixels(double tenths, double dpi)
{
    return int(std::lround(TenthsInPixels(tenths, dpi)));
}

// Pixels at dpi as tenths of a millimetre.
inline double PixelsToTenths(double pixels, double dpi)
{
    return pixels * kTenthsPerInch / dpi;
}
