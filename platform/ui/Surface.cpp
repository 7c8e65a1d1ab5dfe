#include "Surface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void TSurface::Fit(int width, int height, TColor fill, double pixelRatio)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (!device_) {
        device_ = std::make_unique<ImageDevice>(&image_, dpi_, TRect{});
        canvas_.SetDevice(device_.get());
    }
    device_->SetResolution(dpi_, dpi_);
    // On a zoomed desktop the image has the screen's pixels, drawn on in the
    // control's own coordinates, so that text stays sharp.
    const int physicalWidth = int(std::ceil(width * pixelRatio));
    const int physicalHeight = int(std::ceil(height * pixelRatio));
    if (image_.width() == physicalWidth && image_.height() == physicalHeight && image_.devicePixelRatio() == pixelRatio)
        return;
    Finish();
    QImage grown(physicalWidth, physicalHeight, QImage::Format_RGB32);
    grown.setDevicePixelRatio(pixelRatio);
    grown.fill(ToQColor(fill));
    if (!image_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(grown);
    device_->SetExtent({0, 0, width, height});
}

void TSurface::Finish()
{
    if (device_)
        device_->Finish();
}
