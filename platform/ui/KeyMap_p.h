#pragma once
// The toolkit's key codes, modifiers and mouse buttons in the platform's terms.
#include "Control.h"

#include <Qt>

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
TMouseButton ButtonOf(Qt::MouseButton button);
