/*
 * Passes what happens to a control's widget on to the control: resizes to Resized, focus changes
 * to the FocusTracker, keys and mouse to the virtual hooks, which run inside RunGuarded. The
 * widget still gets the event afterwards, except for a key press that a hook set to zero and a
 * mouse press on a control that was refused the focus.
 */
#include "ControlEventFilter_p.h"

#include "Application.h"
#include "FocusTracker_p.h"
#include "KeyMap_p.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

bool TControl::EventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_->Widget())
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        control_->Resized();
        return false;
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
        // A hook consumes the key by setting it to 0: Return goes in as 13, and if it comes back
        // as 0 the widget does not see the press. Changing it to another code does not alter the
        // Qt event.
        return key == 0 && before != 0;
    }
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a double click as this type, so without it that MouseUp would
    // come without a MouseDown.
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

bool TControl::EventFilter::FocusRefused() const
{
    QWidget* w = control_->Widget();
    return (w->focusPolicy() & Qt::ClickFocus) && w->isEnabled() && w->window()->focusWidget() != w;
}
