// A program of its own, as the main block is: the application object makes
// the toolkit, a form is shown and closed, the message loop ends and the
// program returns from main. It must end cleanly (the test checks its exit
// status), whatever is destroyed after main.
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Registration.h"

#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize(argc, argv);
    RegisterPlatformClasses();
    TForm* form = nullptr;
    Application->CreateForm(form);
    QTimer::singleShot(0, [form] { form->Close(); });
    Application->Run();
    Application->Shutdown();
    return 0;
}
