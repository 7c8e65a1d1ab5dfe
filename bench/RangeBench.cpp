// A generation run of 100 001 codes into an empty list, the whole handler on
// the real main window: pauses, progress bar, the start field, the grid.
#include "codes/Main.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

namespace {

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_GenerateRun(benchmark::State& state)
{
    SetMessageBoxResponder([](const MessageBoxRequest&, QMessageBox&) { return IDYES; });
    {
        // A window shown once, so that fonts and the toolkit's own caches
        // are not counted as the run's memory.
        auto warm = std::make_unique<TMainWin>(nullptr);
        warm->Show();
        QApplication::processEvents();
    }
    const long before = PeakKilobytes();
    for (auto _ : state) {
        state.PauseTiming();
        auto win = std::make_unique<TMainWin>(nullptr);
        win->DoCreate();
        win->Show();
        QApplication::processEvents();
        win->Code1->SetText("590 000000000");
        win->Code2->SetText("590 000100000");
        state.ResumeTiming();
        win->BitBtn1Click(win->BitBtn1);
        state.PauseTiming();
        if (win->ListaKodow->RowCount() != 100002)
            state.SkipWithError("the run did not write every code");
        win.reset();
        state.ResumeTiming();
    }
    state.counters["peak_growth_MB"] = double(PeakKilobytes() - before) / 1024.0;
    SetMessageBoxResponder(nullptr);
}
BENCHMARK(BM_GenerateRun)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
