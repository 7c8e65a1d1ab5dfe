#pragma once
#include "platform/ui/Form.h"

class TMainWin : public TForm {
public:
    explicit TMainWin(TComponent* owner);
};

extern TMainWin* MainWin;
