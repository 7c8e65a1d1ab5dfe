#include "Control.h"

#include "Application.h"
#include "Widgets_p.h"
#include "platform/graphics/Screen.h"

#include <QPainter>

void CustomControlWidget::paintEvent(QPaintEvent*)
{
    if (!control_)
        return;
    control_->PaintNow();
    QPainter p(this);
    p.drawImage(0, 0, control_->surface_.Image());
}

namespace {
CustomControlWidget* NewCustomWidget()
{
    auto* w = new CustomControlWidget; // owned by the control from here on
    w->setMouseTracking(true);
    return w;
}
} // namespace

TCustomControl::TCustomControl(TComponent* owner) : TCustomControl(owner, NewCustomWidget()) {}

TCustomControl::TCustomControl(TComponent* owner, QWidget* widget) : TWinControl(owner, widget)
{
    if (auto* w = dynamic_cast<CustomControlWidget*>(widget))
        w->SetControl(this);
}

TCustomControl::~TCustomControl()
{
    if (auto* w = dynamic_cast<CustomControlWidget*>(Widget()))
        w->SetControl(nullptr);
    surface_.Finish();
}

TCanvas& TCustomControl::Canvas()
{
    surface_.SetResolution(Screen->PixelsPerInch());
    surface_.Fit(Width(), Height(), Color(), Widget()->devicePixelRatioF());
    return surface_.Canvas();
}

const QImage& TCustomControl::SurfaceImage()
{
    Canvas();
    surface_.Finish();
    return surface_.Image();
}

void TCustomControl::PaintNow()
{
    TCanvas& canvas = Canvas();
    if (erase_) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect({0, 0, Width(), Height()});
    }
    RunGuarded([this] { Paint(); });
    surface_.Finish();
}
