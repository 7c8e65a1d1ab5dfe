#pragma once
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/PainterDevice.h"

#include <QImage>

#include <memory>

// The surface a control's canvas draws on: an image as large as the control,
// shown by its paint event. What is drawn on it stays until drawn over.
class TSurface {
public:
    TCanvas& Canvas() { return canvas_; }
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    // Keeps the surface at the given size in the control's pixels (each
    // pixelRatio screen pixels wide); new area takes the colour.
    void Fit(int width, int height, TColor fill, double pixelRatio = 1.0);
    // Ends drawing so the image can be read or shown.
    void Finish();
    void SetResolution(int dpi) { dpi_ = dpi; }

private:
    QImage image_;
    TCanvas canvas_;
    std::unique_ptr<ImageDevice> device_;
    int dpi_ = 96;
};
