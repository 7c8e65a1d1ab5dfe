#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

class TControl;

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
    explicit FocusTracker(QWidget* window);

    // The tracker of the widget's window, made when first asked for.
    static FocusTracker& Of(QWidget* widget);

    void FocusIn(TControl* control, Qt::FocusReason reason);
    void FocusOut(TControl* control, Qt::FocusReason reason);

private:
    static QString Name();

    QPointer<QWidget> entered_;
    bool exiting_ = false;
};
