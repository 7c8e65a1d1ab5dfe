#pragma once
#include "Control.h"

#include <QObject>

// Turns the widget's focus, key and mouse events into the control's hooks.
class TControl::EventFilter : public QObject {
public:
    explicit EventFilter(TControl* control) : control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The toolkit gives a control that takes the focus on a click the focus
    // before the press reaches it. When the control that had the focus kept
    // it (its exit handler moved the focus back), the press goes no further:
    // a button does not click, a list does not select.
    bool FocusRefused() const;

    TControl* control_;
};
