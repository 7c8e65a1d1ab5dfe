#pragma once
#include "platform/ui/Control.h"

class TQRPrinter;

// The report component. Its printable controls find it through their parent
// chain; while a report runs it has a printer object.
class TQuickRep : public TCustomControl {
public:
    explicit TQuickRep(TComponent* owner);
    ~TQuickRep() override;

    // The printer object of the run in progress, or none between runs.
    TQRPrinter* QRPrinter() const { return printer_; }
    void SetQRPrinter(TQRPrinter* printer) { printer_ = printer; }

private:
    TQRPrinter* printer_ = nullptr;
};
