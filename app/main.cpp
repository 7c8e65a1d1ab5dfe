// The program: creates the windows from their form resources and runs the
// message loop until the main window closes.
#include "codes/Main.h"
#include "printing/Drukuj.h"
#include "printing/PodgladWydruku.h"
#include "printing/raport1.h"
#include "barcode/barqr3.h"
#include "platform/help/HelpEngine.h"
#include "platform/ui/Application.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Registration.h"

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    // The classes the form resources name, layer by layer from the bottom.
    RegisterPlatformClasses();
    RegisterReportClasses();
    RegisterBarcodeClasses();
    InstallHelpEngine();
    Application->CreateForm(MainWin);
    Application->CreateForm(DrukujWin);
    Application->CreateForm(QRWin);
    // Never shown: every preview opens a window of its own.
    Application->CreateForm(PodgladForm);
    Application->Run();
    Application->Shutdown();
    return 0;
}
