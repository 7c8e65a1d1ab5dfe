#include "Control.h"

#include "Application.h"
#include "Widgets_p.h"
#include "platform/graphics/Screen.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const char* const kControlProperty = "tcontrol";

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

Qt::CursorShape ShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

int VirtualKeyOf(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    default: return 0;
    }
}

namespace {

// Which control of a window holds the focus as far as OnEnter and OnExit are
// concerned. The toolkit moves its own focus before it tells the control that
// loses it, so while an OnExit handler runs the toolkit focus may already sit
// on the control the user was heading for, leave it when a message box takes
// and gives back the focus, or be moved elsewhere by the handler. None of
// that is a move between controls: the events are held back while the
// handler runs, and afterwards the control that ends up with the focus is
// entered once (no control is entered when the focus went back to the one
// just left).
class FocusTracker : public QObject {
public:
    explicit FocusTracker(QWidget* window) : QObject(window) { setObjectName(Name()); }

    static FocusTracker& Of(QWidget* widget)
    {
        QWidget* window = widget->window();
        // Found by its name: the class has no meta-object of its own to find it by.
        if (auto* tracker = window->findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly))
            return *static_cast<FocusTracker*>(tracker);
        return *new FocusTracker(window); // owned by the window
    }

    void FocusIn(TControl* control, Qt::FocusReason reason)
    {
        if (exiting_ || entered_ == control->Widget())
            return;
        entered_ = control->Widget();
        // Activation of the window gives no OnEnter: only a move of the
        // focus between controls does.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunGuarded([control] { control->DoEnter(); });
    }

    void FocusOut(TControl* control, Qt::FocusReason reason)
    {
        if (exiting_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            entered_ != control->Widget())
            return;
        QPointer<QWidget> window = control->Widget()->window();
        exiting_ = true;
        RunGuarded([control] { control->DoExit(); });
        exiting_ = false;
        if (!window)
            return;
        // Where the toolkit focus is now (or will be once the window is
        // active again).
        QWidget* focus = window->focusWidget();
        TControl* next = focus ? TControl::FromWidget(focus) : nullptr;
        if (!next || next->Widget() != focus) {
            entered_ = nullptr;
            return;
        }
        if (entered_ == focus)
            return;
        entered_ = focus;
        RunGuarded([next] { next->DoEnter(); });
    }

private:
    static QString Name() { return QStringLiteral("kody-focus-tracker"); }

    QPointer<QWidget> entered_;
    bool exiting_ = false;
};

} // namespace

