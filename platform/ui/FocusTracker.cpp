#include "FocusTracker_p.h"

#include "Application.h"
#include "Control.h"

FocusTracker::FocusTracker(QWidget* window) : QObject(window) { setObjectName(Name()); }

FocusTracker& FocusTracker::Of(QWidget* widget)
{
    QWidget* window = widget->window();
    // Found by its name: the class has no meta-object of its own to find it by.
    if (auto* tracker = window->findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly))
        return *static_cast<FocusTracker*>(tracker);
    return *new FocusTracker(window); // owned by the window
}

void FocusTracker::FocusIn(TControl* control, Qt::FocusReason reason)
{
    if (exiting_ || entered_ == control->Widget())
        return;
    entered_ = control->Widget();
    // Activation of the window gives no OnEnter: only a move of the
    // focus between controls does.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        RunGuarded([control] { control->DoEnter(); });
}

void FocusTracker::FocusOut(TControl* control, Qt::FocusReason reason)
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

QString FocusTracker::Name() { return QStringLiteral("kody-focus-tracker"); }
