#pragma once
// Qt widgets behind the platform's controls; not for the system's code.
#include <QWidget>

class TCustomControl;

// The widget of a control that paints itself: its paint event runs the
// control's Paint on the control's surface and shows the surface.
class CustomControlWidget : public QWidget {
public:
    explicit CustomControlWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetControl(TCustomControl* control) { control_ = control; }
    TCustomControl* Control() const { return control_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TCustomControl* control_ = nullptr;
};
