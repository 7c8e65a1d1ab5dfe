// Moving and resizing a barcode control with the mouse: a press near an edge
// or corner grabs it, elsewhere the whole control; a rubber band on the
// parent follows the mouse, and the release applies the bounds when they are
// more than 8 pixels wide and high.
#include "barqr3.h"

#include "platform/ui/ExtCtrls.h"

#include <QPointer>

TPaintBox* RubberBandBox = nullptr;

namespace {

// The box's widget, to know whether the box still exists: its owner (the
// parent) may have gone with the box while an operation was in progress.
QPointer<QWidget> rubberBandWidget;

TPaintBox* LiveRubberBand()
{
    if (RubberBandBox && !rubberBandWidget)
        RubberBandBox = nullptr;
    return RubberBandBox;
}

void FreeRubberBand()
{
    if (TPaintBox* box = LiveRubberBand())
        if (TComponent* owner = box->Owner())
            owner->FreeComponent(box);
    RubberBandBox = nullptr;
    rubberBandWidget = nullptr;
}

bool BigEnough(const TRect& r)
{
    return r.Right - r.Left > 8 && r.Bottom - r.Top > 8;
}

} // namespace

void TQRBarcode::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TQRPrintable::MouseDown(button, shift, x, y);
    if (!mouseEditing_)
        return;
    grabLeft_ = x < 3;
    grabTop_ = y < 3;
    grabBottom_ = y > Height() - 7;
    grabRight_ = x > Width() - 7;
    pressPoint_ = {x, y};
    startBounds_ = {Left(), Top(), Left() + Width(), Top() + Height()};
    newBounds_ = startBounds_;
    bandRecorded_ = false;

    // A press of another button while one is held starts afresh: the box of
    // the earlier press goes, with the band it showed.
    FreeRubberBand();
    if (TWinControl* parent = Parent()) {
        RubberBandBox = NewComponent<TPaintBox>(parent);
        rubberBandWidget = RubberBandBox->Widget();
        RubberBandBox->SetParent(parent);
        RubberBandBox->Canvas().Brush().SetStyle(bsClear);
        RubberBandBox->SetHeight(parent->Height() - 1);
        RubberBandBox->SetWidth(parent->Width() - 1);
    }
    moving_ = !grabLeft_ && !grabTop_ && !grabRight_ && !grabBottom_;
}

void TQRBarcode::MouseMove(TShiftState shift, int x, int y)
{
    TQRPrintable::MouseMove(shift, x, y);
    if (!mouseEditing_)
        return;
    const bool inOperation = grabTop_ || grabLeft_ || grabRight_ || grabBottom_ || moving_;
    if (!inOperation) {
        const bool left = x < 3;
        const bool top = y < 3;
        const bool right = x > Width() - 7;
        const bool bottom = y > Height() - 7;
        TCursor cursor = crArrow;
        if (left)
            cursor = top ? crSizeNWSE : bottom ? crSizeNESW : crSizeWE;
        else if (right)
            cursor = top ? crSizeNESW : bottom ? crSizeNWSE : crSizeWE;
        else if (top || bottom)
            cursor = crSizeNS;
        SetCursor(cursor);
        return;
    }

    UpdateRubberBand(x, y);
    TPaintBox* box = LiveRubberBand();
    if (!box) {
        bandBounds_ = newBounds_;
        bandRecorded_ = true;
        return;
    }
    TCanvas& canvas = box->Canvas();
    canvas.Pen().SetWidth(2);
    if (bandRecorded_) {
        canvas.Pen().SetColor(Parent() ? Parent()->Color() : Color());
        canvas.Rectangle(bandBounds_);
    }
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(Color());
    if (BigEnough(newBounds_))
        canvas.Rectangle(newBounds_);
    bandBounds_ = newBounds_;
    bandRecorded_ = true;
}

void TQRBarcode::UpdateRubberBand(int x, int y)
{
    const int dx = x - pressPoint_.X;
    const int dy = y - pressPoint_.Y;
    if (grabLeft_)
        newBounds_.Left = startBounds_.Left + dx;
    if (grabRight_)
        newBounds_.Right = startBounds_.Right + dx;
    if (grabTop_)
        newBounds_.Top = startBounds_.Top + dy;
    if (grabBottom_)
        newBounds_.Bottom = startBounds_.Bottom + dy;
    if (moving_)
        newBounds_ = {startBounds_.Left + dx, startBounds_.Top + dy, startBounds_.Right + dx, startBounds_.Bottom + dy};
}

void TQRBarcode::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (mouseEditing_) {
        const bool inOperation = grabTop_ || grabLeft_ || grabRight_ || grabBottom_ || moving_;
        if (inOperation) {
            if (BigEnough(newBounds_)) {
                Hide();
                SetTop(newBounds_.Top);
                SetLeft(newBounds_.Left);
                SetHeight(newBounds_.Bottom - newBounds_.Top);
                SetWidth(newBounds_.Right - newBounds_.Left);
                Show();
            }
            FreeRubberBand();
        }
        grabTop_ = grabLeft_ = grabRight_ = grabBottom_ = moving_ = false;
    }
    TQRPrintable::MouseUp(button, shift, x, y);
}
