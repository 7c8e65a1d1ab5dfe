/*
 * Wraps toolkit widgets as controls with a parent, alignment, font and tab order. A control and
 * its widget find each other through a widget property, and changes of size, visibility or
 * alignment lead to AlignControls of the parent, which lays its children out again. Parent and
 * child only refer to each other here: ownership lies with the component that is the owner, so
 * either may be destroyed first and each destructor undoes the link.
 */
#include "Control.h"

#include "ControlEventFilter_p.h"

#include <algorithm>

namespace {

const char* const kControlProperty = "tcontrol";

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

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), widget_(widget), filter_(std::make_unique<EventFilter>(this))
{
    // Stored as a void* made from a TControl*, the type FromWidget casts it back to; a pointer to
    // a derived class must not be stored in its place.
    widget_->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
    widget_->installEventFilter(filter_.get());
    widget_->setFocusPolicy(Qt::NoFocus);
    // A control without a parent is not shown until it gets one.
    widget_->setAttribute(Qt::WA_DontShowOnScreen, false);
}

TControl::~TControl()
{
    // The parent forgets the control first; then the filter and the property go, so that events
    // sent while the widget is destroyed do not reach a control half gone.
    if (parent_)
        parent_->RemoveChild(this);
    widget_->removeEventFilter(filter_.get());
    widget_->setProperty(kControlProperty, QVariant());
    widget_.reset();
}

TControl* TControl::FromWidget(const QWidget* widget)
{
    // Climbs the widget's parents, so that an inner part of a composite widget leads to the
    // control around it.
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
    // Saved because setParent moves the widget to the corner of its new parent. It also hides it,
    // which is why visibility is applied again at the end.
    const QRect geometry = widget_->geometry();
    widget_->setParent(parent ? parent->Widget() : nullptr);
    widget_->setGeometry(geometry);
    if (parent) {
        parent->AddChild(this);
        if (align_ != alNone)
            parent->AlignControls();
        if (parentFont_) {
            // The font is copied at this moment, and only while the control follows its parent's
            // font.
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
void TControl::SetWidth(int v)
{
    widget_->resize(std::max(0, v), widget_->height());
    Resized();
}
void TControl::SetHeight(int v)
{
    widget_->resize(widget_->width(), std::max(0, v));
    Resized();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
    Resized();
}

// Lays out the control's own children, then its siblings. When the parent's AlignControls caused
// the resize, its aligning_ flag turns the second call into nothing.
void TControl::Resized()
{
    // A hidden widget hears of its new size only when it is shown.
    if (auto* container = dynamic_cast<TWinControl*>(this))
        container->AlignControls();
    if (align_ != alNone && parent_)
        parent_->AlignControls();
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    // Called for alNone too: the control keeps its bounds, and the aligned siblings close the gap.
    if (parent_)
        parent_->AlignControls();
}

void TControl::SetVisible(bool v)
{
    visible_ = v;
    // Without a parent the widget would open as a window of its own, so only the wish is kept and
    // SetParent applies it.
    if (parent_ || !v)
        widget_->setVisible(v);
    if (parent_ && align_ != alNone)
        parent_->AlignControls();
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
    // Comes last, so that it finds the widget with its new font and colours.
    FontApplied();
}

void TControl::Invalidate() { widget_->update(); }
void TControl::Repaint() { widget_->repaint(); }

bool TControl::Focused() const { return widget_->hasFocus(); }

bool TControl::CanFocus() const
{
    // The widget also counts as disabled when a parent widget is.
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
    // The children belong to their owners, not to this container. Their widgets are detached
    // because the toolkit would otherwise delete them with this one, and parent_ is cleared so
    // that a child destroyed later does not call RemoveChild here.
    for (TControl* child : children_) {
        child->parent_ = nullptr;
        child->widget_->setParent(nullptr);
    }
}

void TWinControl::AddChild(TControl* child)
{
    children_.push_back(child);
}

void TWinControl::RemoveChild(TControl* child)
{
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Stacks the visible aligned children from the top in the order they were added. At a height of
// 300, alTop children of 40 and 60 start at 0 and 40, and an alClient child after them gets top
// 100 and height 200; a second alClient would get height 0.
void TWinControl::AlignControls()
{
    // SetBounds below comes back here through the child's Resized; the flag stops that recursion.
    if (aligning_)
        return;
    aligning_ = true;
    const int width = Widget()->width();
    int top = 0;
    const int bottom = Widget()->height();
    for (TControl* child : children_) {
        if (!child->Visible())
            continue;
        switch (child->Align()) {
        case alTop:
            child->SetBounds(0, top, width, child->Height());
            top += child->Height();
            break;
        case alClient:
            child->SetBounds(0, top, width, std::max(0, bottom - top));
            top = bottom;
            break;
        case alNone:
            break;
        }
    }
    aligning_ = false;
}

std::vector<TControl*> TWinControl::ControlsInTabOrder() const
{
    std::vector<TControl*> order = children_;
    std::stable_sort(order.begin(), order.end(), [](TControl* a, TControl* b) {
        // A negative order sorts last, as 1048576, and equal ones keep the order in which they
        // were added: 2, -1, 0 becomes 0, 2, -1.
        const int ta = a->TabOrder() < 0 ? 1 << 20 : a->TabOrder();
        const int tb = b->TabOrder() < 0 ? 1 << 20 : b->TabOrder();
        return ta < tb;
    });
    return order;
}

void TWinControl::ApplyTabOrder()
{
    std::vector<TControl*> order;
    // Containers stay in the chain even when they take no focus themselves.
    for (TControl* c : ControlsInTabOrder())
        if (c->Widget()->focusPolicy() != Qt::NoFocus || dynamic_cast<TWinControl*>(c))
            order.push_back(c);
    // The pairs must be linked from front to back, a to b and then b to c, because each call
    // places the second widget after the first.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}
