#pragma once
#include "Control.h"

#include <memory>

// A transparent drawing surface laid on a parent: it paints nothing of its
// own, and what is drawn on its canvas lands on the parent's surface, in the
// parent's client coordinates.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* owner);
    ~TPaintBox() override;

    TCanvas& Canvas();
    void SetParent(TWinControl* parent) override;

private:
    class Device;
    TCanvas canvas_;
    std::unique_ptr<Device> device_;
};

void RegisterExtControls();
