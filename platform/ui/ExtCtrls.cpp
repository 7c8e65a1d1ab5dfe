/*
 * Lets a paint box draw on the surface of its parent, having none of its own. A call on its canvas
 * reaches Device, which moves the coordinates by the box's position and draws through the parent's
 * canvas device, then reports the touched area to ParentPainter. That queues an update and answers
 * the next paint event with the surface as it stands. All this needs a TCustomControl as parent;
 * without one drawing does nothing and text measures as zero.
 */
#include "ExtCtrls.h"

#include "Registration.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

// Rectangles that do not meet give an inverted result: spans 0 to 10 and 20 to 30 yield Left 20
// and Right 10. FillRect therefore tests for emptiness before it draws.
TRect Intersect(const TRect& a, const TRect& b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

TRect Offset(const TRect& r, int dx, int dy)
{
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

} // namespace

// Once the box has drawn, the parent's next paint event shows the parent's
// surface as it stands instead of painting it anew, which would erase what
// the box drew. Freeing the box (or a later real repaint) paints it anew.
class TPaintBox::ParentPainter : public QObject {
public:
    explicit ParentPainter(TCustomControl* parent) : parent_(parent), widget_(parent->Widget())
    {
        widget_->installEventFilter(this);
    }
    ~ParentPainter() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    // Null once the widget is destroyed, which clears the QPointer; parent_ alone would keep the
    // stale address.
    TCustomControl* Parent() const { return widget_ ? parent_ : nullptr; }
    void Show(const TRect& r)
    {
        // An empty area brings no paint event, so the flag would stay set and swallow a later real
        // repaint.
        if (!widget_ || r.IsEmpty())
            return;
        pending_ = true;
        widget_->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != widget_ || event->type() != QEvent::Paint || !pending_)
            return false;
        pending_ = false;
        QPainter p(widget_);
        p.drawImage(0, 0, parent_->SurfaceImage());
        // Keeps the widget's own paint handler from running, as it could paint the parent anew
        // over the drawing.
        return true;
    }

private:
    TCustomControl* parent_;
    QPointer<QWidget> widget_;
    bool pending_ = false;
};

// Draws on the parent's surface through the parent's own canvas device.
class TPaintBox::Device : public CanvasDevice {
public:
    explicit Device(TPaintBox* box) : box_(box) {}

    int DpiX() const override { return Target() ? Target()->DpiX() : 96; }
    int DpiY() const override { return Target() ? Target()->DpiY() : 96; }
    TRect Extent() const override { return {0, 0, box_->Width(), box_->Height()}; }

    void FillRect(const TRect& r, TColor color) override
    {
        CanvasDevice* target = Target();
        if (!target)
            return;
        // With the box at 10, 20 and sized 100 by 50, {90, 40, 120, 60} moves to {100, 60, 130,
        // 80} and is cut to {100, 60, 110, 70}.
        const TRect clipped = Intersect(Offset(r, box_->Left(), box_->Top()), Box());
        if (clipped.IsEmpty())
            return;
        target->FillRect(clipped, color);
        Shown(clipped);
    }

    void FrameRect(const TRect& r, const TPen& pen) override
    {
        // Other pen styles go to the target whole, since filled strips would come out solid.
        if (pen.Style() != psSolid) {
            if (CanvasDevice* target = Target()) {
                const TRect moved = Offset(r, box_->Left(), box_->Top());
                target->FrameRect(moved, pen);
                Shown(moved);
            }
            return;
        }
        // The pen's rings as strips, each clipped to the box.
        for (int i = 0; i < pen.Width(); ++i) {
            // The frame grows inwards: {0, 0, 4, 4} with width 3 gives that ring, then {1, 1, 3,
            // 3}, and stops at the empty {2, 2, 2, 2}.
            const TRect f{r.Left + i, r.Top + i, r.Right - i, r.Bottom - i};
            if (f.IsEmpty())
                break;
            FillRect({f.Left, f.Top, f.Right, f.Top + 1}, pen.Color());
            FillRect({f.Left, f.Bottom - 1, f.Right, f.Bottom}, pen.Color());
            FillRect({f.Left, f.Top, f.Left + 1, f.Bottom}, pen.Color());
            FillRect({f.Right - 1, f.Top, f.Right, f.Bottom}, pen.Color());
        }
    }

    void Line(TPoint a, TPoint b, const TPen& pen) override
    {
        if (CanvasDevice* target = Target()) {
            const int dx = box_->Left(), dy = box_->Top();
            target->Line({a.X + dx, a.Y + dy}, {b.X + dx, b.Y + dy}, pen);
            Shown(Box());
        }
    }

    void Text(TPoint cell, std::string_view text, const TFont& font, std::optional<TColor> background,
              std::optional<TRect> clip) override
    {
        if (CanvasDevice* target = Target()) {
            const int dx = box_->Left(), dy = box_->Top();
            // Text gets a limit even when the caller gives none, so that a long string ends at the
            // box's edge.
            const TRect limit = clip ? Intersect(Offset(*clip, dx, dy), Box()) : Box();
            target->Text({cell.X + dx, cell.Y + dy}, text, font, background, limit);
            Shown(limit);
        }
    }

    TSize TextExtent(std::string_view text, const TFont& font) override
    {
        CanvasDevice* target = Target();
        return target ? target->TextExtent(text, font) : TSize{};
    }

    void InvertFocusRect(const TRect& r) override
    {
        if (CanvasDevice* target = Target()) {
            const TRect moved = Offset(r, box_->Left(), box_->Top());
            target->InvertFocusRect(moved);
            Shown(moved);
        }
    }

private:
    TRect Box() const { return {box_->Left(), box_->Top(), box_->Left() + box_->Width(), box_->Top() + box_->Height()}; }

    // Looked up for each call and not kept, because Canvas() fits the surface to the parent's
    // present size and the parent can change or go.
    CanvasDevice* Target() const
    {
        TCustomControl* parent = box_->parentPainter_ ? box_->parentPainter_->Parent() : nullptr;
        return parent ? parent->Canvas().Device() : nullptr;
    }

    // Call only after Target() gave a device, which proves that parentPainter_ is set.
    void Shown(const TRect& r) { box_->parentPainter_->Show(r); }

    TPaintBox* box_;
};

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner, new QWidget), device_(std::make_unique<Device>(this))
{
    // Only a surface: the mouse goes to whatever lies below.
    Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Also makes OnlyUnderChildren pass over the box, so the parent paints the area anew instead
    // of reusing its surface.
    Widget()->setAttribute(Qt::WA_NoSystemBackground);
    canvas_.SetDevice(device_.get());
}

TPaintBox::~TPaintBox()
{
    canvas_.SetDevice(nullptr);
    if (parentPainter_) {
        // Fetched before the painter goes. The painter must be gone before the repaint runs, or
        // its filter could show the old drawing once more.
        TCustomControl* parent = parentPainter_->Parent();
        parentPainter_.reset();
        if (parent)
            parent->Widget()->update(Widget()->geometry());
    }
}

void TPaintBox::SetParent(TWinControl* parent)
{
    if (parentPainter_) {
        // Done before the move, while the geometry still refers to the old parent.
        if (TCustomControl* old = parentPainter_->Parent())
            old->Widget()->update(Widget()->geometry());
        parentPainter_.reset();
    }
    TControl::SetParent(parent);
    if (auto* surface = dynamic_cast<TCustomControl*>(parent))
        parentPainter_ = std::make_unique<ParentPainter>(surface);
}

void RegisterExtControls()
{
    RegisterFormClass<TPaintBox>("TPaintBox", "TControl", nullptr);
}
