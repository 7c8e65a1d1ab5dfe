/*
 * Sets up the application objects, runs the tests and shuts down in reverse.
 */
#include "TestRun.h"

#include "platform/report/QuickRep.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registration.h"
#include "tests/support/Responders.h"

#include <QApplication>
#include <gtest/gtest.h>

int RunPlatformTests(int& argc, char** argv)
{
    QApplication app(argc, argv);
    Application->Initialize();
    RegisterPlatformClasses();
    RegisterReportClasses();
    int result = 0;
    {
        // The block ends the guard while the QApplication its timer needs still stands.
        UnansweredDialogGuard guard;
        result = RUN_ALL_TESTS();
    }
    Application->Shutdown();
    return result;
}
