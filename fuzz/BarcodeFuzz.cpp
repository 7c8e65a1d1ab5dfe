// Drawing of the barcode control with any input: the type, the flags, the
// control's size, the resolution, the magnification or a size in inches,
// and the text's bytes. Built with libFuzzer and the address and
// undefined-behaviour sanitizers (scripts/fuzz).
#include "barcode/barqr3.h"
#include "platform/graphics/PainterDevice.h"
#include "platform/graphics/Screen.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Registration.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Takes fixed-size values from the front of the input; past its end, zeros.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    T Take()
    {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    std::string Rest() const { return std::string(reinterpret_cast<const char*>(data_), size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

enum Flag : std::uint8_t {
    kFixedSize = 1,     // a POSTNET type first switches the fixed-size mode on
    kClearZone = 2,
    kAutoPosition = 4,
    kInches = 8,        // the real goes to the inch writers instead
    kOwnCanvas = 16,    // drawn as the control paints itself on screen
    kSmallControl = 32, // the size bytes taken modulo 2 048
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    static QApplication app(*argc, *argv);
    Application->Initialize();
    RegisterPlatformClasses();
    RegisterReportClasses();
    RegisterBarcodeClasses();
    Screen->SetPixelsPerInch(96);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const auto type = TBarCodeType(in.Take<std::uint8_t>() % 15);
    const auto flags = in.Take<std::uint8_t>();
    // Up to the largest size a widget takes.
    int width = int(in.Take<std::uint32_t>() & 0xFFFFFF);
    int height = int(in.Take<std::uint32_t>() & 0xFFFFFF);
    const int resolution = in.Take<std::int32_t>();
    const double real = in.Take<double>();
    const std::string text = in.Rest();
    const bool own = flags & kOwnCanvas;
    if (own || (flags & kSmallControl)) {
        // The control's own surface is an image of the control's size.
        width %= 2048;
        height %= 2048;
    }

    TForm form(nullptr);
    auto* barcode = NewComponent<TQRBarcode>(&form);
    barcode->SetParent(&form);
    barcode->SetBounds(0, 0, width, height);
    if (flags & kFixedSize)
        barcode->SetBarCodeType(PostNet);
    barcode->SetBarCodeType(type);
    if (flags & kInches) {
        barcode->SetLeftInInches(real);
        barcode->SetTopInInches(-real);
        if (!own) {
            barcode->SetWidthInInches(real);
            barcode->SetHeightInInches(real * 0.5);
        }
    } else {
        barcode->SetMagnification(real);
    }
    barcode->SetClearZone(flags & kClearZone);
    barcode->SetAutoPosition(flags & kAutoPosition);
    barcode->SetText(text);

    if (own) {
        barcode->DrawBarcode(nullptr, 0);
    } else {
        TImageCanvas page(97, 61, 300);
        barcode->DrawBarcode(&page, resolution);
    }
    return 0;
}
