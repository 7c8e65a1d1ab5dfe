// The program: creates the windows from their form resources and runs the
// message loop until the main window closes.
#include "codes/Main.h"
#include "platform/help/HelpEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registration.h"

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    RegisterPlatformClasses();
    InstallHelpEngine();
    Application->CreateForm(MainWin);
    Application->Run();
    Application->Shutdown();
    return 0;
}
