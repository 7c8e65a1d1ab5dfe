#pragma once
#include "platform/graphics/Canvas.h"

// The printer object of a running report: the canvas of the page being
// produced and the conversion of report lengths (tenths of a millimetre
// during a run) to pixels of that canvas. The report engine supplies it.
class TQRPrinter {
public:
    virtual ~TQRPrinter() = default;

    // The page being produced: at the screen's resolution while the report
    // is previewed, the printer's while it is printed.
    virtual TCanvas* Canvas() = 0;
    // A horizontal or vertical position in report units as a pixel column or
    // row of Canvas(), rounded.
    virtual int XPos(double value) = 0;
    virtual int YPos(double value) = 0;
};