// Turns the widget's focus, key and mouse events into the control's hooks.
class TControl::EventFilter : public QObject {
public:
    explicit EventFilter(TControl* control) : control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != control_->Widget())
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            FocusTracker::Of(control_->Widget()).FocusIn(control_, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::FocusOut:
            FocusTracker::Of(control_->Widget()).FocusOut(control_, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            int key = VirtualKeyOf(e->key());
            if (key == 0)
                return false;
            const int before = key;
            RunGuarded([&] { control_->KeyDown(key, ShiftOf(e->modifiers())); });
            return key == 0 && before != 0;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (FocusRefused())
                return true;
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = e->position().toPoint();
            RunGuarded([&] { control_->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
            return false;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = e->position().toPoint();
            RunGuarded([&] { control_->MouseMove(ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = e->position().toPoint();
            RunGuarded([&] { control_->MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
            return false;
        }
        default:
            return false;
        }
    }

private:
    // The toolkit gives a control that takes the focus on a click the focus
    // before the press reaches it. When the control that had the focus kept
    // it (its exit handler moved the focus back), the press goes no further:
    // a button does not click, a list does not select.
    bool FocusRefused() const
    {
        QWidget* w = control_->Widget();
        return (w->focusPolicy() & Qt::ClickFocus) && w->isEnabled() && w->window()->focusWidget() != w;
    }

    TControl* control_;
};

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), widget_(widget), alive_(widget), filter_(std::make_unique<EventFilter>(this))
{
    widget_->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
    widget_->installEventFilter(filter_.get());
    widget_->setFocusPolicy(Qt::NoFocus);
    // A control without a parent is not shown until it gets one.
    widget_->setAttribute(Qt::WA_DontShowOnScreen, false);
}

TControl::~TControl()
{
    if (parent_)
        parent_->RemoveChild(this);
    if (alive_) {
        alive_->removeEventFilter(filter_.get());
        alive_->setProperty(kControlProperty, QVariant());
        widget_.reset();
    } else {
        (void)widget_.release(); // the toolkit has destroyed it already
    }
}

TControl* TControl::FromWidget(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant v = widget->property(kControlProperty);
        if (v.isValid())
            return static_cast<TControl*>(v.value<void*>());
    }
    return nullptr;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent_ == parent)
        return;
    if (parent_)
        parent_->RemoveChild(this);
    parent_ = parent;
    const QRect geometry = widget_->geometry();
    widget_->setParent(parent ? parent->Widget() : nullptr);
    widget_->setGeometry(geometry);
    if (parent) {
        parent->AddChild(this);
        if (parentFont_) {
            font_ = parent->Font();
            FontChanged();
        }
        widget_->setVisible(visible_);
    }
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

void TControl::SetLeft(int v) { widget_->move(v, widget_->y()); }
void TControl::SetTop(int v) { widget_->move(widget_->x(), v); }
void TControl::SetWidth(int v) { widget_->resize(std::max(0, v), widget_->height()); }
void TControl::SetHeight(int v) { widget_->resize(widget_->width(), std::max(0, v)); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void TControl::SetVisible(bool v)
{
    visible_ = v;
    if (parent_ || !v)
        widget_->setVisible(v);
}

void TControl::SetEnabled(bool v)
{
    enabled_ = v;
    widget_->setEnabled(v);
}

void TControl::SetCaption(std::string text)
{
    caption_ = std::move(text);
    CaptionChanged();
}

void TControl::SetHint(std::string text)
{
    hint_ = std::move(text);
    widget_->setToolTip(QString::fromStdString(hint_));
}

void TControl::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    if (cursor == crDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(ShapeOf(cursor));
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    ApplyColor();
}

void TControl::ApplyColor()
{
    QPalette palette = widget_->palette();
    palette.setColor(widget_->backgroundRole(), ToQColor(color_));
    widget_->setPalette(palette);
}

void TControl::FontChanged()
{
    widget_->setFont(ToQFont(font_));
    QPalette palette = widget_->palette();
    const QColor text = ToQColor(font_.Color());
    // A disabled control keeps the desktop's grey text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    widget_->setPalette(palette);
    FontApplied();
}

void TControl::Invalidate() { widget_->update(); }
void TControl::Repaint() { widget_->repaint(); }
void TControl::Update() { widget_->repaint(); }

bool TControl::Focused() const { return widget_->hasFocus(); }

bool TControl::CanFocus() const
{
    return widget_->focusPolicy() != Qt::NoFocus && widget_->isEnabled();
}

void TControl::SetFocus()
{
    widget_->setFocus(Qt::OtherFocusReason);
}

void TControl::SetTabStop(bool v)
{
    tabStop_ = v;
    widget_->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

void TControl::Click() { if (OnClick) OnClick(this); }
void TControl::DoEnter() { if (OnEnter) OnEnter(this); }
void TControl::DoExit() { if (OnExit) OnExit(this); }
void TControl::KeyDown(int& key, TShiftState shift) { if (OnKeyDown) OnKeyDown(this, key, shift); }
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) { if (OnMouseDown) OnMouseDown(this, b, s, x, y); }
void TControl::MouseMove(TShiftState s, int x, int y) { if (OnMouseMove) OnMouseMove(this, s, x, y); }
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) { if (OnMouseUp) OnMouseUp(this, b, s, x, y); }

TWinControl::~TWinControl()
{
    for (TControl* child : children_)
        child->parent_ = nullptr;
}

void TWinControl::AddChild(TControl* child)
{
    children_.push_back(child);
}

void TWinControl::RemoveChild(TControl* child)
{
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void TWinControl::ApplyTabOrder()
{
    std::vector<TControl*> order;
    for (TControl* c : children_)
        if (c->Widget()->focusPolicy() != Qt::NoFocus || dynamic_cast<TWinControl*>(c))
            order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](TControl* a, TControl* b) {
        const int ta = a->TabOrder() < 0 ? 1 << 20 : a->TabOrder();
        const int tb = b->TabOrder() < 0 ? 1 << 20 : b->TabOrder();
        return ta < tb;
    });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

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
