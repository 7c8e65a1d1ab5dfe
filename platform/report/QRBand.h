#pragma once
#include "Printable.h"
#include "platform/ui/Control.h"

#include <functional>

class TQuickRep;
class TQRBand;

enum class TQRBandType { rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbColumnHeader };
using enum TQRBandType;

// The in-out flag of a before-print event: whether the band (or the
// report) prints.
using TQRBandBeforePrintEvent = std::function<void(TObject* sender, bool& printBand)>;
void DeclareEvent(EventTag<TQRBandBeforePrintEvent>);

// A band's size in the report's units (tenths of a millimetre during a run).
class TQRBandSize {
public:
    explicit TQRBandSize(TQRBand* band) : band_(band) {}
    double Height() const;
    void SetHeight(double value);
    double Width() const;
    void SetWidth(double value);

private:
    TQRBand* band_;
};

// A horizontal strip of a report page: a page header, the title, a column
// header, a detail row or a page footer, holding printable controls.
//
// Its height and width are kept in tenths of a millimetre; writing them in
// screen pixels (Height, Width) converts at the screen's resolution.
class TQRBand : public TCustomControl {
public:
    explicit TQRBand(TComponent* owner);
    ~TQRBand() override;

    TQRBandType BandType() const { return bandType_; }
    void SetBandType(TQRBandType type) { bandType_ = type; }
    TQRBandSize& Size() { return size_; }
    const TQRBandSize& Size() const { return size_; }
    // Lines along the band's edges.
    TQRFrame& Frame() { return frame_; }
    const TQRFrame& Frame() const { return frame_; }

    void SetHeight(int pixels) override;
    void SetWidth(int pixels) override;

    // The report the band belongs to, or none.
    TQuickRep* ParentReport() const;

    // Tenths of a millimetre, whatever the report's units.
    double NativeHeight() const { return height_; }
    double NativeWidth() const { return width_; }
    void SetNativeHeight(double tenths);
    void SetNativeWidth(double tenths);

    TQRBandBeforePrintEvent BeforePrint;

private:
    TQRBandType bandType_ = rbTitle;
    TQRBandSize size_{this};
    TQRFrame frame_;
    double height_ = 0;
    double width_ = 0;
};
