#include "ExtCtrls.h"

#include "Registration.h"

class TPaintBox::Device {};

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner, new QWidget) {}

TPaintBox::~TPaintBox() = default;

TCanvas& TPaintBox::Canvas()
{
    return canvas_;
}

void TPaintBox::SetParent(TWinControl* parent)
{
    TControl::SetParent(parent);
}

void RegisterExtControls()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPlatformClasses();
    RegisterFormClass<TPaintBox>("TPaintBox", "TControl", nullptr);
}
