#pragma once
#include "Control.h"

#include <memory>

// A transparent drawing surface laid on a parent that paints itself (a
// TCustomControl or a form). It paints nothing of its own and lets the mouse
// through; what is drawn on its canvas lands on the parent's surface, in the
// parent's client coordinates (offset by the box's position), and shows at
// once. Fills, solid outlines and text are clipped to the box; lines, dotted
// or dashed outlines and focus rectangles are not. Freeing the box repaints
// the area it covered.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* owner);
    ~TPaintBox() override;

    TCanvas& Canvas() { return canvas_; }
    void SetParent(TWinControl* parent) override;

private:
    class Device;
    class ParentPainter;
    TCanvas canvas_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<ParentPainter> parentPainter_;
};

// Registers TPaintBox with the form reader (part of RegisterPlatformClasses).
void RegisterExtControls();
