#include "Control.h"

#include "Application.h"
#include "Widgets_p.h"
#include "platform/graphics/Screen.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Whether a paint event asks only for what lies under the widget's visible
// children. The toolkit paints a parent there whenever a child that does not
// fill its own background repaints (an edit, a progress bar, a label); the
// parent's surface already holds that part, and painting the parent anew
// for each of them would redraw the whole form for a field of text. A paint
// box is no such child: its area is painted anew when the box goes.
bool OnlyUnderChildren(const QWidget* widget, const QRegion& region)
{
    QRegion rest = region;
    for (const QObject* object : widget->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisible() || child->testAttribute(Qt::WA_NoSystemBackground))
            continue;
        rest -= child->geometry();
        if (rest.isEmpty())
            return true;
    }
    return rest.isEmpty();
}

} // namespace

void CustomControlWidget::paintEvent(QPaintEvent* event)
{
    if (!control_)
        return;
    if (!control_->SurfaceCurrent() || !OnlyUnderChildren(this, event->region()))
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
    paintedSize_ = surface_.Image().size();
}

bool TCustomControl::SurfaceCurrent() const
{
    const double ratio = Widget()->devicePixelRatioF();
    const QSize size(int(std::ceil(Width() * ratio)), int(std::ceil(Height() * ratio)));
    const QImage& image = surface_.Image();
    return paintedSize_ == size && image.size() == size && image.devicePixelRatio() == ratio;
}
