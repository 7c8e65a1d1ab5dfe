// The program: creates the windows from their form resources and runs the
// message loop until the main window closes.
#include "codes/Main.h"
#include "printing/raport1.h"
#include "platform/help/HelpEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registration.h"

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    RegisterPlatformClasses();
    InstallHelpEngine();
    Application->CreateForm(MainWin);
    // The print-options dialog comes here, between the main window and the report form.
    Application->CreateForm(QRWin);
    // The preview window comes here, after the report form.
    Application->Run();
    Application->Shutdown();
    return 0;
}
