// The main of the benchmarks that need the toolkit: an application on the
// offscreen platform (unless another is asked for) with the layer's classes
// registered (every one of them links the barcode control).
#include "barcode/barqr3.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registration.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Application->Initialize();
    RegisterPlatformClasses();
    RegisterReportClasses();
    RegisterBarcodeClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->Shutdown();
    return 0;
}
