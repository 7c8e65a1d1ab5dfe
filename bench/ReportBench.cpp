// One run of the code-list report over 100 001 entries, with symbols and
// without, on the real main window and report form: the time to the first
// finished page, the whole build, the pages and the peak memory growth.
// Beside it, the page store's format against Qt's QPicture on a real page.
#include "CodeListForms.h"
#include "platform/graphics/PainterDevice.h"
#include "platform/report/DisplayList.h"
#include "platform/report/QRPrinter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registration.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kEntries = 100001;

CodeListForms& Forms()
{
    static bool filled = false;
    CodeListForms& forms = TheForms();
    if (!filled) {
        forms.Fill(kEntries);
        filled = true;
    }
    return forms;
}

void BM_ReportRun(benchmark::State& state)
{
    CodeListForms& forms = Forms();
    forms.Symbols(state.range(0) != 0);
    double firstPage = 0;
    double growth = 0;
    int pages = 0;
    for (auto _ : state) {
        const long before = ResidentBytes();
        long peak = before;
        const auto start = std::chrono::steady_clock::now();
        TQRPrinter printer;
        printer.OnPageFinished = [&](int count) {
            if (count == 1)
                firstPage = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (count % 16 == 0)
                peak = std::max(peak, ResidentBytes());
        };
        forms.report->RaportQR->Prepare(printer);
        peak = std::max(peak, ResidentBytes());
        growth = double(peak - before) / (1024.0 * 1024.0);
        pages = printer.PageCount();
        state.counters["spilled_MB"] = double(printer.Pages().FileBytes()) / (1024.0 * 1024.0);
    }
    state.counters["first_page_ms"] = firstPage * 1000.0;
    state.counters["peak_growth_MB"] = growth;
    state.counters["pages"] = pages;
    state.SetLabel(state.range(0) ? "with symbols" : "without symbols");
}
BENCHMARK(BM_ReportRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The first page with symbols, as the page store holds it.
const std::string& SamplePage()
{
    static const std::string page = [] {
        CodeListForms& forms = Forms();
        forms.Symbols(true);
        TQRPrinter printer;
        printer.OnPageFinished = [&printer](int) { printer.Cancel(); };
        forms.report->RaportQR->Prepare(printer);
        return printer.Pages().Page(0);
    }();
    return page;
}

// Recording a page: into our display list, or into a QPicture.
void BM_RecordPage_DisplayList(benchmark::State& state)
{
    const std::string& page = SamplePage();
    std::size_t bytes = 0;
    for (auto _ : state) {
        DisplayListDevice list(96, 96, {0, 0, 794, 1123});
        ReplayDisplayList(page, list);
        bytes = list.Size();
        benchmark::DoNotOptimize(list.TakePage());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_RecordPage_DisplayList)->Unit(benchmark::kMicrosecond);

void BM_RecordPage_QPicture(benchmark::State& state)
{
    const std::string& page = SamplePage();
    std::size_t bytes = 0;
    for (auto _ : state) {
        QPicture picture;
        {
            QPainter painter(&picture);
            PainterDevice device(&painter, 96, 96, {0, 0, 794, 1123});
            ReplayDisplayList(page, device);
        }
        bytes = picture.size();
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_RecordPage_QPicture)->Unit(benchmark::kMicrosecond);

// Drawing a stored page at twice the size, as a zoomed preview would.
void BM_DrawPage_DisplayList(benchmark::State& state)
{
    const std::string& page = SamplePage();
    QImage image(1588, 2246, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(2, 2);
        PainterDevice device(&painter, 96, 96, {0, 0, 794, 1123});
        ReplayDisplayList(page, device);
    }
}
BENCHMARK(BM_DrawPage_DisplayList)->Unit(benchmark::kMicrosecond);

void BM_DrawPage_QPicture(benchmark::State& state)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        PainterDevice device(&painter, 96, 96, {0, 0, 794, 1123});
        ReplayDisplayList(SamplePage(), device);
    }
    QImage image(1588, 2246, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(2, 2);
        picture.play(&painter);
    }
}
BENCHMARK(BM_DrawPage_QPicture)->Unit(benchmark::kMicrosecond);

} // namespace
