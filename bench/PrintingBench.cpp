// The preview and the print of the code-list report on the real forms.
// Preview: 100 001 entries with symbols, shown by a preview control that
// the benchmark's own preview hook attaches: the time until the first page
// is painted, the whole build, the peak memory growth, and page turns (the
// time to show another page, painted) from the first page to pages across
// the report. Print: 10 000 entries with symbols to a PDF file, its time
// and the file's size.
#include "CodeListForms.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QRPrinter.h"
#include "platform/ui/Form.h"

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A window of a usual size with a preview control filling it.
struct PreviewWindow {
    PreviewWindow() : form(std::make_unique<TForm>(nullptr))
    {
        form->SetClientWidth(1280);
        form->SetClientHeight(960);
        preview = NewComponent<TQRPreview>(form.get());
        preview->SetParent(form.get());
        preview->SetBounds(0, 24, 1280, 936);
        form->Show();
    }
    void Paint() { static_cast<QAbstractScrollArea*>(preview->Widget())->viewport()->repaint(); }

    std::unique_ptr<TForm> form;
    TQRPreview* preview = nullptr;
};

void BM_Preview(benchmark::State& state)
{
    CodeListForms& forms = TheForms();
    forms.Fill(100001);
    forms.Symbols(true);
    PreviewWindow window;
    TQRPreview& preview = *window.preview;
    double firstPage = 0;
    double build = 0;
    double growth = 0;
    double firstToLast = 0;
    double slowestTurn = 0;
    int pages = 0;
    for (auto _ : state) {
        const long before = ResidentBytes();
        long peak = before;
        firstPage = 0;
        slowestTurn = 0;
        const Clock::time_point start = Clock::now();
        forms.report->RaportQR->OnPreview = [&](TQRPrinter* printer) { preview.SetQRPrinter(printer); };
        preview.OnPageAvailable = [&](TObject*, int pageNum) {
            if (pageNum == 1) {
                preview.ZoomToFit();
                window.Paint();
                firstPage = Since(start);
            }
            if (pageNum % 64 == 0)
                peak = std::max(peak, ResidentBytes());
            TQRPrinter* printer = preview.QRPrinter();
            if (printer->Status() != TQRPrinter::mpFinished)
                return;
            build = Since(start);
            peak = std::max(peak, ResidentBytes());
            pages = printer->PageCount();
            QTimer::singleShot(0, [&, count = pages] {
                // From the first page to the last, then to pages across the
                // report, each turn painted.
                for (int target : {count, 2, count / 2, count / 3, count - 1, 1}) {
                    const Clock::time_point turn = Clock::now();
                    preview.SetPageNumber(target);
                    window.Paint();
                    const double took = Since(turn);
                    if (target == count)
                        firstToLast = took;
                    slowestTurn = std::max(slowestTurn, took);
                }
                peak = std::max(peak, ResidentBytes());
                preview.SetQRPrinter(nullptr);
            });
        };
        forms.report->RaportQR->Preview();
        growth = double(peak - before) / (1024.0 * 1024.0);
    }
    state.counters["first_page_ms"] = firstPage * 1000.0;
    state.counters["build_ms"] = build * 1000.0;
    state.counters["peak_growth_MB"] = growth;
    state.counters["turn_first_to_last_ms"] = firstToLast * 1000.0;
    state.counters["slowest_turn_ms"] = slowestTurn * 1000.0;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_PrintToPdf(benchmark::State& state)
{
    CodeListForms& forms = TheForms();
    forms.Fill(10000);
    forms.Symbols(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kody.pdf"));
    PrinterSettings settings;
    settings.outputFile = file.toStdString();
    forms.report->RaportQR->SetPrinterSettings(settings);
    for (auto _ : state)
        forms.report->RaportQR->Print();
    state.counters["file_MB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The share of the print that is the report's own: the same pages built at
// a PDF file's resolution into a printer object, and drawn on nothing.
void BM_BuildAtPdfResolution(benchmark::State& state)
{
    CodeListForms& forms = TheForms();
    forms.Fill(10000);
    forms.Symbols(true);
    for (auto _ : state) {
        TQRPrinter printer(1200, 1200);
        forms.report->RaportQR->Prepare(printer);
        benchmark::DoNotOptimize(printer.PageCount());
    }
}
BENCHMARK(BM_BuildAtPdfResolution)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
