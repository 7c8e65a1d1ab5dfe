// The preview and the print of the code-list report on the real forms.
// Preview: 100 001 entries with symbols, shown by a preview control that
// the benchmark's own preview hook attaches: the time until the first page
// is painted, the whole build, the peak memory growth, and page turns (the
// time to show another page, painted) from the first page to pages across
// the report. Print: 10 000 entries with symbols to a PDF file, its time
// and the file's size; and, where GNU barcode and Ghostscript are at hand,
// the same codes drawn by them as A4 page tables and made a PDF file, timed
// in turn with the print.
#include "CodeListForms.h"
#include "codes/CodeArithmetic.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QRPrinter.h"
#include "platform/ui/Form.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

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

// A list of count entries with symbols, printed to a PDF file in dir: the
// file's path.
QString PrepareCodesToPdf(CodeListForms& forms, int count, const QTemporaryDir& dir)
{
    forms.Fill(count);
    forms.Symbols(true);
    const QString file = dir.filePath(QStringLiteral("kody.pdf"));
    PrinterSettings settings;
    settings.outputFile = file.toStdString();
    forms.report->RaportQR->SetPrinterSettings(settings);
    return file;
}

void BM_PrintToPdf(benchmark::State& state)
{
    CodeListForms& forms = TheForms();
    QTemporaryDir dir;
    const QString file = PrepareCodesToPdf(forms, 10000, dir);
    for (auto _ : state)
        forms.report->RaportQR->Print();
    state.counters["file_MB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Processor time of this process, and of its children waited for.
double OwnSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ChildrenSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The print of 10 000 entries against the tools a user would take instead:
// GNU barcode drawing the same codes as EAN-13 symbols in page tables of
// 2 x 15 on A4 (as many to a page as the report has), and ps2pdf making its
// PostScript a PDF file, both steps timed together. The two run in turn, the
// one first that went second the time before, so that a machine busy with
// other work weighs on both alike; the figures are the medians, of the time
// passed and of the processor time taken, which a busy machine bends less.
void BM_PrintToPdfAgainstPeer(benchmark::State& state)
{
    const QString barcode = QStandardPaths::findExecutable(QStringLiteral("barcode"));
    const QString ps2pdf = QStandardPaths::findExecutable(QStringLiteral("ps2pdf"));
    if (barcode.isEmpty() || ps2pdf.isEmpty()) {
        state.SkipWithError("barcode or ps2pdf not installed (packages barcode, ghostscript)");
        return;
    }
    constexpr int kCodes = 10000;
    CodeListForms& forms = TheForms();
    QTemporaryDir dir;
    const QString file = PrepareCodesToPdf(forms, kCodes, dir);
    // The peer's input: the list's digits without the check digit, which
    // GNU barcode works out itself (and refuses when it does not match).
    const QString codes = dir.filePath(QStringLiteral("codes.txt"));
    {
        QFile out(codes);
        out.open(QIODevice::WriteOnly);
        for (int row = 1; row <= kCodes; ++row) {
            out.write(CodeDigits(forms.main->ListaKodow->Cells(0, row)).substr(0, 12).c_str());
            out.write("\n");
        }
    }
    const QString ps = dir.filePath(QStringLiteral("peer.ps"));
    const QString peerPdf = dir.filePath(QStringLiteral("peer.pdf"));
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    };
    const auto peer = [&] {
        return run(barcode, {QStringLiteral("-e"), QStringLiteral("ean13"), QStringLiteral("-t"),
                             QStringLiteral("2x15"), QStringLiteral("-p"), QStringLiteral("a4"),
                             QStringLiteral("-i"), codes, QStringLiteral("-o"), ps}) &&
               run(ps2pdf, {ps, peerPdf});
    };
    const int rounds = int(state.range(0));
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> oursCpu;
    std::vector<double> theirsCpu;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                const Clock::time_point start = Clock::now();
                if ((round + turn) % 2 == 0) {
                    const double cpu = OwnSeconds();
                    forms.report->RaportQR->Print();
                    ours.push_back(Since(start));
                    oursCpu.push_back(OwnSeconds() - cpu);
                } else {
                    const double cpu = ChildrenSeconds();
                    if (!peer()) {
                        state.SkipWithError("GNU barcode or ps2pdf failed");
                        return;
                    }
                    theirs.push_back(Since(start));
                    theirsCpu.push_back(ChildrenSeconds() - cpu);
                }
            }
        }
    }
    const double oursMedian = Median(ours);
    const double peerMedian = Median(theirs);
    const double size = double(QFileInfo(file).size());
    const double peerSize = double(QFileInfo(peerPdf).size());
    state.counters["ours_ms"] = oursMedian * 1000.0;
    state.counters["peer_ms"] = peerMedian * 1000.0;
    state.counters["time_ratio"] = peerMedian > 0 ? oursMedian / peerMedian : 0;
    const double oursCpuMedian = Median(oursCpu);
    const double peerCpuMedian = Median(theirsCpu);
    state.counters["ours_cpu_ms"] = oursCpuMedian * 1000.0;
    state.counters["peer_cpu_ms"] = peerCpuMedian * 1000.0;
    state.counters["cpu_ratio"] = peerCpuMedian > 0 ? oursCpuMedian / peerCpuMedian : 0;
    state.counters["file_MB"] = size / (1024.0 * 1024.0);
    state.counters["peer_file_MB"] = peerSize / (1024.0 * 1024.0);
    state.counters["size_ratio"] = peerSize > 0 ? size / peerSize : 0;
}
BENCHMARK(BM_PrintToPdfAgainstPeer)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(1);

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
