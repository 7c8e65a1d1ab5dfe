#pragma once
// The print-options dialog: whether the codes print as barcode symbols too,
// and the preview of the code-list report.
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

class TDrukujWin : public TForm {
public:
    explicit TDrukujWin(TComponent* owner);

    // Components, as the form resource creates them.
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TCheckBox* PostGR = nullptr;

    // Handlers.
    void BitBtn1Click(TObject* sender);
};

extern TDrukujWin* DrukujWin;
