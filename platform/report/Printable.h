#pragma once
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/ui/Control.h"

class TQuickRep;
class TQRPrinter;

// A printable control's rectangle on the report page, in report units.
struct TQRPrintableSize {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    friend bool operator==(const TQRPrintableSize&, const TQRPrintableSize&) = default;
};

// The lines a printable control may have drawn around it on the page.
struct TQRFrame {
    TColor Color = clBlack;
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    int Width = 1;
    TPenStyle Style = psSolid;
    friend bool operator==(const TQRFrame&, const TQRFrame&) = default;
};

// The base of the controls that a report prints: it sits in a band, shows
// itself on screen and is drawn on the report's pages by Print.
class TQRPrintable : public TCustomControl {
public:
    explicit TQRPrintable(TComponent* owner);
    ~TQRPrintable() override;

    TQRPrintableSize& Size() { return size_; }
    const TQRPrintableSize& Size() const { return size_; }
    void SetSize(const TQRPrintableSize& size) { size_ = size; }
    TQRFrame& Frame() { return frame_; }
    const TQRFrame& Frame() const { return frame_; }
    void SetFrame(const TQRFrame& frame) { frame_ = frame; }

    // The report the control belongs to: the nearest TQuickRep among its
    // parents, or none.
    TQuickRep* ParentReport() const;
    // That report's printer object (the one of its run in progress), or
    // none: what the control prints on.
    TQRPrinter* ReportPrinter() const;

    // Before a run: marks the control as printing and takes the report's
    // printer object.
    virtual void Prepare();
    // Prints the control on the page, with the band at (OfsX, OfsY) in
    // report units. The base draws nothing: frames are not drawn.
    virtual void Print(int OfsX, int OfsY);
    // After a run.
    virtual void UnPrepare();

    bool IsPrinting() const { return printing_; }
    // The printer object taken by Prepare, until UnPrepare.
    TQRPrinter* Printer() const { return printer_; }
    // The control's rectangle on the page of a printer object, in pixels of
    // its canvas, with the band at (OfsX, OfsY) in report units; each edge
    // is rounded on its own.
    TRect PageRect(TQRPrinter& printer, int OfsX, int OfsY) const;

private:
    TQRPrintableSize size_;
    TQRFrame frame_;
    bool printing_ = false;
    TQRPrinter* printer_ = nullptr;
};

// Registers TQRPrintable with the form reader (part of RegisterReportClasses).
void RegisterPrintableClass();
