#pragma once
// The printable barcode control: a text drawn as a symbol of one of fifteen
// barcode types, on screen (its own canvas) or on a report's page.
#include "SymbolDrawing.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Types.h"
#include "platform/report/Printable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TDataSet;
class TField;
class TPaintBox;
class TQRBarcode;

enum class TBarCodeType : std::uint8_t {
    Code39,
    Interleaved2Of5,
    Code128,
    PostNet,
    PostnetZip,
    PostNetZipPlus4,
    Postnet11,
    EAN,
    EAN8,
    EAN13,
    ITF14,
    FIMA,
    FIMB,
    FIMC,
    EAN128,
};
using enum TBarCodeType;

class TQRBarcode : public TQRPrintable {
public:
    explicit TQRBarcode(TComponent* owner);
    ~TQRBarcode() override;

    // Properties. Text is single-byte Windows-1250.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);
    TBarCodeType BarCodeType() const { return barCodeType_; }
    void SetBarCodeType(TBarCodeType value);
    bool ClearZone() const { return clearZone_; }
    void SetClearZone(bool value) { clearZone_ = value; }
    double HeightInInches() const;
    void SetHeightInInches(double value);
    double WidthInInches() const;
    void SetWidthInInches(double value);
    double TopInInches() const;
    void SetTopInInches(double value);
    double LeftInInches() const;
    void SetLeftInInches(double value);
    bool AutoPosition() const { return autoPosition_; }
    void SetAutoPosition(bool value);
    double Magnification() const { return magnification_; }
    void SetMagnification(double value);
    TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor value);
    const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& value);
    // A data set that has been destroyed reads as none.
    TDataSet* DataSet() const { return dataSetLifetime_.expired() ? nullptr : dataSet_; }
    void SetDataSet(TDataSet* value);

    // Fixed-size mode: switched on for good by the first POSTNET type.
    bool FixedSize() const { return fixedSize_; }
    bool MouseEditing() const { return mouseEditing_; }
    TField* BoundField() const { return HasField() ? boundField_ : nullptr; }
    // The bound field is present (and its data set still exists).
    bool HasField() const { return hasField_ && DataSet(); }

    // Draws the symbol on target: a form (its canvas), a canvas, a paint box
    // (its canvas), or anything else / nothing (the control's own canvas).
    // A resolution below 5 stands for the screen's.
    void DrawBarcode(TObject* target, int resolution);

    void Loaded() override;
    void Paint() override;
    void Prepare() override;
    void Print(int OfsX, int OfsY) override;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    using Pattern = SymbolPattern;

    // EAN-13 and EAN-8 (EanSymbol.cpp).
    void DrawEAN(std::string text, TCanvas* canvas, SymbolFrame& f);
    void DrawEANModule(SymbolFrame& f, bool bar, bool isLong);
    void EANParity(char first);
    void EANDigitPattern(char ch, std::uint8_t numberSet);
    void DrawEANDigit(SymbolFrame& f, char ch, int position);

    // Wide/narrow symbols (WideNarrowSymbol.cpp): the shared element drawer,
    // Interleaved 2 of 5 and ITF-14.
    void DrawWideNarrowElement(SymbolFrame& f, bool isBar, bool isWide);
    void Interleaved2Of5Pattern(char ch);
    void DrawDigitPair(SymbolFrame& f, char first, char second);
    // charCount: the number of digits drawn (the L of the fit test).
    bool FitInterleaved2Of5(SymbolFrame& f, int charCount, int wide, int narrow);
    void DrawInterleaved2Of5(std::string text, TCanvas* canvas, SymbolFrame& f);
    void DrawITF14(std::string text, TCanvas* canvas, SymbolFrame& f);

    // Code 39 (Code39Symbol.cpp).
    void DrawCode39(std::string text, TCanvas* canvas, SymbolFrame& f);
    void Code39Pattern(char ch);
    void DrawCode39Char(SymbolFrame& f, char ch);
    // charCount: the number of characters of the text (the L of the fit test).
    bool FitCode39(SymbolFrame& f, int charCount, int wide, int narrow);

    // Code 128 and EAN-128 (Code128Symbol.cpp; its helpers live there).
    void DrawCode128(std::string text, TCanvas* canvas, SymbolFrame& f, bool ean128);

    // POSTNET (PostNetSymbol.cpp).
    void DrawPostNet(std::string text, TCanvas* canvas, SymbolFrame& f, int digitCount);
    void DrawPostNetDigit(SymbolFrame& f, char ch);
    void PostNetPattern(char ch);
    void DrawPostNetBar(SymbolFrame& f, bool isBar, bool full);

    // Facing identification marks (FimSymbol.cpp).
    void DrawFIM(char letter, TCanvas* canvas, SymbolFrame& f);
    void DrawFIMPattern(SymbolFrame& f, char letter);
    void FIMPattern(char letter);
    void DrawFIMBar(SymbolFrame& f, bool isBar);

    // Moving and resizing with the mouse (MouseEditing.cpp).
    void UpdateRubberBand(int x, int y);

    // The pattern of the character being drawn: bar/space, full/half or
    // wide/narrow flags, as each symbology reads them.
    Pattern PatternBuffer{};
    // A pattern routine that sets only some flags copies this over
    // PatternBuffer first.
    Pattern AllFalsePattern{};
    // The number set (0 A, 1 B, 2 C) of each EAN character position 1 to 13
    // (index 0 unused).
    std::array<std::uint8_t, 14> EANNumberSets{};
    // The data bar height of the EAN symbol being drawn.
    int EANBarHeight = 0;

private:
    friend void RegisterBarcodeClasses();
    void LookUpField();
    int ScreenPpiX() const;
    int ScreenPpiY() const;

    bool mouseEditing_ = true;
    TBarCodeType barCodeType_ = Code39;
    TColor savedPenColor_ = clBlack;
    TColor savedBrushColor_ = clWhite;
    std::unique_ptr<TFont> savedFont_;
    bool autoPosition_ = false;
    bool fixedSize_ = false;
    double magnification_ = 1.0;
    TColor barColor_ = clBlack;
    bool clearZone_ = true;
    TDataSet* dataSet_ = nullptr;
    std::weak_ptr<const void> dataSetLifetime_;
    std::string dataField_;
    TField* boundField_ = nullptr;
    bool hasField_ = false;
    std::string text_;
    // The control's own canvas, known without fitting its surface to the
    // control's size (which Print changes for a moment to the page's).
    TCanvas* ownCanvas_ = nullptr;
    // A data set named in a form resource, found once the whole form is read.
    std::string pendingDataSet_;

    // The mouse operation in progress (MouseEditing.cpp).
    TRect startBounds_;
    TRect newBounds_;
    TRect bandBounds_;
    bool bandRecorded_ = false;
    TPoint pressPoint_;
    bool grabTop_ = false;
    bool grabLeft_ = false;
    bool grabRight_ = false;
    bool grabBottom_ = false;
    bool moving_ = false;
};

// The paint box of the mouse operation in progress, one for all controls.
extern TPaintBox* RubberBandBox;

// Registers TQRBarcode with the form reader, after the report layer's
// classes (RegisterReportClasses), whose TQRPrintable it extends.
void RegisterBarcodeClasses();
