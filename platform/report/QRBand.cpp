/*
 * Keeps a band's size twice: in tenths of a millimetre, which printing relies on, and in the whole
 * pixels of the on-screen control. Each setter updates both, whichever unit it is given.
 * TQRBandSize adds the report's own units on top, and works in plain tenths while the band has no
 * report.
 */
#include "QRBand.h"

#include "QuickRep.h"
#include "Tenths.h"
#include "platform/graphics/Screen.h"

double TQRBandSize::Height() const
{
    const TQuickRep* report = band_->ParentReport();
    return report ? report->FromNative(band_->NativeHeight()) : band_->NativeHeight();
}

void TQRBandSize::SetHeight(double value)
{
    const TQuickRep* report = band_->ParentReport();
    band_->SetNativeHeight(report ? report->ToNative(value) : value);
}

double TQRBandSize::Width() const
{
    const TQuickRep* report = band_->ParentReport();
    return report ? report->FromNative(band_->NativeWidth()) : band_->NativeWidth();
}

void TQRBandSize::SetWidth(double value)
{
    const TQuickRep* report = band_->ParentReport();
    band_->SetNativeWidth(report ? report->ToNative(value) : value);
}

TQRBand::TQRBand(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clWhite);
}

TQRBand::~TQRBand() = default;

void TQRBand::SetHeight(int pixels)
{
    TCustomControl::SetHeight(pixels);
    height_ = PixelsToTenths(pixels, Screen->PixelsPerInch());
}

void TQRBand::SetWidth(int pixels)
{
    TCustomControl::SetWidth(pixels);
    width_ = PixelsToTenths(pixels, Screen->PixelsPerInch());
}

void TQRBand::SetNativeHeight(double tenths)
{
    // Stores the exact tenths and calls the base setter directly: going through this class's
    // SetHeight would compute height_ again from rounded pixels and lose the fraction.
    height_ = tenths;
    TCustomControl::SetHeight(TenthsToPixels(tenths, Screen->PixelsPerInch()));
}

void TQRBand::SetNativeWidth(double tenths)
{
    width_ = tenths;
    TCustomControl::SetWidth(TenthsToPixels(tenths, Screen->PixelsPerInch()));
}

TQuickRep* TQRBand::ParentReport() const
{
    return ReportOf(this);
}
