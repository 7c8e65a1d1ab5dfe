// Drawing barcode symbols through the control, as the report draws one per
// code: 10 000 symbols of consecutive codes per iteration on an image page,
// at the screen's 96 dpi (a control of 131 x 57 pixels) and at a printer's
// 600 dpi (819 x 356 pixels).
#include "barcode/barqr3.h"
#include "platform/graphics/PainterDevice.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Form.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSymbols = 10000;

struct Resolution {
    int dpi;
    int width;
    int height;
};
constexpr Resolution kScreen{96, 131, 57};
constexpr Resolution kPrinter{600, 819, 356};

// The digits of the report's codes: a range of EAN-13 codes without their
// check digit (the control adds it).
std::vector<std::string> Codes(std::size_t digits)
{
    std::vector<std::string> codes;
    codes.reserve(kSymbols);
    for (int i = 0; i < kSymbols; ++i) {
        std::string tail = std::to_string(100000 + i);
        codes.push_back("590" + std::string(digits - 3 - tail.size(), '0') + tail);
    }
    return codes;
}

void DrawSymbols(benchmark::State& state, TBarCodeType type, std::size_t digits, Resolution r)
{
    Screen->SetPixelsPerInch(96);
    TForm form(nullptr);
    auto* barcode = NewComponent<TQRBarcode>(&form);
    barcode->SetParent(&form);
    barcode->SetBounds(0, 0, r.width, r.height);
    barcode->SetBarCodeType(type);
    TImageCanvas page(r.width, r.height, r.dpi);
    const std::vector<std::string> codes = Codes(digits);
    for (auto _ : state) {
        for (const std::string& code : codes) {
            barcode->SetText(code);
            barcode->DrawBarcode(&page, r.dpi);
        }
        benchmark::DoNotOptimize(page.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
    // Seconds per symbol (printed with its SI prefix: 60u is 60 microseconds).
    state.counters["per_symbol"] =
        benchmark::Counter(double(kSymbols), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Ean13Screen(benchmark::State& s) { DrawSymbols(s, EAN13, 12, kScreen); }
void BM_Ean13Printer(benchmark::State& s) { DrawSymbols(s, EAN13, 12, kPrinter); }
void BM_Itf14Screen(benchmark::State& s) { DrawSymbols(s, ITF14, 13, kScreen); }
void BM_Itf14Printer(benchmark::State& s) { DrawSymbols(s, ITF14, 13, kPrinter); }
void BM_Code128Screen(benchmark::State& s) { DrawSymbols(s, Code128, 13, kScreen); }
void BM_Code128Printer(benchmark::State& s) { DrawSymbols(s, Code128, 13, kPrinter); }

BENCHMARK(BM_Ean13Screen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ean13Printer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Itf14Screen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Itf14Printer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Code128Screen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Code128Printer)->Unit(benchmark::kMillisecond);

} // namespace
