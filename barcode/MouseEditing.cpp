#include "barqr3.h"

#include "platform/ui/ExtCtrls.h"

TPaintBox* RubberBandBox = nullptr;

void TQRBarcode::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TQRPrintable::MouseDown(button, shift, x, y);
}

void TQRBarcode::MouseMove(TShiftState shift, int x, int y)
{
    TQRPrintable::MouseMove(shift, x, y);
}

void TQRBarcode::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TQRPrintable::MouseUp(button, shift, x, y);
}

void TQRBarcode::UpdateRubberBand(int, int) {}
