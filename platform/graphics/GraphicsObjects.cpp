#include "GraphicsObjects.h"

#include <cmath>
#include <cstdlib>

int TFont::Size() const
{
    // Size and Height are tied by points = -height * 72 / ppi.
    return int(std::lround(-double(height_) * 72.0 / pixelsPerInch_));
}

void TFont::SetSize(int points)
{
    height_ = -int(std::lround(double(points) * pixelsPerInch_ / 72.0));
}
